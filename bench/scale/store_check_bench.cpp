// The page check of the store that runs after every start, on the scale store
// (a supermarket's year), and what a cashier's scan meets while it reads.
#include "core/data/persistence/persistence_manager.h"
#include "core/data/persistence/store_check.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"
#include "scale/scans_meanwhile.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

// The whole check, as the start's worker runs it; the counter tells the file's size.
void BM_StoreQuickCheck(benchmark::State& state) {
    ScaleStore::get().install();
    const PersistenceManager& manager = *globalPersistenceManager();
    for (auto _ : state) {
        const StoreCheck::Result result =
            StoreCheck::check(manager.databasePath(), manager.backupManager().backupsPath());
        if (result.damaged) state.SkipWithError("the scale store reads as damaged");
    }
    state.counters["file_mib"] = double(QFileInfo(manager.databasePath()).size()) / (1024 * 1024);
}
BENCHMARK(BM_StoreQuickCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Scans on the UI thread, one after another, while the check reads in the
// background: each iteration is one check.
void BM_ScanWhileStoreCheckRuns(benchmark::State& state) {
    ScaleStore::get().install();
    const PersistenceManager& manager = *globalPersistenceManager();
    SalesRepositoryImpl repository(globalStoreAccess());
    ScansMeanwhile scans(state);
    for (auto _ : state) {
        QFuture<void> check =
            StoreCheck::instance().start(manager.databasePath(), manager.backupManager().backupsPath());
        scans.scanWhile(repository, [&] { return !check.isFinished(); });
    }
}
BENCHMARK(BM_ScanWhileStoreCheckRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The same scans for as long as a check takes, with nothing read behind them:
// what the machine's own scheduling costs a scan, to set beside the row above.
// Each iteration times one check alone first, then scans for that long.
void BM_ScansWithNothingBehind(benchmark::State& state) {
    ScaleStore::get().install();
    const PersistenceManager& manager = *globalPersistenceManager();
    SalesRepositoryImpl repository(globalStoreAccess());
    ScansMeanwhile scans(state);
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer check;
        check.start();
        StoreCheck::check(manager.databasePath(), manager.backupManager().backupsPath());
        const qint64 checkMs = check.elapsed();
        state.ResumeTiming();
        QElapsedTimer scanning;
        scanning.start();
        scans.scanWhile(repository, [&] { return scanning.elapsed() < checkMs; });
    }
}
BENCHMARK(BM_ScansWithNothingBehind)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
