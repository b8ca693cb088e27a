#include "app/ui/app_pages.h"

#include "app/ui/login_page.h"
#include "app/ui/sales_page.h"
#include "features/dashboard/ui/dashboard_pages.h"
#include "features/products/ui/screen/products_page.h"
#include "features/sales/ui/sales_screen.h"
#include "features/settings/ui/screen/confirm_dialog.h"  // completes the screen header
#include "features/settings/ui/screen/settings_routes.h"
#include "features/settings/ui/screen/settings_screen.h"
#include "features/stock_summary/ui/stock_summary_page.h"

void registerAppPages() {
    DashboardPages::registerPage(QStringLiteral("sales"),
                                 [](const DashboardPageContext&) -> QWidget* { return makeSalesPage(); });
    DashboardPages::registerPage(QStringLiteral("products"),
                                 [](const DashboardPageContext&) -> QWidget* { return makeProductsPage(); });
    DashboardPages::registerPage(QStringLiteral("stock_summary"),
                                 [](const DashboardPageContext&) -> QWidget* { return makeStockSummaryPage(); });
    DashboardPages::registerPage(QStringLiteral("settings"),
                                 [](const DashboardPageContext&) -> QWidget* { return new SettingsScreen; });
    SettingsRoutes::setLoginPageFactory([] { return makeLoginPage(); });
}
