#pragma once

#include "core/data/persistence/store_access.h"
#include "core/services/activity_log.h"

#include <QMutex>
#include <QObject>

#include <functional>
#include <optional>

// The entries of one business day, for the recent-operations panel.
struct SessionActivityGroup {
    QList<ActivityLog> activities;
    QDateTime openTime;
    QString userName;
    bool isOpen = false;
};

// The audit trail: writes entries to `activity_logs`, keeps the newest ones
// in memory and announces that list after every change so open pages can
// refresh. Every database failure is caught and logged here.
class ActivityLogger final : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecentLimit = 100;

    static ActivityLogger& instance();

    // The store the entries are written to and read from; until the
    // application hands one in, every write fails and every read is empty.
    void setStore(StoreAccess store);

    // Stores a new entry stamped with the business day and the current time.
    // Only a stored entry joins the recent list and is announced; returns
    // whether it was stored.
    bool logActivity(const QString& description, const QString& sessionId, ActivityType type, const QString& userName,
                     const std::optional<ActivityDetails>& details = std::nullopt);
    // Stores the entry without announcing it, for a writer that announces it
    // later together with its change notice, so that the pages see both in
    // one burst; nothing when it was not stored.
    std::optional<ActivityLog> recordActivity(const QString& description, const QString& sessionId, ActivityType type,
                                              const QString& userName,
                                              const std::optional<ActivityDetails>& details = std::nullopt);
    // An entry stamped with the current time and account, not stored yet:
    // what happened on one thread and is written on another keeps the time
    // and the account of the moment it happened.
    ActivityLog newEntry(const QString& description, const QString& sessionId, ActivityType type,
                         const QString& userName, const std::optional<ActivityDetails>& details = std::nullopt) const;
    // Stores an entry made by newEntry without announcing it; a failure is
    // logged and gives false.
    bool store(const ActivityLog& entry);
    // Adds a stored entry to the recent list and announces the list.
    void announce(const ActivityLog& entry);
    // Replaces the recent list by the newest stored entries and announces it.
    void loadRecentActivities();
    // A day's entries, newest first; empty on failure.
    QList<ActivityLog> getActivitiesForSession(const QString& sessionId) const;
    // The entries of the `days` most recently active business days: open days
    // first, then newest opening first; each day's opening entry first and
    // its closing entry last. With `onlyAccount`, the days are still chosen
    // over everybody's entries, but each keeps only that account's sales,
    // refunds, logins and day openings and closings (a day may come back empty).
    QList<SessionActivityGroup> getActivitiesGroupedBySession(
        int days, const std::optional<QString>& onlyAccount = std::nullopt) const;

    // The account stamped on every entry from now on (the signed-in user's
    // user name; empty when nobody is signed in).
    void setActor(const QString& userId);
    QString actor() const;

    // One line of Arabic text describing an entry's details.
    static QString formatDetailsArabic(ActivityType type, const std::optional<ActivityDetails>& details);

    // The recent entries, newest first.
    QList<ActivityLog> recentActivities() const;

    // Subscribes `handler` to the broadcast for as long as `context` lives;
    // delivery is queued, so it runs on a later turn of the receiver's loop.
    static QMetaObject::Connection listen(QObject* context, std::function<void(const QList<ActivityLog>&)> handler);

signals:
    // The broadcast: the recent entries after every change.
    void activityStream(const QList<ActivityLog>& activities);

private:
    ActivityLogger();

    mutable QMutex m_mutex;
    StoreAccess m_store;
    QList<ActivityLog> m_recent;
    QString m_actor;
};
