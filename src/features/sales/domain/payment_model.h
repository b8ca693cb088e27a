#pragma once

#include "features/sales/domain/localized_text.h"
#include "shared/sale_record/payment_methods.h"

#include <QList>
#include <QString>

// What the payment dialog hands back when the cashier confirms.
struct PaymentResult {
    QString method;       // "cash", "mada" or "card"
    double discount = 0;  // already limited to 0 … order total
    double total = 0;     // order total less the discount, not below 0
    bool operator==(const PaymentResult&) const = default;
};

struct PaymentMethodOption {
    QString value;
    LocalizedText label;
};

// The tiles in the order they stand: cash, mada card, other card.
const QList<PaymentMethodOption>& paymentMethodOptions();

// The cash chips for a grand total g: g and g rounded up to the next 5, 10,
// 50 and 100, without repeats, ascending.
QList<double> quickAmounts(double grandTotal);

// Everything the payment dialog shows and decides, derived from its three
// inputs and what the cashier has chosen and typed.
class PaymentModel {
public:
    PaymentModel(double orderTotal, double initialDiscount, double vatRate);

    double orderTotal() const { return m_orderTotal; }
    double vatRate() const { return m_vatRate; }

    const QString& method() const { return m_method; }
    // Choosing cash (again, too) empties the cash received.
    void selectMethod(const QString& method);
    bool isCash() const { return m_method == PaymentMethod::cash; }

    const QString& discountText() const { return m_discountText; }
    void setDiscountText(const QString& text) { m_discountText = text; }
    const QString& receivedText() const { return m_receivedText; }
    void setReceivedText(const QString& text) { m_receivedText = text; }
    // A chip: the amount with two decimals into the cash-received field.
    void applyQuickAmount(double amount);

    double discount() const;
    double grandTotal() const;
    double taxAmount() const;
    double netSubtotal() const;
    double received() const;
    double change() const;
    bool hasChange() const;
    bool canConfirm() const;

    // The cash block (received field, chips, change) is shown for cash only.
    bool showsCashBlock() const { return isCash(); }
    // The subtotal / tax / discount / total summary, while a discount applies.
    bool showsSummary() const { return discount() > 0; }
    // "Insufficient amount": cash, something received, not enough.
    bool showsInsufficient() const { return isCash() && received() > 0 && !canConfirm(); }
    QList<double> quickAmounts() const { return ::quickAmounts(grandTotal()); }

    PaymentResult result() const { return {m_method, discount(), grandTotal()}; }

private:
    double m_orderTotal;
    double m_vatRate;
    QString m_method = PaymentMethod::cash;
    QString m_discountText;
    QString m_receivedText;
};
