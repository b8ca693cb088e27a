/*
 * Builds the thread pools on first use and shares a range of indexes between the calling thread
 * and free read threads. The threads draw piece numbers from one atomic counter, so no piece runs
 * twice, and the caller works too, so the range gets done even when no helper starts.
 */
#include "core/state/worker_pools.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include <algorithm>

namespace {

QThreadPool* makePool(const QString& name, int threads) {
    // Never deleted, so no static destructor waits for its threads at exit.
    auto* pool = new QThreadPool;
    pool->setObjectName(name);
    pool->setMaxThreadCount(threads);
    return pool;
}

}  // namespace

QThreadPool& readPool() {
    // Half the cores, held to 2..4: 2 cores give 2 threads, 6 give 3, 16 give 4.
    static QThreadPool* pool = makePool(QStringLiteral("reads"), std::clamp(QThread::idealThreadCount() / 2, 2, 4));
    return *pool;
}

QThreadPool& writePool() {
    static QThreadPool* pool = makePool(QStringLiteral("writes"), 1);
    return *pool;
}

QThreadPool& storeCheckPool() {
    static QThreadPool* pool = makePool(QStringLiteral("store check"), 1);
    return *pool;
}

void spreadOverFreeReaders(qsizetype count, qsizetype piece,
                           const std::function<void(qsizetype begin, qsizetype end)>& work) {
    spreadOverFreeReaders(count, piece, work, [] {});
}

void spreadOverFreeReaders(qsizetype count, qsizetype piece,
                           const std::function<void(qsizetype begin, qsizetype end)>& work,
                           const std::function<void()>& meanwhile) {
    if (count <= 0) {
        meanwhile();
        return;
    }
    piece = std::max<qsizetype>(1, piece);
    // Rounded up: 10 indexes in pieces of 4 make 3, the last being [8, 10).
    const qsizetype pieces = (count + piece - 1) / piece;
    struct Shared {
        std::atomic<qsizetype> next{0};
        std::mutex mutex;
        std::condition_variable done;
        int helping = 0;
    };
    const auto shared = std::make_shared<Shared>();
    // `work` outlives every helper: this call returns only once they are done.
    const auto drain = [shared, &work, count, piece, pieces] {
        for (qsizetype at = shared->next++; at < pieces; at = shared->next++)
            work(at * piece, std::min(count, (at + 1) * piece));
    };
    QThreadPool& pool = readPool();
    // Counts from 1 because the caller takes a share: 3 pieces ask for at most 2 helpers.
    for (qsizetype helper = 1; helper < pieces && helper < pool.maxThreadCount(); ++helper) {
        {
            const std::lock_guard lock(shared->mutex);
            // Counted before the start, or a quick helper could take the count below 0.
            ++shared->helping;
        }
        const bool started = pool.tryStart([shared, drain] {
            drain();
            const std::lock_guard lock(shared->mutex);
            --shared->helping;
            shared->done.notify_all();
        });
        if (!started) {
            const std::lock_guard lock(shared->mutex);
            --shared->helping;
            break;
        }
    }
    std::exception_ptr failed;
    try {
        meanwhile();
    } catch (...) {
        // Kept until the helpers are done: they still use the caller's `work`.
        failed = std::current_exception();
    }
    drain();
    {
        std::unique_lock lock(shared->mutex);
        shared->done.wait(lock, [&] { return shared->helping == 0; });
    }
    if (failed) std::rethrow_exception(failed);
}
