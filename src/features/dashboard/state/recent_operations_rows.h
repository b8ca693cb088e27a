#pragma once

#include "core/services/activity_logger.h"

#include <QList>

// One line of the recent-operations list.
struct RecentOperationsRow {
    enum class Kind { dayHeader, logins, operation, noOperations, divider, loadMore };
    Kind kind = Kind::operation;
    // The day's facts for its header.
    QString dayId;
    bool dayOpen = false;
    QString openedBy;
    QDateTime openTime;
    // The operations under a header, or the logins of a login line.
    int count = 0;
    ActivityLog entry;
    // The entry's details as one Arabic line, worked out once with the row.
    QString details;

    // The lines of `groups`: per day with entries, its header, the login line
    // when it had logins, its operations newest first (or the "no operations"
    // line) and a divider before the next day; then the load-more line.
    // Day openings and closings never become lines; a day whose entries were
    // all filtered away takes no line at all.
    static QList<RecentOperationsRow> build(const QList<SessionActivityGroup>& groups);
    static RecentOperationsRow operation(ActivityLog entry);
};

// Whether a cashier's panel keeps an entry: their own sales, refunds, logins
// and day openings and closings, found by their account.
bool keptForAccount(const ActivityLog& entry, const QString& account);
bool isDayMark(ActivityType type);
