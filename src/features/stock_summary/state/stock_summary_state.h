/*
 * Holds the page's progress as one value at a time, from nothing loaded to figures or an error
 * text. Comparison is by content: the cubit drops a state equal to its current one, so a second
 * Loading in a row emits nothing.
 */
#pragma once

#include "features/stock_summary/data/stock_summary_models.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <variant>

struct StockSummaryInitial {
    bool operator==(const StockSummaryInitial&) const = default;
};
struct StockSummaryLoading {
    bool operator==(const StockSummaryLoading&) const = default;
};
struct StockSummaryLoaded {
    QList<StockSummaryCategoryModel> categories;
    double grandTotalHistoricValue = 0;
    double grandTotalCurrentValue = 0;
    double totalExpectedProfit = 0;

    bool operator==(const StockSummaryLoaded&) const = default;
};
struct StockSummaryError {
    QString message;

    bool operator==(const StockSummaryError&) const = default;
};

using StockSummaryState = std::variant<StockSummaryInitial, StockSummaryLoading, StockSummaryLoaded, StockSummaryError>;
Q_DECLARE_METATYPE(StockSummaryState)
