/*
 * Adds up a day's sales into totals and per-product tables in one pass over the sales and their
 * lines. Refund lines are subtracted in the sold table and also collected in a table of their own.
 * Profit and margin wait until the pass is over, when revenue and cost are complete.
 */
#include "features/auth/domain/close_day_figures.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Accumulates per product in the order products first appear.
class ProductTable {
public:
    // The reference points into m_rows, which may move when it grows, so it is good only until the
    // next at() on the same table.
    ProductPerformanceModel& at(const SaleItem& line) {
        const auto found = m_index.constFind(line.productId);
        if (found != m_index.constEnd()) return m_rows[*found];
        m_index.insert(line.productId, static_cast<int>(m_rows.size()));
        ProductPerformanceModel row;
        row.productId = line.productId;
        row.productName = line.name;
        m_rows.append(row);
        return m_rows.last();
    }
    QList<ProductPerformanceModel>& rows() { return m_rows; }

private:
    QHash<QString, int> m_index;
    QList<ProductPerformanceModel> m_rows;
};

}  // namespace

CloseDayFigures computeCloseDayFigures(const QList<Sale>& daySales) {
    CloseDayFigures figures;
    figures.invoiceCount = static_cast<int>(daySales.size());
    ProductTable sold;
    ProductTable refunded;
    QHash<QString, double> cost;  // signed wholesale × quantity per product
    for (const Sale& sale : daySales) {
        const bool refund = sale.isRefund();
        if (refund)
            figures.refundsTotal += std::abs(sale.total);
        else
            figures.grossSales += sale.total;
        const int sign = refund ? -1 : 1;
        for (const SaleItem& line : sale.saleItems) {
            ProductPerformanceModel& row = sold.at(line);
            row.quantitySold += sign * line.quantity;
            // With 3 sold at 10, wholesale 6, and 1 refunded as a positive quantity, revenue is
            // 20, cost 12, profit 8 and margin 40.
            row.revenue += sign * line.price * line.quantity;
            cost[line.productId] += sign * line.wholesalePrice * line.quantity;
            if (refund) {
                ProductPerformanceModel& back = refunded.at(line);
                back.quantitySold += line.quantity;
                back.revenue += line.total;
            }
        }
    }
    figures.netSales = figures.grossSales - figures.refundsTotal;
    for (ProductPerformanceModel& row : sold.rows()) {
        row.profit = row.revenue - cost.value(row.productId);
        // Refunds can bring revenue to zero or below, where a percentage has no meaning.
        row.profitMargin = row.revenue > 0 ? row.profit / row.revenue * 100 : 0;
    }
    figures.soldProducts = sold.rows();
    // Stable, so products with equal revenue keep the order in which they first appeared.
    std::stable_sort(figures.soldProducts.begin(), figures.soldProducts.end(),
                     [](const auto& a, const auto& b) { return a.revenue > b.revenue; });
    figures.refundedProducts = refunded.rows();
    return figures;
}
