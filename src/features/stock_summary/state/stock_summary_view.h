#pragma once

#include "features/stock_summary/data/stock_summary_models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the valuation table can be ordered by, in the order the page offers them.
enum class StockSortOption { totalCurrentValue, totalHistoricValue, profitMarginPercent, quantity, name };

inline constexpr StockSortOption kStockSortOptions[] = {
    StockSortOption::totalCurrentValue, StockSortOption::totalHistoricValue, StockSortOption::profitMarginPercent,
    StockSortOption::quantity, StockSortOption::name};

QString stockSortOptionLabel(StockSortOption option, bool english);

// The rows the table shows: those of the chosen category (all when none),
// ordered by the option's key. Names compare by their code units, so Latin
// names come before Arabic ones.
QList<StockSummaryCategoryModel> stockRowsShown(const QList<StockSummaryCategoryModel>& rows,
                                                const std::optional<QString>& category, StockSortOption option,
                                                bool ascending);

// Each category name of the loaded rows once, in their order.
QStringList stockCategoryChoices(const QList<StockSummaryCategoryModel>& rows);
