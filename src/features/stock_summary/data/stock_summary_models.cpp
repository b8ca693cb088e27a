/*
 * Computes a category's margin and gives access to sold products kept in a shared block.
 * SoldProducts holds only row numbers into that block, and text is made from the stored bytes when
 * a row is read.
 */
#include "features/stock_summary/data/stock_summary_models.h"

#include <utility>

double StockSummaryCategoryModel::profitMarginPercent() const {
    // Without a stock value there is nothing to divide by, so the margin is 0. A value of 80
    // selling for 100 gives 25.
    if (totalCurrentValue == 0) return 0;
    return (expectedSellValue - totalCurrentValue) / totalCurrentValue * 100;
}

SoldProducts::SoldProducts(std::shared_ptr<const SoldProductsBlock> block, QList<quint32> rows)
    : m_block(std::move(block)), m_rows(std::move(rows)) {}

// A name ends where the next row's begins, so rows must stay in the order of their names. The view
// is valid only while the block lives.
QByteArrayView SoldProductsBlock::name(qsizetype row) const {
    const qsizetype end = row + 1 < rows.size() ? rows.at(row + 1).nameAt : names.size();
    return QByteArrayView(names).sliced(rows.at(row).nameAt, end - rows.at(row).nameAt);
}

ProductSalesDetail SoldProducts::at(qsizetype index) const {
    const SoldProductsBlock::Row& row = m_block->rows.at(m_rows.at(index));
    return {QString::fromUtf8(m_block->name(m_rows.at(index))), row.soldQuantity, row.refundedQuantity,
            row.soldQuantity - row.refundedQuantity};
}

QList<ProductSalesDetail> SoldProducts::toList() const {
    QList<ProductSalesDetail> details;
    details.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) details.append(at(i));
    return details;
}

bool SoldProducts::operator==(const SoldProducts& other) const {
    if (size() != other.size()) return false;
    // Same block and rows need no comparison row by row.
    if (m_block == other.m_block && m_rows == other.m_rows) return true;
    // By the stored bytes: no name is made into text to be compared.
    for (qsizetype i = 0; i < size(); ++i) {
        const SoldProductsBlock::Row& a = m_block->rows.at(m_rows.at(i));
        const SoldProductsBlock::Row& b = other.m_block->rows.at(other.m_rows.at(i));
        if (a.soldQuantity != b.soldQuantity || a.refundedQuantity != b.refundedQuantity ||
            m_block->name(m_rows.at(i)) != other.m_block->name(other.m_rows.at(i)))
            return false;
    }
    return true;
}
