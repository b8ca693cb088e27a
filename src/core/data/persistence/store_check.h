#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

// The store's pages read through once after it opens (SQLite's quick check),
// on a read-only connection of its own and off the UI thread: a file damaged
// behind a good header opens without a word, and its damage shows only when
// a sale or a report reaches the bad page. The result is kept for the rest
// of the process, so the manager can be told whenever one signs in.
class StoreCheck final : public QObject {
    Q_OBJECT
public:
    struct Result {
        bool damaged = false;
        // What the check reported, a few lines at most; or why it could not run.
        QStringList problems;
        // The newest backup folder holding a copy, to restore from; empty when none.
        QString newestBackup;
        qint64 elapsedMs = 0;
    };
    static constexpr int kProblemsKept = 10;

    static StoreCheck& instance();

    // Checks the file on the calling thread; never throws. A check that
    // cannot read the file at all counts as damage.
    static Result check(const QString& databasePath, const QString& backupsFolder);

    // Checks on a worker; `finished` comes on this object's thread.
    QFuture<void> start(const QString& databasePath, const QString& backupsFolder);
    // At the application's end: a check under way gives up at once, reports
    // nothing and delivers nothing, and none starts after. The caller waits
    // for the check's thread before the process tears down.
    void stop();
    std::optional<Result> result() const;
    bool isDamaged() const;
    // Tests: forgets the result.
    void reset();

signals:
    void finished(const StoreCheck::Result& result);

private:
    StoreCheck() = default;
    void deliver(const Result& result);

    mutable std::mutex m_mutex;
    std::optional<Result> m_result;
};
