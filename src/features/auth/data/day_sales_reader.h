#pragma once

#include "features/sales/data/sale.h"

#include <QDateTime>
#include <QList>

class SqliteManager;

// Gathers the sales of the business day being closed: those stamped with the
// day's id, and those stored after it opened and before `until` whatever
// day they carry. In the same transaction the latter are stamped with the
// day's id, so the report built from the stored sales counts what the close
// counted. Throws DatabaseException; on a throw nothing is changed.
class DaySalesReader {
public:
    static QList<Sale> readAndLink(SqliteManager& store, const QString& dayId, const QDateTime& openTime,
                                   const QDateTime& until);
};
