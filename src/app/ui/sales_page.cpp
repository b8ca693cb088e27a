#include "app/ui/sales_page.h"

#include "app/checkout_wiring.h"
#include "app/user_activity.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/di/service_locator.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/invoice/ui/invoice_preview_screen.h"
#include "features/products/data/product_repository_imp.h"
#include "features/products/state/product_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/sales/data/saved_orders_repository.h"
#include "features/sales/state/sale_flow.h"
#include "features/sales/ui/sale_flow_hooks.h"
#include "features/sales/ui/sales_screen.h"
#include "shared/store/settings_cubit.h"

#include <memory>

SalesScreen* makeSalesScreen(QWidget* parent) {
    ServiceLocator& registry = getIt();
    SalesScreen::Dependencies deps;
    deps.repository = &registry.get<SalesRepositoryImpl>();
    deps.catalogue = std::make_unique<ProductRepositoryImp>(globalStoreAccess());
    if (registry.isRegistered<ProductCubit>()) deps.products = &registry.get<ProductCubit>();
    if (registry.isRegistered<SavedOrdersRepository>()) deps.savedOrders = &registry.get<SavedOrdersRepository>();
    deps.storeInfo = []() -> std::optional<StoreInfo> {
        if (!getIt().isRegistered<SettingsCubit>()) return std::nullopt;
        return getIt().get<SettingsCubit>().storeInfo();
    };
    return new SalesScreen(std::move(deps), parent);
}

SalesScreen* makeSalesPage(QWidget* parent) {
    SalesScreen* screen = makeSalesScreen(parent);
    // The sale work lives as long as the page.
    auto* flow = new SaleFlow(screen->model(),
                              {.savedOrders = getIt().getShared<SavedOrdersRepository>(),
                               .environment = checkoutEnvironment(),
                               .cashier = [] { return signedInUser().value_or(User{}); }},
                              screen);
    // The receipt preview belongs to the invoices, above the sales screen.
    QObject::connect(flow, &SaleFlow::receiptPreviewWanted, screen, [](const InvoiceData& invoice) {
        AppNavigator::instance().push(new InvoicePreviewScreen(invoice, true));
    });
    attachSaleFlow(*screen, *flow);
    return screen;
}
