#pragma once

#include "features/sales/domain/localized_text.h"

#include <QString>

#include <optional>

// The cart row's price editor: a new unit price never below the line's minimum.
namespace PriceEditor {

// "Min price: ⃁ 8.00" / "الحد الأدنى للسعر: ⃁ 8.00".
LocalizedText minimumLine(double minPrice);
// "Price must be ≥ ⃁ 8.00" / "السعر يجب أن يكون أكبر من أو يساوي ⃁ 8.00".
LocalizedText belowMinimumMessage(double minPrice);
// The typed price when it reads as a number at or above the minimum.
std::optional<double> accept(const QString& text, double minPrice);

}  // namespace PriceEditor
