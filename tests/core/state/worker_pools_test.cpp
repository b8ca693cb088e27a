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
