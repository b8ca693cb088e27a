#include "features/sales/domain/checkout_environment.h"

#include "core/di/service_locator.h"
#include "core/services/printing/printing_service.h"
#include "features/invoice/domain/invoice_pdf_service.h"
#include "features/invoice/domain/kitchen_ticket_service.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/products/state/product_cubit.h"
#include "features/sessions/state/session_manager.h"
#include "features/settings/state/settings_cubit.h"

CheckoutEnvironment CheckoutEnvironment::withDefaults() const {
    CheckoutEnvironment env = *this;
    if (!env.ensureBusinessDay)
        env.ensureBusinessDay = [](const QString& userName) {
            return SessionManager::instance().ensureSessionId(userName);
        };
    if (!env.storeInfo) env.storeInfo = [] { return std::optional<StoreInfo>(); };
    if (!env.reloadProducts) env.reloadProducts = [] {};
    if (!env.reloadInvoices) env.reloadInvoices = [] {};
    if (!env.buildReceipt)
        env.buildReceipt = [](const InvoiceData& data) {
            return PrintDocument(InvoicePdfService::receiptDocument(data, 80));
        };
    if (!env.buildKitchenTicket)
        env.buildKitchenTicket = [](const SavedOrder& order) -> Result<PrintDocument> {
            Result<pdf::Document> ticket = KitchenTicketService::buildDocument(order);
            if (!ticket) return fail(ticket.error());
            return PrintDocument(std::move(*ticket));
        };
    if (!env.directPrint)
        env.directPrint = [](const PrintDocument& document, const QString& jobName, const QString& printerName) {
            return PrintingService::directPrint(document, jobName, printerName);
        };
    return env;
}

CheckoutEnvironment CheckoutEnvironment::fromRegistry() {
    CheckoutEnvironment env;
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
