#pragma once

#include "core/services/activity_logger.h"

#include <QFutureWatcher>
#include <QObject>

#include <functional>
#include <optional>

// The business days the recent-operations panel shows, read off the UI
// thread. Reloads quietly after every recorded activity; "Load more" asks
// for five more days. One read runs at a time: requests that arrive
// meanwhile fold into one more read after it, so what is shown always comes
// from a read started after the last request.
class RecentOperationsCubit final : public QObject {
    Q_OBJECT
public:
    static constexpr int kDaysPerStep = 5;

    struct Dependencies {
        // The `days` most recently active days; with an account, only its own
        // entries in each. Runs on a worker thread.
        std::function<QList<SessionActivityGroup>(int days, const std::optional<QString>& account)> readGroups;
        // A cashier's account: the panel shows only their own entries.
        std::optional<QString> onlyAccount;
    };

    explicit RecentOperationsCubit(Dependencies dependencies, QObject* parent = nullptr);
    ~RecentOperationsCubit() override;

    const QList<SessionActivityGroup>& groups() const { return m_groups; }
    bool isLoading() const { return m_loading; }
    bool isLoadingMore() const { return m_loadingMore; }
    int limit() const { return m_limit; }
    bool isReading() const { return m_reading; }

    // The first load (with the spinner) and the subscription to the activity log.
    void start();
    void reload(bool silent);
    void loadMore();

signals:
    void changed();

private:
    void startRead();
    void readFinished();

    Dependencies m_deps;
    QList<SessionActivityGroup> m_groups;
    bool m_loading = true;
    bool m_loadingMore = false;
    int m_limit = kDaysPerStep;
    int m_readLimit = 0;
    QFutureWatcher<QList<SessionActivityGroup>> m_read;
    bool m_reading = false;
    bool m_readAgain = false;
};
