/*
 * Completes a copy of the environment so that its callbacks can be called without testing them
 * first. Members already set are kept, the original is untouched, and store and activityLog are
 * carried over as they are, so activityLog may still be null.
 */
#include "features/sales/domain/checkout_environment.h"

#include "core/services/printing/printing_service.h"
#include "shared/documents/invoice_pdf_service.h"
#include "shared/documents/kitchen_ticket_service.h"

CheckoutEnvironment CheckoutEnvironment::withDefaults() const {
    CheckoutEnvironment env = *this;
    // Calling an empty std::function throws std::bad_function_call, so even the callbacks with
    // nothing to do get a body.
    if (!env.ensureBusinessDay)
        env.ensureBusinessDay = [](const QString&) -> Result<QString> {
            return fail(Failure(QStringLiteral("No business day can be opened here")));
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
            // The builder's own error is passed on, and the ticket is moved out only after this
            // test.
            if (!ticket) return fail(ticket.error());
            return PrintDocument(std::move(*ticket));
        };
    if (!env.directPrint)
        env.directPrint = [](const PrintDocument& document, const QString& jobName, const QString& printerName) {
            return PrintingService::directPrint(document, jobName, printerName);
        };
    return env;
}
