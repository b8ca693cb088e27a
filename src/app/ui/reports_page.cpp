/*
 * Builds the analytics screen with a new state holder for each visit and one reader shared by them
 * all. The screen reaches business days, store details and the history page through functions, so
 * it needs no knowledge of the services behind them.
 */
#include "app/ui/reports_page.h"

#include "app/ui/app_pages.h"
#include "core/data/persistence/persistence_manager.h"
#include "app/app_services.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/analytics/data/arp_repository_impl.h"
#include "features/analytics/state/arp_cubit.h"
#include "features/analytics/ui/arp_screen.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/store/store_info_repository.h"

#include <QFuture>

namespace {

// The analytics reader keeps nothing between calls, so one serves every visit.
std::shared_ptr<ArpRepository> windowRepository() {
    // Made on the first call and kept until the process ends, so the store access taken at that
    // moment serves every later visit.
    static const std::shared_ptr<ArpRepository> repository = std::make_shared<ArpRepositoryImpl>(globalStoreAccess());
    return repository;
}

}  // namespace

QWidget* makeReportsPage(const AppServices& services, QWidget* parent) {
    ArpScreen::Dependencies deps;
    deps.cubit = new ArpCubit(ArpCubit::Dependencies{windowRepository()});
    deps.repository = windowRepository();
    deps.sessionsInRange = [sessions = services.sessions](const QDateTime& start,
                                                          const QDateTime& end) -> QFuture<QList<Session>> {
        // One row per business day: a short read, taken where the page is.
        if (!sessions) return QtFuture::makeReadyFuture(QList<Session>());
        // The read finishes before the function returns, and the future only wraps its result. A
        // failed read gives an empty list, the same as a range without business days.
        const Result<QList<Session>> days = sessions->getSessionsInRange(start, end);
        return QtFuture::makeReadyFuture(days ? *days : QList<Session>());
    };
    deps.loadStore = [storeInfo = services.storeInfo]() -> Result<StoreInfo> {
        // Unlike the list of days above, a missing repository is reported here as a failure, so
        // the screen can tell it from real store details.
        if (!storeInfo) return fail(CacheFailure(QStringLiteral("The store settings are not available")));
        return storeInfo->getStoreInfo();
    };
    // Captures the address of the services, which must therefore outlive the screen.
    deps.openHistory = [set = &services] { AppNavigator::instance().push(makeSessionHistoryPage(*set)); };
    return new ArpScreen(std::move(deps), parent);
}
