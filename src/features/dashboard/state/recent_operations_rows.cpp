/*
 * Turns days of logged activity into the flat list of lines a view shows, and describes how one
 * such list became the next. build() lays out a whole list from groups; withOpenDayEntries() adds
 * new entries to the top of a list already laid out, and so relies on the order build() gives a
 * day: header first, then the login line if there is one, then operations.
 * RecentOperationsChange::between() compares two lists through sameLine(). The functions hand back
 * new lists and leave their inputs untouched.
 */
#include "features/dashboard/state/recent_operations_rows.h"

#include "core/state/worker_pools.h"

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
    // The details are formatted before the entry is moved into the row; after the move, `entry`
    // could no longer be read.
    row.details = ActivityLogger::formatDetailsArabic(entry.type, entry.details);
    row.entry = std::move(entry);
    return row;
}

QList<RecentOperationsRow> RecentOperationsRow::build(const QList<SessionActivityGroup>& groups) {
    // Sized once: a busy day's lines grown one by one were copied over and
    // over as the list outgrew its room.
    qsizetype lines = 1;
    // Four is the most a day adds beyond its entries: divider, header, login line and "no
    // operations" line. The initial 1 is the load-more line.
    for (const SessionActivityGroup& group : groups) lines += group.activities.size() + 4;
    QList<RecentOperationsRow> rows;
    rows.reserve(lines);
    for (const SessionActivityGroup& group : groups) {
        // Tests the unfiltered entries: a day holding only its opening passes, and gets a header
        // with count 0 and the "no operations" line.
        if (group.activities.isEmpty()) continue;
        QList<ActivityLog> visible;
        visible.reserve(group.activities.size());
        int logins = 0;
        for (const ActivityLog& entry : group.activities) {
            // A login counts twice over: in the login line, and as an operation line of its own
            // that the header's count includes.
            if (entry.type == ActivityType::login) ++logins;
            if (!isDayMark(entry.type)) visible << entry;
        }
        // Stable, so entries with equal timestamps stay in the order the group had them.
        std::stable_sort(visible.begin(), visible.end(),
                         [](const ActivityLog& a, const ActivityLog& b) { return a.timestamp > b.timestamp; });
        const QString day = group.activities.first().sessionId;
        if (!rows.isEmpty()) rows << RecentOperationsRow{.kind = Kind::divider, .dayId = day};
        rows << RecentOperationsRow{.kind = Kind::dayHeader,
                                    .dayId = day,
                                    .dayOpen = group.isOpen,
                                    .openedBy = group.userName,
                                    .openTime = group.openTime,
                                    .count = static_cast<int>(visible.size())};
        if (logins > 0) rows << RecentOperationsRow{.kind = Kind::logins, .dayId = day, .count = logins};
        for (ActivityLog& entry : visible)
            rows << RecentOperationsRow{.kind = Kind::operation, .entry = std::move(entry)};
        if (visible.isEmpty()) rows << RecentOperationsRow{.kind = Kind::noOperations, .dayId = day};
    }
    // Depends on the groups, not on the lines made: when each day was filtered empty, the list
    // still offers to load more.
    if (!groups.isEmpty()) rows << RecentOperationsRow{.kind = Kind::loadMore};
    // Five busy days are tens of thousands of detail lines: shared with the
    // read threads that are free.
    RecentOperationsRow* const made = rows.data();
    // Workers write through a raw pointer, each to its own range, so no thread goes through the
    // list's own detaching access. The list must not grow while they run, or the pointer would
    // dangle.
    spreadOverFreeReaders(rows.size(), 512, [made](qsizetype begin, qsizetype end) {
        for (qsizetype at = begin; at < end; ++at) {
            RecentOperationsRow& line = made[at];
            if (line.kind == Kind::operation)
                line.details = ActivityLogger::formatDetailsArabic(line.entry.type, line.entry.details);
        }
    });
    return rows;
}

bool RecentOperationsRow::sameLine(const RecentOperationsRow& other) const {
    if (kind != other.kind) return false;
    return kind == Kind::operation ? entry.id == other.entry.id : dayId == other.dayId;
}

namespace {

// A logged entry never changes, so an operation line kept is drawn the same.
bool sameLook(const RecentOperationsRow& a, const RecentOperationsRow& b) {
    if (a.kind == RecentOperationsRow::Kind::operation) return true;
    return a.count == b.count && a.dayOpen == b.dayOpen && a.openedBy == b.openedBy && a.openTime == b.openTime;
}

}  // namespace

// Walks the new list once, with `kept` pointing at the next old line still to be found. From
// [header, A, loadMore] to [header, B, A, loadMore], B becomes the run {1, 1}, all three old lines
// are found, and the header lands in `changed` if its count differs.
RecentOperationsChange RecentOperationsChange::between(const QList<RecentOperationsRow>& before,
                                                       const QList<RecentOperationsRow>& after) {
    RecentOperationsChange change;
    if (before.isEmpty() || after.isEmpty()) return change;
    qsizetype kept = 0;
    for (qsizetype at = 0; at < after.size(); ++at) {
        if (kept < before.size() && before.at(kept).sameLine(after.at(at))) {
            if (!sameLook(before.at(kept), after.at(at))) change.changed << at;
            ++kept;
        } else if (!change.inserted.isEmpty() && change.inserted.last().at + change.inserted.last().count == at) {
            ++change.inserted.last().count;
        } else {
            change.inserted << Run{at, 1};
        }
    }
    // Every old line must be found, in its order, for the view to keep them.
    if (kept != before.size()) return RecentOperationsChange{};
    change.reset = false;
    return change;
}

QList<RecentOperationsRow> withOpenDayEntries(const QList<RecentOperationsRow>& rows, const QList<ActivityLog>& fresh,
                                              const std::optional<QString>& account) {
    using Kind = RecentOperationsRow::Kind;
    RecentOperationsRow header = rows.first();
    // value(1) gives a default row, of kind operation, when the list has only one line, so this
    // needs no size check.
    const bool hadLogins = rows.value(1).kind == Kind::logins;
    RecentOperationsRow logins =
        hadLogins ? rows.at(1) : RecentOperationsRow{.kind = Kind::logins, .dayId = header.dayId};
    QList<RecentOperationsRow> added;
    // `fresh` is oldest first while lines run newest first, hence the backward walk. With a header
    // count of 3 and one login, adding [sale B, login C] gives header 5, logins 2, then C, B and
    // the old operations.
    for (auto entry = fresh.crbegin(); entry != fresh.crend(); ++entry) {
        if (account && !keptForAccount(*entry, *account)) continue;
        if (entry->type == ActivityType::login) ++logins.count;
        added << RecentOperationsRow::operation(*entry);
    }
    header.count += static_cast<int>(added.size());
    const qsizetype rest = hadLogins ? 2 : 1;
    QList<RecentOperationsRow> merged;
    merged.reserve(rows.size() + added.size() + 1);
    merged << std::move(header);
    // Also creates the login line when the day's first login arrives with these entries.
    if (logins.count > 0) merged << std::move(logins);
    merged << std::move(added);
    for (qsizetype at = rest; at < rows.size(); ++at) merged << rows.at(at);
    return merged;
}
