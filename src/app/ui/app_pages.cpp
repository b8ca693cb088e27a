/*
 * Hands the main window one factory per side bar entry, plus the factories for the login page and
 * the day report. Each factory holds a pointer to the service set, not a copy, so a page is built
 * from what the set holds when its factory runs. The day history and the day report get their data
 * through structs of callbacks filled here, which hold their own pointers to repositories and
 * guarded ones to the user state holder. The history's struct contains the report's, so a report
 * opened from the history and one shown at a day's close leave through the same logout step.
 */
#include "app/ui/app_pages.h"

#include "app/ui/app_screens.h"
#include "app/ui/home_page.h"
#include "app/ui/invoices_page.h"
#include "features/auth/ui/login_screen.h"
#include "app/ui/sales_page.h"
#include "app/app_services.h"
#include "features/dashboard/ui/dashboard_pages.h"
#include "features/dashboard/ui/sidebar_item.h"
#include "features/notifications/state/notifications_cubit.h"
#include "features/notifications/ui/notifications_screen.h"
#include "features/products/ui/dialogs/product_dialogs.h"
#include "app/ui/products_page.h"
#include "core/services/activity_logger.h"
#include "core/utils/clock.h"
#include "shared/business_day/session_repository_impl.h"
#include "features/sessions/ui/daily_report_preview_screen.h"
#include "core/ui/components/screen_header.h"
#include "features/sessions/ui/sessions_dashboard_screen.h"
#include "shared/store/store_info_repository.h"
#include "features/auth/state/user_cubit.h"
#include "core/logging/file_logger.h"
#include "core/locale/bilingual.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/sales/ui/sales_screen.h"
#include "core/ui/components/confirm_dialog.h"  // completes the screen header
#include "features/settings/ui/screen/settings_routes.h"
#include "features/invoice/ui/invoice_screen.h"
#include "features/settings/ui/screen/settings_screen.h"
#include "features/stock/ui/stock_screen.h"
#include "app/ui/stock_summary_page.h"
#include "app/ui/reports_page.h"

#include <QPointer>

namespace {

DailyReportPreviewScreen::Dependencies dailyReportDependencies(const AppServices& services) {
    DailyReportPreviewScreen::Dependencies deps;
    // The callback keeps its own copy of the repository pointer, taken when the report page is
    // made. If that pointer is null, the caller receives a CacheFailure to show instead of a null
    // being dereferenced.
    deps.loadStore = [storeInfo = services.storeInfo]() -> Result<StoreInfo> {
        if (!storeInfo) return fail(CacheFailure(QStringLiteral("The store settings are not available")));
        return storeInfo->getStoreInfo();
    };
    // Whoever is signed in when the report opens is signed out on leaving it.
    QPointer<UserCubit> users(services.users.get());
    // The logout comes before the navigation, so a login screen that fails to open cannot leave
    // the user signed in. If the user state holder is already destroyed, the guarded pointer is
    // null and only the navigation runs.
    deps.logoutToLogin = [users] {
        if (users) users->logout();
        if (const auto shown = SettingsRoutes::goToLogin(); !shown) {
            // Signed out either way; say why the login screen did not come.
            FileLogger::error(QStringLiteral("Could not show the login screen after the day report"),
                              shown.error().message, QStringLiteral("DailyReportPreview"));
            motionSnackBarError(AppNavigator::instance().current(),
                                Bilingual::pick("فشل فتح شاشة تسجيل الدخول: ", "Failed to open the login screen: ") +
                                    shown.error().message);
        }
    };
    return deps;
}

// The day history reads the days through the application's repository and
// sees the signed-in user as the user state holder has it now.
SessionHistoryScreen::Dependencies sessionHistoryDependencies(const AppServices& services) {
    SessionHistoryScreen::Dependencies deps;
    QPointer<UserCubit> users(services.users.get());
    // Asked again at each call, so a change of user while the page is open is seen. With no holder
    // or nobody signed in, the history gets a default-made Viewer with no account's role or names
    // in it.
    deps.history.viewer = [users]() -> DayHistory::Viewer {
        const User* user = users ? users->signedInUser() : nullptr;
        if (!user) return {};
        return {user->userType, user->username, user->name};
    };
    deps.history.now = [] { return Clock::now(); };
    deps.history.activities = [](const QString& id) { return ActivityLogger::instance().getActivitiesForSession(id); };
    // Without a session repository the five callbacks below stay unset, while the viewer, clock
    // and activity callbacks are still there.
    if (services.sessions) {
        // Each callback below copies this shared pointer, so the repository lives at least as long
        // as the screen holds any of them.
        std::shared_ptr<SessionRepositoryImpl> days = services.sessions;
        deps.history.currentDay = [days] { return days->getCurrentSession(); };
        deps.history.closedDays = [days] { return days->getClosedSessions(); };
        deps.history.report = [days](const QString& id) { return days->generateDailyReport(id); };
        // The role travels with the request, so the repository receives it together with the day
        // to delete.
        deps.history.deleteDay = [days](const Session& day, Permissions::Role role) {
            return days->deleteSession(day, role);
        };
        // A breakdown that comes back as an error is replaced by a default-made one, so the
        // financial part always has a value to work with and does not see the error.
        deps.financial.paymentBreakdown = [days](const QString& id) {
            return days->getPaymentBreakdown(id).value_or(PaymentBreakdown{});
        };
    }
    deps.preview = dailyReportDependencies(services);
    // Worked out at each call rather than stored, so a page left open past midnight gets the new
    // date the next time it asks.
    deps.today = [] { return Clock::now().date(); };
    return deps;
}

}  // namespace

QWidget* makeSessionsPage(const AppServices& services, QWidget* parent) {
    auto* page = new SessionsDashboardScreen(sessionHistoryDependencies(services), parent);
    if (UserCubit* users = services.users.get()) {
        // The raw pointers are kept valid by the connection below: the holder is its sender and
        // the header its context, so Qt drops it when either is destroyed and the lambda is not
        // run after that.
        auto show = [header = page->header(), users] {
            const User& user = users->user();
            header->setCurrentUser({user.name, user.photoPath.value_or(QString()), user.isManager()});
        };
        // The signal reports only later changes, so the header is filled once by hand with the
        // present user.
        show();
        QObject::connect(users, &UserCubit::stateChanged, page->header(), show);
    }
    return page;
}

QWidget* makeSessionHistoryPage(const AppServices& services) {
    SessionHistoryScreen::Dependencies deps = sessionHistoryDependencies(services);
    // The shared builder leaves this callback unset, so it is added here before the struct is
    // moved into the screen.
    deps.back = [] { AppNavigator::instance().pop(); };
    return new SessionHistoryScreen(std::move(deps), false);
}

QWidget* makeDayReportPage(const AppServices& services, const DailyReport& report) {
    return new DailyReportPreviewScreen(report, std::nullopt, false, true, dailyReportDependencies(services));
}

void registerAppPages(AppServices& services) {
    // The factories run long after this function returns, so each captures this pointer by value;
    // it is good for as long as the set itself lives.
    AppServices* set = &services;
    // The home and invoices pages take the whole context; the other entries need only its host,
    // which they pass on as the page's parent.
    DashboardPages::registerPage(SidebarPage::dashboard, [set](const DashboardPageContext& context) -> QWidget* {
        return makeHomePage(*set, context);
    });
    DashboardPages::registerPage(SidebarPage::sales, [set](const DashboardPageContext& context) -> QWidget* {
        return makeSalesPage(*set, context.host);
    });
    DashboardPages::registerPage(SidebarPage::invoices, [set](const DashboardPageContext& context) -> QWidget* {
        return makeInvoicesPage(*set, context, context.host);
    });
    DashboardPages::registerPage(SidebarPage::products, [set](const DashboardPageContext& context) -> QWidget* {
        return makeProductsPage(*set, context.host);
    });
    DashboardPages::registerPage(SidebarPage::stockAlerts, [set](const DashboardPageContext& context) -> QWidget* {
        return makeLowStockPage(*set, context.host);
    });
    DashboardPages::registerPage(SidebarPage::notifications, [set](const DashboardPageContext& context) -> QWidget* {
        return makeNotificationsPage(*set, context.host);
    });
    DashboardPages::registerPage(SidebarPage::stockSummary, [set](const DashboardPageContext& context) -> QWidget* {
        return makeStockSummaryPage(*set, context.host);
    });
    DashboardPages::registerPage(SidebarPage::sessions, [set](const DashboardPageContext& context) -> QWidget* {
        return makeSessionsPage(*set, context.host);
    });
    DashboardPages::registerPage(SidebarPage::reports, [set](const DashboardPageContext& context) -> QWidget* {
        return makeReportsPage(*set, context.host);
    });
    DashboardPages::registerPage(SidebarPage::settings, [set](const DashboardPageContext& context) -> QWidget* {
        return makeSettingsScreen(*set, context.host);
    });
    // Held weakly so that the reporter does not keep the notifications holder alive. Once the
    // holder is gone, a saved product is passed over silently.
    setSavedProductStockReporter([alerts = std::weak_ptr<NotificationsCubit>(services.alerts)](const Product& product) {
        if (auto cubit = alerts.lock()) cubit->addItem(product);
    });
    // Every call builds a new login page from the set, so nothing of an earlier login page is
    // reused.
    SettingsRoutes::setLoginPageFactory([set]() -> QWidget* { return makeLoginPage(*set); });
    // The end of a day's close: the report, and leaving it signs the user out.
    SettingsRoutes::setDayReportPageFactory(
        [set](const DailyReport& report) -> QWidget* { return makeDayReportPage(*set, report); });
}
