#include "core/utils/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

TEST(Money, FormatsWithTheRiyalSignAndExactHalfAwayFromZero) {
    const QString sign = QString(QChar(0x20C1)) + QLatin1Char(' ');
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {12.5, "12.50"}, {0, "0.00"},        {-3, "-3.00"},   {1234.5, "1234.50"}, {1234567.5, "1234567.50"},
        {0.125, "0.13"}, {2.675, "2.67"},    {1.005, "1.00"}, {-0.001, "0.00"},    {-0.125, "-0.13"},
        {9.995, "9.99"}, {99.999, "100.00"}, {0.375, "0.38"}, {-2.5, "-2.50"},
    };
    for (const auto& c : cases) EXPECT_EQ(Money::format(c.amount), sign + QString::fromLatin1(c.text)) << c.amount;
}

// Amounts in every range the till meets and beyond: whole numbers near the
// largest exact ones, fractions far below a cent, the smallest doubles, and
// ties that are exact in binary (a multiple of 1/8) against near-ties that
// only look like ties in decimal.
TEST(Money, FormatsEveryMagnitudeFromTheExactBinaryValue) {
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {0.005, "0.01"},  // 0.005000000000000000104...
        {0.015, "0.01"},  // 0.01499999999999999944...
        {-0.005, "-0.01"},
        {-0.0049999, "0.00"},
        {-0.0, "0.00"},
        {5e-324, "0.00"},
        {-5e-324, "0.00"},
        {2.2250738585072014e-308, "0.00"},
        {0.0625, "0.06"},
        {0.875, "0.88"},
        {-0.625, "-0.63"},
        {1e9, "1000000000.00"},
        {999999999.995, "1000000000.00"},  // 999999999.99500000476837158203125
        {1234567.015, "1234567.01"},       // 1234567.01499999989755...
        {0.995, "0.99"},
        {9007199254740991.0, "9007199254740991.00"},
        {9007199254740992.0, "9007199254740992.00"},
        {-9007199254740994.0, "-9007199254740994.00"},
        {1e20, "100000000000000000000.00"},
        {4503599627370495.5, "4503599627370495.50"},
        {0.1 + 0.2, "0.30"},
        {1e300 * 1e10, "0.00"},
        {std::nan(""), "0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Money::formatNumber(c.amount), QString::fromLatin1(c.text)) << c.amount;
}

// Against an independent rounding of the exact value: where long double holds
// 64 bits of mantissa, amount × 100 is exact in it and roundl rounds halves
// away from zero. Cents, half cents and their binary neighbours, then amounts
// of every size.
TEST(Money, FormatsAsTheExactProductByAHundredRoundsAcrossASweep) {
    if constexpr (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "no 64-bit long double here";
    const auto expected = [](double amount) {
        const long double cents = roundl(static_cast<long double>(amount) * 100.0L);
        const auto whole = static_cast<unsigned long long>(fabsl(cents));
        char text[40];
        std::snprintf(text, sizeof text, "%s%llu.%02llu", cents < 0 ? "-" : "", whole / 100, whole % 100);
        return QString::fromLatin1(text);
    };
    std::vector<double> amounts;
    for (int halfCents = -4001; halfCents <= 4001; ++halfCents) {
        const double amount = halfCents / 200.0;
        amounts.insert(amounts.end(), {amount, std::nextafter(amount, -1e300), std::nextafter(amount, 1e300)});
    }
    std::mt19937_64 random(45);
    std::uniform_real_distribution<double> power(-12, 15.9);
    for (int i = 0; i < 20000; ++i) amounts.push_back((i % 2 ? -1 : 1) * std::pow(10.0, power(random)));
    for (const double amount : amounts) ASSERT_EQ(Money::formatNumber(amount), expected(amount)) << amount;
}
