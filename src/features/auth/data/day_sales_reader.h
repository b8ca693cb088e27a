#pragma once

#include "features/auth/domain/close_day_figures.h"

#include <QDateTime>

class SqliteManager;

// The business day being closed: its sales are those stamped with the day's
// id and, of those that carry no day, the ones stored after it opened and
// before `until`; its notes likewise. In one transaction the latter are
// stamped with the day's id and the day's figures are added up from what it
// stored, so the report built from the store counts what the close counted. The work is done in SQL:
// nothing of the day's sales is held in memory. Throws DatabaseException; on
// a throw nothing is changed.
class DaySalesReader {
public:
    static CloseDayFigures linkAndAddUp(SqliteManager& store, const QString& dayId, const QDateTime& openTime,
                                        const QDateTime& until);
};
