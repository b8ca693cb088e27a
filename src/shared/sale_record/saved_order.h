#pragma once

#include "core/data/sqlite/sqlite_types.h"
#include "core/error/refusal.h"
#include "shared/sale_record/cart_line.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A cart held as an open order until it is resumed, settled or deleted.
struct SavedOrder {
    QString id;  // time of holding in milliseconds since the epoch
    QString linesJson = QStringLiteral("[]");
    QString orderType = QStringLiteral("take_away");
    int tableNumber = 0;  // kept for take-away orders too
    int guestsCount = 1;
    double discountAmount = 0;
    std::optional<QString> note;
    std::optional<QString> cashierName;
    std::optional<QString> sessionId;
    QDateTime heldAt;

    // The held cart lines; empty when the text is not a JSON list of objects.
    QList<CartLine> items() const;
    // Units, not lines.
    int itemCount() const;
    double subtotal() const;
    // Subtotal minus the discount, never below 0.
    double grandTotal() const;
    bool isDineIn() const { return orderType == QStringLiteral("dine_in"); }
    // Why the order may not be held, or nothing when it may: an order type of
    // dine_in or take_away, a table of 0 or more (at least 1 when dining
    // in), at least one guest, a discount and lines within the money range,
    // each line of at least one unit.
    std::optional<Refusal> problem() const;

    // Holds the cart now: every line keeps its entries except "date".
    static SavedOrder fromCart(const QList<CartLine>& lines, const std::optional<QString>& cashierName, int guestsCount,
                               bool isDineIn, const std::optional<QString>& note, double discountAmount,
                               const std::optional<QString>& sessionId, int tableNumber);
    // A `saved_orders` row. Throws DatabaseException when the id is missing.
    static SavedOrder fromRow(const SqlRow& row);
    // The ten columns in table order.
    SqlValues toRow() const;
};
