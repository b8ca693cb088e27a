#include "features/sales/domain/vat.h"

#include <cmath>

namespace Vat {

double rateOf(const std::optional<StoreInfo>& store) { return store ? store->vatRate : kDefaultRate; }

double contained(double gross, double rate) {
    if (rate + 1 == 0) return 0;
    return gross * rate / (rate + 1);
}

int percent(double rate) {
    // Truncated, but a rate such as 0.29 (28.999999999999996 after the
    // multiplication) must still read 29, so binary noise is allowed for.
    return static_cast<int>(std::floor(rate * 100 + 1e-9));
}

LocalizedText taxLabel(double rate) {
    const QString p = QString::number(percent(rate));
    return {QStringLiteral("Tax (") + p + QStringLiteral("%)"), QStringLiteral("الضريبة (") + p + QStringLiteral("%)")};
}

}  // namespace Vat
