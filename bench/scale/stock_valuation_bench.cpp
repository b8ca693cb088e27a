// The stock valuation page over 100,000 products and 3,000,000 sold lines,
// and what a cashier's scan meets while it computes.
#include "shared/sale_record/sales_repository_impl.h"
#include "core/data/persistence/persistence_manager.h"
#include "features/stock_summary/state/stock_summary_cubit.h"
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"
#include "scale/scans_meanwhile.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

bool reading(const StockSummaryCubit& cubit) { return std::holds_alternative<StockSummaryLoading>(cubit.state()); }

// One visit of the page: the load it starts, until its figures are handed
// back on the UI thread.
void BM_StockValuation(benchmark::State& state) {
    ScaleStore::get().install();
    for (auto _ : state) {
        StockSummaryCubit cubit(globalStoreAccess(), [] { return true; });
        cubit.loadData();
        ScaleFixture::processEventsUntil([&] { return !reading(cubit); });
        if (const auto* error = std::get_if<StockSummaryError>(&cubit.state())) {
            state.SkipWithError(error->message.toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_StockValuation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Scans on the UI thread while the valuation reads in the background, one
// after another as a busy till sends them, for as long as the valuation
// takes: each iteration is one valuation, and the counters tell what the
// scans during it waited.
void BM_ScanWhileStockValuationComputes(benchmark::State& state) {
    ScaleStore::get().install();
    SalesRepositoryImpl repository(globalStoreAccess());
    StockSummaryCubit cubit(globalStoreAccess(), [] { return true; });
    ScansMeanwhile scans(state);
    for (auto _ : state) {
        cubit.loadData();
        // Some way into the read, as a customer comes whenever they come.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        scans.scanWhile(repository, [&] { return reading(cubit); });
    }
}
BENCHMARK(BM_ScanWhileStockValuationComputes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
