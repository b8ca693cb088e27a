// The analytics page through the application's own window on the scale
// store: opened from the side bar's tap on the period it shows first, the
// last 30 days, and a year chosen on it. Each is timed until every section
// is drawn with its figures, the month's best sellers (which the page reads
// after its sections are in) among them, with the longest UI turn meanwhile.
#include "core/state/background_reload.h"
#include "core/utils/clock.h"
#include "features/analytics/state/arp_cubit.h"
#include "features/analytics/ui/arp_screen.h"
#include "features/analytics/ui/charts/arp_monthly_products_section.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "scale/scale_fixture.h"
#include "scale/ui/page_steps.h"
#include "scale/ui/till_app.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <exception>
#include <stdexcept>

namespace {

struct AnalyticsPage {
    ArpScreen* page = nullptr;
    ArpCubit* cubit = nullptr;
};

// The page on the screen, once its state holder has loaded a period. Asked
// of the window rather than looked for among all the application's widgets:
// that search, every millisecond, took the window's thread more time than
// some of the page's own turns.
AnalyticsPage loadedPage(const DashboardScreen* window, int timeoutMs = 60000) {
    AnalyticsPage shown;
    const bool loaded = TillApp::waitFor(
        [&] {
            shown.page = qobject_cast<ArpScreen*>(window->currentPage());
            shown.cubit =
                shown.page ? shown.page->findChild<ArpCubit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
            return shown.cubit && std::holds_alternative<ArpLoaded>(shown.cubit->state());
        },
        timeoutMs);
    if (!loaded) throw std::runtime_error("the analytics page did not load");
    return shown;
}

// Runs the loop until the page has made its last section, the month's best
// sellers have been read into theirs, and the page has been drawn so.
void waitUntilDrawn(ArpScreen* page) {
    // The page is made a section per turn: filled once the last is in.
    if (!TillApp::waitFor([&] { return page->body()->property("state").toString() == QLatin1String("loaded"); }, 60000))
        throw std::runtime_error("the page was not filled");
    const auto* month = page->findChild<ArpMonthlyProductsSection*>();
    if (month && !TillApp::waitFor([&] { return !month->isLoading(); }, 60000))
        throw std::runtime_error("the month's best sellers were not read");
    if (!TillApp::waitForPaint(page->body())) throw std::runtime_error("the page was not drawn");
}

// Back to the home page; the analytics page goes over the next turns.
void leave(DashboardScreen* window) {
    tapEntry(window, QStringLiteral("dashboard"));
    BackgroundWork::settle(60000);
}

// From the tap on the side bar's Reports entry until the page is drawn with
// the last 30 days' figures (86,575 sales).
void BM_Analytics30DaysOnThePage(benchmark::State& state) {
    // The page counts its 30 days back from the till's clock: the store's
    // last evening, as a till at that store would read it.
    Clock::setFixed(ScaleFixture::now());
    timeFromTap(state, QStringLiteral("reports"), [&] {
        const AnalyticsPage shown = loadedPage(signedIn().dashboard());
        waitUntilDrawn(shown.page);
        state.counters["invoices"] = std::get<ArpLoaded>(shown.cubit->state()).summary.invoiceCount;
    });
}
BENCHMARK(BM_Analytics30DaysOnThePage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A year of analytics (995,243 sales) on the page opened from the side bar:
// from the period chosen until the loaded page is drawn. The benchmark's own
// CPU time also holds the tap that opens the page and the trip back home;
// `page_cpu_ms` is the window thread's CPU over the timed part alone.
void BM_AnalyticsYearOnThePage(benchmark::State& state) {
    try {
        DashboardScreen* window = signedIn().dashboard();
        Longest longest;
        qint64 pageCpuNs = 0;
        for (auto _ : state) {
            tapEntry(window, QStringLiteral("reports"));
            const AnalyticsPage shown = loadedPage(window);
            BackgroundWork::settle(60000);
            const QDateTime end = ScaleFixture::now();
            QElapsedTimer clock;
            StallWatch stalls;
            const qint64 cpuAtStart = StallWatch::threadCpuNs();
            clock.start();
            stalls.start();
            const QFuture<void> loading = shown.cubit->loadAnalytics(end.addDays(-365), end);
            if (!TillApp::waitFor([&] { return loading.isFinished(); }, 60000))
                throw std::runtime_error("the year did not load");
            if (!std::holds_alternative<ArpLoaded>(shown.cubit->state()))
                throw std::runtime_error("the year failed to load");
            waitUntilDrawn(shown.page);
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            pageCpuNs += StallWatch::threadCpuNs() - cpuAtStart;
            longest.add(stalls);
            leave(window);
        }
        longest.report(state);
        state.counters["page_cpu_ms"] = benchmark::Counter(double(pageCpuNs) / 1e6, benchmark::Counter::kAvgIterations);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_AnalyticsYearOnThePage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
