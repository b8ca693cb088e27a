// The home page on a supermarket's year: its first fill after signing in
// (the cards' lists, the closed-day count and five days of operations, one
// of them 5,000 sales long) through the application's own window, and its
// update after a sale, with the application's services and listeners
// attached as the main window has them, the page shown in a window already
// on the screen as the main window shows it.
#include "app/app_services.h"
#include "app/ui/home_page.h"
#include "support/app_services_access.h"
#include "core/services/activity_logger.h"
#include "core/utils/clock.h"
#include "features/dashboard/state/dashboard_counters.h"
#include "features/dashboard/state/recent_operations_cubit.h"
#include "features/dashboard/ui/dashboard_home.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/dashboard/ui/recent_operations.h"
#include "features/invoice/state/invoice_cubit.h"
#include "scale/scale_fixture.h"
#include "scale/ui/page_wiring.h"
#include "scale/ui/till_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// Runs the loop until `done`, as the UI thread would, and gives the longest
// single turn of it in milliseconds: what a cashier would feel as a stall;
// `longestCpu` takes the most CPU time a turn used, which load does not
// stretch.
double runUntil(const std::function<bool()>& done, double& longestCpu) {
    double longest = 0;
    QElapsedTimer turn;
    while (!done()) {
        turn.start();
        const qint64 cpu = StallWatch::threadCpuNs();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = std::max(longest, turn.nsecsElapsed() / 1e6);
        longestCpu = std::max(longestCpu, double(StallWatch::threadCpuNs() - cpu) / 1e6);
        QThread::usleep(200);
    }
    return longest;
}

using Wiring = PageWiring;

bool filled(DashboardHome* home) {
    return !home->recentCubit()->isLoading() && !home->recentCubit()->isReading() &&
           home->counters()->closedDaysAtOpen().has_value() && !appServices().invoices->state().loading;
}

// The page goes into a window already on the screen, as the main window
// takes it: a new top-level window would also pay for the first fill of its
// own buffer, which the application's window paid once, long before.
class PageHost {
public:
    PageHost() {
        m_window.resize(1440, 860);
        auto* column = new QVBoxLayout(&m_window);
        column->setContentsMargins(0, 0, 0, 0);
        m_window.show();
        m_drawn = TillApp::waitForPaint(&m_window);
    }
    bool drawn() const { return m_drawn; }
    // Where the page is made, as the main window makes its pages in its page area.
    QWidget* area() { return &m_window; }
    // Takes `page` in the window's page area, as a side-bar entry's page is.
    void place(QWidget* page) {
        // A page made there takes the area's size before it shows, as the window gives it.
        if (page->parentWidget() == &m_window) page->resize(m_window.size());
        m_window.layout()->addWidget(page);
    }

private:
    QWidget m_window;
    bool m_drawn = false;
};

// Notes when the recent operations' list is first drawn with its lines on
// show, once the turn that drew it has ended.
class LinesDrawn final : public QObject {
public:
    explicit LinesDrawn(RecentOperations* panel) : m_panel(panel) {
        panel->list()->viewport()->installEventFilter(this);
    }
    bool drawn() const { return m_drawn; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen && m_panel->list()->isVisible() &&
            m_panel->model()->rowCount() > 0) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] { m_drawn = true; });
        }
        return false;
    }

private:
    RecentOperations* m_panel;
    bool m_seen = false;
    bool m_drawn = false;
};

// From Enter in the password dialog, through the main window's own first
// page, until its counters, the closed-day count and five days of
// operations are in and the list has drawn its lines; each run signs in
// again from the login screen, whose waiting turns the application uses as
// it always does.
void BM_HomePageFirstFill(benchmark::State& state) {
    try {
        TillApp till;
        till.startAtLoginScreen();
        double longest = 0;
        double longestCpu = 0;
        for (auto _ : state) {
            QElapsedTimer clock;
            StallWatch stalls;
            till.signInAsManager(clock, stalls);
            DashboardHome* home = nullptr;
            if (!TillApp::waitFor([&] {
                    home = till.dashboard() ? till.dashboard()->findChild<DashboardHome*>() : nullptr;
                    return home != nullptr;
                }))
                throw std::runtime_error("the home page was not made");
            LinesDrawn lines(home->recentOperations());
            if (!TillApp::waitFor([&] { return filled(home) && lines.drawn(); }))
                throw std::runtime_error("the home page was not filled");
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            longest = std::max(longest, stalls.longestMs());
            longestCpu = std::max(longestCpu, stalls.longestCpuMs());
            if (home->recentCubit()->dayCount() != RecentOperationsCubit::kDaysPerStep)
                throw std::runtime_error("five days were not read");
            till.signOut();
        }
        state.counters["longest_ui_turn_ms"] = longest;
        state.counters["longest_turn_cpu_ms"] = longestCpu;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_HomePageFirstFill)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_HomeCounterUpdateAfterSale(benchmark::State& state) {
    Wiring wiring;
    PageHost host;
    if (!host.drawn()) state.SkipWithError("the window was not drawn");
    wiring.context.host = host.area();
    std::unique_ptr<QWidget> page(makeHomePage(appServices(), wiring.context));
    auto* home = static_cast<DashboardHome*>(page.get());
    host.place(page.get());
    double longestCpu = 0;
    runUntil([&] { return filled(home); }, longestCpu);
    longestCpu = 0;
    const QString day = ScaleFixture::openDayId();
    double longest = 0;
    for (auto _ : state) {
        Clock::advance(1000);
        const int before = home->recentCubit()->rows().value(0).count;
        ActivityLogger::instance().logActivity(QStringLiteral("عملية بيع"), day, ActivityType::sale,
                                               QStringLiteral("Admin"));
        longest = std::max(longest, runUntil(
                                        [&] {
                                            return home->recentCubit()->rows().value(0).count > before &&
                                                   filled(home) && !home->counters()->isCounting();
                                        },
                                        longestCpu));
    }
    state.counters["longest_ui_turn_ms"] = longest;
    state.counters["longest_turn_cpu_ms"] = longestCpu;
}
BENCHMARK(BM_HomeCounterUpdateAfterSale)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
