#include "core/utils/money.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Amounts from this magnitude up are whole numbers whose cents may not fit
// in 64 bits; they take the slow, general way.
constexpr double kExactCentsBelow = 9007199254740992.0;  // 2^53

// The exact binary value of `magnitude` (0 <= magnitude < 2^53) in cents,
// half away from zero: its whole part is exact in a double, and its fraction
// is a 53-bit integer over a power of two, so the cents and the remainder
// are worked out in integers with nothing lost.
quint64 exactCents(double magnitude) {
    const double whole = std::floor(magnitude);
    const double rest = magnitude - whole;  // exact: the fraction of a double is one too
    quint64 cents = static_cast<quint64>(whole) * 100;
    if (rest == 0) return cents;
    int exponent = 0;
    const double fraction = std::frexp(rest, &exponent);  // rest = fraction * 2^exponent, exponent <= 0
    const auto mantissa = static_cast<quint64>(std::ldexp(fraction, 53));
    const quint64 scaled = mantissa * 100;  // below 2^60
    const int shift = 53 - exponent;        // rest * 100 = scaled / 2^shift
    if (shift >= 64) return cents;          // below 0.05 cents
    const quint64 below = (quint64(1) << shift) - 1;
    cents += scaled >> shift;
    if ((scaled & below) >= (quint64(1) << (shift - 1))) ++cents;
    return cents;
}

// Any finite amount, however large: all of its decimal digits (a double has
// a finite expansion), rounded half away from zero at the cent. printf("%.2f")
// would round ties to even and misplace 0.125.
std::string roundedDigits(double magnitude) {
    static thread_local char buffer[1500];
    std::snprintf(buffer, sizeof buffer, "%.1100f", magnitude);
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
    return number.substr(0, number.size() - 2) + "." + number.substr(number.size() - 2);
}

}  // namespace

QString Money::formatNumber(double amount) {
    if (!std::isfinite(amount)) return QStringLiteral("0.00");
    const double magnitude = std::fabs(amount);
    if (magnitude >= kExactCentsBelow) {
        const std::string text = roundedDigits(magnitude);
        return QString::fromLatin1((amount < 0 ? "-" : "") + text);
    }
    // Cart and receipt refreshes format many amounts a turn: this way costs
    // a few dozen instructions where printing 1,100 digits cost ~80,000.
    const quint64 cents = exactCents(magnitude);
    char text[32];
    char* end = text + sizeof text;
    char* at = end;
    quint64 left = cents;
    for (int digit = 0; digit < 2; ++digit, left /= 10) *--at = char('0' + left % 10);
    *--at = '.';
    do {
        *--at = char('0' + left % 10);
        left /= 10;
    } while (left != 0);
    // A negative amount that rounds to nothing shows no sign.
    if (amount < 0 && cents != 0) *--at = '-';
    return QString::fromLatin1(at, end - at);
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
