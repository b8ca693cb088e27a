/*
 * Makes the application's screens by filling each one's dependencies from the service set. State
 * holders go in as plain pointers or references, so the set must keep them alive while a page uses
 * them. Where one screen leads to another, it gets a callback that makes the next one on demand,
 * so the login page, the main window and the settings page can be built without building what
 * follows them.
 */
#include "app/ui/app_screens.h"

#include "core/data/persistence/backup_manager.h"
#include "app/app_services.h"
#include "features/auth/data/user_repository_int.h"
#include "features/auth/state/first_run_setup.h"
#include "features/auth/state/user_cubit.h"
#include "features/auth/ui/login_screen.h"
#include "features/dashboard/state/stock_alerts_hub.h"
#include "features/dashboard/ui/dashboard_home.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/invoice/ui/invoice_screen.h"
#include "features/notifications/state/notifications_cubit.h"
#include "features/notifications/ui/notifications_screen.h"
#include "features/products/state/product_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shared/store/store_info_repository.h"
#include "features/settings/state/backups_cubit.h"
#include "shared/store/settings_cubit.h"
#include "features/settings/ui/data_management/data_management_screen.h"
#include "core/ui/components/confirm_dialog.h"  // completes the screen header
#include "shared/business_day/session_manager.h"
#include "features/settings/ui/screen/settings_screen.h"
#include "features/stock/state/stock_cubit.h"
#include "features/stock/ui/stock_screen.h"

#include <QPointer>

LoginScreen* makeLoginPage(AppServices& services) {
    LoginScreen::Dependencies deps;
    deps.users = services.users.get();
    deps.settings = services.settings.get();
    // Each call starts a new setup run with its own state, which the shared pointer keeps alive
    // for its holder.
    deps.firstRunSetup = [set = &services] { return makeFirstRunSetup(*set); };
    deps.sessions = services.days;
    // These are static calls, so they need no main window to exist yet; the login screen decides
    // when to run them.
    deps.readMainWindowAhead = [] {
        DashboardScreen::readAhead();
        DashboardHome::drawAhead();
        InvoiceScreen::drawAhead();
    };
    return new LoginScreen(std::move(deps));
}

std::shared_ptr<FirstRunSetup> makeFirstRunSetup(AppServices& services) {
    FirstRunSetup::Dependencies deps;
    deps.storeInfo = services.storeInfo;
    deps.users = services.userRepository;
    // Only borrowed, unlike the returned object itself: sharing the setup run does not extend the
    // life of the settings holder.
    deps.settings = services.settings.get();
    return std::make_shared<FirstRunSetup>(std::move(deps));
}

DashboardScreen* makeDashboardScreen(AppServices& services, QWidget* parent) {
    DashboardScreen::Dependencies deps;
    deps.loginPage = [set = &services]() -> QWidget* { return makeLoginPage(*set); };
    deps.users = services.users.get();
    deps.settings = services.settings.get();
    deps.products = services.products.get();
    deps.salesRepository = services.sales;
    // The hub is a single instance for the whole process, not a member of the service set.
    deps.alerts = &StockAlertsHub::instance();
    return new DashboardScreen(std::move(deps), parent);
}

SettingsScreen* makeSettingsScreen(AppServices& services, QWidget* parent) {
    SettingsScreen::Dependencies deps;
    deps.users = services.users.get();
    deps.settings = services.settings.get();
    // No parent is passed, so the backups page starts without one and whoever asked for it has to
    // place it.
    deps.dataManagementPage = [set = &services]() -> QWidget* { return makeDataManagementPage(*set); };
    return new SettingsScreen(std::move(deps), parent);
}

DataManagementScreen* makeDataManagementPage(AppServices& services, QWidget* parent) {
    BackupsCubit::Dependencies deps;
    // There once the storage has started.
    deps.backups = services.backups;
    QPointer<UserCubit> users(services.users.get());
    // The role is read at each call, so it follows a logout or a change of user while the page is
    // open. Once the user state holder is gone, the role is empty.
    deps.signedInRole = [users]() -> Permissions::Role { return users ? roleOf(users->signedInUser()) : std::nullopt; };
    return new DataManagementScreen(new BackupsCubit(std::move(deps)), parent);
}

StockScreen* makeLowStockPage(AppServices& services, QWidget* parent) {
    // The stock holder is dereferenced here, so it must exist before this page is made; the users
    // pointer is passed on as it is.
    return new StockScreen(*services.stock, services.users.get(), parent);
}

NotificationsScreen* makeNotificationsPage(AppServices& services, QWidget* parent) {
    // This is the same holder that the saved-product reporter set in registerAppPages adds to, so
    // the page and the reporter work on one list of alerts. It must exist by now, as it is
    // dereferenced.
    return new NotificationsScreen(*services.alerts, services.users.get(), parent);
}
