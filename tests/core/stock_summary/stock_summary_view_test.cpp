/*
 * Checks the display side of the stock summary: how category rows are sorted and filtered, which
 * categories are offered as choices, and how numbers become text with fixed decimals. The sorting
 * and filtering tests share four constant rows and compare results by category name alone, so
 * order and membership are checked in one step.
 */
#include "features/stock_summary/data/stock_number_text.h"
#include "features/stock_summary/state/stock_summary_view.h"

#include <gtest/gtest.h>

namespace {

// The margin is derived, not passed in: sell 400 over current 100 gives (400 - 100) / 100 * 100 =
// 300, and a current value of 0 gives 0.
StockSummaryCategoryModel category(const QString& name, double current, double sell, double historic, qint64 qty) {
    StockSummaryCategoryModel row;
    row.categoryId = name;
    row.totalCurrentValue = current;
    row.expectedSellValue = sell;
    row.totalHistoricValue = historic;
    row.totalQuantity = qty;
    return row;
}

QStringList names(const QList<StockSummaryCategoryModel>& rows) {
    QStringList out;
    for (const auto& r : rows) out << r.categoryId;
    return out;
}

// Current value and sell value are ordered differently on purpose: the
// default sort must follow the wholesale value.
const QList<StockSummaryCategoryModel> kRows = {
    category(QStringLiteral("مشروبات"), 100, 400, 150, 5),  // margin 300
    category(QStringLiteral("Snacks"), 300, 330, 310, 50),  // margin 10
    category(QStringLiteral("Bakery"), 200, 260, 900, 20),  // margin 30
    category(QStringLiteral("bags"), 0, 50, 0, 7),          // margin 0
};

}  // namespace

TEST(StockSummaryView, SortsByEachKeyBothWays) {
    struct Case {
        StockSortOption option;
        bool ascending;
        QStringList expected;
    };
    const QString drinks = QStringLiteral("مشروبات");
    // No two rows tie under any key used here, so the expected orders do not depend on how ties
    // are broken.
    const Case cases[] = {
        {StockSortOption::totalCurrentValue, false, {"Snacks", "Bakery", drinks, "bags"}},
        {StockSortOption::totalCurrentValue, true, {"bags", drinks, "Bakery", "Snacks"}},
        {StockSortOption::totalHistoricValue, false, {"Bakery", "Snacks", drinks, "bags"}},
        {StockSortOption::profitMarginPercent, false, {drinks, "Bakery", "Snacks", "bags"}},
        {StockSortOption::quantity, true, {drinks, "bags", "Bakery", "Snacks"}},
        // Code units: upper-case Latin, then lower-case, then Arabic.
        {StockSortOption::name, true, {"Bakery", "Snacks", "bags", drinks}},
        {StockSortOption::name, false, {drinks, "bags", "Snacks", "Bakery"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(stockRowsShown(kRows, std::nullopt, c.option, c.ascending)), c.expected)
            << stockSortOptionLabel(c.option, true).toStdString() << (c.ascending ? " asc" : " desc");
}

TEST(StockSummaryView, ChoosingACategoryLeavesItsRowOnly) {
    EXPECT_EQ(names(stockRowsShown(kRows, QStringLiteral("Bakery"), StockSortOption::totalCurrentValue, false)),
              QStringList{"Bakery"});
    // A category with no row gives an empty list; it does not fall back to showing every row.
    EXPECT_TRUE(stockRowsShown(kRows, QStringLiteral("Gone"), StockSortOption::name, true).isEmpty());
    // Choices keep the order of the rows they are given.
    EXPECT_EQ(stockCategoryChoices(kRows), names(kRows));
    EXPECT_TRUE(stockCategoryChoices({}).isEmpty());
}

TEST(StockSummaryView, FixedDecimalsRoundHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding follows the stored binary value: 0.25 is exact, so its half moves up to 0.3. A
    // carry may add a digit (99.95 to 100.0), and a negative that rounds to zero loses its sign.
    const Case cases[] = {
        {2.5, 0, "3"},         {-2.5, 0, "-3"},           {0.25, 1, "0.3"}, {0.35, 1, "0.3"},  // 0.35 is 0.34999…
        {12345.5, 0, "12346"}, {1234567.0, 0, "1234567"}, {0, 1, "0.0"},    {-0.04, 1, "0.0"},
        {99.95, 1, "100.0"},   {50, 1, "50.0"},           {-0.4, 0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixedDecimals(c.value, c.decimals).toStdString(), c.text) << c.value << " @" << c.decimals;
}
