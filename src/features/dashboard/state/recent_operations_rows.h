#pragma once

#include "core/services/activity_logger.h"

#include <QList>

#include <optional>

// One line of the recent-operations list.
struct RecentOperationsRow {
    enum class Kind { dayHeader, logins, operation, noOperations, divider, loadMore };
    Kind kind = Kind::operation;
    // The day the line belongs to (a divider: the day after it).
    QString dayId;
    // The day's facts for its header.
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

    // The same line in two lists: the same entry, or the same kind of line
    // of the same day.
    bool sameLine(const RecentOperationsRow& other) const;
};

// How one list of lines became the next, so a view can keep the lines it
// already laid out: runs of new lines at their places in the new list
// (ascending), and the kept lines whose look changed (a header's count).
// `reset` when a line went away or moved: the view takes the new list whole.
struct RecentOperationsChange {
    struct Run {
        qsizetype at = 0;
        qsizetype count = 0;
    };
    QList<Run> inserted;
    QList<qsizetype> changed;
    bool reset = true;

    static RecentOperationsChange between(const QList<RecentOperationsRow>& before,
                                          const QList<RecentOperationsRow>& after);
};

// `rows` with entries of the open day at its top (`fresh` oldest first, none
// of them a day mark) put in: a cashier's account keeps only its own. Only
// the new entries become lines; the others are kept as they are.
QList<RecentOperationsRow> withOpenDayEntries(const QList<RecentOperationsRow>& rows, const QList<ActivityLog>& fresh,
                                              const std::optional<QString>& account);

// Whether a cashier's panel keeps an entry: their own sales, refunds, logins
// and day openings and closings, found by their account.
bool keptForAccount(const ActivityLog& entry, const QString& account);
bool isDayMark(ActivityType type);
