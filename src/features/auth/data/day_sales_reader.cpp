#include "features/auth/data/day_sales_reader.h"

#include "core/data/sqlite/sqlite_manager.h"
#include "core/utils/clock.h"

#include <QHash>

namespace {

// Whole-day work in SQL: no row limit and no list of ids as parameters.
const QString kDayCondition = QStringLiteral("s.shift_id = ? OR (s.created_at > ? AND s.created_at < ?)");

}  // namespace

QList<Sale> DaySalesReader::readAndLink(SqliteManager& store, const QString& dayId, const QDateTime& openTime,
                                        const QDateTime& until) {
    const QString from = isoTimestamp(openTime);
    const QString to = isoTimestamp(until);
    const QVariantList args{dayId, from, to};
    return store.transaction([&](SqlOperations& tx) {
        const SqlRows saleRows = tx.select(
            QStringLiteral("SELECT s.* FROM sales s WHERE ") + kDayCondition + QStringLiteral(" ORDER BY s.created_at DESC"),
            args);
        const SqlRows lineRows = tx.select(QStringLiteral("SELECT si.* FROM sale_items si JOIN sales s ON s.id = "
                                                          "si.sale_id WHERE ") +
                                               kDayCondition + QStringLiteral(" ORDER BY si.rowid"),
                                           args);
        QHash<QString, QList<SaleItem>> lines;
        for (const SqlRow& row : lineRows)
            lines[row.value(QStringLiteral("sale_id")).toString()].append(SaleItem::fromRow(row));

        QList<Sale> sales;
        sales.reserve(saleRows.size());
        for (const SqlRow& row : saleRows) {
            Sale sale = Sale::fromRow(row);
            sale.saleItems = lines.value(sale.id);
            sale.sessionId = dayId;
            sales.append(std::move(sale));
        }
        tx.execute(QStringLiteral("UPDATE sales SET shift_id = ? WHERE (shift_id IS NULL OR shift_id != ?) AND "
                                  "created_at > ? AND created_at < ?"),
                   {dayId, dayId, from, to});
        return sales;
    });
}
