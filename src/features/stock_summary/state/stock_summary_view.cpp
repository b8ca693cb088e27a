/*
 * Turns the loaded valuation rows into what the table and its category filter show. Nothing here
 * keeps state or changes its input: the rows are filtered and sorted in a copy, so the choice or
 * order can change without reading the store again.
 */
#include "features/stock_summary/state/stock_summary_view.h"

#include <algorithm>

QString stockSortOptionLabel(StockSortOption option, bool english) {
    switch (option) {
        case StockSortOption::totalCurrentValue:
            return english ? QStringLiteral("Total Value") : QStringLiteral("القيمة الإجمالية");
        case StockSortOption::totalHistoricValue:
            return english ? QStringLiteral("Historic Value") : QStringLiteral("القيمة التاريخية");
        case StockSortOption::profitMarginPercent:
            return english ? QStringLiteral("Profit Margin %") : QStringLiteral("هامش الربح %");
        case StockSortOption::quantity:
            return english ? QStringLiteral("Quantity") : QStringLiteral("الكمية");
        case StockSortOption::name:
            return english ? QStringLiteral("Name") : QStringLiteral("الاسم");
    }
    // Reached only by a value outside the enum, which gets an empty label.
    return {};
}

namespace {

// A strict less-than on one key: rows with equal keys are less in neither direction, as the sort
// requires.
bool keyLess(const StockSummaryCategoryModel& a, const StockSummaryCategoryModel& b, StockSortOption option) {
    switch (option) {
        case StockSortOption::totalCurrentValue:
            return a.totalCurrentValue < b.totalCurrentValue;
        case StockSortOption::totalHistoricValue:
            return a.totalHistoricValue < b.totalHistoricValue;
        case StockSortOption::profitMarginPercent:
            return a.profitMarginPercent() < b.profitMarginPercent();
        case StockSortOption::quantity:
            return a.totalQuantity < b.totalQuantity;
        case StockSortOption::name:
            return a.categoryId < b.categoryId;
    }
    return false;
}

}  // namespace

QList<StockSummaryCategoryModel> stockRowsShown(const QList<StockSummaryCategoryModel>& rows,
                                                const std::optional<QString>& category, StockSortOption option,
                                                bool ascending) {
    QList<StockSummaryCategoryModel> shown;
    for (const auto& row : rows)
        if (!category || row.categoryId == *category) shown.append(row);
    // Descending swaps the arguments instead of negating the result, which would call equal rows
    // less than each other. Being stable, the sort leaves ties in loaded order both ways: two rows
    // with quantity 5 keep their places whichever direction is chosen.
    std::stable_sort(shown.begin(), shown.end(), [option, ascending](const auto& a, const auto& b) {
        return ascending ? keyLess(a, b, option) : keyLess(b, a, option);
    });
    return shown;
}

QStringList stockCategoryChoices(const QList<StockSummaryCategoryModel>& rows) {
    QStringList choices;
    for (const auto& row : rows)
        if (!choices.contains(row.categoryId)) choices.append(row.categoryId);
    return choices;
}
