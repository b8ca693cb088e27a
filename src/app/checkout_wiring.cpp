#include "app/checkout_wiring.h"

#include "core/data/persistence/persistence_manager.h"
#include "core/di/service_locator.h"
#include "core/services/activity_logger.h"
#include "shared/business_day/session_manager.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/products/state/product_cubit.h"
#include "shared/store/settings_cubit.h"

CheckoutEnvironment checkoutEnvironment() {
    CheckoutEnvironment env;
    env.store = globalStoreAccess();
    env.activityLog = &getIt().get<ActivityLogger>();
    env.ensureBusinessDay = [&days = getIt().get<SessionManager>()](const QString& userName) {
        return days.ensureSessionId(userName);
    };
    env.storeInfo = []() -> std::optional<StoreInfo> {
        if (!getIt().isRegistered<SettingsCubit>()) return std::nullopt;
        return getIt().get<SettingsCubit>().storeInfo();
    };
    // The lists take in what the sale changed once its notice has named it,
    // instead of reading the whole catalogue or invoice list again.
    env.reloadProducts = [] {
        if (getIt().isRegistered<ProductCubit>()) getIt().get<ProductCubit>().productsSold();
    };
    env.reloadInvoices = [] {
        if (getIt().isRegistered<InvoiceCubit>()) getIt().get<InvoiceCubit>().salesStored();
    };
    return env.withDefaults();
}
