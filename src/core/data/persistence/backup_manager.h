#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

class QDir;
class QObject;
class QTimer;

// How a restore ended. Only `restored` changed anything in the data root
// beside the safety copy.
enum class RestoreOutcome {
    restored,
    corrupt,       // refused: the copy is unreadable or not a store
    newerVersion,  // refused: written by a newer version
    storeInUse,    // refused: another window has the store open
    failed,        // the copy could not be put in place; the live file is as it was
};

// What an inspection found out about one backup folder.
struct BackupInfo {
    bool valid = false;
    int schemaVersion = -1;             // -1 when it could not be read
    std::optional<QDateTime> modified;  // of the copy's file; absent when the file is missing
};

// Copies of the database under <data root>/backups, one folder per copy:
// "backup_<ms>" for a backup, "pre_restore_<ms>" for the live file as it was
// just before a restore. Each folder holds one "database.db"; a backup made by
// the timer also holds the empty file "periodic".
//
// Backups made by the timer are thinned out so that they never fill the disk:
// the newest kPeriodicKept are kept, and beyond them the newest of each of the
// last kDailyKeptDays days. Backups made by hand and the safety copies are
// never removed here.
//
// Every copy is taken with SQLite's online backup from a connection of its
// own, so it is a snapshot of the committed transactions while the store
// stays open and other work keeps writing. A copy is written to a temporary
// file, flushed to disk and only then renamed into place, so a folder never
// holds half a database.
//
// The plain operations run on the calling thread and never throw; the
// *Async forms run them on a worker and hand the result back on the thread
// of `context` (the UI thread). Operations never overlap.
class BackupManager final {
public:
    static constexpr std::chrono::milliseconds kBackupInterval = std::chrono::seconds(1800);
    static constexpr int kAppSchemaVersion = 6;
    static constexpr int kPeriodicKept = 48;
    static constexpr int kDailyKeptDays = 30;

    explicit BackupManager(QString dataRoot);
    ~BackupManager();
    BackupManager(const BackupManager&) = delete;
    BackupManager& operator=(const BackupManager&) = delete;

    const QString& dataRoot() const { return m_dataRoot; }
    QString backupsPath() const;

    // A backup every interval, the first one interval after the start; never
    // stopped. A second call does nothing. May be called from any thread: the
    // timer lives on the application's thread.
    void startPeriodicBackup();
    bool isPeriodicBackupRunning() const;
    std::chrono::milliseconds periodicInterval() const { return m_interval.load(); }
    // Changes the period (tests use a short one); a running timer restarts with it.
    void setPeriodicInterval(std::chrono::milliseconds interval);

    // Makes "backups/backup_<ms>/database.db". False (and an error line) when
    // there is no database file or the copy failed; no folder is left behind then.
    bool createBackup();
    // The timer's backup: marked as such, then the old ones are thinned out.
    bool createPeriodicBackup();
    // At start: removes what a backup or restore killed half-way left behind
    // (a folder with a ".partial" copy and no finished "database.db", or one
    // with nothing in it but the timer's marker), then thins out the timer's
    // backups. Every removal is logged.
    void tidyUp();
    void removeUnfinishedBackups();
    void pruneOldBackups();
    // Of the timer's backups (folder names), those that retention drops at `now`.
    static QStringList backupsToPrune(const QStringList& periodicNames, const QDateTime& now);
    // Every folder in "backups", newest modified first; listing errors are thrown.
    QStringList getAllBackups() const { return listBackups(backupsPath()); }
    static QStringList listBackups(const QString& backupsFolder);
    // Opens the folder's copy read-only on a connection of its own.
    BackupInfo inspectBackup(const QString& folderPath) const;
    // Replaces the live database file with the folder's copy, after a safety
    // copy of the live one. The store must be closed by the caller, and no
    // other process may have it open: the store's lock is taken exclusively,
    // without waiting, before anything is written. All or nothing: unless
    // restored, the live file and its write-ahead log are exactly as they
    // were; nothing is written to them before the swap itself.
    RestoreOutcome restore(const QString& folderPath);
    bool restoreFromBackup(const QString& folderPath) { return restore(folderPath) == RestoreOutcome::restored; }

    QFuture<bool> createBackupAsync(QObject* context = nullptr, std::function<void(bool)> done = {});
    QFuture<bool> createPeriodicBackupAsync();
    QFuture<void> tidyUpAsync();
    QFuture<BackupInfo> inspectBackupAsync(const QString& folderPath, QObject* context = nullptr,
                                           std::function<void(const BackupInfo&)> done = {});
    QFuture<RestoreOutcome> restoreAsync(const QString& folderPath, QObject* context = nullptr,
                                         std::function<void(RestoreOutcome)> done = {});

private:
    friend class BackupManagerTestAccess;
    // Tests only: runs after the restored copy is staged and flushed, just
    // before it is renamed over the live file; an exception from it fails the restore.
    void setBeforeRestoreRenameHook(std::function<void()> hook) { m_beforeRenameHook = std::move(hook); }
    QString _primaryDbPath() const;
    void startTimerOnOwnThread();
    bool makeBackup(bool periodic);
    // Runs `work` on the backups folder while no backup or restore of any
    // process is under way; a failure is logged as `failure`.
    void tidyBackupFolders(const QString& failure, const std::function<void(const QDir&)>& work);

    QString m_dataRoot;
    std::mutex m_operationMutex;
    mutable std::mutex m_timerMutex;
    QThreadPool m_pool;
    std::atomic<std::chrono::milliseconds> m_interval{kBackupInterval};
    QTimer* m_timer = nullptr;  // lives on the application's thread
    std::function<void()> m_beforeRenameHook;
};
