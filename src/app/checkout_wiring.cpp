#include "app/checkout_wiring.h"

#include "app/app_services.h"
#include "core/services/activity_logger.h"
#include "shared/business_day/session_manager.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/products/state/product_cubit.h"
#include "shared/store/settings_cubit.h"

CheckoutEnvironment checkoutEnvironment(AppServices& services) {
    CheckoutEnvironment env;
    env.store = services.store;
    env.activityLog = services.activityLog;
    if (SessionManager* days = services.days)
        env.ensureBusinessDay = [days](const QString& userName) { return days->ensureSessionId(userName); };
    env.storeInfo = [&services]() -> std::optional<StoreInfo> {
        SettingsCubit* settings = services.settings.get();
        return settings ? settings->storeInfo() : std::nullopt;
    };
    // The lists take in what the sale changed once its notice has named it,
    // instead of reading the whole catalogue or invoice list again.
    env.reloadProducts = [products = std::weak_ptr<ProductCubit>(services.products)] {
        if (auto cubit = products.lock()) cubit->productsSold();
    };
    env.reloadInvoices = [invoices = std::weak_ptr<InvoiceCubit>(services.invoices)] {
        if (auto cubit = invoices.lock()) cubit->salesStored();
    };
    return env.withDefaults();
}
