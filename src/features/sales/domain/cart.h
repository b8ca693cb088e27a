#pragma once

#include "shared/catalogue/product.h"
#include "shared/sale_record/cart_line.h"
#include "features/sales/domain/localized_text.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The sales screen's cart: one line per product, found by its "id", new
// lines at the end. Quantities stay within the stock known at each step.
class Cart {
public:
    enum class AddResult {
        Added,      // a new line of one unit
        Increased,  // the product's line went up by one
        AtMaximum,  // the line already holds all of the stock just read
    };
    enum class IncreaseResult { Increased, AtStock };

    const QList<CartLine>& lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    int size() const { return static_cast<int>(m_lines.size()); }
    int indexOf(const QString& productId) const;

    // A product just read from the store, whose `quantity` is its stock now:
    // a new line, or one more unit while the line is below that stock. The
    // line's recorded stock ("quantity") is not refreshed by a raise.
    AddResult addProduct(const Product& product, const QString& languageCode, const QDateTime& now);

    // The row's plus button: bounded by the stock the line recorded.
    IncreaseResult increase(int index);
    // The row's minus button: one unit off, or the line goes at one unit.
    void decrease(int index);
    void remove(int index);
    // The price editor has already held the price at or above "minPrice";
    // a price that is not an amount of 0 or more is refused (false).
    bool setPrice(int index, double price);

    void clear() { m_lines.clear(); }
    // A held order's lines take the cart's place.
    void replaceLines(QList<CartLine> lines) { m_lines = std::move(lines); }

    // Σ price × qty.
    double totalAmount() const;

private:
    bool valid(int index) const { return index >= 0 && index < m_lines.size(); }

    QList<CartLine> m_lines;
};

// The stock a line recorded when it was added.
int cartLineStock(const CartLine& line);

// A unit price a line may carry: finite, 0 or more.
bool isSellingPrice(double price);
LocalizedText sellingPriceProblem();
// Why a line may not be sold or held, or nothing when it may: "qty" is a
// whole number from 1 up to the largest stock a product row holds, "price" a
// finite amount of 0 or more, and "id" names a product. The screens keep
// their lines this way; services check again before anything is written.
std::optional<LocalizedText> cartLineProblem(const CartLine& line);
// The first line with a problem, as "<name>: <problem>".
std::optional<LocalizedText> cartLinesProblem(const QList<CartLine>& lines);
// Price × qty of one line.
double cartLineTotal(const CartLine& line);
