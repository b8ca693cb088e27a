#include "core/utils/money.h"

#include <gtest/gtest.h>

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
