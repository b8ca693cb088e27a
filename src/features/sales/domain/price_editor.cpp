/*
 * Words the two minimum-price texts and checks a typed price against such a minimum.
 */
#include "features/sales/domain/price_editor.h"

#include "core/utils/money.h"
#include "features/sales/domain/amount_text.h"

namespace PriceEditor {

LocalizedText minimumLine(double minPrice) {
    const QString amount = Money::format(minPrice);
    return {QStringLiteral("Min price: ") + amount, QStringLiteral("الحد الأدنى للسعر: ") + amount};
}

LocalizedText belowMinimumMessage(double minPrice) {
    const QString amount = Money::format(minPrice);
    return {QStringLiteral("Price must be ≥ ") + amount,
            QStringLiteral("السعر يجب أن يكون أكبر من أو يساوي ") + amount};
}

std::optional<double> accept(const QString& text, double minPrice) {
    const std::optional<double> value = AmountText::read(text);
    // Unreadable text and a price below the minimum both give nothing, so a caller cannot tell
    // them apart; with a minimum of 8, 8 passes and 7.99 does not.
    if (!value || *value < minPrice) return std::nullopt;
    return value;
}

}  // namespace PriceEditor
