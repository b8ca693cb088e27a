#include "core/state/when_finished.h"

#include <QCoreApplication>
#include <QPromise>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

void turnUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 100000 && !done(); ++i) QCoreApplication::processEvents();
}

}  // namespace

// A worker that finishes its future at the very moment the UI thread starts
// waiting for it: the hand-over must happen exactly once, every time. This is
// where a continuation attached with QFuture::then ran twice and crashed.
TEST(WhenFinishedTest, AFutureFinishedWhileItIsBeingWatchedIsHandedOverOnce) {
    constexpr int kRounds = 20000;
    std::atomic<QPromise<int>*> toFinish{nullptr};
    std::atomic<int> finished{0};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop.load()) {
            if (QPromise<int>* promise = toFinish.exchange(nullptr)) {
                promise->addResult(7);
                promise->finish();
                ++finished;
            }
        }
    });

    QObject context;
    int wrong = 0;
    for (int round = 0; round < kRounds; ++round) {
        QPromise<int> promise;
        promise.start();
        int calls = 0, value = 0;
        const QFuture<int> future = promise.future();
        toFinish.store(&promise);
        // A pause that varies from round to round, so that some rounds attach
        // inside the worker's finish.
        for (int spin = 0; spin < (round * 7) % 1500; ++spin) std::atomic_signal_fence(std::memory_order_seq_cst);
        whenFinished(future, &context, [&](int v) {
            ++calls;
            value = v;
        });
        turnUntil([&] { return calls > 0 && finished.load() == round + 1; });
        QCoreApplication::processEvents();
        if (calls != 1 || value != 7) ++wrong;
        // The worker is out of the promise before it goes.
        while (finished.load() != round + 1) std::this_thread::yield();
    }
    stop = true;
    worker.join();
    EXPECT_EQ(wrong, 0);
}

TEST(WhenFinishedTest, NothingIsHandedToAContextThatIsGoneOrForAFutureThatWasCancelled) {
    int calls = 0;
    {
        QPromise<int> promise;
        promise.start();
        auto context = std::make_unique<QObject>();
        whenFinished(promise.future(), context.get(), [&](int) { ++calls; });
        context.reset();
        promise.addResult(1);
        promise.finish();
        QCoreApplication::processEvents();
    }
    {
        QObject context;
        QPromise<void> promise;
        promise.start();
        whenFinished(promise.future(), &context, [&] { ++calls; });
        promise.future().cancel();
        promise.finish();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    EXPECT_EQ(calls, 0);
}

// The caller's own step is over before the result arrives, even when the
// future was already done: the hand-over never runs inside the call.
TEST(WhenFinishedTest, AFinishedFutureIsHandedOverOnALaterTurn) {
    QObject context;
    QString got;
    whenFinished(QtFuture::makeReadyFuture(QStringLiteral("done")), &context,
                 [&](const QString& value) { got = value; });
    EXPECT_TRUE(got.isEmpty());
    turnUntil([&] { return !got.isEmpty(); });
    EXPECT_EQ(got, QStringLiteral("done"));
}
