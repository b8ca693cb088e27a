#include "features/auth/data/day_sales_reader.h"

#include "core/data/sqlite/sqlite_manager.h"
#include "core/utils/clock.h"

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
        // The report that follows the close reads the day's lines: reading them here, before the
        // day is stamped closed, makes a store whose lines cannot be read fail the close with the
        // day still open instead of closing it with a report that lacks them.
        (void)tx.scalar(QStringLiteral("SELECT COUNT(*) FROM sales s JOIN sale_items si ON si.sale_id = s.id "
                                       "WHERE s.shift_id = ?"),
                        day);
        return figures;
    });
}
