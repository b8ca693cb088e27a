#pragma once

#include "core/services/activity_log.h"
#include "shared/account/user.h"
#include "shared/documents/invoice_data.h"
#include "shared/sale_record/cart_line.h"
#include "shared/sale_record/sale.h"
#include "features/sales/domain/checkout_environment.h"

#include <QList>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

class QObject;

// A cart the cashier has just paid for in the payment dialog.
struct CheckoutRequest {
    // The lines whose total the cashier confirmed, in cart order.
    QList<CartLine> lines;
    QString paymentMethod;  // "cash", "mada" or "card"
    double discount = 0;
    double total = 0;  // after the discount, VAT included
    bool isDineIn = true;
    int tableNumber = 1;
    int guests = 2;
    // Who is at the till: the display name is the cashier name, the user
    // name the cashier's account.
    User cashier;
    // The held order this cart was resumed from: it is settled by this sale
    // and removed with it, and a cart whose order was settled meanwhile is
    // not sold a second time.
    std::optional<QString> heldOrderId;
};

// What became of a checkout, for the sales screen to act on.
struct CheckoutOutcome {
    enum class Status {
        Completed,  // stored: empty the cart, drop the discount and the note
        Failed,     // nothing stored, nothing changed: the cart stays
        Rejected,   // nothing to sell (an empty cart)
    };
    enum class Receipt {
        None,         // no sale, no receipt
        Printed,      // sent to the cashier printer
        OpenPreview,  // show the receipt preview of `invoice`
    };

    Status status = Status::Failed;
    CheckoutToast toast;
    std::optional<Sale> sale;
    std::optional<InvoiceData> invoice;
    Receipt receipt = Receipt::None;

    bool completed() const { return status == Status::Completed; }
};

// Turns a paid cart into a stored sale. Its lines and total are checked
// before anything is written; then the business day is obtained;
// then drawing the invoice number, lowering each product's stock and storing
// the sale with its lines happen in one database transaction, so they are
// stored together or not at all. Only after the commit come the change
// notice, the activity entry, the reloads and the receipt.
class CheckoutService {
public:
    explicit CheckoutService(CheckoutEnvironment environment);

    CheckoutOutcome checkout(const CheckoutRequest& request);

    // The same checkout as the till runs it: the cart is checked here, then
    // the business day, the transaction and the sale's activity entry are
    // written on the store's writer thread, so the window never waits for
    // the disk; the notices, reloads and receipt follow on this thread and
    // `done` gets the outcome. A refused cart is answered at once. With
    // `context` gone by then the sale is still announced, only `done` is
    // dropped.
    void checkoutInBackground(const CheckoutRequest& request, QObject* context,
                              std::function<void(CheckoutOutcome)> done);

    // The store's VAT rate, or 0.15 while no store settings are loaded.
    double vatRate() const;

private:
    // The sale as it will be stored, before it has a number, its total worked
    // out from its lines. Throws CheckoutError when a line may not be sold or
    // the confirmed total does not match the lines.
    static Sale _buildSale(const CheckoutRequest& request, const QString& sessionId, const QDateTime& at);
    // The sale as it will be stored, or why it may not be.
    std::expected<Sale, CheckoutOutcome> prepare(const CheckoutRequest& request) const;
    // A stored sale and its activity entry, which is announced with the
    // sale's notice so the pages take both in as one change.
    struct Stored {
        Sale sale;
        std::optional<ActivityLog> entry;
    };
    // The business day, the transaction and the activity entry: the part
    // that waits for the disk.
    std::expected<Stored, CheckoutOutcome> store(Sale sale, const CheckoutRequest& request) const;
    // After the commit: the change notice with the activity entry, the
    // reloads and the receipt.
    CheckoutOutcome complete(Stored stored, const CheckoutRequest& request) const;

    CheckoutEnvironment m_env;
};
