#pragma once

#include "core/services/activity_logger.h"
#include "features/dashboard/state/recent_operations_rows.h"

#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

// The business days the recent-operations panel shows, as the panel's lines,
// read and laid out off the UI thread. "Load more" asks for five more days.
// After a recorded activity, entries of the open day shown first are put into
// its lines on a worker (one merge at a time; entries arriving meanwhile wait
// for the next); anything else (a day opened or closed, another day) reads
// the days again. One read runs at a time: requests that arrive meanwhile
// fold into one more read after it, so what is shown always comes from a
// read started after the last request. A merge still running when a read
// starts is dropped: the read has its entries.
class RecentOperationsCubit final : public QObject {
    Q_OBJECT
public:
    static constexpr int kDaysPerStep = 5;
    // How long a read started ahead of the panel stays worth taking over.
    static constexpr qint64 kAheadFreshForMs = 30'000;

    struct Dependencies {
        // The `days` most recently active days; with an account, only its own
        // entries in each. Runs on a worker thread.
        std::function<QList<SessionActivityGroup>(int days, const std::optional<QString>& account)> readGroups;
        // A cashier's account: the panel shows only their own entries.
        std::optional<QString> onlyAccount;
        // The activity log's newest entries, newest first, as its broadcast
        // has them: what a read taken over catches up with.
        std::function<QList<ActivityLog>()> recentEntries;
    };

    explicit RecentOperationsCubit(Dependencies dependencies, QObject* parent = nullptr);
    ~RecentOperationsCubit() override;

    const QList<RecentOperationsRow>& rows() const { return m_rows; }
    // Counts the lists `rows()` has had; `change()` says how the last one
    // came from the one before, so a view showing that one can keep its lines.
    quint64 version() const { return m_version; }
    const RecentOperationsChange& change() const { return m_change; }
    // How many days the last read gave (days filtered empty included).
    int dayCount() const { return m_days; }
    bool isLoading() const { return m_loading; }
    bool isLoadingMore() const { return m_loadingMore; }
    int limit() const { return m_limit; }
    bool isReading() const { return m_reading; }
    bool isMerging() const { return m_merging; }
    // How many reads of the days were started.
    int readCount() const { return m_reads; }

    // The first load (with the spinner) and the subscription to the activity log.
    // A read started ahead for the same days and account is taken over: its
    // lines are shown once the entries logged since it began are put in.
    void start();
    // Starts the first read of a panel about to be made, while the login's
    // password is typed and checked: the panel made next with the same
    // account takes it over instead of reading the days again. A read ahead
    // that no panel takes is dropped by the next one.
    static void readAhead(const Dependencies& dependencies);
    void reload(bool silent);
    void loadMore();
    // The activity log's broadcast: its newest entries, newest first.
    void onActivities(const QList<ActivityLog>& recent);

signals:
    void changed();

private:
    struct Snapshot {
        QList<RecentOperationsRow> rows;
        RecentOperationsChange change;
        int days = 0;
        QSet<QString> ids;
    };
    struct Merged {
        QList<RecentOperationsRow> rows;
        RecentOperationsChange change;
        QStringList ids;
    };

    struct Ahead {
        int days = 0;
        std::optional<QString> account;
        QDateTime horizon;
        QFuture<Snapshot> read;
    };
    static std::optional<Ahead>& pendingAhead();
    static QFuture<Snapshot> runRead(const Dependencies& dependencies, int days, QList<RecentOperationsRow> shown);
    bool adoptAhead();
    // Puts in the entries logged since the read taken over began, or reads
    // the days anew when they cannot simply go in.
    void catchUp();

    void startRead();
    // Takes `read` as the running read: entries logged from `horizon` on are not in it.
    void follow(QFuture<Snapshot> read, QDateTime horizon);
    void readFinished();
    // Whether entries of the open day can go into its lines without a new read.
    bool mergeable(const QList<ActivityLog>& fresh) const;
    void startMerge();
    void mergeFinished();
    void show(QList<RecentOperationsRow> rows, RecentOperationsChange change);

    Dependencies m_deps;
    QList<RecentOperationsRow> m_rows;
    int m_days = 0;
    QSet<QString> m_ids;  // every entry the lines account for, shown or filtered
    QDateTime m_horizon;  // entries before the last read began are in it
    bool m_loading = true;
    bool m_loadingMore = false;
    int m_limit = kDaysPerStep;
    int m_readLimit = 0;
    quint64 m_readVersion = 0;
    int m_mergeRead = 0;
    int m_reads = 0;
    QFutureWatcher<Snapshot> m_read;
    bool m_reading = false;
    bool m_readAgain = false;
    bool m_adopted = false;     // the running read was started ahead
    bool m_catchingUp = false;  // the first lines wait for this merge
    QFutureWatcher<Merged> m_merge;
    bool m_merging = false;
    QList<ActivityLog> m_waiting;  // oldest first, for the merge after the running one
    QSet<QString> m_merged;        // ids in the running merge or waiting for one
    quint64 m_version = 0;
    RecentOperationsChange m_change;
};
