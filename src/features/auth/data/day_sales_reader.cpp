#include "features/auth/data/day_sales_reader.h"

#include "core/data/sqlite/sql_operations.h"
#include "core/utils/clock.h"
#include "shared/business_day/sales_figures.h"

ClosingFigures DaySalesReader::linkAndAddUp(SqlOperations& tx, const QString& dayId, const QDateTime& openTime,
                                            const QDateTime& until) {
    // Checkout stamps each sale with its day: a sale that carries another
    // day stays with it, whatever its time says (a clock set back, two
    // days overlapping). The time window speaks only for rows without a day.
    const QVariantList window{dayId, isoTimestamp(openTime), isoTimestamp(until)};
    tx.execute(QStringLiteral("UPDATE sales SET shift_id = ? WHERE (shift_id IS NULL OR shift_id = '') AND "
                              "created_at > ? AND created_at < ?"),
               window);
    // Notes issued in the day stay with it once it is closed, even if a
    // later day's times overlap its own.
    tx.execute(QStringLiteral("UPDATE debit_credit_notes SET shift_id = ? WHERE shift_id IS NULL AND "
                              "created_at >= ? AND created_at <= ?"),
               window);

    // The costs are left to the report, which walks the day's lines anyway.
    const SalesFigures day = SalesFigures::read(tx, FigureScope::stampedDay(dayId), SalesFigures::LineCosts::leftOut);
    ClosingFigures figures;
    figures.invoiceCount = day.invoices + day.refundCount;
    figures.grossSales = day.grossSales;
    figures.refundsTotal = day.refunds;
    figures.netSales = day.netSales();
    figures.day = day;
    return figures;
}
