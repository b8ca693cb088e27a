#pragma once

#include "core/auth/user_role.h"
#include "core/services/activity_log.h"
#include "shared/business_day/session.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The rules of the day history, kept apart from its screen so they can be
// checked without one: which days are listed and in what order, which pass
// the user and date filters, how a day's length reads, and how its operation
// log is ordered and searched.
namespace DayHistory {

inline const QString kAllUsers = QStringLiteral("all");
inline const QString kMySessions = QStringLiteral("my_sessions");

// Whoever browses the history: the account name and the display name.
struct Viewer {
    std::optional<UserType> role;
    QString username;
    QString displayName;
    bool operator==(const Viewer&) const = default;
};

struct DateRange {
    QDate start;
    QDate end;
    bool operator==(const DateRange&) const = default;
};

// The open day first (when it is open), then the closed days by close time,
// newest first; a closed day without a close time counts as closed at `now`.
QList<Session> orderDays(const std::optional<Session>& current, QList<Session> closed, const QDateTime& now);

// Whether `viewer` opened or closed `day`. A day names its opener by display
// name (older days opened by a product, user or settings change by account
// name); its closer by account name, or by display name on rows without one.
bool isOwnDay(const Session& day, const Viewer& viewer);

// A cashier sees only their own days whatever the filter says; a manager
// sees all, their own ("my_sessions"), or those opened or closed by the
// user whose display name is the filter. The range holds opening times from
// the start date's midnight up to 24 hours after the end date's midnight,
// both instants included.
bool passesFilters(const Session& day, const Viewer& viewer, const QString& userFilter,
                   const std::optional<DateRange>& range);
QList<Session> filterDays(const QList<Session>& days, const Viewer& viewer, const QString& userFilter,
                          const std::optional<DateRange>& range);

// The distinct non-empty opener names of `days`, in order of first appearance.
QStringList userChips(const QList<Session>& days);

// "Active now" for a day without close time, else "45m" or "2h 5m".
QString formatDuration(const Session& day, bool arabic);
// The shift name, or "Day #" and the first `idDigits` characters of the id.
QString dayTitle(const Session& day, bool arabic, int idDigits = 8);

// The day's opening entries first, its closing entries last, the rest by
// time stamp, oldest first.
QList<ActivityLog> orderActivities(QList<ActivityLog> entries);
// The entries, in order, whose description or user name holds `search`
// (any case) and whose kind is `kind` when one is given.
QList<ActivityLog> filterActivities(const QList<ActivityLog>& entries, const QString& search,
                                    const std::optional<ActivityType>& kind);

}  // namespace DayHistory
