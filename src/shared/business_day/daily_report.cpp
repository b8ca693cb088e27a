/*
 * Formats a session's length in hours and minutes.
 */
#include "shared/business_day/daily_report.h"

QString DailyReport::sessionDuration() const {
    if (!openTime || !closeTime) return QStringLiteral("--");
    // Part minutes are dropped: 185.9 counts as 185, "3h 5m".
    const qint64 minutes = openTime->msecsTo(*closeTime) / 60000;
    return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
}
