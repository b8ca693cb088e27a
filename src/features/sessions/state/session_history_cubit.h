#pragma once

#include "core/auth/permissions.h"
#include "core/error/failure.h"
#include "core/services/activity_log.h"
#include "shared/business_day/daily_report.h"
#include "features/sessions/domain/day_history.h"

#include <QFutureWatcher>
#include <QObject>

#include <functional>
#include <optional>

// What the day history shows: the listed days with their filters and the
// selected day's operation log and report.
struct SessionHistoryState {
    enum class Report { none, loading, failed, empty, ready };

    QList<Session> sessions;          // every loaded day, open day first
    QList<Session> filteredSessions;  // those passing the filters, same order
    bool isLoading = true;
    QString loadError;  // why the days could not be read, empty when they were
    std::optional<Session> selectedSession;
    QString userFilter = DayHistory::kAllUsers;
    std::optional<DayHistory::DateRange> dateRange;

    QList<ActivityLog> activities;
    QList<ActivityLog> filteredActivities;
    bool isLoadingActivities = false;
    QString searchQuery;
    std::optional<ActivityType> typeFilter;

    Report report = Report::none;
    std::optional<DailyReport> dailyReport;
    quint64 reportRevision = 0;  // changes whenever a report result is stored
    QString reportError;
};

// The state holder of the day history. Everything that grows with the store
// (the days, a day's log, its report) is read off the UI thread; a result
// that arrives after a newer request of the same kind is dropped, so a slow
// read never replaces what the user chose since.
class SessionHistoryCubit final : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        std::function<std::optional<Session>()> currentDay;
        std::function<Result<QList<Session>>()> closedDays;
        std::function<QList<ActivityLog>(const QString& sessionId)> activities;
        std::function<Result<std::optional<DailyReport>>(const QString& sessionId)> report;
        std::function<Result<void>(const Session&, Permissions::Role)> deleteDay;
        std::function<DayHistory::Viewer()> viewer;
        std::function<QDateTime()> now;
    };

    // Why a deletion did not run, or ran and failed.
    enum class DeleteCheck { allowed, notManager, dayOpen };

    explicit SessionHistoryCubit(Dependencies deps, QObject* parent = nullptr);
    ~SessionHistoryCubit() override;

    const SessionHistoryState& state() const { return m_state; }
    DayHistory::Viewer viewer() const;
    bool canFilter() const;
    QStringList userChips() const { return DayHistory::userChips(m_state.sessions); }

    void loadSessions();
    void setUserFilter(const QString& filter);
    void setDateRange(const std::optional<DayHistory::DateRange>& range);
    void selectSession(const Session& session, bool refreshLogs = true);
    void setSearchQuery(const QString& query);
    void setTypeFilter(const std::optional<ActivityType>& kind);

    // The checks a deletion passes before anyone is asked to confirm it.
    DeleteCheck checkDelete(const Session& session) const;
    // Deletes a confirmed day and reloads the list, which leaves nothing
    // selected when the deleted day was. The failure, if any, is the operation's own.
    Result<void> deleteSession(const Session& session);

    using ReportRead = Result<std::optional<DailyReport>>;
    // A fresh report of the day (for printing), read on a worker and handed
    // to `done` on this object's thread; nothing comes once it is gone.
    void readReport(const QString& sessionId, std::function<void(const ReportRead&)> done);

signals:
    void stateChanged();

private:
    // What the listed days are filtered by, as it stood when they were asked for.
    struct Filters {
        DayHistory::Viewer viewer;
        QString userFilter;
        std::optional<DayHistory::DateRange> dateRange;
        bool operator==(const Filters&) const = default;
    };
    struct Loaded {
        QList<Session> days;      // ordered, open day first
        QList<Session> filtered;  // those passing `filters`
        Filters filters;
        QString error;
    };
    // Filters the days anew, or takes them as filtered already.
    void applySessionFilters(std::optional<QList<Session>> filtered = std::nullopt);
    void loadActivities(const Session& session);
    // The open day is the one shown first when nothing is chosen yet: its
    // log is read beside the closed days rather than after them, and kept
    // until the days land and select it.
    void startEarlyLog(quint64 daysTicket, const QString& dayId);
    void dropEarlyLog();
    // Reads a day's log under a new ticket.
    void readLog(const QString& dayId);
    void applyActivityFilters();
    void emitChanged() { emit stateChanged(); }

    Dependencies m_deps;
    SessionHistoryState m_state;
    quint64 m_daysTicket = 0;
    quint64 m_logTicket = 0;
    quint64 m_reportTicket = 0;
    struct EarlyLog {
        QString dayId;
        bool landed = false;
        QList<ActivityLog> entries;
    };
    std::optional<EarlyLog> m_earlyLog;
    QList<QFutureWatcherBase*> m_running;
};
