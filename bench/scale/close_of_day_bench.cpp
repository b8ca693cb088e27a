// Closing the open business day of 5,000 sales in a store of a year's
// sales, the whole way the settings page's close-day card goes: read and
// link the day's sales, the figures, the close, the report, the activity
// entry and the checkpoint, from the tap until the report is back on the UI
// thread. The tap's own share on the UI thread, before the work goes to a
// worker, is counted apart ("tap_ms").
#include "core/data/persistence/persistence_manager.h"
#include "core/services/activity_logger.h"
#include "features/auth/data/user_repository_imp.h"
#include "features/auth/state/user_cubit.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"
#include "support/session_manager_test_access.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

void reopenTheDay(SqliteManager& store) {
    store.database().execute(QStringLiteral("UPDATE sessions SET is_open = 1, close_time = NULL, closing_balance = 0, "
                                            "closed_by_user_name = '', closed_by_user_id = '' WHERE id = ?"),
                             {ScaleFixture::openDayId()});
    (void)SessionManager::instance().loadSession();
}

void BM_CloseOfDay(benchmark::State& state) {
    SqliteManager& store = ScaleStore::get().install();
    ActivityLogger::instance().setStore(globalStoreAccess());
    SessionRepositoryImpl sessions(globalStoreAccess());
    SessionManager::instance().initialize(sessions, ActivityLogger::instance());
    UserCubit cubit(UserCubit::Dependencies{.sessionRepository = sessions,
                                            .repository = std::make_shared<UserRepositoryImp>(globalStoreAccess()),
                                            .sessions = SessionManager::instance(),
                                            .activityLog = ActivityLogger::instance(),
                                            .store = globalStoreAccess()});
    cubit.login(QStringLiteral("admin"), ScaleFixture::kPassword);
    ScaleFixture::processEventsUntil([&] { return !std::holds_alternative<UserLoading>(cubit.state()); });
    if (!std::holds_alternative<LoginSuccess>(cubit.state())) {
        state.SkipWithError("the manager could not log in");
        SessionManagerTestAccess::reset();
        return;
    }
    int invoices = 0;
    double tapMs = 0;
    int taps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reopenTheDay(store);
        state.ResumeTiming();
        QElapsedTimer tap;
        tap.start();
        cubit.closeSession();
        tapMs += double(tap.nsecsElapsed()) / 1e6;
        ++taps;
        // Until the report is handed back on this thread, as the page gets it.
        ScaleFixture::processEventsUntil([&] { return !std::holds_alternative<CloseSessionLoading>(cubit.state()); });
        const auto* closed = std::get_if<UserSuccessWithReport>(&cubit.state());
        if (!closed) {
            state.SkipWithError("the day did not close");
            break;
        }
        invoices = closed->report.totalInvoices;
    }
    reopenTheDay(store);
    state.counters["invoices"] = invoices;
    state.counters["tap_ms"] = taps ? tapMs / taps : 0;
    SessionManagerTestAccess::reset();
}
BENCHMARK(BM_CloseOfDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The report of a past day, as the day history shows and prints it.
void BM_DailyReportOfAPastDay(benchmark::State& state) {
    SqliteManager& store = ScaleStore::get().install();
    const QString day = store.database()
                            .scalar(QStringLiteral("SELECT id FROM sessions WHERE is_open = 0 ORDER BY open_time "
                                                   "LIMIT 1 OFFSET 180"))
                            .toString();
    SessionRepositoryImpl repository(globalStoreAccess());
    for (auto _ : state) {
        const auto report = repository.generateDailyReport(day);
        if (!report || !*report) {
            state.SkipWithError("no report");
            break;
        }
        benchmark::DoNotOptimize((*report)->netSales);
    }
}
BENCHMARK(BM_DailyReportOfAPastDay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaymentBreakdown(benchmark::State& state) {
    ScaleStore::get().install();
    SessionRepositoryImpl repository(globalStoreAccess());
    for (auto _ : state) benchmark::DoNotOptimize(repository.getPaymentBreakdown(ScaleFixture::openDayId())->size());
}
BENCHMARK(BM_PaymentBreakdown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
