#pragma once

#include "shared/sale_record/cart_line.h"
#include "shared/sale_record/sale.h"

#include <QString>

#include <optional>
#include <stdexcept>

class SqliteManager;

// Why a sale could not be stored, in both languages.
class CheckoutError : public std::runtime_error {
public:
    CheckoutError(const QString& english, const QString& arabic)
        : std::runtime_error(english.toStdString()), m_english(english), m_arabic(arabic) {}
    explicit CheckoutError(const QString& both) : CheckoutError(both, both) {}
    const QString& english() const { return m_english; }
    const QString& arabic() const { return m_arabic; }

private:
    QString m_english;
    QString m_arabic;
};

// The sale's lines for a cart's lines, in order: price × quantity as each
// line's total. Throws CheckoutError, naming the line, when a line may not be
// sold (cartLineProblem), so that nothing is written for it.
QList<SaleItem> saleItemsOf(const QList<CartLine>& lines);

// A sale's total worked out from its lines: their sum less the discount. The
// discount must be an amount from 0 up to that sum, and `confirmedTotal`, the
// amount the cashier confirmed, must be the same to the cent; otherwise
// CheckoutError.
double saleTotalOf(const QList<SaleItem>& items, double discount, double confirmedTotal);

// Stores a sale in one write transaction: draws its "SINV-" number for
// `sale.date`, lowers each sold product's stock by the line's quantity (never
// below 0, from the stock stored at that moment), inserts the sale with its
// lines and, for a held order, removes the held row, which must still be
// there. A line whose product is not stored fails the whole sale. Either all
// of it is stored or none of it. Returns the sale with its
// number; throws CheckoutError or DatabaseException. Sends no notice: the
// caller does that after this returns.
Sale commitSale(SqliteManager& store, Sale sale, const std::optional<QString>& heldOrderId = std::nullopt);
