/*
 * Sorts the entries newest first and walks them once, returning the names that neither their rank
 * nor their day keeps.
 */
#include "core/utils/retention.h"

#include <QSet>

#include <algorithm>

QStringList Retention::toRemove(QList<std::pair<qint64, QString>> dated, int keepNewest, int days,
                                const QDateTime& now) {
    std::sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Today counts as one of the days: 30 days on 31 March reach back to 2 March.
    const QDate firstKeptDay = now.date().addDays(1 - days);
    QSet<QDate> daysKept;
    QStringList removed;
    for (qsizetype i = 0; i < dated.size(); ++i) {
        const QDate day = QDateTime::fromMSecsSinceEpoch(dated[i].first).date();
        // Newest first, so the first one seen of a day is that day's newest.
        const bool dailyKeeper = day >= firstKeptDay && !daysKept.contains(day);
        // Entries kept by rank mark their day too.
        if (dailyKeeper) daysKept.insert(day);
        if (i >= keepNewest && !dailyKeeper) removed << dated[i].second;
    }
    return removed;
}
