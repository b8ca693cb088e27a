#pragma once

#include "core/data/persistence/store_access.h"
#include "core/error/failure.h"
#include "core/services/printing/print_service.h"
#include "shared/documents/invoice_data.h"
#include "shared/sale_record/saved_order.h"
#include "shared/store/store_info.h"

#include <QString>

#include <functional>
#include <optional>

class ActivityLogger;

// What checkout and held orders need from the rest of the application,
// handed in so they run in tests without the application, a printer or a
// window. An empty member takes the application's own service (see
// withDefaults).
struct CheckoutEnvironment {
    // The store the sales are written to.
    StoreAccess store;
    // The audit trail each stored sale is recorded in; none records nothing.
    ActivityLogger* activityLog = nullptr;
    // The open business day for the user's display name, opening one when
    // none is open; without one, no sale can be stored.
    std::function<Result<QString>(const QString& userName)> ensureBusinessDay;
    // The loaded store settings, read at each use; nothing while none is loaded.
    std::function<std::optional<StoreInfo>()> storeInfo;
    // The product list and the invoice list reload after stock and sales changed.
    std::function<void()> reloadProducts;
    std::function<void()> reloadInvoices;
    // The 80 mm roll receipt; throws when it cannot be built.
    std::function<PrintDocument(const InvoiceData&)> buildReceipt;
    // The kitchen ticket, or why it could not be built.
    std::function<Result<PrintDocument>(const SavedOrder&)> buildKitchenTicket;
    // Sends a document to the named printer; false when nothing was printed.
    std::function<bool(const PrintDocument&, const QString& jobName, const QString& printerName)> directPrint;

    // Fills every empty member with the application's service: the receipt
    // and kitchen-ticket builders, direct printing; no store settings, no
    // reloads and no business day.
    CheckoutEnvironment withDefaults() const;
};

// A message for the cashier, in both languages.
struct CheckoutToast {
    enum class Kind { Success, Error, Warning };
    Kind kind = Kind::Success;
    QString en;
    QString ar;

    const QString& pick(bool english) const { return english ? en : ar; }
    bool operator==(const CheckoutToast&) const = default;
};
