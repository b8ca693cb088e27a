#include "features/auth/data/day_sales_reader.h"

#include "core/data/sqlite/sqlite_manager.h"
#include "core/utils/clock.h"

namespace {

// A line counts with the sign of its sale: a refund's lines take back.
const QString kSign = QStringLiteral("(CASE WHEN s.is_refund = 1 THEN -1 ELSE 1 END)");
// Quantities are whole units, as the lines are read everywhere else.
const QString kUnits = QStringLiteral("CAST(si.quantity AS INTEGER)");
// A product's name is that of its first line met going from the newest sale
// back, each sale's lines in the order they were written. The largest rowid
// SQLite hands out leaves the difference 19 digits long, so the texts
// compare as the pairs do.
const QString kFirstLine =
    QStringLiteral("MAX(s.created_at || '|' || (9223372036854775807 - si.rowid)) AS first_line");

// The columns both product queries begin with.
enum ProductColumn { kProductId, kProductName, kQuantity, kRevenue, kCost };

ProductPerformanceModel productLine(const SqlRow& row) {
    ProductPerformanceModel line;
    line.productId = row.at(kProductId).toString();
    line.productName = row.at(kProductName).toString();
    line.quantitySold = row.at(kQuantity).toInt();
    line.revenue = row.at(kRevenue).toDouble();
    return line;
}

}  // namespace

CloseDayFigures DaySalesReader::linkAndAddUp(SqliteManager& store, const QString& dayId, const QDateTime& openTime,
                                             const QDateTime& until) {
    return store.transaction([&](SqlOperations& tx) {
        tx.execute(QStringLiteral("UPDATE sales SET shift_id = ? WHERE (shift_id IS NULL OR shift_id != ?) AND "
                                  "created_at > ? AND created_at < ?"),
                   {dayId, dayId, isoTimestamp(openTime), isoTimestamp(until)});
        const QVariantList day{dayId};

        CloseDayFigures figures;
        const SqlRow totals =
            tx.select(QStringLiteral("SELECT COUNT(*) AS invoices, "
                                     "TOTAL(CASE WHEN is_refund = 1 THEN 0 ELSE total END) AS gross, "
                                     "TOTAL(CASE WHEN is_refund = 1 THEN abs(total) ELSE 0 END) AS refunds "
                                     "FROM sales WHERE shift_id = ?"),
                      day)
                .first();
        figures.invoiceCount = totals.value(QStringLiteral("invoices")).toInt();
        figures.grossSales = totals.value(QStringLiteral("gross")).toDouble();
        figures.refundsTotal = totals.value(QStringLiteral("refunds")).toDouble();
        figures.netSales = figures.grossSales - figures.refundsTotal;

        // Every line of the day, a refund's counted negative; highest revenue first.
        tx.eachRow(QStringLiteral("SELECT si.product_id, si.product_name, SUM(%1 * %2) AS qty, "
                                  "SUM(%1 * si.price * %2) AS revenue, "
                                  "SUM(%1 * COALESCE(si.wholesale_price, 0) * %2) AS cost, %3 "
                                  "FROM sales s JOIN sale_items si ON si.sale_id = s.id WHERE s.shift_id = ? "
                                  "GROUP BY si.product_id ORDER BY revenue DESC, first_line DESC")
                       .arg(kSign, kUnits, kFirstLine),
                   day, [&](const SqlRow& row) {
                       ProductPerformanceModel line = productLine(row);
                       line.profit = line.revenue - row.at(kCost).toDouble();
                       line.profitMargin = line.revenue > 0 ? line.profit / line.revenue * 100 : 0;
                       figures.soldProducts.append(line);
                   });
        // The refunds' lines alone, at their line totals, in the order met.
        tx.eachRow(QStringLiteral("SELECT si.product_id, si.product_name, SUM(%1) AS qty, TOTAL(si.subtotal) AS revenue, %2 "
                                  "FROM sales s JOIN sale_items si ON si.sale_id = s.id "
                                  "WHERE s.shift_id = ? AND s.is_refund = 1 GROUP BY si.product_id "
                                  "ORDER BY first_line DESC")
                       .arg(kUnits, kFirstLine),
                   day, [&](const SqlRow& row) { figures.refundedProducts.append(productLine(row)); });
        return figures;
    });
}
