#include "features/dashboard/state/recent_operations_cubit.h"

#include "core/utils/clock.h"

#include <QtConcurrent/QtConcurrentRun>

RecentOperationsCubit::RecentOperationsCubit(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)) {
    connect(&m_read, &QFutureWatcherBase::finished, this, &RecentOperationsCubit::readFinished);
}

RecentOperationsCubit::~RecentOperationsCubit() {
    // A read still running is left to finish on its own: it holds copies
    // only, and its result has nobody to reach.
    m_read.disconnect(this);
}

void RecentOperationsCubit::start() {
    reload(false);
    ActivityLogger::listen(this, [this](const QList<ActivityLog>& recent) { onActivities(recent); });
}

void RecentOperationsCubit::reload(bool silent) {
    if (!silent && !m_loading) {
        m_loading = true;
        emit changed();
    }
    startRead();
}

void RecentOperationsCubit::loadMore() {
    if (m_loadingMore) return;
    m_loadingMore = true;
    m_limit += kDaysPerStep;
    emit changed();
    startRead();
}

void RecentOperationsCubit::onActivities(const QList<ActivityLog>& recent) {
    if (m_reading || !m_horizon.isValid()) {
        startRead();
        return;
    }
    QList<ActivityLog> fresh;  // oldest first
    for (const ActivityLog& entry : recent) {
        if (entry.timestamp < m_horizon) break;
        if (!m_ids.contains(entry.id)) fresh.prepend(entry);
    }
    if (fresh.isEmpty()) return;
    if (merge(fresh)) {
        emit changed();
        return;
    }
    startRead();
}

bool RecentOperationsCubit::merge(const QList<ActivityLog>& fresh) {
    using Kind = RecentOperationsRow::Kind;
    // Only the open day at the top, with operations already shown, takes
    // entries in place: anything else changes which days or lines there are.
    if (m_rows.isEmpty() || m_rows.first().kind != Kind::dayHeader || !m_rows.first().dayOpen ||
        m_rows.first().count == 0)
        return false;
    const QString day = m_rows.first().dayId;
    for (const ActivityLog& entry : fresh)
        if (isDayMark(entry.type) || entry.sessionId != day) return false;

    for (const ActivityLog& entry : fresh) {
        m_ids.insert(entry.id);
        if (m_deps.onlyAccount && !keptForAccount(entry, *m_deps.onlyAccount)) continue;
        qsizetype at = 1;
        if (entry.type == ActivityType::login) {
            if (m_rows.value(1).kind == Kind::logins) {
                ++m_rows[1].count;
            } else {
                m_rows.insert(1, RecentOperationsRow{.kind = Kind::logins, .count = 1});
            }
        }
        if (m_rows.value(1).kind == Kind::logins) at = 2;
        m_rows.insert(at, RecentOperationsRow::operation(entry));
        ++m_rows[0].count;
    }
    return true;
}

void RecentOperationsCubit::startRead() {
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    if (!m_deps.readGroups) {
        m_loading = m_loadingMore = false;
        emit changed();
        return;
    }
    m_reading = true;
    ++m_reads;
    m_readLimit = m_limit;
    m_horizon = Clock::now();
    m_read.setFuture(QtConcurrent::run([read = m_deps.readGroups, days = m_limit, account = m_deps.onlyAccount] {
        const QList<SessionActivityGroup> groups = read(days, account);
        Snapshot snapshot;
        snapshot.days = static_cast<int>(groups.size());
        for (const SessionActivityGroup& group : groups)
            for (const ActivityLog& entry : group.activities) snapshot.ids.insert(entry.id);
        snapshot.rows = RecentOperationsRow::build(groups);
        return snapshot;
    }));
}

void RecentOperationsCubit::readFinished() {
    m_reading = false;
    Snapshot snapshot = m_read.result();
    m_rows = std::move(snapshot.rows);
    m_days = snapshot.days;
    m_ids = std::move(snapshot.ids);
    if (!m_readAgain) m_loading = false;
    // "Load more" ends with the first read that asked for the raised limit.
    if (m_readLimit >= m_limit) m_loadingMore = false;
    if (m_readAgain) {
        m_readAgain = false;
        startRead();
    }
    emit changed();
}
