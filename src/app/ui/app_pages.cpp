#include "app/ui/app_pages.h"

#include "app/ui/app_screens.h"
#include "app/ui/sales_page.h"
#include "core/di/service_locator.h"
#include "features/dashboard/ui/dashboard_pages.h"
#include "features/notifications/state/notifications_cubit.h"
#include "features/notifications/ui/notifications_screen.h"
#include "features/products/ui/dialogs/product_dialogs.h"
#include "features/products/ui/screen/products_page.h"
#include "features/sales/ui/sales_screen.h"
#include "features/settings/ui/screen/confirm_dialog.h"  // completes the screen header
#include "features/settings/ui/screen/settings_routes.h"
#include "features/settings/ui/screen/settings_screen.h"
#include "features/stock/ui/stock_screen.h"
#include "app/ui/stock_summary_page.h"

void registerAppPages() {
    DashboardPages::registerPage(QStringLiteral("sales"),
                                 [](const DashboardPageContext&) -> QWidget* { return makeSalesPage(); });
    DashboardPages::registerPage(QStringLiteral("products"),
                                 [](const DashboardPageContext&) -> QWidget* { return makeProductsPage(); });
    DashboardPages::registerPage(QStringLiteral("stock_alerts"),
                                 [](const DashboardPageContext&) -> QWidget* { return makeLowStockPage(); });
    DashboardPages::registerPage(QStringLiteral("notifications"),
                                 [](const DashboardPageContext&) -> QWidget* { return makeNotificationsPage(); });
    DashboardPages::registerPage(QStringLiteral("stock_summary"),
                                 [](const DashboardPageContext&) -> QWidget* { return makeStockSummaryPage(); });
    DashboardPages::registerPage(QStringLiteral("settings"),
                                 [](const DashboardPageContext&) -> QWidget* { return new SettingsScreen; });
    setSavedProductStockReporter([](const Product& product) {
        if (getIt().isRegistered<NotificationsCubit>()) getIt().get<NotificationsCubit>().addItem(product);
    });
    SettingsRoutes::setLoginPageFactory([] { return makeLoginPage(); });
}
