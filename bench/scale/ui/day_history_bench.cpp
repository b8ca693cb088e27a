// The day history on the scale store, grown to 1,000 stored days: opening
// the side bar's sessions page (the days listed, the open day's log of
// 5,000 sales read, laid out and drawn) and choosing that long day again
// from another, with how long the window went without drawing meanwhile.
#include "core/data/persistence/persistence_manager.h"
#include "support/app_services_access.h"
#include "core/state/background_reload.h"
#include "features/dashboard/ui/custom_sidebar.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/sessions/ui/session_history_screen.h"
#include "scale/scale_fixture.h"
#include "scale/ui/till_app.h"

#include <QElapsedTimer>
#include <QListView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

constexpr int kStoredDays = 1000;

// The fixture keeps a year; older closed days are added to this process's
// copy until the store holds kStoredDays, each a day before the last.
void growToStoredDays() {
    globalSqliteManager().transaction([&](SqlOperations& tx) {
        const int stored = tx.scalar(QStringLiteral("SELECT COUNT(*) FROM sessions")).toInt();
        const QDateTime first = QDateTime::fromString(
            tx.scalar(QStringLiteral("SELECT MIN(open_time) FROM sessions")).toString(), Qt::ISODateWithMs);
        if (!first.isValid()) throw std::runtime_error("no stored days to grow from");
        for (int i = 1; i <= kStoredDays - stored; ++i) {
            const QDateTime open = first.addDays(-i);
            const QString id = QString::number(open.toMSecsSinceEpoch());
            tx.execute(
                QStringLiteral("INSERT INTO sessions (id, open_time, close_time, user_id, user_name, "
                               "opening_balance, closing_balance, is_open, closed_by_user_name, "
                               "closed_by_user_id) VALUES (?, ?, ?, 'admin', 'Admin', 0, 0, 0, 'Admin', 'admin')"),
                {id, open.toString(Qt::ISODateWithMs), open.addSecs(12 * 3600).toString(Qt::ISODateWithMs)});
        }
    });
}

struct Opened {
    SessionHistoryScreen* screen = nullptr;
    bool ready() const {
        if (!screen || !screen->isVisible()) return false;
        const auto& s = screen->cubit().state();
        return !s.isLoading && !s.isLoadingActivities && screen->logPage() == QStringLiteral("list");
    }
};

void clickEntry(DashboardScreen* window, const QString& id) {
    QWidget* entry = window->sidebar()->row(id);
    if (!entry) throw std::runtime_error("no side bar entry");
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
}

SessionHistoryScreen* openHistory(DashboardScreen* window) {
    clickEntry(window, QStringLiteral("sessions"));
    Opened opened;
    if (!TillApp::waitFor(
            [&] {
                opened.screen = window->findChild<SessionHistoryScreen*>();
                return opened.ready();
            },
            60000))
        throw std::runtime_error("the day history did not fill");
    if (!TillApp::waitForPaint(opened.screen->logList()->viewport()))
        throw std::runtime_error("the operation log was not drawn");
    return opened.screen;
}

void checkFilled(SessionHistoryScreen* screen) {
    if (screen->dayList()->model()->rowCount() != kStoredDays) throw std::runtime_error("not every day is listed");
    if (screen->logList()->model()->rowCount() < ScaleFixture::Size{}.openDaySales)
        throw std::runtime_error("the open day's log is short");
}

// One application per process: both benchmarks share it, and it lives
// until the process ends (the application starts once per process).
struct SignedIn {
    static SignedIn& get() {
        static SignedIn* app = new SignedIn;
        return *app;
    }
    SignedIn() {
        TillApp::placeStore();
        till.start();
        till.waitForLoginScreen();
        till.signIn(QStringLiteral("admin"), ScaleFixture::kPassword);
        BackgroundWork::settle(60000);
        growToStoredDays();
    }
    TillApp till;
};

void BM_DayHistoryOpenPage(benchmark::State& state) {
    try {
        SignedIn& app = SignedIn::get();
        DashboardScreen* window = app.till.dashboard();
        double longestStall = 0;
        double longestTurnCpu = 0;
        for (auto _ : state) {
            QElapsedTimer clock;
            StallWatch stalls;
            clock.start();
            stalls.start();
            SessionHistoryScreen* screen = openHistory(window);
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            longestStall = std::max(longestStall, stalls.longestMs());
            longestTurnCpu = std::max(longestTurnCpu, stalls.longestCpuMs());
            checkFilled(screen);
            clickEntry(window, QStringLiteral("dashboard"));
            BackgroundWork::settle(60000);
        }
        state.counters["longest_stall_ms"] = longestStall;
        state.counters["longest_turn_cpu_ms"] = longestTurnCpu;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_DayHistoryOpenPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// From a short closed day back to the open day: its 5,000 entries read,
// ordered, laid out and drawn.
void BM_DayHistoryChooseLongDay(benchmark::State& state) {
    try {
        SignedIn& app = SignedIn::get();
        SessionHistoryScreen* screen = openHistory(app.till.dashboard());
        QListView* days = screen->dayList();
        auto tap = [&](int row) {
            QTest::mouseClick(days->viewport(), Qt::LeftButton, {},
                              days->visualRect(days->model()->index(row, 0)).center());
        };
        double longestStall = 0;
        double longestTurnCpu = 0;
        for (auto _ : state) {
            tap(1);
            if (!TillApp::waitFor([&] {
                    const auto& s = screen->cubit().state();
                    return !s.isLoadingActivities && s.selectedSession && !s.selectedSession->isOpen;
                }))
                throw std::runtime_error("the closed day did not open");
            QElapsedTimer clock;
            StallWatch stalls;
            clock.start();
            stalls.start();
            tap(0);
            if (!TillApp::waitFor([&] {
                    const auto& s = screen->cubit().state();
                    return !s.isLoadingActivities && s.selectedSession && s.selectedSession->isOpen &&
                           screen->logList()->model()->rowCount() >= ScaleFixture::Size{}.openDaySales;
                }))
                throw std::runtime_error("the open day's log did not come");
            if (!TillApp::waitForPaint(screen->logList()->viewport()))
                throw std::runtime_error("the operation log was not drawn");
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            // The rest of the log is measured in batches while the user reads:
            // the window must keep drawing through that too.
            TillApp::waitFor([] { return false; }, 500);
            longestStall = std::max(longestStall, stalls.longestMs());
            longestTurnCpu = std::max(longestTurnCpu, stalls.longestCpuMs());
            BackgroundWork::settle(60000);
        }
        state.counters["longest_stall_ms"] = longestStall;
        state.counters["longest_turn_cpu_ms"] = longestTurnCpu;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_DayHistoryChooseLongDay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
