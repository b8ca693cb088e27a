#pragma once

#include "features/sales/domain/localized_text.h"
#include "shared/store/store_info.h"

#include <optional>

// VAT as the sales screens show it. Prices include VAT, so the VAT of a
// gross amount g at rate r is g × r ÷ (r + 1).
namespace Vat {

inline constexpr double kDefaultRate = StoreInfo::kDefaultVatRate;

// The store's rate, or 0.15 while no store record is loaded.
double rateOf(const std::optional<StoreInfo>& store);

double contained(double gross, double rate);

// The rate as a whole percentage for labels: 0.15 gives 15, 0.145 gives 14.
int percent(double rate);

// "Tax (15%)" / "الضريبة (15%)".
LocalizedText taxLabel(double rate);

}  // namespace Vat
