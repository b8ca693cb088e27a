#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// One sold product of a category: what left the stock through sales and what
// came back through refunds of those sales.
struct ProductSalesDetail {
    QString productName;
    qint64 soldQuantity = 0;
    qint64 refundedQuantity = 0;
    qint64 netQuantity = 0;

    bool operator==(const ProductSalesDetail&) const = default;
};
Q_DECLARE_TYPEINFO(ProductSalesDetail, Q_RELOCATABLE_TYPE);

// Every product a valuation found sold, of all its categories, in one block:
// the names in one buffer as the store gave them, the figures in one array,
// in product order. A supermarket sold a hundred thousand products; kept as
// a string each, letting go of a valuation freed them one by one while the
// window waited on the allocator behind it.
struct SoldProductsBlock {
    struct Row {
        qint64 soldQuantity = 0;
        qint64 refundedQuantity = 0;
        // Where its name begins; it ends where the next row's begins.
        quint32 nameAt = 0;
        // Which of the valuation's categories it sold in, by the order they were met.
        quint32 category = 0;
    };
    // UTF-8.
    QByteArray names;
    QList<Row> rows;

    QByteArrayView name(qsizetype row) const;
};
// Grown in place as rows are read: the array is moved by the system, not
// copied, each time it grows.
Q_DECLARE_TYPEINFO(SoldProductsBlock::Row, Q_PRIMITIVE_TYPE);

// The products one category sold, in product order: the places of its rows
// in the valuation's block, each made into a detail only when asked for.
class SoldProducts {
public:
    SoldProducts() = default;
    SoldProducts(std::shared_ptr<const SoldProductsBlock> block, QList<quint32> rows);

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    ProductSalesDetail at(qsizetype index) const;
    QList<ProductSalesDetail> toList() const;

    // The same products with the same figures, wherever they are kept.
    bool operator==(const SoldProducts& other) const;

private:
    std::shared_ptr<const SoldProductsBlock> m_block;
    QList<quint32> m_rows;
};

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
    SoldProducts productDetails;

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
