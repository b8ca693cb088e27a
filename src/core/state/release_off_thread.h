#pragma once

#include "core/state/worker_pools.h"

#include <QList>
#include <QThreadPool>

#include <utility>

// Lets go of a large list on a worker thread when nobody else shares it:
// freeing ten thousand sales and their lines after each reload holds the UI
// thread for longer than a frame. A list still shared, or a short one, is
// simply dropped here.
template <class T>
void releaseOffThread(QList<T>&& list, qsizetype atLeast = 1000) {
    QList<T> held = std::move(list);
    if (held.size() < atLeast || !held.isDetached()) return;
    readPool().start([held = std::move(held)]() mutable { held = QList<T>(); });
}
