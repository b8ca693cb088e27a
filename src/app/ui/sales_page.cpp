#include "app/ui/sales_page.h"

#include "app/checkout_wiring.h"
#include "app/user_activity.h"
#include "core/data/persistence/persistence_manager.h"
#include "app/app_services.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/auth/state/user_cubit.h"
#include "features/invoice/ui/invoice_preview_screen.h"
#include "features/products/data/product_repository_imp.h"
#include "features/products/state/product_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/sales/data/saved_orders_repository.h"
#include "features/sales/state/sale_flow.h"
#include "features/sales/ui/sale_flow_hooks.h"
#include "features/sales/ui/sales_screen.h"
#include "shared/store/settings_cubit.h"

#include <QPointer>

#include <memory>

SalesScreen* makeSalesScreen(AppServices& services, QWidget* parent) {
    SalesScreen::Dependencies deps;
    deps.repository = services.sales.get();
    deps.catalogue = std::make_unique<ProductRepositoryImp>(globalStoreAccess());
    deps.products = services.products.get();
    deps.savedOrders = services.savedOrders.get();
    deps.storeInfo = [set = &services]() -> std::optional<StoreInfo> {
        SettingsCubit* settings = set->settings.get();
        return settings ? settings->storeInfo() : std::nullopt;
    };
    return new SalesScreen(std::move(deps), parent);
}

SalesScreen* makeSalesPage(AppServices& services, QWidget* parent) {
    SalesScreen* screen = makeSalesScreen(services, parent);
    // The sale work lives as long as the page.
    auto* flow =
        new SaleFlow(screen->model(),
                     {.savedOrders = services.savedOrders.shared(),
                      .environment = checkoutEnvironment(services),
                      .cashier = [users = QPointer<UserCubit>(
                                      services.users.get())] { return signedInUser(users.data()).value_or(User{}); }},
                     screen);
    // The receipt preview belongs to the invoices, above the sales screen.
    // Made in the page stack itself: a page made apart is styled once more
    // when the stack takes it in, inside the turn that shows it.
    QObject::connect(flow, &SaleFlow::receiptPreviewWanted, screen, [](const InvoiceData& invoice) {
        AppNavigator& navigator = AppNavigator::instance();
        navigator.push(new InvoicePreviewScreen(invoice, true, navigator.host()));
    });
    attachSaleFlow(*screen, *flow);
    return screen;
}
