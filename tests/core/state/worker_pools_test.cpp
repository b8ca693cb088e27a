#include "core/state/worker_pools.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

// The caller's own work runs on the calling thread while the pieces are
// spread; every piece is done once, and the caller's failure is thrown only
// once no piece is running any more (the pieces use the caller's locals).
TEST(SpreadOverFreeReadersTest, TheCallersOwnWorkRunsBesideThePiecesAndItsFailureWaitsForThem) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the caller's work fails" : "the caller's work succeeds");
        constexpr qsizetype kCount = 200;
        std::vector<std::atomic<int>> done(kCount);
        std::atomic<int> running{0};
        QThread* ranOn = nullptr;
        const auto spread = [&] {
            spreadOverFreeReaders(
                kCount, 5,
                [&](qsizetype begin, qsizetype end) {
                    ++running;
                    QThread::usleep(200);
                    for (qsizetype i = begin; i < end; ++i) ++done[size_t(i)];
                    --running;
                },
                [&] {
                    ranOn = QThread::currentThread();
                    if (fails) throw std::runtime_error("the stock could not be read");
                });
        };
        if (fails) {
            EXPECT_THROW(spread(), std::runtime_error);
        } else {
            spread();
        }
        EXPECT_EQ(running.load(), 0);
        EXPECT_EQ(ranOn, QThread::currentThread());
        for (qsizetype i = 0; i < kCount; ++i) EXPECT_EQ(done[size_t(i)].load(), 1) << i;
    }
}

// A budget bounds the read threads its spreads take between them, nested
// spreads started on those threads included; the calling thread always
// works. Out of its scope the spreads take what is free again.
TEST(SpreadOverFreeReadersTest, ABudgetBoundsTheThreadsItsSpreadsTakeNestedOnesIncluded) {
    struct Case {
        int helpers;
        int mostAtOnce;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}}) {
        SCOPED_TRACE(c.helpers);
        std::atomic<int> running{0};
        std::atomic<int> most{0};
        std::atomic<int> done{0};
        const auto piece = [&] {
            const int now = ++running;
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {}
            QThread::usleep(300);
            --running;
            ++done;
        };
        {
            const SpreadBudget budget(c.helpers);
            spreadOverFreeReaders(8, 1, [&](qsizetype begin, qsizetype end) {
                // Each piece spreads in turn, as a day's read spreads its rows.
                for (qsizetype at = begin; at < end; ++at)
                    spreadOverFreeReaders(4, 1, [&](qsizetype b, qsizetype e) {
                        for (qsizetype i = b; i < e; ++i) piece();
                    });
            });
        }
        EXPECT_EQ(done.load(), 8 * 4);
        EXPECT_LE(most.load(), c.mostAtOnce);
    }
    // Unbounded again: a slow spread on a free pool takes more than the caller.
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    spreadOverFreeReaders(16, 1, [&](qsizetype, qsizetype) {
        const int now = ++running;
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {}
        QThread::msleep(20);
        --running;
    });
    EXPECT_GT(most.load(), 1);
}
