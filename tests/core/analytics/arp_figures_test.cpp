/*
 * Checks the exact text, rounding and fallback values that ArpFigures gives for amounts, hours,
 * growth, stock and insight sentences, and the windows that ArpPeriods works out from a given
 * moment. The inputs are built in place, with no database and no system clock, so results don't
 * depend on when the tests run. Amounts by hour or year are gathered in ArpAmounts first and then
 * read back as a peak hour, a total or a sentence. Most sentences are compared whole, so a change
 * of wording in either language has to be repeated here.
 */
#include "features/analytics/domain/arp_figures.h"

#include <gtest/gtest.h>

namespace {

// Passes the pairs to add() one by one in the order written; an empty list gives amounts without
// entries, which stands for a period with no sales.
ArpAmounts<int> hours(std::initializer_list<std::pair<int, double>> entries) {
    ArpAmounts<int> out;
    for (const auto& [hour, amount] : entries) out.add(hour, amount);
    return out;
}

// Fixed at mid-afternoon so that a window starting at midnight and one counting back whole days
// from now have different start times.
const QDateTime kNow(QDate(2026, 12, 15), QTime(14, 30, 0));

}  // namespace

TEST(ArpFigures, AmountsHoursAndGrowthAreWrittenAsTheViewsShowThem) {
    // The suffix depends on the amount before rounding: 999.60 is below 1000, so it shows as
    // "1000" and not "1.0K". Growth loses its sign, so -12.345 reads "12.3%" and the surrounding
    // words must carry the direction.
    const std::vector<std::pair<QString, QString>> cases = {
        {ArpFigures::sar(1250.5), "1250.50 SAR"},
        {ArpFigures::sar(99.999), "100.00 SAR"},
        {ArpFigures::sar(0), "0.00 SAR"},
        {ArpFigures::compactAmount(999.60), "1000"},
        {ArpFigures::compactAmount(1000), "1.0K"},
        {ArpFigures::compactAmount(250000), "250.0K"},
        {ArpFigures::compactAmount(1234567), "1.2M"},
        {ArpFigures::compactAmount(0), "0"},
        {ArpFigures::formatHour(0), "12 AM"},
        {ArpFigures::formatHour(1), "1 AM"},
        {ArpFigures::formatHour(11), "11 AM"},
        {ArpFigures::formatHour(12), "12 PM"},
        {ArpFigures::formatHour(13), "1 PM"},
        {ArpFigures::formatHour(23), "11 PM"},
        {ArpFigures::growthText(-12.345), "12.3%"},
        {ArpFigures::growthText(8.26), "8.3%"},
    };
    for (const auto& [shown, expected] : cases) EXPECT_EQ(shown, expected);
}

TEST(ArpFigures, PeakHourIsTheEarliestOfTheLargestAndOnePmWithoutSales) {
    EXPECT_EQ(ArpFigures::peakHour(hours({{9, 120}, {14, 300}, {18, 300}})), 14);
    // Midnight is hour 0 and a valid peak, so 0 can't double as the mark for "no sales".
    EXPECT_EQ(ArpFigures::peakHour(hours({{0, 50}})), 0);
    EXPECT_EQ(ArpFigures::peakHour(hours({{12, 10}})), 12);
    EXPECT_EQ(ArpFigures::peakHour(hours({})), 13);
    // Hours that are present but all zero count as no sales: the answer is the fallback 13, not
    // the first hour, 8.
    EXPECT_EQ(ArpFigures::peakHour(hours({{8, 0}, {9, 0}})), 13);
}

TEST(ArpFigures, InsightSentencesInBothLanguages) {
    ArpSummaryModel summary;
    summary.grossRevenue = 4500;
    summary.invoiceCount = 90;
    summary.revenueGrowth = 8.26;
    const QList<ProductPerformanceModel> top = {{"1", "Latte", 120, 1800, 0, 0}};
    const QList<ProductPerformanceModel> slow = {{"2", "Scone", 0, 0, 0, 0}};
    const QList<CashierPerformanceModel> cashiers = {{"Sara", 60, 3000, 50}};
    const ArpAmounts<int> hourly = hours({{9, 120}, {15, 300}});

    const auto english = ArpFigures::insights(summary, top, slow, hourly, cashiers, false);
    // Stops the test here if the count is wrong, because the checks below index up to 4.
    ASSERT_EQ(english.size(), 5);
    EXPECT_EQ(english[0].kind, ArpFigures::Insight::Kind::revenueGrowth);
    EXPECT_EQ(english[0].text, "Gross sales grew by 8.3% compared to the previous period, reaching 4500.00 SAR.");
    EXPECT_EQ(english[1].text, "Top performing menu item is \"Latte\" with 120 units sold generating 1800.00 SAR.");
    EXPECT_EQ(english[2].text,
              "Peak sales volume concentrated around 3 PM. Aligning kitchen prep and cashier staffing to this window "
              "will optimize throughput.");
    EXPECT_EQ(english[3].text,
              "Stock Velocity Alert: Item \"Scone\" recorded low velocity (0 pcs sold). Creating a combo deal is "
              "advised.");
    EXPECT_EQ(english[4].text, "Top performing cashier is \"Sara\" processing 60 orders totaling 3000.00 SAR.");

    const auto arabic = ArpFigures::insights(summary, top, slow, hourly, cashiers, true);
    ASSERT_EQ(arabic.size(), 5);
    EXPECT_EQ(arabic[0].text,
              QStringLiteral("ارتفعت المبيعات الإجمالية بنسبة 8.3% مقارنة بالفترة السابقة، بإجمالي إيراد "
                             "4500.00 ريال."));
    EXPECT_EQ(arabic[1].text,
              QStringLiteral("المنتج الأكثر طلباً هو \"Latte\" حيث حقق مبيعات 120 قطعة بإجمالي 1800.00 ريال."));
    // The hour reads the same in the Arabic sentence.
    EXPECT_EQ(arabic[2].text, QStringLiteral("ساعة الذروة الكبرى للمبيعات كانت الساعة 3 PM. يُنصح بتركيز طاقم الكاشير "
                                             "والتجهيز في هذا التوقيت تقليلاً لزمن الانتظار."));
    EXPECT_EQ(arabic[3].text, QStringLiteral("تنبيه مخزون: الصنف \"Scone\" يسجل حركة مبيعات منخفضة (تم بيع 0 قطعة). "
                                             "يُقترح عمل عرض ترويجي عليه."));
    EXPECT_EQ(arabic[4].text, QStringLiteral("أعلى كاشير أداءً هو \"Sara\" بإنجاز 60 طلب وإجمالي مبيعات 3000.00 ريال."));
}

TEST(ArpFigures, APeriodWithoutSalesOrWithoutGrowthGetsTheStandsAtSentence) {
    // With no products or cashiers their sentences are left out, while the revenue and peak hour
    // ones remain. The average over 0 orders must read 0.00 rather than the result of dividing by
    // zero.
    const auto empty = ArpFigures::insights({}, {}, {}, {}, {}, false);
    ASSERT_EQ(empty.size(), 2);
    EXPECT_EQ(empty[0].kind, ArpFigures::Insight::Kind::revenue);
    EXPECT_EQ(empty[0].text,
              "Total revenue stands at 0.00 SAR across 0 orders with an average ticket size of 0.00 SAR.");
    EXPECT_TRUE(empty[1].text.contains("around 1 PM."));

    ArpSummaryModel flat;
    flat.grossRevenue = 300;
    flat.invoiceCount = 4;
    // Only growth above zero earns the growth sentence; zero and a fall both give this one, with
    // the average 300 / 4 = 75.00.
    for (const double growth : {0.0, -3.5}) {
        flat.revenueGrowth = growth;
        const auto sentences = ArpFigures::insights(flat, {}, {}, {}, {}, true);
        EXPECT_EQ(sentences[0].text,
                  QStringLiteral("بلغ إجمالي المبيعات 300.00 ريال عبر 4 فاتورة بمتوسط طلب 75.00 ريال."));
    }
}

TEST(ArpFigures, StockLevelsColourAndFillTheirBars) {
    struct Case {
        int stock, threshold;
        bool healthy;
        double fill;
    };
    // Stock equal to the threshold is already not healthy. The fill is stock over threshold held
    // between 0 and 1: 2 / 8 gives 0.25, 12 / 5 stops at 1.0 and -3 / 5 at 0.0. A threshold of 0
    // can't be divided by, so those two rows expect 0.8 with stock and 0.1 without.
    const std::vector<Case> cases = {
        {12, 5, true, 1.0}, {5, 5, false, 1.0}, {2, 8, false, 0.25},
        {4, 0, true, 0.8},  {0, 0, false, 0.1}, {-3, 5, false, 0.0},
    };
    for (const Case& c : cases) {
        const auto level = ArpFigures::stockLevel({"p", "Milk", c.stock, c.threshold});
        EXPECT_EQ(level.healthy, c.healthy) << c.stock << "/" << c.threshold;
        EXPECT_DOUBLE_EQ(level.fill, c.fill) << c.stock << "/" << c.threshold;
    }
    // An empty name is replaced by a general Arabic word for a product.
    EXPECT_EQ(ArpFigures::stockLevel({"p", "", 1, 1}).name, QStringLiteral("منتج"));
}

TEST(ArpFigures, SharesOfTheWhole) {
    ArpAmounts<QString> years;
    years.add("2023", 250000);
    years.add("2024", 750000);
    const double whole = ArpFigures::total(years);
    EXPECT_DOUBLE_EQ(whole, 1000000);
    EXPECT_DOUBLE_EQ(ArpFigures::share(250000, whole), 0.25);
    // A whole of 0 gives a share of 0 instead of NaN; otherwise shares are fractions, not
    // percentages.
    EXPECT_DOUBLE_EQ(ArpFigures::share(0, 0), 0);
}

TEST(ArpFigures, PeriodTexts) {
    // The period crosses a new year, so the long text must show both years; the short one drops
    // them, and neither pads days or months with zeros.
    const QDateTime start(QDate(2026, 12, 28), QTime(0, 0));
    const QDateTime end(QDate(2027, 1, 3), QTime(0, 0));
    EXPECT_EQ(ArpFigures::periodText(start, end, false), "From 28/12/2026 to 3/1/2027");
    EXPECT_EQ(ArpFigures::periodText(start, end, true), QStringLiteral("من 28/12/2026 إلى 3/1/2027"));
    EXPECT_EQ(ArpFigures::shortPeriodText(start, end), "28/12 - 3/1");
}

TEST(ArpPeriods, PresetsAreWindowsEndingNow) {
    const qint64 day = ArpPeriods::kDaySeconds;
    struct Case {
        DatePreset preset;
        QDateTime start, end;
    };
    // Only today and yesterday follow the calendar. The others count back from now: thisWeek
    // starts on 8 December at 14:30, which is also where lastWeek ends.
    const std::vector<Case> cases = {
        {DatePreset::today, QDateTime(QDate(2026, 12, 15), QTime(0, 0)), kNow},
        {DatePreset::yesterday, QDateTime(QDate(2026, 12, 14), QTime(0, 0)),
         QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59))},
        {DatePreset::thisWeek, kNow.addSecs(-7 * day), kNow},
        {DatePreset::lastWeek, kNow.addSecs(-14 * day), kNow.addSecs(-7 * day)},
        {DatePreset::thisMonth, kNow.addSecs(-30 * day), kNow},
    };
    for (const Case& c : cases) {
        const auto [start, end] = ArpPeriods::presetPeriod(c.preset, kNow);
        EXPECT_EQ(start, c.start) << static_cast<int>(c.preset);
        EXPECT_EQ(end, c.end) << static_cast<int>(c.preset);
    }
}

TEST(ArpPeriods, ABoundMovesOnlyByWholeDays) {
    const QDateTime start = kNow.addSecs(-30 * ArpPeriods::kDaySeconds);
    EXPECT_FALSE(ArpPeriods::movedFromDefault(start, kNow, start, kNow));
    // Shifts of 23 hours and of 10 minutes are both under a day, so the bounds still count as the
    // default ones.
    EXPECT_FALSE(ArpPeriods::movedFromDefault(start.addSecs(23 * 3600), kNow.addSecs(600), start, kNow));
    // Exactly 24 hours is enough to count as moved.
    EXPECT_TRUE(ArpPeriods::movedFromDefault(start.addSecs(24 * 3600), kNow, start, kNow));
    // Moving the end alone is enough, and so is moving it backwards.
    EXPECT_TRUE(ArpPeriods::movedFromDefault(start, kNow.addSecs(-25 * 3600), start, kNow));
}
