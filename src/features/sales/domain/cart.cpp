/*
 * Holds the cart's lines as keyed values, changes them by product id or row index, and totals and
 * checks them. Amounts go through whole cents where the line helpers can give them and fall back
 * to doubles otherwise. replaceLines takes lines in unchecked, so the problem functions at the end
 * are what tells whether such lines may be sold or held.
 */
#include "features/sales/domain/cart.h"

#include "core/utils/money.h"
#include "core/utils/variant_kind.h"
#include "core/utils/whole_number.h"

#include <cmath>
#include <limits>

int cartLineStock(const CartLine& line) { return truncateToInt(line.value(CartLineKey::quantity).toDouble()); }

// Without a cents value the plain product is returned, so a line that cartLineProblem would refuse
// still shows a figure.
double cartLineTotal(const CartLine& line) {
    const std::optional<qint64> cents = cartLineCents(line);
    return cents ? Money::fromCents(*cents) : cartLinePrice(line) * cartLineQty(line);
}

int Cart::indexOf(const QString& productId) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].value(CartLineKey::id).toString() == productId) return i;
    return -1;
}

Cart::AddResult Cart::addProduct(const Product& product, const QString& languageCode, const QDateTime& now) {
    // The barcode is compared with each line's id, so products sharing a barcode share a line.
    const int index = indexOf(product.barcode);
    if (index < 0) {
        m_lines.append(makeCartLine(product, languageCode, now));
        return AddResult::Added;
    }
    CartLine& line = m_lines[index];
    const int qty = cartLineQty(line);
    // The bound is the stock just read, not the line's own record: a line of 3 goes to 4 when the
    // stock is 5 and stays at 3 when it is 3.
    if (qty >= product.quantity) return AddResult::AtMaximum;
    line.insert(CartLineKey::qty, qty + 1);
    return AddResult::Increased;
}

Cart::IncreaseResult Cart::increase(int index) {
    // A row that does not exist gives the same answer as a full line, so the caller cannot tell
    // them apart.
    if (!valid(index)) return IncreaseResult::AtStock;
    CartLine& line = m_lines[index];
    const int qty = cartLineQty(line);
    if (qty >= cartLineStock(line)) return IncreaseResult::AtStock;
    line.insert(CartLineKey::qty, qty + 1);
    return IncreaseResult::Increased;
}

void Cart::decrease(int index) {
    if (!valid(index)) return;
    const int qty = cartLineQty(m_lines[index]);
    // Testing below 2 rather than equal to 1 also removes a line whose quantity is already 0 or
    // less.
    if (qty < 2) m_lines.removeAt(index);
    else m_lines[index].insert(CartLineKey::qty, qty - 1);
}

void Cart::remove(int index) {
    if (valid(index)) m_lines.removeAt(index);
}

bool Cart::setPrice(int index, double price) {
    if (!valid(index) || !isSellingPrice(price)) return false;
    m_lines[index].insert(CartLineKey::price, price);
    return true;
}

double Cart::totalAmount() const {
    // Added up in cents: 2000 lines of 0.10 come to 200.00, not 199.99999999999292.
    if (const std::optional<qint64> cents = cartLinesCents(m_lines)) return Money::fromCents(*cents);
    // Reached when the lines have no common cents total; cartLineTotal then picks cents or doubles
    // line by line.
    double total = 0;
    for (const CartLine& line : m_lines) total += cartLineTotal(line);
    return total;
}

bool isSellingPrice(double price) { return Money::isAmount(price); }

LocalizedText sellingPriceProblem() {
    const QString top = Money::format(Money::kMaxAmount);
    return {QStringLiteral("the price must be an amount from 0 to ") + top,
            QStringLiteral("السعر يجب أن يكون مبلغاً من 0 إلى ") + top};
}

// The quantity and price are checked before cartLineCents is asked, so each refusal names its own
// cause.
std::optional<LocalizedText> cartLineProblem(const CartLine& line) {
    const QVariant qty = line.value(CartLineKey::qty);
    const double units = qty.toDouble();
    const bool number = VariantKind::isWhole(qty) || VariantKind::isReal(qty);
    // Stock is kept as an int: a sale of more units than that could lower it
    // by a wrong amount, and a fraction of a unit is never sold.
    if (!number || !std::isfinite(units) || units != std::trunc(units) || units < 1 ||
        units > static_cast<double>(std::numeric_limits<int>::max())) {
        return LocalizedText{QStringLiteral("the quantity must be a whole number of at least 1"),
                             QStringLiteral("الكمية يجب أن تكون عدداً صحيحاً لا يقل عن 1")};
    }
    const QVariant price = line.value(CartLineKey::price);
    if (!(VariantKind::isWhole(price) || VariantKind::isReal(price)) || !isSellingPrice(price.toDouble()))
        return sellingPriceProblem();
    // Price and quantity can each be acceptable while the line's amount is out of range.
    if (!cartLineCents(line)) {
        const Refusal range = Money::outOfRange();
        return LocalizedText{range.en, range.ar};
    }
    if (line.value(CartLineKey::id).toString().isEmpty())
        return LocalizedText{QStringLiteral("the line names no product"), QStringLiteral("السطر لا يحدد منتجاً")};
    return std::nullopt;
}

std::optional<LocalizedText> cartLinesProblem(const QList<CartLine>& lines) {
    for (const CartLine& line : lines) {
        if (const auto problem = cartLineProblem(line)) {
            const QString name = line.value(CartLineKey::name).toString();
            return LocalizedText{name + QStringLiteral(": ") + problem->en, name + QStringLiteral(": ") + problem->ar};
        }
    }
    return std::nullopt;
}
