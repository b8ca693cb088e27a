/*
 * Works out the payment dialog's figures from the order total, the VAT rate and the two typed
 * texts. No derived figure is stored: each getter reads the texts again, so the discount feeds the
 * grand total, which feeds tax, net, change and the confirm check. Received cash is compared in
 * whole cents.
 */
#include "features/sales/domain/payment_model.h"

#include "core/utils/money.h"
#include "features/sales/domain/amount_text.h"
#include "features/sales/domain/vat.h"

#include <algorithm>
#include <cmath>

namespace {
// Amounts are doubles; the cashier types cents. Comparing at the cent keeps
// an exact amount (0.30 against 0.1 + 0.2) from reading as too little.
qint64 cents(double amount) { return std::llround(amount * 100); }
}  // namespace

const QList<PaymentMethodOption>& paymentMethodOptions() {
    static const QList<PaymentMethodOption> options = [] {
        QList<PaymentMethodOption> out;
        for (const PaymentMethod::Info& method : PaymentMethod::tillMethods())
            out.append({method.key, {method.tileLabel.en, method.tileLabel.ar}});
        return out;
    }();
    return options;
}

QList<double> quickAmounts(double grandTotal) {
    // The chips are money: a total that is a cent value plus binary noise
    // (44.99999999999999) must not give two chips that both read 45.00.
    const double g = static_cast<double>(cents(grandTotal)) / 100;
    QList<double> values{g};
    // For 43.20 the steps give 45, 50, 50 and 100; sorting puts the equal values side by side,
    // which unique needs to drop one, leaving 43.20, 45, 50 and 100.
    for (const double step : {5.0, 10.0, 50.0, 100.0}) values.append(std::ceil(g / step) * step);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

PaymentModel::PaymentModel(double orderTotal, double initialDiscount, double vatRate)
    : m_orderTotal(orderTotal), m_vatRate(vatRate) {
    // The text is the discount's only store, so an initial one goes in as if typed.
    if (initialDiscount > 0) m_discountText = Money::formatNumber(initialDiscount);
}

void PaymentModel::selectMethod(const QString& method) {
    m_method = method;
    if (method == PaymentMethod::cash) m_receivedText.clear();
}

void PaymentModel::applyQuickAmount(double amount) { m_receivedText = Money::formatNumber(amount); }

double PaymentModel::discount() const {
    const double typed = AmountText::readOrZero(m_discountText);
    // 60 typed on an order of 50 counts as 50. The max comes last, so even a negative order total
    // yields 0.
    return std::max(0.0, std::min(typed, m_orderTotal));
}

double PaymentModel::grandTotal() const { return std::max(0.0, m_orderTotal - discount()); }

double PaymentModel::taxAmount() const { return Vat::contained(grandTotal(), m_vatRate); }

double PaymentModel::netSubtotal() const { return grandTotal() - taxAmount(); }

double PaymentModel::received() const { return AmountText::readOrZero(m_receivedText); }

double PaymentModel::change() const { return std::max(0.0, received() - grandTotal()); }

// Ask this rather than testing change() > 0, which may be a fraction of a cent left by binary
// arithmetic.
bool PaymentModel::hasChange() const { return cents(received()) > cents(grandTotal()); }

bool PaymentModel::canConfirm() const {
    if (!isCash()) return true;
    return cents(received()) >= cents(grandTotal());
}
