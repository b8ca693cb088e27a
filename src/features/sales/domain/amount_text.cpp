#include "features/sales/domain/amount_text.h"

#include <QRegularExpression>

#include <cmath>

namespace AmountText {

std::optional<double> read(const QString& text) {
    const QString trimmed = text.trimmed();
    // Only plain decimals: no sign, exponent, "inf" or "nan", which the
    // fields cannot produce and which must not become an amount.
    static const QRegularExpression plain(QStringLiteral("^(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!plain.match(trimmed).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

double readOrZero(const QString& text) { return read(text).value_or(0.0); }

bool isTwoDecimalInput(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]*\\.?[0-9]{0,2}$"));
    return pattern.match(text).hasMatch();
}

bool isDigitsAndPointInput(const QString& text) {
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))) return false;
    return true;
}

}  // namespace AmountText
