#include "core/state/worker_pools.h"

#include <QThread>

#include <algorithm>

namespace {

QThreadPool* makePool(const QString& name, int threads) {
    auto* pool = new QThreadPool;
    pool->setObjectName(name);
    pool->setMaxThreadCount(threads);
    return pool;
}

}  // namespace

QThreadPool& readPool() {
    static QThreadPool* pool = makePool(QStringLiteral("reads"), std::clamp(QThread::idealThreadCount() / 2, 2, 4));
    return *pool;
}

QThreadPool& writePool() {
    static QThreadPool* pool = makePool(QStringLiteral("writes"), 1);
    return *pool;
}
