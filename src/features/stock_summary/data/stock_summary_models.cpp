#include "features/stock_summary/data/stock_summary_models.h"

double StockSummaryCategoryModel::profitMarginPercent() const {
    if (totalCurrentValue == 0) return 0;
    return (expectedSellValue - totalCurrentValue) / totalCurrentValue * 100;
}
