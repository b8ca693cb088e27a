#include "features/sales/domain/cart.h"

int cartLineStock(const CartLine& line) { return static_cast<int>(line.value(CartLineKey::quantity).toDouble()); }

double cartLineTotal(const CartLine& line) { return cartLinePrice(line) * cartLineQty(line); }

int Cart::indexOf(const QString& productId) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].value(CartLineKey::id).toString() == productId) return i;
    return -1;
}

Cart::AddResult Cart::addProduct(const Product& product, const QString& languageCode, const QDateTime& now) {
    const int index = indexOf(product.barcode);
    if (index < 0) {
        m_lines.append(makeCartLine(product, languageCode, now));
        return AddResult::Added;
    }
    CartLine& line = m_lines[index];
    const int qty = cartLineQty(line);
    if (qty >= product.quantity) return AddResult::AtMaximum;
    line.insert(CartLineKey::qty, qty + 1);
    return AddResult::Increased;
}

Cart::IncreaseResult Cart::increase(int index) {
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
    if (qty < 2) m_lines.removeAt(index);
    else m_lines[index].insert(CartLineKey::qty, qty - 1);
}

void Cart::remove(int index) {
    if (valid(index)) m_lines.removeAt(index);
}

void Cart::setPrice(int index, double price) {
    if (valid(index)) m_lines[index].insert(CartLineKey::price, price);
}

double Cart::totalAmount() const {
    double total = 0;
    for (const CartLine& line : m_lines) total += cartLineTotal(line);
    return total;
}
