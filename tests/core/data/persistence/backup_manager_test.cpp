/*
 * Runs BackupManager against real SQLite files and checks the folders, bytes, log lines and rows
 * it leaves behind. The helpers build databases, sales and file snapshots; the fixture adds the
 * paths of the live file and the backups folder. The restore tests share one order: commit a sale,
 * back up, commit another, close the database, restore, then look at the files or reopen and
 * query. Sale 1 therefore stands for the backed-up state, and sale 2 for what only the live data
 * holds. Backup folders are named by a millisecond timestamp, so tests that need an exact name fix
 * the Clock first.
 */
#include "core/data/persistence/backup_manager.h"
#include "core/error/exceptions.h"
#include "support/log_capture.h"
#include "support/test_db.h"
#include "support/test_persistence.h"
#include "support/backup_manager_test_access.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A file that can't be opened yields empty bytes, the same as an empty file. Comparing two missing
// files would therefore succeed, which is why the log tests first assert that the bytes they saved
// are not empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Creates the parent folders too, so a test can plant a file in a backup folder that doesn't exist
// yet. Empty bytes still create the file, which is how the "periodic" marker is made. ASSERT_TRUE
// returns from this helper only, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Works on folders as well as files, because utimensat takes a path and needs no open handle.
void setModified(const QString& path, qint64 secondsSinceEpoch) {
    // The first entry is the access time and the second the modification time; the nanoseconds are
    // zero, so the order depends on whole seconds.
    const timespec times[2] = {{secondsSinceEpoch, 0}, {secondsSinceEpoch, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Runs the event loop until `done` holds or the limit passes.
template <class Predicate>
bool waitFor(Predicate done, int limitMs = 15000) {
    // The condition is tested before the clock, so one that already holds succeeds whatever the
    // limit. A false return means the limit ran out, and callers wrap the call in an assertion.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        // Timers and callbacks bound to this thread are delivered here; a plain sleep would leave
        // them queued and the condition would never come true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// A database of the given version with the given tables, padded over several pages.
void makeDatabase(const QString& path, int version, const QStringList& tables) {
    // SQLite creates a missing database file but not its missing parent folders.
    QDir().mkpath(QFileInfo(path).path());
    auto connection = SqliteConnection::open(path);
    for (const auto& table : tables)
        connection->execute(QStringLiteral("CREATE TABLE %1 (id TEXT, note TEXT)").arg(table));
    // One transaction around the 300 inserts avoids a separate commit for each row.
    SqliteTransaction transaction(*connection);
    // Only the first table gets rows, so the list must not be empty. 300 notes of 200 characters
    // make at least 60,000 bytes, enough for the corruption test to overwrite a stretch well
    // inside the file.
    for (int i = 0; i < 300; ++i)
        connection->execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(tables.first()),
                            {QString::number(i), QString(200, QLatin1Char('x'))});
    transaction.commit();
    connection->execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// Adds one sale and its two lines through the caller's transaction, so the three rows are
// committed together. The amounts agree: two lines of 5.75 make the total of 11.5.
void addSale(SqlOperations& tx, int n) {
    // The number is padded to five digits, so n = 1 gives SINV-260100001. Up to 99999 the text
    // order of the ids is then also their numeric order, which saleIds and the concurrency test
    // rely on.
    const QString id = QStringLiteral("SINV-2601%1").arg(n, 5, 10, QLatin1Char('0'));
    tx.insert(QStringLiteral("sales"), {{QStringLiteral("id"), id},
                                        {QStringLiteral("total"), 11.5},
                                        {QStringLiteral("items_count"), 2},
                                        {QStringLiteral("created_at"), QStringLiteral("2026-01-05T10:00:00.000")}});
    for (int line = 0; line < 2; ++line)
        tx.insert(QStringLiteral("sale_items"),
                  {{QStringLiteral("id"), QString(id + QLatin1Char('-') + QString::number(line))},
                   {QStringLiteral("sale_id"), id},
                   {QStringLiteral("product_id"), QStringLiteral("6281000000011")},
                   {QStringLiteral("product_name"), QStringLiteral("Tea")},
                   {QStringLiteral("quantity"), 1.0},
                   {QStringLiteral("price"), 5.75},
                   {QStringLiteral("subtotal"), 5.75}});
}

// Sorted by id, so the result can be compared with a literal list whatever order the rows were
// stored in.
QStringList saleIds(SqliteConnection& connection) {
    QStringList ids;
    for (const auto& row : connection.select(QStringLiteral("SELECT id FROM sales ORDER BY id")))
        ids << row.at(0).toString();
    return ids;
}

// Every file below a folder with its bytes' hash, to show that nothing changed.
QMap<QString, QByteArray> snapshot(const QString& folder, const QString& skip) {
    // Keyed by full path, so comparing two snapshots shows added and removed files as well as
    // changed bytes. Modification times are not part of it.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // `skip` is a plain path prefix; an empty one leaves nothing out. Passing the backups
        // folder lets a test ignore the safety copy that a restore adds there.
        if (!skip.isEmpty() && path.startsWith(skip)) continue;
        files.insert(path, QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256));
    }
    return files;
}

// Gives the tests the application's own BackupManager and the paths it works on. The manager stays
// reachable after closeDatabase(), which the restore tests depend on, since they close the
// database before calling it.
class BackupManagerTest : public PersistenceTest {
protected:
    BackupManager& manager() const { return globalPersistenceManager()->backupManager(); }
    QString backupsDir() const { return QDir(dataRoot()).filePath(QStringLiteral("backups")); }
    QString liveDb() const { return QDir(dataRoot()).filePath(QStringLiteral("database.db")); }

    // Takes a backup and returns its folder.
    QString takeBackup() {
        // The new folder is found by comparing the list before and after, so the caller needs no
        // fixed clock. Without a new folder the result is an empty string. EXPECT is used because
        // ASSERT can't be used in a function that returns a value.
        const QStringList before = manager().getAllBackups();
        EXPECT_TRUE(manager().createBackup());
        for (const auto& folder : manager().getAllBackups())
            if (!before.contains(folder)) return folder;
        return {};
    }
    QStringList foldersStartingWith(const QString& prefix) const {
        // Returns bare folder names, not paths, so callers join them with backupsDir(). While the
        // backups folder doesn't exist the list is empty.
        return QDir(backupsDir()).entryList({prefix + QLatin1Char('*')}, QDir::Dirs);
    }
    void commitSale(int n) {
        store().transaction([n](SqlOperations& tx) { addSale(tx, n); });
    }
};

}  // namespace

TEST_F(BackupManagerTest, ManualBackupIsAOneFileCopyInItsOwnFolder) {
    LogCapture log;
    commitSale(1);
    // The fixed time becomes the folder name, so the path and the log line below can be spelled
    // out in full.
    Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1767600000123));

    ASSERT_TRUE(manager().createBackup());

    const QString folder = QDir(backupsDir()).filePath(QStringLiteral("backup_1767600000123"));
    // Comparing the whole list, hidden files included, rules out a left-over journal or partial
    // copy, and also the "periodic" marker that belongs to the timer's backups.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("database.db")});
    // Rollback-journal mode in the header (bytes 18 and 19): the copy needs no
    // side files and opens read-only anywhere.
    const QByteArray header = fileBytes(QDir(folder).filePath(QStringLiteral("database.db"))).left(20);
    EXPECT_EQ(header.at(18), 1);
    EXPECT_EQ(header.at(19), 1);
    // Opened read-only so that the check itself can't alter the copy.
    auto copy =
        SqliteConnection::open(QDir(folder).filePath(QStringLiteral("database.db")), SqliteConnection::Mode::ReadOnly);
    EXPECT_EQ(copy->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(copy->scalar(QStringLiteral("PRAGMA user_version")).toInt(), 6);
    EXPECT_EQ(saleIds(*copy), QStringList{QStringLiteral("SINV-260100001")});
    EXPECT_EQ(log.count(QStringLiteral("[INFO    ] [BackupManager] Backup created successfully: backup_1767600000123")),
              1);
}

TEST_F(BackupManagerTest, BackupWhileAnotherThreadCommitsHoldsEverySaleCommittedBefore) {
    // Enough rows that the copy spans many pages while the writer goes on.
    store().transaction([](SqlOperations& tx) {
        // 3000 names of 120 characters come to at least 360,000 bytes. The count is checked again
        // in every copy below.
        for (int i = 0; i < 3000; ++i)
            tx.insert(QStringLiteral("products"),
                      {{QStringLiteral("id"), QString::number(6281000000000 + i)},
                       {QStringLiteral("barcode"), QString::number(6281000000000 + i)},
                       {QStringLiteral("name"), QString(120, QLatin1Char('p'))},
                       {QStringLiteral("price"), 1.0},
                       {QStringLiteral("created_at"), QStringLiteral("2026-01-01T09:00:00.000")}});
    });

    // Set only after a transaction has returned, so reading N means that sales 1 to N are already
    // in the database.
    std::atomic<int> committed{0};
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        // The upper limit keeps the number within the five digits of a sale id, where text order
        // and numeric order agree.
        for (int n = 1; !stop.load() && n < 99999; ++n) {
            store().transaction([n](SqlOperations& tx) { addSale(tx, n); });
            committed = n;
        }
    });
    // Stops and joins the writer however the test ends, including the early return of a failed
    // ASSERT. Destroying a std::thread that is still joinable would terminate the process. It is
    // declared after the flag and the thread it refers to, so it is destroyed before them.
    struct Join {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Join() {
            stop = true;
            thread.join();
        }
    } join{stop, writer};
    // Makes sure the writer is well under way before the first copy, so the lower bound checked
    // below is at least 30.
    ASSERT_TRUE(waitFor([&] { return committed.load() >= 30; }));

    bool ok = true;
    int committedBefore = 0;
    QStringList folders;
    for (int round = 0; round < 3; ++round) {  // several copies, each at another moment of the writer
        // Read before the backup starts: these sales must be in the copy. The writer may add more
        // before the copy is complete, so the check below is "at least", not "equal".
        committedBefore = committed.load();
        // One millisecond more per round gives each backup its own folder name.
        Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1767600000000 + round));
        ok = ok && manager().createBackup();
        folders << QDir(backupsDir()).filePath(QStringLiteral("backup_%1").arg(1767600000000 + round));

        auto copy = SqliteConnection::open(QDir(folders.last()).filePath(QStringLiteral("database.db")),
                                           SqliteConnection::Mode::ReadOnly);
        EXPECT_EQ(copy->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        const QStringList ids = saleIds(*copy);
        EXPECT_GE(ids.size(), committedBefore) << "round " << round;
        // The sales are numbered in commit order: the copy holds a gap-free prefix of them...
        if (!ids.isEmpty()) {
            // If the last id ends in 00045, there must be 45 ids. A missing sale in between would
            // leave fewer ids than the last number says.
            EXPECT_EQ(ids.last().right(5).toInt(), ids.size());
        }
        // ...and every sale with all of its lines, never half a transaction.
        EXPECT_EQ(copy->scalar(QStringLiteral("SELECT count(*) FROM sale_items")).toInt(), 2 * ids.size());
        EXPECT_EQ(copy->scalar(QStringLiteral("SELECT count(*) FROM products")).toInt(), 3000);
    }
    EXPECT_TRUE(ok);
    // Compared with the count read before the last round, so the writer must have committed at
    // least once since then.
    EXPECT_GT(committed.load(), committedBefore) << "the writer kept committing while the copies were taken";
}

TEST_F(BackupManagerTest, NoDatabaseFileMeansNoBackupAndNoFolder) {
    LogCapture log;
    // A separate manager on an empty root, so the database of the fixture can't be picked up by
    // mistake.
    QTemporaryDir emptyRoot;
    BackupManager empty(emptyRoot.path());

    EXPECT_FALSE(empty.createBackup());

    EXPECT_FALSE(QFileInfo::exists(
        QDir(emptyRoot.path()).filePath(QStringLiteral("backups/backup_") + QString::number(Clock::nowMs()))));
    EXPECT_TRUE(empty.getAllBackups().isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [BackupManager] Failed to create backup")), 1);
    EXPECT_TRUE(log.errorAfter(QStringLiteral("[ERROR   ] [BackupManager] Failed to create backup"))
                    .contains(QStringLiteral("no database file")));
}

// The list must follow the modification times of the folders and not the numbers in their names,
// and both prefixes share one order.
TEST_F(BackupManagerTest, ListHoldsBothKindsNewestModifiedFirst) {
    EXPECT_TRUE(manager().getAllBackups().isEmpty());  // no "backups" folder yet

    const QStringList names{QStringLiteral("backup_300"), QStringLiteral("pre_restore_200"),
                            QStringLiteral("backup_100")};
    // Chosen to disagree with the names: by number, backup_300 would come first, but it has the
    // oldest time. Newest first gives 200, 100, 300.
    const qint64 modified[] = {1767000000, 1767300000, 1767100000};
    for (int i = 0; i < 3; ++i) {
        const QString folder = QDir(backupsDir()).filePath(names.at(i));
        QDir().mkpath(folder);
        // Set after the folder is made and with nothing written into it later, since adding an
        // entry would change its modification time again.
        setModified(folder, modified[i]);
    }
    // A plain file beside the folders must not be listed.
    writeFile(QDir(backupsDir()).filePath(QStringLiteral("stray.txt")), "not a folder");

    QStringList listed;
    for (const auto& path : manager().getAllBackups()) listed << QFileInfo(path).fileName();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("pre_restore_200"), QStringLiteral("backup_100"),
                                   QStringLiteral("backup_300")}));
}

// Inspection reports what it finds and leaves the decision about a restore to others: a version
// above or below the application's is still valid here, while a missing table is not.
TEST_F(BackupManagerTest, InspectionJudgesIntegrityVersionAndTables) {
    QTemporaryDir fixtures;
    const auto folder = [&](const QString& name) { return QDir(fixtures.path()).filePath(name); };
    const auto dbIn = [&](const QString& name) { return QDir(folder(name)).filePath(QStringLiteral("database.db")); };
    const QStringList required{QStringLiteral("users"), QStringLiteral("products"), QStringLiteral("sales")};

    // A folder without database.db: invalid, but not logged as a failed inspection.
    QDir().mkpath(folder(QStringLiteral("empty")));
    // 9200 bytes of text without an SQLite header, so reading it as a database fails and one
    // inspection error is logged.
    writeFile(dbIn(QStringLiteral("garbage")), QByteArray("this is not a database ").repeated(400));
    makeDatabase(dbIn(QStringLiteral("corrupt")), 6, required);
    {
        // Scribble over the middle of the file, as a failing disk would.
        QFile file(dbIn(QStringLiteral("corrupt")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The scribble covers the bytes from 12,296 up to 24,584. A file larger than 32,768 bytes
        // guarantees that it lands inside the file and doesn't extend it.
        ASSERT_GT(file.size(), 8 * 4096);
        // The start of the file stays intact, so it still looks like an SQLite database and the
        // damage sits further in.
        file.seek(3 * 4096 + 8);
        file.write(QByteArray(3 * 4096, '\xA5'));
    }
    // Sound and of the right version, but without the sales table: this case fails on the table
    // check alone.
    makeDatabase(dbIn(QStringLiteral("no_sales")), 6, {QStringLiteral("users"), QStringLiteral("products")});
    makeDatabase(dbIn(QStringLiteral("v7")), 7, required);
    makeDatabase(dbIn(QStringLiteral("v5")), 5, required);
    makeDatabase(dbIn(QStringLiteral("v0")), 0, required);

    struct Case {
        QString name;
        bool valid;
        std::optional<int> version;  // nullopt: whatever SQLite got to read
        bool hasTime;
        // How many inspection errors must be logged; -1 leaves the count unchecked, because damage
        // may show up either as an exception or as a bad integrity result.
        int inspectionErrors;
    };
    // A version of -1 means that none could be read. It differs from 0, which is a real value that
    // a valid database can report, as in the last case.
    const std::vector<Case> cases{
        {QStringLiteral("empty"), false, -1, false, 0},
        {QStringLiteral("garbage"), false, -1, true, 1},
        {QStringLiteral("corrupt"), false, std::nullopt, true, -1},
        {QStringLiteral("no_sales"), false, 6, true, 0},
        {QStringLiteral("v7"), true, 7, true, 0},
        {QStringLiteral("v5"), true, 5, true, 0},
        {QStringLiteral("v0"), true, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A fresh capture per case, so each count covers one inspection only.
        LogCapture log;
        const BackupInfo info = manager().inspectBackup(folder(c.name));
        EXPECT_EQ(info.valid, c.valid);
        if (c.version) {
            EXPECT_EQ(info.schemaVersion, *c.version);
        }
        EXPECT_EQ(info.modified.has_value(), c.hasTime);
        if (c.hasTime && info.modified) {
            // The reported time is that of database.db, not of its folder, and is absent when
            // there is no such file.
            EXPECT_EQ(*info.modified, QFileInfo(dbIn(c.name)).lastModified());
        }
        if (c.inspectionErrors >= 0) {
            EXPECT_EQ(
                log.count(QStringLiteral("[ERROR   ] [BackupManager] Backup inspection failed: ") + folder(c.name)),
                c.inspectionErrors);
        }
        // Inspection reads only: no side files appear beside the copy.
        EXPECT_FALSE(QFileInfo::exists(dbIn(c.name) + QStringLiteral("-wal")));
        EXPECT_FALSE(QFileInfo::exists(dbIn(c.name) + QStringLiteral("-journal")));
    }
}

TEST_F(BackupManagerTest, RestoreReplacesTheLiveDataAfterASafetyCopy) {
    commitSale(1);
    Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1767600000000));
    const QString backup = takeBackup();
    // Committed after the backup, so it tells the two copies apart: the safety copy must hold both
    // sales, the restored file only the first.
    commitSale(2);
    LogCapture log;

    // The restore replaces the file itself, so the application's connection has to be closed
    // first; it is refused while a connection is still open.
    PersistenceInitializer::closeDatabase();
    // Another fixed time, 999 seconds later, names the safety copy pre_restore_1767600999000.
    Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1767600999000));
    ASSERT_TRUE(manager().restoreFromBackup(backup));

    // The live file stands alone, with no log of the old database to replay onto it.
    for (const char* suffix : {"-wal", "-shm", "-journal", ".partial"})
        EXPECT_FALSE(QFileInfo::exists(liveDb() + QLatin1String(suffix))) << suffix;
    const QString safety = QDir(backupsDir()).filePath(QStringLiteral("pre_restore_1767600999000"));
    {
        // The inner scope closes this connection before the database is reopened below.
        auto saved = SqliteConnection::open(QDir(safety).filePath(QStringLiteral("database.db")),
                                            SqliteConnection::Mode::ReadOnly);
        EXPECT_EQ(saleIds(*saved), (QStringList{QStringLiteral("SINV-260100001"), QStringLiteral("SINV-260100002")}));
    }
    EXPECT_EQ(log.count(QStringLiteral("[INFO    ] [BackupManager] Pre-restore safety snapshot created at: ") + safety),
              1);
    EXPECT_EQ(log.count(QStringLiteral("[INFO    ] [BackupManager] Backup restored successfully from: ") + backup), 1);
    EXPECT_EQ(QFileInfo(manager().getAllBackups().first()).fileName(), QStringLiteral("pre_restore_1767600999000"));

    PersistenceInitializer::reopenDatabase();
    EXPECT_EQ(saleIds(db()), QStringList{QStringLiteral("SINV-260100001")});
    EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The store goes on writing to the restored file.
    commitSale(3);
    // Sale 1 from the backup and the new sale 3; sale 2 is gone from the live data.
    EXPECT_EQ(saleIds(db()).size(), 2);
}

// Covers the checks made before a restore begins. Each refusal must come before the safety copy,
// so even the backups folder stays as it was.
TEST_F(BackupManagerTest, RefusedRestoresTouchNoFile) {
    QTemporaryDir fixtures;
    const QString corrupt = QDir(fixtures.path()).filePath(QStringLiteral("backup_1"));
    const QString newer = QDir(fixtures.path()).filePath(QStringLiteral("backup_2"));
    const QString missing = QDir(fixtures.path()).filePath(QStringLiteral("backup_3"));
    writeFile(QDir(corrupt).filePath(QStringLiteral("database.db")), QByteArray(4096, 'z'));
    // Passes inspection, since the file is sound and has the required tables; it is refused only
    // because 7 is above the application's version 6.
    makeDatabase(QDir(newer).filePath(QStringLiteral("database.db")), 7,
                 {QStringLiteral("users"), QStringLiteral("products"), QStringLiteral("sales")});
    QDir().mkpath(missing);
    commitSale(1);
    PersistenceInitializer::closeDatabase();
    // Taken after the close, which may itself change the live files and their log. Nothing is
    // skipped, so a safety copy would show up as an extra file.
    const auto before = snapshot(dataRoot(), {});

    struct Case {
        QString folder;
        QString line;
    };
    const std::vector<Case> cases{
        {corrupt,
         QStringLiteral("[ERROR   ] [BackupManager] Refusing restore: backup is corrupt/unreadable: ") + corrupt},
        {missing,
         QStringLiteral("[ERROR   ] [BackupManager] Refusing restore: backup is corrupt/unreadable: ") + missing},
        {newer,
         QStringLiteral("[ERROR   ] [BackupManager] Refusing restore: backup schema v7 is newer than app schema v6")},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(manager().restoreFromBackup(c.folder));
        EXPECT_EQ(log.count(c.line), 1) << log.entries().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(snapshot(dataRoot(), {}), before);
    }
}

TEST_F(BackupManagerTest, OlderSchemaVersionsAreRestored) {
    QTemporaryDir fixtures;
    const QString old = QDir(fixtures.path()).filePath(QStringLiteral("backup_5"));
    // Version 5 is below the application's 6 and is accepted. `users` is the first table, so it is
    // the one holding the 300 rows counted below.
    makeDatabase(QDir(old).filePath(QStringLiteral("database.db")), 5,
                 {QStringLiteral("users"), QStringLiteral("products"), QStringLiteral("sales")});
    PersistenceInitializer::closeDatabase();

    ASSERT_TRUE(manager().restoreFromBackup(old));

    // Reads the file directly instead of reopening the store, to see exactly what the restore put
    // there.
    auto live = SqliteConnection::open(liveDb(), SqliteConnection::Mode::ReadOnly);
    EXPECT_EQ(live->scalar(QStringLiteral("PRAGMA user_version")).toInt(), 5);
    EXPECT_EQ(live->scalar(QStringLiteral("SELECT count(*) FROM users")).toInt(), 300);
}

TEST_F(BackupManagerTest, RestoreWithoutALiveFileMakesNoSafetyCopy) {
    commitSale(1);
    const QString backup = takeBackup();
    PersistenceInitializer::closeDatabase();
    // With the live file gone there is nothing to save, and that must not count as a failure: the
    // restore goes ahead without a safety copy.
    ASSERT_TRUE(QFile::remove(liveDb()));

    ASSERT_TRUE(manager().restoreFromBackup(backup));

    EXPECT_TRUE(foldersStartingWith(QStringLiteral("pre_restore_")).isEmpty());
    PersistenceInitializer::reopenDatabase();
    EXPECT_EQ(saleIds(db()), QStringList{QStringLiteral("SINV-260100001")});
}

TEST_F(BackupManagerTest, RestoreThatFailsBeforeTheSwapLeavesTheLiveFileExactlyAsItWas) {
    commitSale(1);
    const QString backup = takeBackup();
    commitSale(2);
    PersistenceInitializer::closeDatabase();
    // The backups folder is left out because the safety copy is written there before the step that
    // fails.
    const auto before = snapshot(dataRoot(), backupsDir());
    // Without this check, two empty snapshots would compare as equal and prove nothing.
    ASSERT_TRUE(before.contains(liveDb()));
    LogCapture log;

    // Simulates a failure at the last point before the swap. The exception must not reach the
    // caller: restoreFromBackup turns it into a false result and a log entry carrying its text.
    BackupManagerTestAccess::setBeforeRestoreRenameHook(manager(),
                                                        [] { throw FileSystemException(QStringLiteral("disk full")); });
    EXPECT_FALSE(manager().restoreFromBackup(backup));

    // Equal maps also mean that no partial copy is left beside the live file, since it would add a
    // key.
    EXPECT_EQ(snapshot(dataRoot(), backupsDir()), before);
    EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [BackupManager] Failed to restore backup")), 1);
    EXPECT_EQ(log.errorAfter(QStringLiteral("[ERROR   ] [BackupManager] Failed to restore backup")),
              QStringLiteral("disk full"));
    EXPECT_EQ(foldersStartingWith(QStringLiteral("pre_restore_")).size(), 1);  // the safety copy stays

    PersistenceInitializer::reopenDatabase();
    // Both sales are still there, so the store can simply be reopened after a failed restore.
    EXPECT_EQ(saleIds(db()).size(), 2);
}

TEST_F(BackupManagerTest, PeriodicBackupWaitsOneIntervalAndRepeats) {
    EXPECT_EQ(manager().periodicInterval(), std::chrono::seconds(1800));
    // The storage start may call this from a worker without an event loop.
    std::thread([&] { manager().startPeriodicBackup(); }).join();
    ASSERT_TRUE(waitFor([&] { return manager().isPeriodicBackupRunning(); }));
    // Twenty rounds of event handling give a timer that fires right away the chance to show
    // itself.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(foldersStartingWith(QStringLiteral("backup_")).isEmpty())
        << "the first backup is due after one interval";

    // Must take effect on the running timer: if the old 1800 seconds still applied, the 15-second
    // limit of waitFor would run out first. Three folders show that the timer repeats and doesn't
    // fire just once.
    manager().setPeriodicInterval(std::chrono::milliseconds(40));
    EXPECT_TRUE(waitFor([&] { return foldersStartingWith(QStringLiteral("backup_")).size() >= 3; }));
    manager().startPeriodicBackup();  // a second start adds no second timer
    EXPECT_TRUE(manager().isPeriodicBackupRunning());
}

TEST_F(BackupManagerTest, AsyncOperationsHandTheirResultBackOnTheCallersThread) {
    commitSale(1);
    // Lives on the test's thread, and the callbacks are expected to run on the thread of this
    // object.
    QObject context;
    std::optional<bool> created;
    QThread* createdOn = nullptr;
    const QFuture<bool> future = manager().createBackupAsync(&context, [&](bool ok) {
        created = ok;
        createdOn = QThread::currentThread();
    });
    // The callback arrives through the event loop, so the test has to keep processing events until
    // it has run.
    ASSERT_TRUE(waitFor([&] { return created.has_value(); }));
    EXPECT_TRUE(*created);
    EXPECT_EQ(createdOn, QThread::currentThread());
    // The same result is also available from the future, for callers that don't rely on the
    // callback.
    EXPECT_TRUE(future.result());

    const QString backup = manager().getAllBackups().first();
    std::optional<BackupInfo> inspected;
    manager().inspectBackupAsync(backup, &context, [&](const BackupInfo& info) { inspected = info; });
    ASSERT_TRUE(waitFor([&] { return inspected.has_value(); }));
    EXPECT_TRUE(inspected->valid);
    EXPECT_EQ(inspected->schemaVersion, 6);

    // The asynchronous restore has the same precondition as the direct one: the application's
    // database must be closed first.
    PersistenceInitializer::closeDatabase();
    std::optional<RestoreOutcome> restored;
    manager().restoreAsync(backup, &context, [&](RestoreOutcome outcome) { restored = outcome; });
    ASSERT_TRUE(waitFor([&] { return restored.has_value(); }));
    EXPECT_EQ(*restored, RestoreOutcome::restored);
}

// Sale 2 exists only in the log when the restore starts. It must survive in the safety copy and
// must not appear in the restored data.
TEST_F(BackupManagerTest, RestoreAfterACrashKeepsTheLoggedSalesInTheSafetyCopyOnly) {
    commitSale(1);
    const QString backup = takeBackup();
    commitSale(2);  // sits in the write-ahead log, not yet in the main file
    const QString wal = liveDb() + QStringLiteral("-wal");
    // Proves that the log has content; with an empty one the rest of the test would show nothing.
    ASSERT_GT(QFileInfo(wal).size(), 0);
    // Both files are read while the database is open, because closing the last connection moves
    // the log into the main file and deletes it.
    const QByteArray mainBytes = fileBytes(liveDb());
    const QByteArray walBytes = fileBytes(wal);
    PersistenceInitializer::closeDatabase();
    // What a power cut leaves behind: the main file and its unapplied log.
    writeFile(liveDb(), mainBytes);
    // Undoes the tidy close: the main file is back without sale 2, which again sits only in the
    // log.
    writeFile(wal, walBytes);

    ASSERT_TRUE(manager().restoreFromBackup(backup));

    const QString safety = QDir(backupsDir()).filePath(foldersStartingWith(QStringLiteral("pre_restore_")).value(0));
    {
        auto saved = SqliteConnection::open(QDir(safety).filePath(QStringLiteral("database.db")),
                                            SqliteConnection::Mode::ReadOnly);
        // Two sales can be found only if the safety copy was made through the log; a plain copy of
        // the main file would hold one.
        EXPECT_EQ(saleIds(*saved).size(), 2);
    }
    // The log belongs to the replaced database and must not stay beside the restored file.
    EXPECT_FALSE(QFileInfo::exists(wal));
    PersistenceInitializer::reopenDatabase();
    EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(saleIds(db()), QStringList{QStringLiteral("SINV-260100001")});
}

TEST_F(BackupManagerTest, ARestoreThatFailsLeavesTheFileAndTheFramesInItsLogByteForByte) {
    commitSale(1);
    const QString backup = takeBackup();
    commitSale(2);  // in the write-ahead log only
    const QString wal = liveDb() + QStringLiteral("-wal");
    const QByteArray mainBytes = fileBytes(liveDb());
    const QByteArray walBytes = fileBytes(wal);
    ASSERT_GT(walBytes.size(), 0);
    PersistenceInitializer::closeDatabase();
    // What a power cut leaves behind: the main file and its unapplied log.
    writeFile(liveDb(), mainBytes);
    writeFile(wal, walBytes);
    // SQLite rebuilds the shared-memory index from the log, so the setup needs only the main file
    // and the log.
    QFile::remove(liveDb() + QStringLiteral("-shm"));

    BackupManagerTestAccess::setBeforeRestoreRenameHook(manager(),
                                                        [] { throw FileSystemException(QStringLiteral("disk full")); });
    EXPECT_FALSE(manager().restoreFromBackup(backup));

    // Reading a database through its log and closing it normally would merge the log into the main
    // file. Equal bytes in both show that the failed restore did not do so.
    EXPECT_EQ(fileBytes(liveDb()), mainBytes);
    EXPECT_EQ(fileBytes(wal), walBytes);
    EXPECT_FALSE(QFileInfo::exists(liveDb() + QStringLiteral(".partial")));
    // The safety copy was made through the log, so it holds the logged sale too.
    const QString safety = QDir(backupsDir()).filePath(foldersStartingWith(QStringLiteral("pre_restore_")).value(0));
    {
        auto saved = SqliteConnection::open(QDir(safety).filePath(QStringLiteral("database.db")),
                                            SqliteConnection::Mode::ReadOnly);
        EXPECT_EQ(saleIds(*saved).size(), 2);
    }
    PersistenceInitializer::reopenDatabase();
    // Reopening applies the log as after any crash, so sale 2 is still there.
    EXPECT_EQ(saleIds(db()).size(), 2);
}

// A connection that is still open would go on using the old file and its log, so the restore has
// to fail before it changes either of them.
TEST_F(BackupManagerTest, ARestoreWhileAnotherConnectionHoldsTheFileChangesNothing) {
    commitSale(1);
    const QString backup = takeBackup();
    PersistenceInitializer::closeDatabase();
    auto other = SqliteConnection::open(liveDb());
    // With automatic checkpoints off, the inserted row stays in the log, so there are log bytes to
    // compare.
    other->execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    other->execute(
        QStringLiteral("INSERT INTO sales (id, total, created_at) VALUES ('SINV-260100009', 1, '2026-01-05')"));
    const QString wal = liveDb() + QStringLiteral("-wal");
    const QByteArray mainBytes = fileBytes(liveDb());
    const QByteArray walBytes = fileBytes(wal);
    ASSERT_GT(walBytes.size(), 0);
    LogCapture log;

    EXPECT_FALSE(manager().restoreFromBackup(backup));

    EXPECT_TRUE(log.errorAfter(QStringLiteral("[ERROR   ] [BackupManager] Failed to restore backup"))
                    .startsWith(QStringLiteral("The live database is still open elsewhere")));
    EXPECT_EQ(fileBytes(liveDb()), mainBytes);
    EXPECT_EQ(fileBytes(wal), walBytes);
    // The other connection still reads its own row, so its view of the database was not disturbed.
    EXPECT_EQ(saleIds(*other), (QStringList{QStringLiteral("SINV-260100001"), QStringLiteral("SINV-260100009")}));
}

// Whether a folder goes depends on its contents: with database.db it is kept, with only
// left-overs, only a marker or nothing it goes, and with an unknown file such as notes.txt it
// stays.
TEST_F(BackupManagerTest, AtStartWhatAKilledBackupOrRestoreLeftIsRemoved) {
    commitSale(1);
    // A real copy made by the manager, which must survive the clean-up; its file also serves as
    // the finished copy planted below.
    const QString finished = takeBackup();
    const auto folder = [&](const QString& name) { return QDir(backupsDir()).filePath(name); };
    // Killed during the copy: the partial copy and its journal, no database.db.
    writeFile(folder(QStringLiteral("backup_1700000000001")) + QStringLiteral("/database.db.partial"),
              QByteArray(4096, 'x'));
    writeFile(folder(QStringLiteral("backup_1700000000001")) + QStringLiteral("/database.db.partial-journal"), "j");
    writeFile(folder(QStringLiteral("pre_restore_1700000000002")) + QStringLiteral("/database.db.partial"), "x");
    writeFile(folder(QStringLiteral("backup_1700000000003")) + QStringLiteral("/database.db.partial-journal"), "j");
    // Killed after the rename: a finished copy; only the left-over goes.
    writeFile(folder(QStringLiteral("backup_1700000000004")) + QStringLiteral("/database.db.partial"), "x");
    ASSERT_TRUE(QFile::copy(QDir(finished).filePath(QStringLiteral("database.db")),
                            folder(QStringLiteral("backup_1700000000004")) + QStringLiteral("/database.db")));
    // Killed right after making the folder (and marking the timer's): nothing to keep.
    QDir().mkpath(folder(QStringLiteral("backup_1700000000005")));
    writeFile(folder(QStringLiteral("backup_1700000000006")) + QStringLiteral("/periodic"), {});
    QDir().mkpath(folder(QStringLiteral("pre_restore_1700000000007")));
    // Not a copy of ours, or holding something else: kept as they are.
    writeFile(folder(QStringLiteral("backup_1700000000008")) + QStringLiteral("/notes.txt"), "keep");
    QDir().mkpath(folder(QStringLiteral("kept_by_hand")));
    // A restore killed before its swap.
    writeFile(liveDb() + QStringLiteral(".partial"), "x");
    LogCapture log;

    // Called while the live database is open, so the clean-up must leave that file usable; the
    // last check reads it again.
    manager().tidyUp();

    // Sorted by name: the finished copy carries a current timestamp, so it comes after the two
    // planted numbers and before kept_by_hand.
    EXPECT_EQ(QDir(backupsDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("backup_1700000000004"), QStringLiteral("backup_1700000000008"),
                           QFileInfo(finished).fileName(), QStringLiteral("kept_by_hand")}));
    EXPECT_EQ(QDir(folder(QStringLiteral("backup_1700000000004"))).entryList(QDir::Files),
              QStringList{QStringLiteral("database.db")});
    EXPECT_FALSE(QFileInfo::exists(liveDb() + QStringLiteral(".partial")));
    // Folders with a partial copy or its journal are logged as unfinished; those with nothing to
    // lose are logged as empty in the next loop.
    for (const char* name : {"backup_1700000000001", "pre_restore_1700000000002", "backup_1700000000003"})
        EXPECT_EQ(
            log.count(QStringLiteral("[INFO    ] [BackupManager] Removed unfinished backup: ") + QLatin1String(name)),
            1);
    for (const char* name : {"backup_1700000000005", "backup_1700000000006", "pre_restore_1700000000007"})
        EXPECT_EQ(log.count(QStringLiteral("[INFO    ] [BackupManager] Removed empty backup: ") + QLatin1String(name)),
                  1);
    EXPECT_EQ(
        log.count(QStringLiteral("[INFO    ] [BackupManager] Removed unfinished restore copy: database.db.partial")),
        1);
    EXPECT_EQ(saleIds(db()), QStringList{QStringLiteral("SINV-260100001")});
}

// Tests the choice on its own: backupsToPrune gets names and the current time and returns the
// names to remove, so no folders or fixed clock are needed.
TEST(BackupRetention, KeepsTheNewestFortyEightAndOnePerDayForThirtyDays) {
    // Four backups a day (00:00, 06:00, 12:00, 18:00) for forty days, the last today.
    const QDate today(2026, 3, 31);
    const QDateTime now(today, QTime(20, 0));
    QStringList names;
    const auto nameAt = [](const QDate& day, int hour) -> QString {
        return QStringLiteral("backup_") + QString::number(QDateTime(day, QTime(hour, 0)).toMSecsSinceEpoch());
    };
    // Goes from the oldest day to today, so the first 48 names used at the end are the oldest
    // ones, 39 to 28 days back.
    for (int back = 39; back >= 0; --back)
        for (int hour : {0, 6, 12, 18}) names << nameAt(today.addDays(-back), hour);

    const QStringList pruned = BackupManager::backupsToPrune(names, now);

    // 160 made: the newest 48 (twelve days), the last of each of the 18
    // days before them that lie within thirty days, and nothing older.
    EXPECT_EQ(pruned.size(), 160 - 48 - 18);
    // Each pair sits on a boundary. 11 days back at 00:00 is the 48th newest. From 12 days back
    // only the 18:00 backup counts as the day's last. 29 days back is still within the limit,
    // while 30 days back at 18:00 is two hours past it, as now is 20:00.
    const struct {
        int daysBack;
        int hour;
        bool kept;
    } cases[] = {
        {0, 18, true},  {11, 0, true},  {12, 18, true},  {12, 12, false},
        {29, 18, true}, {29, 0, false}, {30, 18, false}, {39, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!pruned.contains(nameAt(today.addDays(-c.daysBack), c.hour)), c.kept) << c.daysBack << " " << c.hour;

    // Up to 48 nothing goes, however old.
    EXPECT_TRUE(BackupManager::backupsToPrune(names.mid(0, 48), now).isEmpty());
}

TEST_F(BackupManagerTest, OnlyTheTimersBackupsAreThinnedOutAndEachRemovalIsLogged) {
    commitSale(1);
    const QDateTime now(QDate(2026, 3, 31), QTime(20, 0));
    // The content is not a database, since thinning out goes by the folder's name and marker. The
    // empty "periodic" file is what sets a timer's backup apart from one made by hand.
    const auto makeFolder = [&](const QString& name, bool periodic) {
        const QString folder = QDir(backupsDir()).filePath(name);
        writeFile(QDir(folder).filePath(QStringLiteral("database.db")), "copy");
        if (periodic) writeFile(QDir(folder).filePath(QStringLiteral("periodic")), {});
    };
    const auto stamp = [](const QDateTime& at) { return QString::number(at.toMSecsSinceEpoch()); };
    // A full set of the timer's backups, one a minute, made this evening.
    QStringList expected;
    // Names from 19:59 back to 19:13, one short of the 48 that are kept in any case.
    for (int minute = 1; minute <= 47; ++minute) {
        const QString name = QStringLiteral("backup_") + stamp(now.addSecs(-60 * minute));
        makeFolder(name, true);
        expected << name;
    }
    // Becomes the 49th newest once the new backup exists. It is kept only because it is the last
    // of its day and lies within thirty days.
    const QString tenDaysAgo = QStringLiteral("backup_") + stamp(now.addDays(-10));
    makeFolder(tenDaysAgo, true);
    expected << tenDaysAgo;
    QStringList old;
    for (int days : {35, 40, 45}) {
        old << QStringLiteral("backup_") + stamp(now.addDays(-days));
        makeFolder(old.last(), true);
    }
    // Made by hand, and a safety copy: never removed, however old.
    const QString byHand = QStringLiteral("backup_") + stamp(now.addDays(-90));
    makeFolder(byHand, false);
    const QString safety = QStringLiteral("pre_restore_") + stamp(now.addDays(-90));
    // Carries the marker on purpose: the pre_restore_ prefix alone must be enough to keep it.
    makeFolder(safety, true);
    expected << byHand << safety;
    LogCapture log;

    // The timer's next backup is the 48th of this evening; the one ten days
    // ago stays as its day's, the three older ones go.
    Clock::setFixed(now);
    ASSERT_TRUE(manager().createPeriodicBackup());
    const QString made = QStringLiteral("backup_") + stamp(now);
    EXPECT_TRUE(QFileInfo::exists(QDir(backupsDir()).filePath(made + QStringLiteral("/periodic"))));
    expected << made;

    QStringList remaining = QDir(backupsDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Both lists are sorted because the expected names were collected by kind, not in order.
    remaining.sort();
    expected.sort();
    EXPECT_EQ(remaining, expected);
    for (const QString& name : old)
        EXPECT_EQ(log.count(QStringLiteral("[INFO    ] [BackupManager] Removed old backup: ") + name), 1)
            << name.toStdString();
    // Counted without a name, so a fourth removal of any folder would be noticed.
    EXPECT_EQ(log.count(QStringLiteral("[INFO    ] [BackupManager] Removed old backup: ")), 3);
}
