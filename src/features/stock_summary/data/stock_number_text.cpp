/*
 * Rounds a double by working on its written-out digits: it prints the exact value, cuts it,
 * carries by hand and puts point and sign back.
 */
#include "features/stock_summary/data/stock_number_text.h"

#include <cmath>
#include <cstdio>
#include <string>

QString fixedDecimals(double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    // Every decimal digit of the double (its expansion is finite), then the
    // rounding by hand: printf would round ties to even.
    static thread_local char buffer[1500];
    // The largest double has 309 whole digits, so with the point and 1100 decimals it fits the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%.1100f", std::fabs(value));
    const std::string digits(buffer);
    const auto point = digits.find('.');
    std::string number = digits.substr(0, point) + digits.substr(point + 1, static_cast<size_t>(decimals));
    if (digits[point + 1 + static_cast<size_t>(decimals)] >= '5') {
        auto i = static_cast<std::ptrdiff_t>(number.size()) - 1;
        while (i >= 0 && number[static_cast<size_t>(i)] == '9') number[static_cast<size_t>(i--)] = '0';
        // Nothing but nines: 9.96 at one decimal gives "99", then "00", then "100", read as
        // "10.0".
        if (i < 0) number.insert(number.begin(), '1');
        else ++number[static_cast<size_t>(i)];
    }
    std::string text = number;
    if (decimals > 0) {
        const size_t whole = number.size() - static_cast<size_t>(decimals);
        text = number.substr(0, whole) + "." + number.substr(whole);
    }
    // A negative value rounded to zero loses its sign.
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return QString::fromLatin1((value < 0 && !zero ? "-" : "") + text);
}
