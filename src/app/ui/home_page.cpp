/*
 * Assembles the dashboard's home page from the application's services, handing it plain values,
 * holder pointers and functions to call. The user, store name and manager flag are taken once,
 * when the page is made, while the day's age, the closed-day count and the refresh are asked for
 * through functions at the time they are needed. The read started ahead of the page and the page's
 * own both describe the recent operations through one helper, so for the same user and role they
 * ask for the same entries.
 */
#include "app/ui/home_page.h"

#include "app/app_services.h"
#include "core/auth/permissions.h"
#include "core/logging/file_logger.h"
#include "core/services/activity_logger.h"
#include "features/dashboard/ui/dashboard_home.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/notifications/state/notifications_cubit.h"
#include "features/products/state/product_cubit.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/settings_cubit.h"
#include "features/stock/state/stock_cubit.h"

namespace {

// An empty result means either that the manager gave no age or that asking it failed; the caller
// cannot tell the two apart, and only the second leaves a warning in the log.
std::optional<std::chrono::milliseconds> openDayAge() {
    const Result<std::optional<std::chrono::milliseconds>> age =
        attempt([] { return SessionManager::instance().sessionAge(); });
    if (age) return *age;
    // Before the business-day gate is set up there is no day to tell about.
    FileLogger::warning(QStringLiteral("Business-day age not available"), QStringLiteral("Dashboard"),
                        age.error().message);
    return std::nullopt;
}

// The recent operations as the home page reads them for `user`: a cashier's
// only their own, found by their account.
RecentOperationsCubit::Dependencies recentOperationsFor(const std::optional<User>& user, bool manager) {
    RecentOperationsCubit::Dependencies recent;
    if (user && !manager) recent.onlyAccount = user->username;
    recent.readGroups = [](int days, const std::optional<QString>& account) {
        return ActivityLogger::instance().getActivitiesGroupedBySession(days, account);
    };
    recent.recentEntries = [] { return ActivityLogger::instance().recentActivities(); };
    return recent;
}

}  // namespace

void readHomePageAhead(const User& user) {
    // The manager flag comes from the user's role here and from the context in makeHomePage. If
    // the two differed, one would ask for a single account's entries and the other would ask with
    // no account set.
    RecentOperationsCubit::readAhead(recentOperationsFor(user, Permissions::isManager(roleOf(&user))));
}

QWidget* makeHomePage(AppServices& services, const DashboardPageContext& context) {
    DashboardHome::Dependencies deps;
    deps.onCardTap = context.onCardTap;
    deps.isManager = context.isManager;
    // The name keeps its default when there is no settings holder or it holds no store details
    // yet.
    if (auto* settings = services.settings.get(); settings && settings->storeInfo())
        deps.storeName = settings->storeInfo()->name;
    if (context.currentUser) {
        const User& user = *context.currentUser;
        deps.currentUser = HeaderUser{user.name, user.photoPath.value_or(QString()), user.isManager()};
    }
    deps.recent = recentOperationsFor(context.currentUser, context.isManager);
    deps.sessionAge = openDayAge;

    auto* invoices = services.invoices.get();
    auto* products = services.products.get();
    deps.counters.invoices = invoices;
    deps.counters.products = products;
    deps.counters.stock = services.stock.get();
    deps.counters.alerts = services.alerts.get();
    if (services.sessions) {
        // The function keeps its own share of the repository, so it stays valid for as long as the
        // page holds it.
        std::shared_ptr<SessionRepositoryImpl> days = services.sessions;
        // The repository logs a failed count; the card shows none rather than stopping the page.
        deps.counters.closedDayCount = [days] { return days->getSessionsCount().value_or(0); };
    }
    // These are plain pointers, so both holders must outlive the page; one that was null when the
    // page was made is skipped.
    deps.refreshSources = [invoices, products] {
        if (invoices) invoices->loadSales();
        if (products) products->getAllCategories();
    };
    return new DashboardHome(std::move(deps), context.host);
}
