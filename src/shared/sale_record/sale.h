#pragma once

#include "core/data/sqlite/sqlite_types.h"
#include "core/error/refusal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One line of a stored sale or refund.
struct SaleItem {
    // The stored line's own id (`sale_items.id`); empty until stored. A
    // product can sit on two lines of one sale, so a refund names the line.
    QString lineId;
    QString productId;  // the product's barcode
    QString name;       // as sold, in the screen's language at the time
    double price = 0;   // unit price, VAT included
    int quantity = 0;
    double total = 0;  // price × quantity
    double wholesalePrice = 0;
    std::optional<QString> itemNote;  // never stored
    int refundedQuantity = 0;

    QVariantMap toMap() const;
    // A `sale_items` row.
    static SaleItem fromRow(const SqlRow& row);
};

// Why an order's type, table and guests may not be stored, or nothing: the
// type dine_in or take_away, a table of 0 or more (at least 1 when dining
// in) and at least one guest. Sales and held orders both keep to it.
std::optional<Refusal> orderSettingsProblem(const QString& orderType, int tableNumber, int guestsCount);

// A stored sale (id "SINV-…") or refund (id "CN…", invoiceTypeIndex 1).
struct Sale {
    QString id;
    double total = 0;  // VAT included, after the discount
    int items = 0;
    QDateTime date;
    QList<SaleItem> saleItems;
    std::optional<QString> cashierName;
    std::optional<QString> cashierUsername;
    std::optional<QString> sessionId;
    int invoiceTypeIndex = 0;
    std::optional<QString> refundOriginalInvoiceId;
    QString orderType = QStringLiteral("take_away");
    int tableNumber = 0;
    int guestsCount = 1;
    QString paymentMethod = QStringLiteral("cash");
    double discountAmount = 0;

    bool isRefund() const { return invoiceTypeIndex == 1; }

    // Why the sale may not be stored, or nothing when it may: a payment
    // method of cash, mada or card, an order type of dine_in or take_away, a
    // table of 0 or more (at least 1 when dining in), at least one guest,
    // the total and discount within the money range, and lines of at least
    // one unit at a price in that range, whose totals are price × quantity.
    std::optional<Refusal> problem() const;
    // Cash, mada or card: the methods the till takes.
    static bool isPaymentMethod(const QString& method);

    QVariantMap toMap() const;
    // The `sales` row as the repository writes it (without lines).
    SqlValues toRow() const;
    // A `sales` row; lines are attached by the reader.
    static Sale fromRow(const SqlRow& row);
};
