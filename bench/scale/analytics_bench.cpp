// The analytics page over a supermarket's year: one load of its figures,
// every query started at once off the UI thread, until the state holder has
// handed the loaded state back on the UI thread.
#include "features/analytics/data/arp_repository_impl.h"
#include "core/data/persistence/persistence_manager.h"
#include "features/analytics/state/arp_cubit.h"
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Each query of a period load alone, once, so the table names the slowest.
void reportSlowestQuery(benchmark::State& state, ArpRepository& repo, const QDateTime& start, const QDateTime& end) {
    const QList<std::pair<const char*, std::function<bool()>>> queries{
        {"getSummary", [&] { return repo.getSummary(start, end).has_value(); }},
        {"getTopProducts", [&] { return repo.getTopProducts(start, end, 10).has_value(); }},
        {"getDailySales", [&] { return repo.getDailySales(start, end).has_value(); }},
        {"getHourlySales", [&] { return repo.getHourlySales(start, end).has_value(); }},
        {"getSalesByCategory", [&] { return repo.getSalesByCategory(start, end).has_value(); }},
        {"getMonthlySales", [&] { return repo.getMonthlySales(start, end).has_value(); }},
        {"getYearlySales", [&] { return repo.getYearlySales(start, end).has_value(); }},
        {"getPaymentMethodSales", [&] { return repo.getPaymentMethodSales(start, end).has_value(); }},
        {"getSlowMovingProducts", [&] { return repo.getSlowMovingProducts(start, end, 5).has_value(); }},
        {"getInventoryDepletionReport", [&] { return repo.getInventoryDepletionReport().has_value(); }},
        {"getCashierPerformance", [&] { return repo.getCashierPerformance(start, end).has_value(); }},
    };
    QString slowest;
    qint64 slowestNs = 0;
    qint64 totalNs = 0;
    qint64 totalCpuNs = 0;
    QString each;
    for (const auto& [name, run] : queries) {
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuBefore = threadCpuNs();
        if (!run()) {
            state.SkipWithError((std::string("failed: ") + name).c_str());
            return;
        }
        const qint64 ns = timer.nsecsElapsed();
        const qint64 cpuNs = threadCpuNs() - cpuBefore;
        totalNs += ns;
        totalCpuNs += cpuNs;
        each += QStringLiteral(" %1 %2").arg(QLatin1String(name)).arg(double(ns) / 1e6, 0, 'f', 0);
        if (ns > slowestNs) {
            slowestNs = ns;
            slowest = QLatin1String(name);
        }
    }
    state.counters["slowest_ms"] = double(slowestNs) / 1e6;
    state.counters["one_by_one_ms"] = double(totalNs) / 1e6;
    // Wall times swing with whatever else the machine runs; the CPU time does not.
    state.counters["one_by_one_cpu_ms"] = double(totalCpuNs) / 1e6;
    state.SetLabel("slowest " + slowest.toStdString());
    // The table shows only the aggregates, without labels: each query's own
    // time goes to the log.
    std::fprintf(stderr, "analytics of %lld days, one query at a time (ms):%s\n",
                 static_cast<long long>(start.daysTo(end)) + 1, qPrintable(each));
}

// `days` of figures ending today, as the page asks for them when it opens
// (the last 30 days) or for a year.
void loadPeriod(benchmark::State& state, int days) {
    ScaleStore::get().install();
    const QDateTime end = ScaleFixture::now();
    const QDateTime start = end.addDays(-days);
    auto repo = std::make_shared<ArpRepositoryImpl>(globalStoreAccess());
    int invoices = 0;
    for (auto _ : state) {
        ArpCubit cubit(ArpCubit::Dependencies{repo});
        const QFuture<void> load = cubit.loadAnalytics(start, end);
        ScaleFixture::processEventsUntil([&] { return load.isFinished(); });
        const auto* loaded = std::get_if<ArpLoaded>(&cubit.state());
        if (!loaded) {
            state.SkipWithError("the analytics did not load");
            return;
        }
        invoices = loaded->summary.invoiceCount;
    }
    state.counters["invoices"] = invoices;
    reportSlowestQuery(state, *repo, start.date().startOfDay(), end.date().endOfDay());
}

void BM_AnalyticsLoad30Days(benchmark::State& state) { loadPeriod(state, 30); }
BENCHMARK(BM_AnalyticsLoad30Days)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AnalyticsLoadYear(benchmark::State& state) { loadPeriod(state, 365); }
BENCHMARK(BM_AnalyticsLoadYear)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
