#include "features/dashboard/state/recent_operations_rows.h"

#include <algorithm>

bool isDayMark(ActivityType type) { return type == ActivityType::sessionOpen || type == ActivityType::sessionClose; }

bool keptForAccount(const ActivityLog& entry, const QString& account) {
    if (entry.userId != account) return false;
    switch (entry.type) {
    case ActivityType::sale:
    case ActivityType::refund:
    case ActivityType::login:
    case ActivityType::sessionOpen:
    case ActivityType::sessionClose:
        return true;
    default:
        return false;
    }
}

RecentOperationsRow RecentOperationsRow::operation(ActivityLog entry) {
    RecentOperationsRow row{.kind = Kind::operation};
    row.details = ActivityLogger::formatDetailsArabic(entry.type, entry.details);
    row.entry = std::move(entry);
    return row;
}

QList<RecentOperationsRow> RecentOperationsRow::build(const QList<SessionActivityGroup>& groups) {
    QList<RecentOperationsRow> rows;
    for (const SessionActivityGroup& group : groups) {
        if (group.activities.isEmpty()) continue;
        QList<ActivityLog> visible;
        int logins = 0;
        for (const ActivityLog& entry : group.activities) {
            if (entry.type == ActivityType::login) ++logins;
            if (!isDayMark(entry.type)) visible << entry;
        }
        std::stable_sort(visible.begin(), visible.end(),
                         [](const ActivityLog& a, const ActivityLog& b) { return a.timestamp > b.timestamp; });
        if (!rows.isEmpty()) rows << RecentOperationsRow{.kind = Kind::divider};
        rows << RecentOperationsRow{.kind = Kind::dayHeader,
                                    .dayId = group.activities.first().sessionId,
                                    .dayOpen = group.isOpen,
                                    .openedBy = group.userName,
                                    .openTime = group.openTime,
                                    .count = static_cast<int>(visible.size())};
        if (logins > 0) rows << RecentOperationsRow{.kind = Kind::logins, .count = logins};
        for (ActivityLog& entry : visible) rows << operation(std::move(entry));
        if (visible.isEmpty()) rows << RecentOperationsRow{.kind = Kind::noOperations};
    }
    if (!groups.isEmpty()) rows << RecentOperationsRow{.kind = Kind::loadMore};
    return rows;
}
