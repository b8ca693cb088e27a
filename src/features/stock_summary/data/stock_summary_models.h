#pragma once

#include <QList>
#include <QString>

// One sold product of a category: what left the stock through sales and what
// came back through refunds of those sales.
struct ProductSalesDetail {
    QString productName;
    qint64 soldQuantity = 0;
    qint64 refundedQuantity = 0;
    qint64 netQuantity = 0;

    bool operator==(const ProductSalesDetail&) const = default;
};
// A category's list grows to one entry per product it ever sold: moved in
// bulk when it grows rather than copied entry by entry.
Q_DECLARE_TYPEINFO(ProductSalesDetail, Q_RELOCATABLE_TYPE);

// One category row of the stock valuation.
struct StockSummaryCategoryModel {
    // Active products stored without a category.
    static inline const QString kGeneralCategory = QStringLiteral("عام");
    // Sold items whose product is no longer in the catalogue.
    static inline const QString kDeletedCategory = QStringLiteral("المحذوفة");

    QString categoryId;
    qint64 productCount = 0;
    qint64 totalQuantity = 0;
    qint64 totalOutputs = 0;
    double totalHistoricValue = 0;
    double totalCurrentValue = 0;
    double expectedSellValue = 0;
    bool isDeletedProducts = false;
    QList<ProductSalesDetail> productDetails;

    // (sell − cost) ÷ cost × 100; 0 when the stock is worth nothing at cost.
    double profitMarginPercent() const;

    bool operator==(const StockSummaryCategoryModel&) const = default;
};

// The whole valuation: the rows and the totals over all of them.
struct StockSummaryFigures {
    QList<StockSummaryCategoryModel> categories;
    double grandTotalHistoricValue = 0;
    double grandTotalCurrentValue = 0;
    double totalExpectedProfit = 0;

    bool operator==(const StockSummaryFigures&) const = default;
};
