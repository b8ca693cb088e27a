#pragma once

#include "shared/business_day/session_repository_impl.h"

#include <QDateTime>

class SqlOperations;

// The business day being closed: its sales are those stamped with the day's
// id and, of those that carry no day, the ones stored after it opened and
// before `until`; its notes likewise. In the close's transaction the latter
// are stamped with the day's id and the day's figures are added up from what
// it stored, so the report built from the store counts what the close
// counted. The work is done in SQL: nothing of the day's sales is held in
// memory. Throws DatabaseException; the caller's transaction then changes nothing.
class DaySalesReader {
public:
    static ClosingFigures linkAndAddUp(SqlOperations& tx, const QString& dayId, const QDateTime& openTime,
                                       const QDateTime& until);
};
