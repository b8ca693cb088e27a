#include "app/ui/app_screens.h"

#include "core/data/persistence/backup_manager.h"
#include "core/di/service_locator.h"
#include "features/auth/data/user_repository_int.h"
#include "features/auth/state/first_run_setup.h"
#include "features/auth/state/user_cubit.h"
#include "features/auth/ui/login_screen.h"
#include "features/dashboard/state/stock_alerts_hub.h"
#include "features/dashboard/ui/dashboard_screen.h"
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

namespace {

// The signed-in account as it changes; none before the holder is registered.
UserCubit* usersIn(ServiceLocator& registry) {
    return registry.isRegistered<UserCubit>() ? &registry.get<UserCubit>() : nullptr;
}

}  // namespace

LoginScreen* makeLoginPage() {
    ServiceLocator& registry = getIt();
    LoginScreen::Dependencies deps;
    deps.users = &registry.get<UserCubit>();
    if (registry.isRegistered<SettingsCubit>()) deps.settings = &registry.get<SettingsCubit>();
    deps.firstRunSetup = [] { return makeFirstRunSetup(); };
    if (registry.isRegistered<SessionManager>()) deps.sessions = &registry.get<SessionManager>();
    return new LoginScreen(std::move(deps));
}

std::shared_ptr<FirstRunSetup> makeFirstRunSetup() {
    ServiceLocator& registry = getIt();
    FirstRunSetup::Dependencies deps;
    if (registry.isRegistered<StoreInfoRepository>()) deps.storeInfo = registry.getShared<StoreInfoRepository>();
    if (registry.isRegistered<UserRepositoryInt>()) deps.users = registry.getShared<UserRepositoryInt>();
    if (registry.isRegistered<SettingsCubit>()) deps.settings = &registry.get<SettingsCubit>();
    return std::make_shared<FirstRunSetup>(std::move(deps));
}

DashboardScreen* makeDashboardScreen(QWidget* parent) {
    ServiceLocator& registry = getIt();
    DashboardScreen::Dependencies deps;
    deps.loginPage = []() -> QWidget* { return makeLoginPage(); };
    deps.users = usersIn(registry);
    if (registry.isRegistered<SettingsCubit>()) deps.settings = &registry.get<SettingsCubit>();
    if (registry.isRegistered<ProductCubit>()) deps.products = &registry.get<ProductCubit>();
    if (registry.isRegistered<SalesRepositoryImpl>()) deps.salesRepository = registry.getShared<SalesRepositoryImpl>();
    deps.alerts = &StockAlertsHub::instance();
    return new DashboardScreen(std::move(deps), parent);
}

SettingsScreen* makeSettingsScreen(QWidget* parent) {
    ServiceLocator& registry = getIt();
    SettingsScreen::Dependencies deps;
    deps.users = &registry.get<UserCubit>();
    deps.settings = &registry.get<SettingsCubit>();
    deps.dataManagementPage = []() -> QWidget* { return makeDataManagementPage(); };
    return new SettingsScreen(std::move(deps), parent);
}

DataManagementScreen* makeDataManagementPage(QWidget* parent) {
    ServiceLocator& registry = getIt();
    BackupsCubit::Dependencies deps;
    // Registered once the storage has started.
    if (registry.isRegistered<BackupManager>()) deps.backups = &registry.get<BackupManager>();
    QPointer<UserCubit> users(usersIn(registry));
    deps.signedInRole = [users]() -> Permissions::Role { return users ? roleOf(users->signedInUser()) : std::nullopt; };
    return new DataManagementScreen(new BackupsCubit(std::move(deps)), parent);
}

StockScreen* makeLowStockPage(QWidget* parent) {
    ServiceLocator& registry = getIt();
    return new StockScreen(registry.get<StockCubit>(), usersIn(registry), parent);
}

NotificationsScreen* makeNotificationsPage(QWidget* parent) {
    ServiceLocator& registry = getIt();
    return new NotificationsScreen(registry.get<NotificationsCubit>(), usersIn(registry), parent);
}
