/*
 * Orders, filters and labels business days and their activity entries for a history view, keeping
 * no state between calls. Each day goes through passesFilters, which applies the viewer's role and
 * ownership before the date range. Filtering preserves the incoming order, so a list sorted by
 * orderDays stays sorted after filterDays. The current time, the viewer and the language all come
 * in as arguments.
 */
#include "features/sessions/domain/day_history.h"

#include "core/auth/permissions.h"

#include <algorithm>

namespace DayHistory {

QList<Session> orderDays(const std::optional<Session>& current, QList<Session> closed, const QDateTime& now) {
    // A day without a close time counts as closing at now, which puts it ahead of days closed
    // earlier; days with equal close times keep their incoming order.
    std::stable_sort(closed.begin(), closed.end(), [&now](const Session& a, const Session& b) {
        return a.closeTime.value_or(now) > b.closeTime.value_or(now);
    });
    // Prepended after the sort, so the open day leads the list whatever the close times are.
    if (current && current->isOpen) closed.prepend(*current);
    return closed;
}

namespace {

// The opener is stored as the business-day manager was given it, the same
// text in both columns: the display name, or on days older builds opened
// through a product, user or settings change, the account name.
bool openedBy(const Session& day, const Viewer& viewer) {
    // Without the emptiness check, a day with no recorded opener would belong to a viewer whose
    // display name is empty.
    if (day.userId.isEmpty()) return !day.userName.isEmpty() && day.userName == viewer.displayName;
    return (!viewer.displayName.isEmpty() && day.userId == viewer.displayName) ||
           (!viewer.username.isEmpty() && day.userId == viewer.username);
}

// The closer is stored with the account name beside the display name; the
// display name speaks only for rows without it.
bool closedBy(const Session& day, const Viewer& viewer) {
    // Once an account name is stored it alone decides, so a viewer who merely shares the closer's
    // display name does not match.
    if (!day.closedByUserId.isEmpty()) return !viewer.username.isEmpty() && day.closedByUserId == viewer.username;
    return !day.closedByUserName.isEmpty() && day.closedByUserName == viewer.displayName;
}

}  // namespace

bool isOwnDay(const Session& day, const Viewer& viewer) { return openedBy(day, viewer) || closedBy(day, viewer); }

bool passesFilters(const Session& day, const Viewer& viewer, const QString& userFilter,
                   const std::optional<DateRange>& range) {
    // Anyone who is not a manager is held to their own days here, whatever userFilter says.
    if (!Permissions::isManager(viewer.role) || userFilter == kMySessions) {
        if (!isOwnDay(day, viewer)) return false;
    } else if (userFilter != kAllUsers) {
        if (day.userName != userFilter && day.closedByUserName != userFilter) return false;
    }
    if (!range) return true;
    const QDateTime from(range->start, QTime(0, 0));
    const QDateTime until = QDateTime(range->end, QTime(0, 0)).addSecs(86400);
    // Only the opening time is tested: a day opened at 23:00 on the end date and closed the next
    // morning is still in range.
    return day.openTime >= from && day.openTime <= until;
}

QList<Session> filterDays(const QList<Session>& days, const Viewer& viewer, const QString& userFilter,
                          const std::optional<DateRange>& range) {
    QList<Session> kept;
    for (const Session& day : days)
        if (passesFilters(day, viewer, userFilter, range)) kept.append(day);
    return kept;
}

QStringList userChips(const QList<Session>& days) {
    QStringList names;
    // Names come out in order of first appearance, so the order of days sets the order of the
    // chips.
    for (const Session& day : days)
        if (!day.userName.isEmpty() && !names.contains(day.userName)) names.append(day.userName);
    return names;
}

QString formatDuration(const Session& day, bool arabic) {
    if (!day.closeTime) return arabic ? QStringLiteral("نشط الآن") : QStringLiteral("Active now");
    // Integer division drops leftover seconds: 5430 s gives 90 minutes, shown as "1h 30m", while
    // 3599 s gives "59m".
    const qint64 minutesTotal = day.openTime.secsTo(*day.closeTime) / 60;
    const qint64 hours = minutesTotal / 60;
    const qint64 minutes = minutesTotal % 60;
    if (hours <= 0) return QString::number(minutesTotal) + (arabic ? QStringLiteral("د") : QStringLiteral("m"));
    return arabic ? QStringLiteral("%1س %2د").arg(hours).arg(minutes)
                  : QStringLiteral("%1h %2m").arg(hours).arg(minutes);
}

QString dayTitle(const Session& day, bool arabic, int idDigits) {
    if (!day.shiftName.isEmpty()) return day.shiftName;
    // left() returns the whole id when it is shorter than idDigits.
    return (arabic ? QStringLiteral("يوم #") : QStringLiteral("Day #")) + day.id.left(idDigits);
}

QList<ActivityLog> orderActivities(QList<ActivityLog> entries) {
    auto rank = [](const ActivityLog& e) {
        // Opening entries rank first and closing entries last regardless of timestamp; time orders
        // entries only within a rank.
        return e.type == ActivityType::sessionOpen ? 0 : e.type == ActivityType::sessionClose ? 2 : 1;
    };
    std::stable_sort(entries.begin(), entries.end(), [&rank](const ActivityLog& a, const ActivityLog& b) {
        const int ra = rank(a);
        const int rb = rank(b);
        if (ra != rb) return ra < rb;
        return a.timestamp < b.timestamp;
    });
    return entries;
}

QList<ActivityLog> filterActivities(const QList<ActivityLog>& entries, const QString& search,
                                    const std::optional<ActivityType>& kind) {
    // Unfiltered, the list is the same one, shared rather than copied entry by entry.
    if (search.isEmpty() && !kind) return entries;
    QList<ActivityLog> kept;
    for (const ActivityLog& e : entries) {
        if (kind && e.type != *kind) continue;
        // The text may match either the description or the user name, but an entry must also pass
        // the kind test above.
        if (!search.isEmpty() && !e.description.contains(search, Qt::CaseInsensitive) &&
            !e.userName.contains(search, Qt::CaseInsensitive))
            continue;
        kept.append(e);
    }
    return kept;
}

}  // namespace DayHistory
