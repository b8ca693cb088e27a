#include "features/dashboard/state/recent_operations_cubit.h"

#include "core/state/background_reload.h"
#include "core/state/release_off_thread.h"
#include "core/state/worker_pools.h"
#include "core/utils/clock.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

RecentOperationsCubit::RecentOperationsCubit(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)) {
    connect(&m_read, &QFutureWatcherBase::finished, this, &RecentOperationsCubit::readFinished);
    connect(&m_merge, &QFutureWatcherBase::finished, this, &RecentOperationsCubit::mergeFinished);
}

RecentOperationsCubit::~RecentOperationsCubit() {
    // A read still running is left to finish on its own: it holds copies
    // only, and its result has nobody to reach.
    m_read.disconnect(this);
    m_merge.disconnect(this);
    // Five busy days are tens of thousands of lines: the page that leaves
    // does not wait for them to be freed.
    releaseOffThread(std::move(m_rows));
}

void RecentOperationsCubit::start() {
    if (!adoptAhead()) reload(false);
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
        if (!m_ids.contains(entry.id) && !m_merged.contains(entry.id)) fresh.prepend(entry);
    }
    if (fresh.isEmpty()) return;
    if (!mergeable(fresh)) {
        startRead();
        return;
    }
    for (const ActivityLog& entry : fresh) m_merged.insert(entry.id);
    m_waiting << fresh;
    if (!m_merging) startMerge();
}

bool RecentOperationsCubit::mergeable(const QList<ActivityLog>& fresh) const {
    using Kind = RecentOperationsRow::Kind;
    // Only the open day at the top, with operations already shown, takes
    // entries in place: anything else changes which days or lines there are.
    if (m_rows.isEmpty() || m_rows.first().kind != Kind::dayHeader || !m_rows.first().dayOpen ||
        m_rows.first().count == 0)
        return false;
    const QString& day = m_rows.first().dayId;
    return std::none_of(fresh.cbegin(), fresh.cend(),
                        [&](const ActivityLog& entry) { return isDayMark(entry.type) || entry.sessionId != day; });
}

void RecentOperationsCubit::startMerge() {
    m_merging = true;
    m_mergeRead = m_reads;
    m_merge.setFuture(QtConcurrent::run(
        &readPool(), [rows = m_rows, fresh = std::exchange(m_waiting, {}), account = m_deps.onlyAccount,
                      pending = std::make_shared<BackgroundWork::Hold>()] {
            Merged merged;
            merged.rows = withOpenDayEntries(rows, fresh, account);
            merged.change = RecentOperationsChange::between(rows, merged.rows);
            for (const ActivityLog& entry : fresh) merged.ids << entry.id;
            return merged;
        }));
}

void RecentOperationsCubit::mergeFinished() {
    m_merging = false;
    Merged merged = m_merge.future().takeResult();
    // A read started since has these entries and lays the lines out anew.
    if (m_reads == m_mergeRead) {
        for (const QString& id : std::as_const(merged.ids)) {
            m_ids.insert(id);
            m_merged.remove(id);
        }
        show(std::move(merged.rows), std::move(merged.change));
        if (std::exchange(m_catchingUp, false) && !m_reading) m_loading = false;
        emit changed();
    } else {
        releaseOffThread(std::move(merged.rows));
    }
    if (!m_waiting.isEmpty() && !m_reading) startMerge();
}

void RecentOperationsCubit::show(QList<RecentOperationsRow> rows, RecentOperationsChange change) {
    QList<RecentOperationsRow> shown = std::exchange(m_rows, std::move(rows));
    m_change = std::move(change);
    ++m_version;
    releaseOffThread(std::move(shown));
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
    follow(runRead(m_deps, m_limit, m_rows), Clock::now());
}

void RecentOperationsCubit::follow(QFuture<Snapshot> read, QDateTime horizon) {
    m_reading = true;
    ++m_reads;
    m_waiting.clear();
    m_merged.clear();
    m_catchingUp = false;
    m_readLimit = m_limit;
    m_readVersion = m_version;
    m_horizon = std::move(horizon);
    m_read.setFuture(std::move(read));
}

QFuture<RecentOperationsCubit::Snapshot> RecentOperationsCubit::runRead(const Dependencies& dependencies, int days,
                                                                        QList<RecentOperationsRow> shown) {
    // Pending until it ends, whether or not the page is still there: a read
    // left running by a page that went holds the readers the next page wants.
    return QtConcurrent::run(&readPool(),
                             [read = dependencies.readGroups, days, account = dependencies.onlyAccount,
                              shown = std::move(shown), pending = std::make_shared<BackgroundWork::Hold>()] {
                                 const QList<SessionActivityGroup> groups = read(days, account);
                                 Snapshot snapshot;
                                 snapshot.days = static_cast<int>(groups.size());
                                 for (const SessionActivityGroup& group : groups)
                                     for (const ActivityLog& entry : group.activities) snapshot.ids.insert(entry.id);
                                 snapshot.rows = RecentOperationsRow::build(groups);
                                 snapshot.change = RecentOperationsChange::between(shown, snapshot.rows);
                                 return snapshot;
                             });
}

std::optional<RecentOperationsCubit::Ahead>& RecentOperationsCubit::pendingAhead() {
    static std::optional<Ahead> ahead;
    return ahead;
}

namespace {

// Lets go of a read nobody takes on a worker once it ends: its days are tens
// of thousands of lines.
template <class Result>
void dropOffThread(QFuture<Result> read) {
    (void)read.then(&readPool(), [](Result result) { releaseOffThread(std::move(result.rows)); });
}

}  // namespace

void RecentOperationsCubit::readAhead(const Dependencies& dependencies) {
    if (std::optional<Ahead> older = std::exchange(pendingAhead(), std::nullopt)) dropOffThread(older->read);
    if (!dependencies.readGroups) return;
    Ahead ahead{kDaysPerStep, dependencies.onlyAccount, Clock::now(), {}};
    ahead.read = runRead(dependencies, kDaysPerStep, {});
    pendingAhead() = std::move(ahead);
}

bool RecentOperationsCubit::adoptAhead() {
    std::optional<Ahead> ahead = std::exchange(pendingAhead(), std::nullopt);
    if (!ahead) return false;
    // The read sees only what this till's log broadcast since it began; one
    // begun long ago (a password dialog left open) would miss what other
    // tills logged meanwhile, so the days are read afresh instead.
    const bool stale = ahead->horizon.msecsTo(Clock::now()) > kAheadFreshForMs;
    if (!m_deps.readGroups || m_reading || stale || ahead->days != m_limit || ahead->account != m_deps.onlyAccount) {
        dropOffThread(ahead->read);
        return false;
    }
    m_loading = true;
    emit changed();
    m_adopted = true;
    follow(ahead->read, ahead->horizon);
    return true;
}

void RecentOperationsCubit::catchUp() {
    // The log's broadcasts before this panel listened never reached it: what
    // it keeps of its newest entries tells what came since the read began.
    const QList<ActivityLog> recent = m_deps.recentEntries ? m_deps.recentEntries() : QList<ActivityLog>{};
    QList<ActivityLog> fresh;  // oldest first
    bool reachesHorizon = false;
    for (const ActivityLog& entry : recent) {
        if (entry.timestamp < m_horizon) {
            reachesHorizon = true;
            break;
        }
        if (!m_ids.contains(entry.id) && !m_merged.contains(entry.id)) fresh.prepend(entry);
    }
    // More came than the log keeps, or what came changes which days or lines
    // there are: the days are read anew.
    const bool complete = m_deps.recentEntries && (reachesHorizon || recent.size() < ActivityLogger::kRecentLimit);
    if (!complete || (!fresh.isEmpty() && !mergeable(fresh))) {
        m_readAgain = true;
        return;
    }
    if (fresh.isEmpty()) return;
    for (const ActivityLog& entry : fresh) m_merged.insert(entry.id);
    m_waiting << fresh;
    m_catchingUp = true;
    if (!m_merging) startMerge();
}

void RecentOperationsCubit::readFinished() {
    m_reading = false;
    Snapshot snapshot = m_read.future().takeResult();
    // Compared with the lines the read started from: anything else is shown anew.
    if (m_version != m_readVersion) snapshot.change = {};
    show(std::move(snapshot.rows), std::move(snapshot.change));
    m_days = snapshot.days;
    m_ids = std::move(snapshot.ids);
    if (std::exchange(m_adopted, false) && !m_readAgain) catchUp();
    if (!m_readAgain && !m_catchingUp) m_loading = false;
    // "Load more" ends with the first read that asked for the raised limit.
    if (m_readLimit >= m_limit) m_loadingMore = false;
    if (m_readAgain) {
        m_readAgain = false;
        startRead();
    }
    emit changed();
}
