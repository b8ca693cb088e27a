#include "core/utils/money.h"

#include <cmath>
#include <cstdio>
#include <string>

QString Money::formatNumber(double amount) {
    if (!std::isfinite(amount)) return QStringLiteral("0.00");
    // Round the exact binary value: print all of its decimal digits (a double
    // has a finite expansion), then round half away from zero at the cent.
    // printf("%.2f") would round ties to even and misplace 0.125.
    static thread_local char buffer[1500];
    std::snprintf(buffer, sizeof buffer, "%.1100f", std::fabs(amount));
    std::string digits(buffer);
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string cents = digits.substr(point + 1, 2);
    const bool roundUp = digits.size() > point + 3 && digits[point + 3] >= '5';
    std::string number = whole + cents;
    if (roundUp) {
        int i = static_cast<int>(number.size()) - 1;
        while (i >= 0 && number[static_cast<size_t>(i)] == '9') number[static_cast<size_t>(i--)] = '0';
        if (i < 0) number.insert(number.begin(), '1');
        else ++number[static_cast<size_t>(i)];
    }
    const std::string text = number.substr(0, number.size() - 2) + "." + number.substr(number.size() - 2);
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return QString::fromLatin1(((amount < 0 && !zero) ? "-" : "") + text);
}

QString Money::format(double amount) { return kRiyalSign + QLatin1Char(' ') + formatNumber(amount); }

bool Money::isAmount(double amount) { return std::isfinite(amount) && amount >= 0 && amount <= kMaxAmount; }

std::optional<qint64> Money::toCents(double amount) {
    if (!std::isfinite(amount) || std::fabs(amount) > kMaxAmount) return std::nullopt;
    return std::llround(amount * 100);
}

std::optional<qint64> Money::lineCents(double price, qint64 quantity) {
    if (!isAmount(price) || quantity < 0) return std::nullopt;
    const double total = price * static_cast<double>(quantity);
    if (!(total <= kMaxAmount)) return std::nullopt;
    return std::llround(total * 100);
}

Refusal Money::outOfRange() {
    const QString top = format(kMaxAmount);
    return {QStringLiteral("An amount must be from 0 to ") + top, QStringLiteral("المبلغ يجب أن يكون من 0 إلى ") + top};
}
