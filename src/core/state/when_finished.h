#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <type_traits>
#include <utility>

// Calls `done` on `context`'s thread once `future` is finished, with its
// result (nothing for a QFuture<void>); nothing is called if `context` is gone
// by then, or if the future ended cancelled, without a result. Call it on
// `context`'s thread. `done` runs on a later turn of the event loop, even for a
// future that is already finished.
//
// Not QFuture::then(context, ...): with the Qt of this platform, a
// continuation attached while a worker thread is finishing the future can
// run twice, and its second run crashes on the promise the first one used.
// A watcher hears of the end once, under the future's own lock.
template <class T, class Done>
void whenFinished(const QFuture<T>& future, QObject* context, Done done) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)]() mutable {
        watcher->deleteLater();
        const QFuture<T> finished = watcher->future();
        if (finished.isCanceled()) return;
        if constexpr (std::is_void_v<T>) {
            done();
        } else {
            done(finished.result());
        }
    });
    watcher->setFuture(future);
}
