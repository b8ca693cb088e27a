#include "core/data/persistence/backup_manager.h"

#include "core/data/sqlite/sqlite_connection.h"
#include "core/data/sqlite/store_lock.h"
#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"
#include "core/state/when_finished.h"
#include "core/utils/clock.h"
#include "core/utils/private_files.h"
#include "core/utils/retention.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kSource = QStringLiteral("BackupManager");
const QString kDatabaseFile = QStringLiteral("database.db");
// A copy is built under this name in its target folder and renamed when complete.
const QString kPartialSuffix = QStringLiteral(".partial");
// Marks a backup made by the timer; only those are ever removed by retention.
const QString kPeriodicMarker = QStringLiteral("periodic");
const QString kBackupPrefix = QStringLiteral("backup_");

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// A connection for copying only. The live file is opened without
// SQLITE_OPEN_CREATE so a file that vanished is an error, not a new empty database.
SqliteHandle openForCopy(const QString& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    SqliteHandle handle(db);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw DatabaseException(message + QStringLiteral(" (") + path + QStringLiteral(")"), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    return handle;
}

void execOn(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseException(message, rc);
    }
}

// fsync of a file, so the copy is on disk before its name says it is complete.
void syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileSystemException(QStringLiteral("Cannot open ") + path + QStringLiteral(": ") + systemError(errno));
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        throw FileSystemException(QStringLiteral("Cannot flush ") + path + QStringLiteral(": ") + systemError(error));
}

// Makes a rename durable. Some file systems cannot sync a folder; the rename
// itself has happened then, so this stays best effort.
void syncFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Atomic on POSIX: `to` is either the old file or the new one, never neither.
void renameOver(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileSystemException(QStringLiteral("Cannot rename ") + from + QStringLiteral(" to ") + to +
                                  QStringLiteral(": ") + systemError(errno));
}

void removeIfPresent(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw FileSystemException(QStringLiteral("Cannot remove ") + path);
}

// Held while a backup folder is made, restored from or removed, across every
// process that works on the same data root: a till that starts must not take
// another till's backup under way for one that was killed.
class BackupsLock {
public:
    explicit BackupsLock(const QString& backupsFolder) {
        if (!PrivateFiles::makeFolder(backupsFolder))
            throw FileSystemException(QStringLiteral("Cannot create the folder ") + backupsFolder);
        const QByteArray path = QFile::encodeName(QDir(backupsFolder).filePath(QStringLiteral(".lock")));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, PrivateFiles::kFileMode);
        if (m_fd < 0)
            throw FileSystemException(QStringLiteral("Cannot lock the backups folder: ") + systemError(errno));
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(m_fd);
            throw FileSystemException(QStringLiteral("Cannot lock the backups folder: ") + systemError(error));
        }
    }
    ~BackupsLock() { ::close(m_fd); }
    BackupsLock(const BackupsLock&) = delete;
    BackupsLock& operator=(const BackupsLock&) = delete;

private:
    int m_fd = -1;
};

// The live file, opened for copying only: a write-ahead log it has is not
// folded into it, now or when the handle closes, so until the swap a failed
// restore leaves the file and its log byte for byte as they were. Without a
// log the handle closes the ordinary way, which folds nothing and removes
// the side files that reading created.
SqliteHandle openLiveForCopy(const QString& path) {
    const bool hasLog = QFileInfo::exists(path + QStringLiteral("-wal"));
    SqliteHandle handle = openForCopy(path, SQLITE_OPEN_READWRITE);
    if (hasLog) sqlite3_db_config(handle.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return handle;
}

// Closes the live file's handle the ordinary way. As the last connection it
// folds the write-ahead log into the file and removes it; a log that stays
// means that another connection still has the file open.
void releaseLive(SqliteHandle& handle, const QString& path) {
    if (handle) {
        sqlite3_db_config(handle.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        handle.reset();
    }
    const QFileInfo wal(path + QStringLiteral("-wal"));
    if (wal.exists() && wal.size() > 0)
        throw FileSystemException(QStringLiteral("The live database is still open elsewhere (") + wal.filePath() +
                                  QStringLiteral(")"));
}

// Writes a complete, flushed copy of `source` to `target` with SQLite's online
// backup. The whole copy is one step, that is one read transaction of the
// source: it holds exactly the transactions committed before it began, however
// much other connections write meanwhile. The copy is left in rollback-journal
// mode so it is one self-contained file.
void copyDatabase(sqlite3* source, const QString& target) {
    removeIfPresent(target);
    removeIfPresent(target + QStringLiteral("-journal"));
    PrivateFiles::createIfMissing(target);
    {
        SqliteHandle destination = openForCopy(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup* backup = sqlite3_backup_init(destination.get(), "main", source, "main");
        if (!backup) throw DatabaseException(QString::fromUtf8(sqlite3_errmsg(destination.get())));
        int rc = SQLITE_OK;
        for (int attempt = 0; attempt < 100; ++attempt) {
            rc = sqlite3_backup_step(backup, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
            sqlite3_sleep(50);
        }
        const int finish = sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            throw DatabaseException(QStringLiteral("Database copy failed: ") + QString::fromUtf8(sqlite3_errstr(rc)),
                                    rc);
        if (finish != SQLITE_OK) throw DatabaseException(QString::fromUtf8(sqlite3_errmsg(destination.get())), finish);

        // The pages carry the source's WAL marker; reading the header first lets
        // the connection see it, so the switch below really rewrites it.
        execOn(destination.get(), "SELECT count(*) FROM sqlite_master");
        execOn(destination.get(), "PRAGMA journal_mode=DELETE");
    }
    syncFile(target);
}

// Writes the copy into `folder` under a temporary name and renames it to
// "database.db" once it is complete and on disk.
void writeCopyInto(sqlite3* source, const QString& folder) {
    const QString finalPath = QDir(folder).filePath(kDatabaseFile);
    const QString partial = finalPath + kPartialSuffix;
    try {
        copyDatabase(source, partial);
        renameOver(partial, finalPath);
    } catch (...) {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
        throw;
    }
    syncFolder(folder);
}

// Removes one backup folder and says so in the log, as "Removed <what>: <name>".
void removeFolderLogged(QDir folder, const QString& what) {
    const QString name = folder.dirName();
    if (folder.removeRecursively())
        FileLogger::info(QStringLiteral("Removed ") + what + QStringLiteral(": ") + name, kSource);
    else FileLogger::error(QStringLiteral("Failed to remove ") + what + QStringLiteral(": ") + name, {}, kSource);
}

// A backup or safety copy killed just after its folder was made: nothing in
// it but, for the timer's, the marker. No backup of any process is under way
// while the backups lock is held, so it is not one still being written.
bool isEmptyCopy(const QDir& folder) {
    const QString name = folder.dirName();
    if (!name.startsWith(kBackupPrefix) && !name.startsWith(QStringLiteral("pre_restore_"))) return false;
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return entries.isEmpty() || entries == QStringList{kPeriodicMarker};
}

bool hasPartialCopy(const QDir& folder) {
    return QFileInfo::exists(folder.filePath(kDatabaseFile + kPartialSuffix)) ||
           QFileInfo::exists(folder.filePath(kDatabaseFile + kPartialSuffix + QStringLiteral("-journal")));
}

// Millisecond stamp at the end of a folder name; breaks ties of equal modification times.
qint64 stampOf(const QString& name) {
    static const QRegularExpression trailingDigits(QStringLiteral("(\\d+)$"));
    const auto match = trailingDigits.match(name);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// The work on the backup thread, its result handed to `done` on the thread of
// `context` (or of the application); with neither, on the backup thread.
template <class Work, class Done>
auto runAndDeliver(QThreadPool* pool, Work work, QObject* context, Done done) {
    using T = std::invoke_result_t<Work>;
    QObject* target = context ? context : QCoreApplication::instance();
    if (done && !target) {
        return QtConcurrent::run(pool, [work = std::move(work), done = std::move(done)] {
            T value = work();
            done(value);
            return value;
        });
    }
    QFuture<T> future = QtConcurrent::run(pool, std::move(work));
    if (done) whenFinished(future, target, [done = std::move(done)](const T& value) { done(value); });
    return future;
}

}  // namespace

BackupManager::BackupManager(QString dataRoot) : m_dataRoot(std::move(dataRoot)) { m_pool.setMaxThreadCount(1); }

BackupManager::~BackupManager() {
    std::lock_guard lock(m_timerMutex);
    if (m_timer) {
        QObject::disconnect(m_timer, nullptr, nullptr, nullptr);
        if (m_timer->thread() == QThread::currentThread()) delete m_timer;
        else m_timer->deleteLater();
        m_timer = nullptr;
    }
    m_pool.waitForDone();
}

QString BackupManager::_primaryDbPath() const { return QDir(m_dataRoot).filePath(kDatabaseFile); }

QString BackupManager::backupsPath() const { return QDir(m_dataRoot).filePath(QStringLiteral("backups")); }

void BackupManager::startPeriodicBackup() {
    std::lock_guard lock(m_timerMutex);
    if (m_timer) return;
    auto* timer = new QTimer();
    timer->setInterval(m_interval.load());
    QObject::connect(timer, &QTimer::timeout, timer, [this] { createPeriodicBackupAsync(); });
    // The storage start may run on a worker thread that has no event loop.
    if (QCoreApplication* app = QCoreApplication::instance(); app && app->thread() != timer->thread())
        timer->moveToThread(app->thread());
    m_timer = timer;
    QMetaObject::invokeMethod(timer, [timer] { timer->start(); });
}

bool BackupManager::isPeriodicBackupRunning() const {
    std::lock_guard lock(m_timerMutex);
    return m_timer && m_timer->isActive();
}

void BackupManager::setPeriodicInterval(std::chrono::milliseconds interval) {
    m_interval = interval;
    std::lock_guard lock(m_timerMutex);
    if (m_timer) QMetaObject::invokeMethod(m_timer, [timer = m_timer, interval] { timer->setInterval(interval); });
}

bool BackupManager::createBackup() { return makeBackup(false); }

bool BackupManager::createPeriodicBackup() {
    const bool created = makeBackup(true);
    if (created) pruneOldBackups();
    return created;
}

bool BackupManager::makeBackup(bool periodic) {
    std::lock_guard lock(m_operationMutex);
    QString folder;
    bool madeFolder = false;
    try {
        const QString name = kBackupPrefix + QString::number(Clock::nowMs());
        const QString live = _primaryDbPath();
        if (!QFileInfo::exists(live))
            throw FileSystemException(QStringLiteral("There is no database file to back up at ") + live);

        const BackupsLock backups(backupsPath());
        folder = QDir(backupsPath()).filePath(name);
        madeFolder = !QFileInfo::exists(folder);
        if (!PrivateFiles::makeFolder(folder))
            throw FileSystemException(QStringLiteral("Cannot create the folder ") + folder);
        // Marked before the copy starts: a backup killed half-way is still
        // known as the timer's, and the start-up tidying removes it.
        if (periodic && !PrivateFiles::createIfMissing(QDir(folder).filePath(kPeriodicMarker)))
            throw FileSystemException(QStringLiteral("Cannot mark the backup ") + folder);

        SqliteHandle source = openForCopy(live, SQLITE_OPEN_READWRITE);
        writeCopyInto(source.get(), folder);

        FileLogger::info(QStringLiteral("Backup created successfully: ") + name, kSource);
        return true;
    } catch (const std::exception& e) {
        if (madeFolder) QDir(folder).removeRecursively();
        FileLogger::error(QStringLiteral("Failed to create backup"), exceptionText(e), kSource);
        return false;
    }
}

void BackupManager::tidyBackupFolders(const QString& failure, const std::function<void(const QDir&)>& work) {
    std::lock_guard lock(m_operationMutex);
    try {
        if (!QFileInfo::exists(backupsPath())) return;
        const BackupsLock backups(backupsPath());
        work(QDir(backupsPath()));
    } catch (const std::exception& e) {
        FileLogger::error(failure, exceptionText(e), kSource);
    }
}

void BackupManager::removeUnfinishedBackups() {
    tidyBackupFolders(QStringLiteral("Failed to remove unfinished backups"), [this](const QDir& root) {
        const QFileInfoList folders = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo& info : folders) {
            const QDir folder(info.absoluteFilePath());
            if (isEmptyCopy(folder)) {
                removeFolderLogged(folder, QStringLiteral("empty backup"));
                continue;
            }
            if (!hasPartialCopy(folder)) continue;
            if (QFileInfo::exists(folder.filePath(kDatabaseFile))) {
                // A finished copy with left-overs beside it: only they go.
                QFile::remove(folder.filePath(kDatabaseFile + kPartialSuffix));
                QFile::remove(folder.filePath(kDatabaseFile + kPartialSuffix + QStringLiteral("-journal")));
                continue;
            }
            removeFolderLogged(folder, QStringLiteral("unfinished backup"));
        }
        // A restore killed before its swap leaves its staged copy beside the live file.
        const QString staged = _primaryDbPath() + kPartialSuffix;
        for (const QString& path : QStringList{staged, staged + QStringLiteral("-journal")}) {
            if (QFileInfo::exists(path) && QFile::remove(path))
                FileLogger::info(QStringLiteral("Removed unfinished restore copy: ") + QFileInfo(path).fileName(),
                                 kSource);
        }
    });
}

QStringList BackupManager::backupsToPrune(const QStringList& periodicNames, const QDateTime& now) {
    QList<std::pair<qint64, QString>> backups;
    backups.reserve(periodicNames.size());
    for (const QString& name : periodicNames) backups.append({stampOf(name), name});
    return Retention::toRemove(std::move(backups), kPeriodicKept, kDailyKeptDays, now);
}

void BackupManager::pruneOldBackups() {
    tidyBackupFolders(QStringLiteral("Failed to remove old backups"), [](const QDir& root) {
        QStringList periodic;
        for (const QString& name :
             root.entryList({kBackupPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir folder(root.filePath(name));
            if (QFileInfo::exists(folder.filePath(kPeriodicMarker)) &&
                QFileInfo::exists(folder.filePath(kDatabaseFile)))
                periodic << name;
        }
        for (const QString& name : backupsToPrune(periodic, Clock::now()))
            removeFolderLogged(QDir(root.filePath(name)), QStringLiteral("old backup"));
    });
}

void BackupManager::tidyUp() {
    removeUnfinishedBackups();
    pruneOldBackups();
}

QStringList BackupManager::listBackups(const QString& backupsFolder) {
    const QDir backups(backupsFolder);
    if (!backups.exists()) return {};
    if (!QFileInfo(backups.path()).isReadable())
        throw FileSystemException(QStringLiteral("Cannot list the backups folder ") + backups.path());

    QFileInfoList folders = backups.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    std::stable_sort(folders.begin(), folders.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified(), tb = b.lastModified();
        if (ta != tb) return ta > tb;
        return stampOf(a.fileName()) > stampOf(b.fileName());
    });
    QStringList paths;
    paths.reserve(folders.size());
    for (const auto& info : folders) paths << info.absoluteFilePath();
    return paths;
}

BackupInfo BackupManager::inspectBackup(const QString& folderPath) const {
    BackupInfo info;
    const QFileInfo file(QDir(folderPath).filePath(kDatabaseFile));
    if (!file.exists() || !file.isFile()) return info;
    info.modified = file.lastModified();

    try {
        auto connection = SqliteConnection::open(file.absoluteFilePath(), SqliteConnection::Mode::ReadOnly);
        const QString integrity = connection->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        info.schemaVersion = connection->scalar(QStringLiteral("PRAGMA user_version")).toInt();
        QStringList tables;
        for (const auto& row : connection->select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'")))
            tables << row.at(0).toString();
        info.valid = integrity == QStringLiteral("ok") && tables.contains(QStringLiteral("users")) &&
                     tables.contains(QStringLiteral("products")) && tables.contains(QStringLiteral("sales"));
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Backup inspection failed: ") + folderPath, exceptionText(e), kSource);
        info.valid = false;
    }
    return info;
}

RestoreOutcome BackupManager::restore(const QString& folderPath) {
    std::lock_guard lock(m_operationMutex);

    const BackupInfo info = inspectBackup(folderPath);
    if (!info.valid) {
        FileLogger::error(QStringLiteral("Refusing restore: backup is corrupt/unreadable: ") + folderPath, {}, kSource);
        return RestoreOutcome::corrupt;
    }
    if (info.schemaVersion > kAppSchemaVersion) {
        FileLogger::error(QStringLiteral("Refusing restore: backup schema v") + QString::number(info.schemaVersion) +
                              QStringLiteral(" is newer than app schema v") + QString::number(kAppSchemaVersion),
                          {}, kSource);
        return RestoreOutcome::newerVersion;
    }

    const QString live = _primaryDbPath();
    const QString staged = live + kPartialSuffix;
    try {
        // Taken first and never waited for: while a till in another window
        // has the store open, it would go on writing into the file this
        // replaces, and what it sells would be lost.
        const std::optional<StoreLock> alone = StoreLock::exclusive(live);
        if (!alone) {
            FileLogger::error(QStringLiteral("Refusing restore: the store is open in another window"), {}, kSource);
            return RestoreOutcome::storeInUse;
        }
        const BackupsLock backups(backupsPath());
        SqliteHandle current;
        if (QFileInfo::exists(live)) {
            current = openLiveForCopy(live);
            const QString safety =
                QDir(backupsPath()).filePath(QStringLiteral("pre_restore_") + QString::number(Clock::nowMs()));
            if (!PrivateFiles::makeFolder(safety))
                throw FileSystemException(QStringLiteral("Cannot create the folder ") + safety);
            try {
                writeCopyInto(current.get(), safety);
            } catch (...) {
                QDir(safety).removeRecursively();
                throw;
            }
            FileLogger::info(QStringLiteral("Pre-restore safety snapshot created at: ") + safety, kSource);
        }

        {
            SqliteHandle source = openForCopy(QDir(folderPath).filePath(kDatabaseFile), SQLITE_OPEN_READONLY);
            copyDatabase(source.get(), staged);
        }
        if (m_beforeRenameHook) m_beforeRenameHook();

        releaseLive(current, live);
        renameOver(staged, live);
        syncFolder(m_dataRoot);
        // Left-overs of the old file; the new one starts without them.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) QFile::remove(live + QLatin1String(suffix));

        FileLogger::info(QStringLiteral("Backup restored successfully from: ") + folderPath, kSource);
        return RestoreOutcome::restored;
    } catch (const std::exception& e) {
        QFile::remove(staged);
        QFile::remove(staged + QStringLiteral("-journal"));
        FileLogger::error(QStringLiteral("Failed to restore backup"), exceptionText(e), kSource);
        return RestoreOutcome::failed;
    }
}

QFuture<bool> BackupManager::createBackupAsync(QObject* context, std::function<void(bool)> done) {
    return runAndDeliver(
        &m_pool, [this] { return createBackup(); }, context, std::move(done));
}

QFuture<bool> BackupManager::createPeriodicBackupAsync() {
    return QtConcurrent::run(&m_pool, [this] { return createPeriodicBackup(); });
}

QFuture<void> BackupManager::tidyUpAsync() {
    return QtConcurrent::run(&m_pool, [this] { tidyUp(); });
}

QFuture<BackupInfo> BackupManager::inspectBackupAsync(const QString& folderPath, QObject* context,
                                                      std::function<void(const BackupInfo&)> done) {
    return runAndDeliver(
        &m_pool, [this, folderPath] { return inspectBackup(folderPath); }, context, std::move(done));
}

QFuture<RestoreOutcome> BackupManager::restoreAsync(const QString& folderPath, QObject* context,
                                                    std::function<void(RestoreOutcome)> done) {
    return runAndDeliver(
        &m_pool, [this, folderPath] { return restore(folderPath); }, context, std::move(done));
}
