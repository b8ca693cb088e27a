// Till actions through the application's own window on the scale store that
// the other benchmarks of this program do not cover: the invoices page from
// the side bar's tap, the close of day until its report is drawn, a sale
// whose commit and a held order whose write wait for a busy disk, and the
// login screen left alone.
#include "core/data/persistence/persistence_manager.h"
#include "support/app_services_access.h"
#include "core/state/background_reload.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/pdf_preview_view.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/auth/state/user_cubit.h"
#include "features/auth/ui/login_screen.h"
#include "features/dashboard/ui/custom_sidebar.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/invoice/ui/invoice_list_section.h"
#include "features/invoice/ui/invoice_screen.h"
#include "features/sales/state/sales_screen_model.h"
#include "features/sales/ui/sales_cart_panel.h"
#include "features/sales/ui/sales_screen.h"
#include "features/settings/ui/screen/settings_screen.h"
#include "shared/business_day/session_manager.h"
#include "features/sessions/ui/daily_report_preview_screen.h"
#include "scale/scale_fixture.h"
#include "scale/ui/page_steps.h"
#include "scale/ui/till_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <thread>

namespace {

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// From the tap on the side bar's Invoices entry to the page's cards drawn,
// with the figures over the whole store (1,000,000 documents) in.
void BM_InvoicesPageFromSideBar(benchmark::State& state) {
    timeFromTap(state, QStringLiteral("invoices"), [&] {
        InvoiceScreen* page = nullptr;
        if (!TillApp::waitFor([&] {
                page = shownPage<InvoiceScreen>();
                return page && page->isVisible() && !page->invoices().state().loading &&
                       page->invoices().state().totals.documents > 0;
            }))
            throw std::runtime_error(page ? "the invoices page did not fill: " +
                                                page->invoices().state().error.value_or(QString()).toStdString() +
                                                (page->invoices().state().loading ? " (still reading)" : "") + " " +
                                                std::to_string(page->invoices().state().totals.documents) + " documents"
                                          : std::string("the invoices page did not open"));
        if (!TillApp::waitForPaint(page->listSection()->listView()->viewport()))
            throw std::runtime_error("the cards were not drawn");
        state.counters["documents"] = double(page->invoices().state().totals.documents);
    });
}
BENCHMARK(BM_InvoicesPageFromSideBar)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Closing the open day of 5,000 sales from the settings page: from the close
// until its daily report is on the screen, drawn; the day is opened again
// between runs.
void BM_CloseOfDayToReportShown(benchmark::State& state) {
    try {
        TillApp& app = signedIn();
        DashboardScreen* window = app.dashboard();
        const QString day = ScaleFixture::openDayId();
        Longest longest;
        for (auto _ : state) {
            tapEntry(window, QStringLiteral("settings"));
            // The close is tapped on a settings page that is on the screen,
            // drawn, with the last run's report page gone: its show, drawing
            // and teardown are not part of the close.
            SettingsScreen* settings = nullptr;
            if (!TillApp::waitFor([&] { return (settings = shownPage<SettingsScreen>()) != nullptr; }))
                throw std::runtime_error("the settings page did not show");
            if (!TillApp::waitForPaint(settings)) throw std::runtime_error("the settings page was not drawn");
            BackgroundWork::settle(60000);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QElapsedTimer clock;
            StallWatch stalls;
            clock.start();
            stalls.start();
            appServices().users->closeSession();
            DailyReportPreviewScreen* report = nullptr;
            if (!TillApp::waitFor(
                    [&] {
                        report = qobject_cast<DailyReportPreviewScreen*>(AppNavigator::instance().current());
                        return report && report->isVisible() && report->previewView()->isRendered();
                    },
                    60000))
                throw std::runtime_error("the report did not show");
            if (!TillApp::waitForPaint(report->previewView())) throw std::runtime_error("the report was not drawn");
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            longest.add(stalls);
            BackgroundWork::settle(60000);
            // The same day open again, and back to the main window.
            globalSqliteManager().database().execute(
                QStringLiteral("UPDATE sessions SET is_open = 1, close_time = NULL, closing_balance = 0, "
                               "closed_by_user_name = '', closed_by_user_id = '' WHERE id = ?"),
                {day});
            (void)SessionManager::instance().loadSession();
            AppNavigator::instance().pop();
            if (!TillApp::waitFor([&] { return app.dashboard() != nullptr; }))
                throw std::runtime_error("the main window did not come back");
            BackgroundWork::settle(60000);
        }
        longest.report(state);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_CloseOfDayToReportShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A sale confirmed while another writer holds the store's file for 300 ms,
// as a disk that keeps a commit waiting does: how long the window went
// without drawing from the click on Confirm to the receipt preview.
void BM_SaleCommitOnABusyDisk(benchmark::State& state) {
    try {
        TillApp& app = signedIn();
        app.openSales();
        BackgroundWork::settle(60000);
        const QStringList codes = TillApp::sellableCodes(200);
        auto other = SqliteConnection::open(globalSqliteManager().path());
        Longest longest;
        int sale = 0;
        for (auto _ : state) {
            for (int line = 0; line < 3; ++line) app.scan(codes.at((sale * 3 + line) % codes.size()));
            ++sale;
            QElapsedTimer clock;
            StallWatch stalls;
            std::thread disk;
            app.payCash([&] {
                std::atomic<bool> holding = false;
                disk = std::thread([&other, &holding] {
                    SqliteTransaction held(*other);
                    holding = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                });
                // The writer holds the file before the click.
                while (!holding) std::this_thread::yield();
                clock.start();
                stalls.start();
            });
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            longest.add(stalls);
            disk.join();
            app.leavePreview();
            BackgroundWork::settle(60000);
        }
        longest.report(state);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_SaleCommitOnABusyDisk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A cart of three lines held as an open order (the cart's Save Order) while
// another writer holds the store's file for 300 ms: how long the window went
// without drawing from the click until the cart is empty, the held list
// shows the order and the cart is drawn.
void BM_HoldOrderOnABusyDisk(benchmark::State& state) {
    try {
        TillApp& app = signedIn();
        SalesScreen* screen = app.openSales();
        BackgroundWork::settle(60000);
        const QStringList codes = TillApp::sellableCodes(200);
        auto other = SqliteConnection::open(globalSqliteManager().path());
        Longest longest;
        QVariantList held;
        for (auto _ : state) {
            for (int line = 0; line < 3; ++line) app.scan(codes.at((held.size() * 3 + line) % codes.size()));
            const qsizetype listed = screen->model().pendingOrders().size();
            std::atomic<bool> holding = false;
            std::thread disk([&other, &holding] {
                SqliteTransaction busy(*other);
                holding = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            });
            // The writer holds the file before the click.
            while (!holding) std::this_thread::yield();
            QElapsedTimer clock;
            StallWatch stalls;
            clock.start();
            stalls.start();
            QWidget* save = screen->cartPanel()->saveOrderButton();
            QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
            const bool shown = TillApp::waitFor([&] {
                return screen->model().cart().isEmpty() && screen->model().pendingOrders().size() == listed + 1;
            });
            if (!shown || !TillApp::waitForPaint(screen->cartPanel())) {
                disk.join();
                throw std::runtime_error("the order was not held");
            }
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            longest.add(stalls);
            held << screen->model().pendingOrders().first().id;
            disk.join();
            BackgroundWork::settle(60000);
        }
        longest.report(state);
        // Later rows of the run find the held list as it was.
        for (const QVariant& id : held)
            globalSqliteManager().database().execute(QStringLiteral("DELETE FROM saved_orders WHERE id = ?"), {id});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_HoldOrderOnABusyDisk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The login screen on show with nobody at the till: the process's CPU time
// per second of wall time, while the backdrop moves just after the screen
// came and once it has been left alone for longer than it keeps moving.
void BM_LoginScreenLeftAlone(benchmark::State& state) {
    try {
        TillApp::placeStore();
        TillApp till;
        till.start();
        till.waitForLoginScreen();
        BackgroundWork::settle(60000);
        // The loop left to itself: no polling of ours adds to the figure.
        const auto idle = [](int ms) {
            QEventLoop loop;
            QTimer::singleShot(ms, &loop, &QEventLoop::quit);
            loop.exec();
        };
        const auto cpuShare = [&idle](int ms) {
            const double cpu = processCpuMs();
            QElapsedTimer wall;
            wall.start();
            idle(ms);
            return 100.0 * (processCpuMs() - cpu) / double(wall.elapsed());
        };
        for (auto _ : state) {
            state.counters["moving_cpu_pct"] = cpuShare(3000);
            idle(LoginScreen::kBackdropRestMs + 2000);
            state.counters["left_alone_cpu_pct"] = cpuShare(5000);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_LoginScreenLeftAlone)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
