/*
 * Pins the rules that turn sales amounts into what the charts draw: axis tops, bar fills, shares,
 * labels, colours and widths. Each test passes literal amounts or keys to a rule and compares the
 * result with values worked out by hand, so a changed factor, limit or rounding shows up as a
 * number. The tests share a helper that builds the amounts and a currency prefix, but no mutable
 * state, and can run in any order.
 */
#include "features/analytics/domain/arp_chart_rules.h"

#include <gtest/gtest.h>

namespace Rules = ArpChartRules;

namespace {

// Callers must name Key, as in amounts<int>, because it cannot be deduced from nested braces.
template <class Key>
ArpAmounts<Key> amounts(std::initializer_list<std::pair<Key, double>> entries) {
    ArpAmounts<Key> out;
    for (const auto& [key, amount] : entries) out.add(key, amount);
    return out;
}

// The prefix expected from riyalWhole: the sign U+20C1 and one space.
const QString kRiyal = QString(QChar(0x20C1)) + QLatin1Char(' ');

}  // namespace

TEST(ArpChartRules, PeakHourIsTheEarliestOfEqualMaximaAndTheAxisTopFollowsIt) {
    // The later hour is listed first, so picking the first entry met would give 14 and fail.
    const auto peak = Rules::peakHours(amounts<int>({{14, 300}, {9, 300}}));
    EXPECT_EQ(peak.peakHour, 9);
    EXPECT_EQ(Rules::formatHour(peak.peakHour), "9 AM");
    // The axis leaves a fifth above the peak: 300 × 1.2 = 360.
    EXPECT_DOUBLE_EQ(peak.axisTop, 360);
    EXPECT_DOUBLE_EQ(peak.amounts[14], 300);
    // An hour without an entry in the input reads as 0.
    EXPECT_DOUBLE_EQ(peak.amounts[10], 0);
}

TEST(ArpChartRules, NoSalesByHourKeepsNoonAsPeakOverAScaleOf120) {
    // Three forms of no sales: no entry at all, a zero, and a negative total. The negative hour
    // must neither become the peak nor pull the scale below zero.
    for (const auto& hourly : {ArpAmounts<int>{}, amounts<int>({{3, 0}}), amounts<int>({{5, -20}})}) {
        const auto peak = Rules::peakHours(hourly);
        EXPECT_EQ(peak.peakHour, 12);
        EXPECT_EQ(Rules::formatHour(peak.peakHour), "12 PM");
        EXPECT_DOUBLE_EQ(peak.axisTop, 120);
    }
}

TEST(ArpChartRules, AmberHoursAreTheLunchAndEveningRush) {
    QList<int> amber;
    for (int hour = 0; hour < 24; ++hour)
        if (Rules::isAmberHour(hour)) amber.append(hour);
    // The full list fixes both edges of each range: 11, 16, 18 and 23 stay outside.
    EXPECT_EQ(amber, (QList<int>{12, 13, 14, 15, 19, 20, 21, 22}));
}

TEST(ArpChartRules, HoursReadInTwelveHourEnglish) {
    // Hours 0 and 12 are the edge cases, since both leave 0 when divided by twelve and must still
    // read as 12.
    const QList<std::pair<int, const char*>> cases = {{0, "12 AM"}, {1, "1 AM"},  {11, "11 AM"}, {12, "12 PM"},
                                                      {13, "1 PM"}, {15, "3 PM"}, {23, "11 PM"}};
    for (const auto& [hour, text] : cases) EXPECT_EQ(Rules::formatHour(hour), QLatin1String(text)) << hour;
    // The tooltip amount has two decimals and no thousands separator.
    EXPECT_EQ(Rules::peakTooltip(15, 1250), "3 PM\n1250.00 SAR");
}

TEST(ArpChartRules, HourLabelsFollowTheLanguage) {
    // The second argument selects Arabic and the third adds the minutes.
    EXPECT_EQ(Rules::formatHourLabel(15, false, false), "3 PM");
    EXPECT_EQ(Rules::formatHourLabel(14, false, true), "2:00 PM");
    EXPECT_EQ(Rules::formatHourLabel(0, false, false), "12 AM");
    // Arabic: its own digits and its own word for the afternoon.
    const QString arabic = Rules::formatHourLabel(15, true, false);
    // U+0663 is the Arabic-Indic digit three, which is how 15 reads on a twelve-hour clock.
    EXPECT_TRUE(arabic.contains(QChar(0x0663))) << arabic.toStdString();
    EXPECT_FALSE(arabic.contains(QLatin1String("PM")));
}

TEST(ArpChartRules, PaymentPercentagesCountEveryKeyAndSlicesOnlyMethodsWithSales) {
    const auto shares = Rules::paymentShares(amounts<QString>({{"cash", 600}, {"mada", 300}, {"card", 100}}), false);
    ASSERT_EQ(shares.size(), 4);
    QStringList percents, labels;
    QList<double> slices;
    for (const auto& share : shares) {
        percents << share.percentText;
        labels << share.label;
        slices << share.sliceValue;
    }
    // Shares come in the fixed order cash, card, mada, online, whatever the input order, and a
    // method without an entry still gets its place. The total is 1000, so 600 gives 60%.
    EXPECT_EQ(percents, (QStringList{"60%", "10%", "30%", "0%"}));
    EXPECT_EQ(labels, (QStringList{"Cash", "Card", "Mada", "Online"}));
    EXPECT_EQ(slices, (QList<double>{600, 100, 300, 0}));

    // A key that is none of the four still counts in the total.
    const auto other = Rules::paymentShares(amounts<QString>({{"cash", 500}, {"voucher", 500}}), true);
    // The total is 500 + 500 although no slice shows the voucher, so cash is 50% and the four
    // percentages need not add up to 100.
    EXPECT_EQ(other[0].percentText, "50%");
    EXPECT_EQ(other[0].label, QString::fromUtf8("نقداً (Cash)"));
    EXPECT_EQ(other[1].percentText, "0%");
    EXPECT_EQ((QList<double>{other[0].sliceValue, other[1].sliceValue, other[2].sliceValue, other[3].sliceValue}),
              (QList<double>{500, 0, 0, 0}));
}

TEST(ArpChartRules, PaymentKeysFallBackToTheirArabicNames) {
    const auto shares = Rules::paymentShares(
        amounts<QString>({{QString::fromUtf8("مدى"), 50}, {QString::fromUtf8("نقداً"), 50}, {"cash", 100}}), false);
    // The English key wins over the Arabic one when both are there.
    EXPECT_DOUBLE_EQ(shares[0].amount, 100);
    // The Arabic key is used here because no "mada" entry exists.
    EXPECT_DOUBLE_EQ(shares[2].amount, 50);
    // The unused Arabic cash entry still counts in the total: 100 of 200 is 50%. Leaving it out
    // would give 100 of 150, or 66%.
    EXPECT_EQ(shares[0].percentText, "50%");
}

TEST(ArpChartRules, AnEmptyPaymentMapDrawsThePlaceholderRingAtZeroPercent) {
    const auto shares = Rules::paymentShares({}, false);
    QList<double> slices;
    for (const auto& share : shares) {
        slices << share.sliceValue;
        EXPECT_EQ(share.percentText, "0%");
    }
    // Placeholder slices give the ring something to draw, while the texts above keep saying 0%, so
    // the invented sizes are not shown as figures.
    EXPECT_EQ(slices, (QList<double>{45, 35, 15, 5}));
    EXPECT_EQ(QColor(shares[3].colour), QColor(0xFFEC4899));
}

TEST(ArpChartRules, TopCategoriesKeepTheFourBiggestWithASliverForEach) {
    const auto bars = Rules::topCategories(
        amounts<QString>({{"Tea", 50}, {"Cake", 400}, {"Juice", 0}, {"Coffee", 400}, {"Water", 10}, {"Bread", -5}}));
    // Six categories go in; the zero and the negative one fall behind the fourth place.
    ASSERT_EQ(bars.size(), 4);
    // Ties keep their order in the map.
    EXPECT_EQ(bars[0].name, "Cake");
    EXPECT_EQ(bars[1].name, "Coffee");
    EXPECT_EQ(bars[2].name, "Tea");
    EXPECT_EQ(bars[3].name, "Water");
    EXPECT_DOUBLE_EQ(bars[0].fill, 1);
    // Fill is the amount over the biggest one: 50 / 400 = 0.125. Water would get 10 / 400 = 0.025
    // and is raised to the minimum of 0.05.
    EXPECT_DOUBLE_EQ(bars[2].fill, 0.125);
    EXPECT_DOUBLE_EQ(bars[3].fill, 0.05);

    // With fewer than four categories a zero one stays in the list and is drawn at the minimum
    // fill.
    const auto small = Rules::topCategories(amounts<QString>({{"A", 0.5}, {"B", 0}}));
    EXPECT_DOUBLE_EQ(small[0].fill, 0.5);  // scaled against 1, not against 0.5
    EXPECT_DOUBLE_EQ(small[1].fill, 0.05);
}

TEST(ArpChartRules, CategoryPaletteRepeatsEverySixStartingWithTwoGreens) {
    // The seventh expected colour is the first again, which shows index 6 wrapping round to 0.
    const QList<QRgb> expected = {0xFF0E4D3A, 0xFF0E4D3A, 0xFF10B981, 0xFF8B5CF6, 0xFF2563EB, 0xFF8B5CF6, 0xFF0E4D3A};
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(Rules::categoryColour(i), expected[i]) << i;
    EXPECT_EQ(Rules::wholePercent(300, 400), "75%");
    // Percentages are cut, not rounded: 66.67 becomes 66. A whole of 0 gives 0% with no division.
    EXPECT_EQ(Rules::wholePercent(2, 3), "66%");
    EXPECT_EQ(Rules::wholePercent(5, 0), "0%");
}

TEST(ArpChartRules, TrendAxisAndLabels) {
    // The top is the maximum plus 15%. Without any sales the base is 1000, giving 1150; with a
    // maximum of 2000 it is 2300.
    EXPECT_DOUBLE_EQ(Rules::trendAxisTop(amounts<QString>({{"2025-03-01", 0}, {"2025-03-02", 0}})), 1150);
    EXPECT_DOUBLE_EQ(Rules::trendAxisTop({}), 1150);
    EXPECT_DOUBLE_EQ(Rules::trendAxisTop(amounts<QString>({{"a", 2000}, {"b", 500}})), 2300);
    EXPECT_EQ(Rules::trendValueLabel(2500), "2.5k");
    EXPECT_EQ(Rules::trendValueLabel(1000), "1.0k");
    // Below a thousand the fraction is dropped, not rounded.
    EXPECT_EQ(Rules::trendValueLabel(750.9), "750");
    EXPECT_EQ(Rules::trendDayLabel("2025-03-14"), "03-14");
    // A key that is not a date comes back unchanged.
    EXPECT_EQ(Rules::trendDayLabel(QString::fromUtf8("اليوم")), QString::fromUtf8("اليوم"));
}

TEST(ArpChartRules, DailyLabelsAndTooltipAmounts) {
    EXPECT_EQ(Rules::dailyDayLabel("2025-03-09"), "09");
    EXPECT_EQ(Rules::dailyDayLabel(QString::fromUtf8("اليوم")), QString::fromUtf8("اليوم"));
    EXPECT_EQ(Rules::riyalWhole(999.99), kRiyal + "999");
    EXPECT_EQ(Rules::riyalWhole(1250.75), kRiyal + "1250");
    // A small negative amount is cut to 0 and must not show a minus sign.
    EXPECT_EQ(Rules::riyalWhole(-0.4), kRiyal + "0");
    EXPECT_EQ(Rules::noDecimals(1234.4), "1234");
}

TEST(ArpChartRules, RevenueShareIsCappedAndZeroWithoutAReference) {
    EXPECT_DOUBLE_EQ(Rules::revenueShare(200, 400), 0.5);
    // 500 / 400 would be 1.25 and is capped at 1. A zero or negative reference gives 0.
    EXPECT_DOUBLE_EQ(Rules::revenueShare(500, 400), 1);
    EXPECT_DOUBLE_EQ(Rules::revenueShare(100, 0), 0);
    EXPECT_DOUBLE_EQ(Rules::revenueShare(100, -10), 0);
}

TEST(ArpChartRules, MonthlyScaleAndCompactAmounts) {
    // The monthly scale leaves a quarter above the maximum: 4200 × 1.25 = 5250. For a zero maximum
    // only a positive scale is required.
    EXPECT_DOUBLE_EQ(Rules::monthlyMaxY(amounts<QString>({{"2025-03", 4200}})), 5250);
    EXPECT_GT(Rules::monthlyMaxY(amounts<QString>({{"2025-03", 0}})), 0);
    // The unit is chosen before rounding: 999.6 is under a thousand, so it reads "1000" and not
    // "1.0K".
    const QList<std::pair<double, const char*>> cases = {
        {999.6, "1000"}, {1000, "1.0K"}, {4200, "4.2K"}, {1234567, "1.2M"}, {12, "12"}};
    for (const auto& [amount, text] : cases) EXPECT_EQ(Rules::compactAmount(amount), QLatin1String(text)) << amount;
}

TEST(ArpChartRules, MonthNamesFollowTheLanguageAndOddKeysStayAsTheyAre) {
    EXPECT_EQ(Rules::monthLabel("2025-03", false), "March");
    EXPECT_EQ(Rules::monthLabel("2025-03", false, true), "Mar");
    // The year has no influence on the month's name.
    EXPECT_EQ(Rules::monthLabel("2024-03", false), Rules::monthLabel("2025-03", false));
    EXPECT_EQ(Rules::monthLabel("2025-03", true), QString::fromUtf8("مارس"));
    // A key must be a year and a month from 1 to 12. Out-of-range, missing, extra or non-numeric
    // parts return the key itself.
    for (const char* odd : {"2025-13", "2025", "2025-03-01", "2025-xx", "2025-00"})
        EXPECT_EQ(Rules::monthLabel(QLatin1String(odd), false), QLatin1String(odd)) << odd;

    EXPECT_EQ(Rules::monthYearLabel("2025-03", false), "March 2025");
    // Only the start is checked, which leaves the form of the Arabic year open.
    EXPECT_TRUE(Rules::monthYearLabel("2025-03", true).startsWith(QString::fromUtf8("مارس")));
    // Here the year must be a number too, because it becomes part of the label.
    EXPECT_EQ(Rules::monthYearLabel("year-03", false), "year-03");
    EXPECT_EQ(Rules::monthYearLabel("2025-13", false), "2025-13");
}

TEST(ArpChartRules, MonthlyBarsNarrowFromTheSeventhMonth) {
    using W = Rules::WidthClass;
    // Up to six months the wide and medium layouts use 40 and 24. The seventh month takes wide
    // down to 24, and narrow is then 14.
    EXPECT_EQ(Rules::monthlyBarWidth(6, W::wide), 40);
    EXPECT_EQ(Rules::monthlyBarWidth(6, W::medium), 24);
    EXPECT_EQ(Rules::monthlyBarWidth(7, W::wide), 24);
    EXPECT_EQ(Rules::monthlyBarWidth(7, W::narrow), 14);
}

TEST(ArpChartRules, WidthClassesAndSideMargins) {
    // The widths sit on both sides of each limit: 1024 is the first wide one and 600 the first
    // medium one.
    EXPECT_EQ(Rules::sideMargin(Rules::widthClass(1024)), 32);
    EXPECT_EQ(Rules::sideMargin(Rules::widthClass(1023)), 24);
    EXPECT_EQ(Rules::sideMargin(Rules::widthClass(600)), 24);
    EXPECT_EQ(Rules::sideMargin(Rules::widthClass(599)), 16);
}
