#include "features/sessions/state/session_history_cubit.h"

#include "core/auth/permissions.h"
#include "core/state/release_off_thread.h"
#include "core/state/worker_pools.h"

#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace {

// Runs `work` on the pool and hands its result to `done` on the cubit's
// thread, unless the cubit has gone. The result is taken out of the future,
// so that `done` decides where it is let go of: a day's log or report that
// is no longer wanted goes on a worker rather than with the watcher.
template <class T, class Work, class Done>
void runOff(QObject* owner, QList<QFutureWatcherBase*>& running, Work work, Done done) {
    auto* watcher = new QFutureWatcher<T>(owner);
    running.append(watcher);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, &running, done = std::move(done)] {
        running.removeOne(watcher);
        QFuture<T> future = watcher->future();
        done(future.takeResult());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&readPool(), std::move(work)));
}

// A closed day's report holds every sale of the day with its lines.
void releaseOffThread(std::optional<DailyReport>&& report) {
    if (report) releaseOffThread(std::move(report->transactions));
    report.reset();
}

}  // namespace

SessionHistoryCubit::SessionHistoryCubit(Dependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {}

SessionHistoryCubit::~SessionHistoryCubit() {
    // The reads use the store; let them end before anything they read can go.
    for (QFutureWatcherBase* watcher : m_running) watcher->waitForFinished();
    // A long day's log is freed on a worker by whichever holder lets go last.
    releaseOffThread(std::move(m_state.filteredActivities));
    releaseOffThread(std::move(m_state.activities));
    dropEarlyLog();
}

DayHistory::Viewer SessionHistoryCubit::viewer() const {
    return m_deps.viewer ? m_deps.viewer() : DayHistory::Viewer{};
}

bool SessionHistoryCubit::canFilter() const { return Permissions::isManager(viewer().role); }

void SessionHistoryCubit::loadSessions() {
    m_state.isLoading = true;
    emitChanged();
    const quint64 ticket = ++m_daysTicket;
    // The days are ordered and filtered with the read, off the UI thread: a
    // year of days is copied a Session at a time. Filters changed meanwhile
    // are applied again when the days land.
    Filters filters{viewer(), m_state.userFilter, m_state.dateRange};
    const QDateTime now = m_deps.now ? m_deps.now() : QDateTime::currentDateTime();
    auto deps = m_deps;
    dropEarlyLog();
    const bool readEarlyLog = !m_state.selectedSession && deps.activities;
    runOff<Loaded>(
        this, m_running,
        [self = this, deps, filters, now, ticket, readEarlyLog]() -> Loaded {
            try {
                Loaded loaded;
                loaded.filters = filters;
                const std::optional<Session> current = deps.currentDay ? deps.currentDay() : std::nullopt;
                // Started from the cubit's thread, where its ticket is kept;
                // the cubit waits for this read before it goes, and a call
                // posted to it is dropped with it.
                if (readEarlyLog && current)
                    QMetaObject::invokeMethod(
                        self, [self, ticket, id = current->id] { self->startEarlyLog(ticket, id); },
                        Qt::QueuedConnection);
                QList<Session> closed;
                if (deps.closedDays) {
                    auto read = deps.closedDays();
                    if (!read) return Loaded{.error = read.error().message};
                    closed = std::move(*read);
                }
                loaded.days = DayHistory::orderDays(current, std::move(closed), now);
                loaded.filtered =
                    DayHistory::filterDays(loaded.days, filters.viewer, filters.userFilter, filters.dateRange);
                return loaded;
            } catch (const std::exception& e) {
                return Loaded{.error = QString::fromUtf8(e.what())};
            }
        },
        [this, ticket](const Loaded& loaded) {
            if (ticket != m_daysTicket) return;
            m_state.loadError = loaded.error;
            if (!loaded.error.isEmpty()) {
                dropEarlyLog();
                m_state.isLoading = false;
                return emitChanged();
            }
            m_state.sessions = loaded.days;
            const Filters now{viewer(), m_state.userFilter, m_state.dateRange};
            applySessionFilters(now == loaded.filters ? std::optional<QList<Session>>(loaded.filtered) : std::nullopt);
            // The open day was filtered out or something else was chosen.
            dropEarlyLog();
        });
}

void SessionHistoryCubit::setUserFilter(const QString& filter) {
    if (filter == m_state.userFilter) return;
    m_state.userFilter = filter;
    applySessionFilters();
}

void SessionHistoryCubit::setDateRange(const std::optional<DayHistory::DateRange>& range) {
    if (range == m_state.dateRange) return;
    m_state.dateRange = range;
    applySessionFilters();
}

void SessionHistoryCubit::applySessionFilters(std::optional<QList<Session>> filtered) {
    m_state.filteredSessions =
        filtered ? std::move(*filtered)
                 : DayHistory::filterDays(m_state.sessions, viewer(), m_state.userFilter, m_state.dateRange);
    m_state.isLoading = false;
    // Read through a const view: the list is shared with the day list's
    // model, and a non-const access copied a year of days on the UI thread.
    const QList<Session>& days = m_state.filteredSessions;
    if (!m_state.selectedSession) {
        if (!days.isEmpty()) return selectSession(days.constFirst(), true);
        return emitChanged();
    }
    for (const Session& day : days)
        if (day.id == m_state.selectedSession->id) return selectSession(day, false);
    m_state.selectedSession.reset();
    m_state.report = SessionHistoryState::Report::none;
    releaseOffThread(std::exchange(m_state.dailyReport, std::nullopt));
    ++m_reportTicket;
    emitChanged();
}

void SessionHistoryCubit::selectSession(const Session& session, bool refreshLogs) {
    m_state.selectedSession = session;
    releaseOffThread(std::exchange(m_state.dailyReport, std::nullopt));
    m_state.reportError.clear();
    const quint64 ticket = ++m_reportTicket;
    // An open day has no report to show yet: adding up its sales would only
    // hold up the read of its log.
    if (session.isOpen) {
        m_state.report = SessionHistoryState::Report::none;
        if (refreshLogs) return loadActivities(session);
        return emitChanged();
    }
    m_state.report = SessionHistoryState::Report::loading;
    auto report = m_deps.report;
    const QString id = session.id;
    using Outcome = std::pair<std::optional<DailyReport>, QString>;
    runOff<Outcome>(
        this, m_running,
        [report, id]() -> Outcome {
            try {
                if (!report) return {std::nullopt, QString()};
                auto read = report(id);
                if (!read) return {std::nullopt, read.error().message};
                return {*read, QString()};
            } catch (const std::exception& e) {
                return {std::nullopt, QString::fromUtf8(e.what())};
            }
        },
        [this, ticket](Outcome&& outcome) {
            if (ticket != m_reportTicket) return releaseOffThread(std::move(outcome.first));
            releaseOffThread(std::exchange(m_state.dailyReport, std::move(outcome.first)));
            ++m_state.reportRevision;
            m_state.reportError = outcome.second;
            m_state.report = !outcome.second.isEmpty() ? SessionHistoryState::Report::failed
                             : m_state.dailyReport     ? SessionHistoryState::Report::ready
                                                       : SessionHistoryState::Report::empty;
            emitChanged();
        });
    if (refreshLogs) return loadActivities(session);
    emitChanged();
}

void SessionHistoryCubit::loadActivities(const Session& session) {
    releaseOffThread(std::exchange(m_state.filteredActivities, {}));
    releaseOffThread(std::exchange(m_state.activities, {}));
    if (m_earlyLog && m_earlyLog->dayId == session.id) {
        // Taken over: its read, still under the newest ticket, lands as this one's.
        EarlyLog early = std::move(*m_earlyLog);
        m_earlyLog.reset();
        if (early.landed) {
            m_state.activities = std::move(early.entries);
            m_state.isLoadingActivities = false;
            return applyActivityFilters();
        }
        m_state.isLoadingActivities = true;
        return emitChanged();
    }
    dropEarlyLog();
    m_state.isLoadingActivities = true;
    emitChanged();
    readLog(session.id);
}

void SessionHistoryCubit::readLog(const QString& dayId) {
    const quint64 ticket = ++m_logTicket;
    auto read = m_deps.activities;
    runOff<QList<ActivityLog>>(
        this, m_running,
        [read, dayId]() -> QList<ActivityLog> {
            try {
                // Ordered here too: a big day's sort stays off the UI thread.
                return DayHistory::orderActivities(read ? read(dayId) : QList<ActivityLog>{});
            } catch (const std::exception&) {
                return {};
            }
        },
        [this, ticket](QList<ActivityLog>&& entries) {
            if (ticket != m_logTicket) return releaseOffThread(std::move(entries));
            if (m_earlyLog) {
                m_earlyLog->landed = true;
                m_earlyLog->entries = std::move(entries);
                return;
            }
            releaseOffThread(std::exchange(m_state.activities, std::move(entries)));
            m_state.isLoadingActivities = false;
            applyActivityFilters();
        });
}

void SessionHistoryCubit::startEarlyLog(quint64 daysTicket, const QString& dayId) {
    if (daysTicket != m_daysTicket || m_state.selectedSession || m_earlyLog) return;
    m_earlyLog = EarlyLog{.dayId = dayId};
    readLog(dayId);
}

void SessionHistoryCubit::dropEarlyLog() {
    if (!m_earlyLog) return;
    // A read still going would otherwise land as the shown day's log.
    if (!m_earlyLog->landed) ++m_logTicket;
    releaseOffThread(std::move(m_earlyLog->entries));
    m_earlyLog.reset();
}

void SessionHistoryCubit::setSearchQuery(const QString& query) {
    m_state.searchQuery = query;
    applyActivityFilters();
}

void SessionHistoryCubit::setTypeFilter(const std::optional<ActivityType>& kind) {
    m_state.typeFilter = kind;
    applyActivityFilters();
}

void SessionHistoryCubit::applyActivityFilters() {
    releaseOffThread(
        std::exchange(m_state.filteredActivities,
                      DayHistory::filterActivities(m_state.activities, m_state.searchQuery, m_state.typeFilter)));
    emitChanged();
}

SessionHistoryCubit::DeleteCheck SessionHistoryCubit::checkDelete(const Session& session) const {
    if (!Permissions::canDeleteDay(viewer().role)) return DeleteCheck::notManager;
    if (session.isOpen) return DeleteCheck::dayOpen;
    return DeleteCheck::allowed;
}

Result<void> SessionHistoryCubit::deleteSession(const Session& session) {
    if (!m_deps.deleteDay) return fail(Failure(QStringLiteral("no store")));
    Result<void> done = m_deps.deleteDay(session, viewer().role);
    if (!done) return done;
    // The reload no longer finds the deleted day and so clears its selection.
    loadSessions();
    return done;
}

void SessionHistoryCubit::readReport(const QString& sessionId, std::function<void(const ReportRead&)> done) {
    runOff<ReportRead>(
        this, m_running,
        [report = m_deps.report, sessionId]() -> ReportRead {
            try {
                if (!report) return std::optional<DailyReport>{};
                return report(sessionId);
            } catch (const std::exception& e) {
                return fail(Failure(QString::fromUtf8(e.what())));
            }
        },
        [done = std::move(done)](ReportRead&& read) {
            done(read);
            if (read) releaseOffThread(std::move(*read));
        });
}
