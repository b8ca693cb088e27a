/*
 * Starts, closes and reopens the persistence layer inside a throwaway home folder and checks what
 * lands on disk, what the global managers report and what is recorded when a start fails. The
 * tests share process-wide state: initialize() sets up the global manager, and the helpers reach
 * the database through globalSqliteManager(), so they work only after a start that succeeded.
 * Failing starts are staged by putting a wrong file or folder in the way before initialize() runs.
 * The permission test instead launches a helper program under another account and reads the
 * outcome from its output.
 */
#include "core/data/persistence/persistence_manager.h"
#include "support/log_capture.h"
#include "support/scoped_home.h"
#include "support/test_db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture for each test, so each one gets its own m_home and begins with
// no data folder.
class PersistenceInitializerTest : public ::testing::Test {
protected:
    // Runs before m_home is destroyed, so the global manager is dropped while the temporary home
    // still exists. It also gives the next test the null manager that
    // CloseAndReopenWithoutAManagerDoNothing asserts at its start.
    void TearDown() override { setGlobalPersistenceManager(nullptr); }

    static QString expectedRoot() { return QDir(ScopedHome::supportDir()).filePath(QStringLiteral("merko_data")); }
    static QString expectedDatabase() { return QDir(expectedRoot()).filePath(QStringLiteral("database.db")); }

    // Needs an open store. The barcode doubles as the id, so each call in a test needs a different
    // one; stock is not set, so its value is whatever the database supplies.
    static void addProduct(const QString& barcode) {
        globalSqliteManager().insert(QStringLiteral("products"),
                                     {{QStringLiteral("id"), barcode},
                                      {QStringLiteral("barcode"), barcode},
                                      {QStringLiteral("name"), QStringLiteral("Tea")},
                                      {QStringLiteral("price"), 4.5},
                                      {QStringLiteral("created_at"), QStringLiteral("2026-01-01T09:00:00.000")}});
    }
    // Flattens each product to one string so that two snapshots compare with a single EXPECT_EQ. A
    // row from addProduct begins "6281000000011|Tea|4.5|" and ends with its stock. The ORDER BY
    // keeps the comparison independent of the order in which rows are stored.
    static QStringList productRows() {
        QStringList rows;
        for (const auto& row : globalSqliteManager().database().select(
                 QStringLiteral("SELECT id, name, price, stock FROM products ORDER BY id")))
            rows << row.value(QStringLiteral("id")).toString() + QLatin1Char('|') +
                        row.value(QStringLiteral("name")).toString() + QLatin1Char('|') +
                        row.value(QStringLiteral("price")).toString() + QLatin1Char('|') +
                        row.value(QStringLiteral("stock")).toString();
        return rows;
    }

    ScopedHome m_home;
};

}  // namespace

TEST_F(PersistenceInitializerTest, FirstStartCreatesTheDataRootAndAVersionSixDatabase) {
    // Asserted before anything is started: if the support folder were outside the temporary home,
    // the test would stop here rather than create a store in a real one.
    ASSERT_TRUE(ScopedHome::supportDir().startsWith(m_home.path()));
    ASSERT_FALSE(QFileInfo::exists(expectedRoot()));

    ASSERT_TRUE(PersistenceInitializer::initialize());

    EXPECT_TRUE(QFileInfo(expectedRoot()).isDir());
    EXPECT_TRUE(QFileInfo(expectedDatabase()).isFile());
    PersistenceManager* manager = globalPersistenceManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->pathResolver().dataRoot, expectedRoot());
    EXPECT_EQ(manager->backupManager().dataRoot(), expectedRoot());
    EXPECT_EQ(manager->sqliteManager().path(), expectedDatabase());
    EXPECT_EQ(globalSqliteManager().database().scalar(QStringLiteral("PRAGMA user_version")).toInt(), 6);
    // This count and the version above pin the schema, so a change that adds a table or raises the
    // version has to be reflected here.
    EXPECT_EQ(tableNames(globalSqliteManager().database()).size(), 11);
    // Logs and crash reports live beside the data root, not in it.
    EXPECT_FALSE(QFileInfo::exists(QDir(expectedRoot()).filePath(QStringLiteral("logs"))));
}

TEST_F(PersistenceInitializerTest, SecondStartOpensTheSameFileAndChangesNoData) {
    ASSERT_TRUE(PersistenceInitializer::initialize());
    addProduct(QStringLiteral("6281000000011"));
    addProduct(QStringLiteral("6281000000028"));
    // Taken before the close, since productRows() reads through the open store.
    const QStringList before = productRows();
    PersistenceInitializer::closeDatabase();

    ASSERT_TRUE(PersistenceInitializer::initialize());

    EXPECT_EQ(globalSqliteManager().path(), expectedDatabase());
    EXPECT_EQ(productRows(), before);
    EXPECT_EQ(globalSqliteManager().database().scalar(QStringLiteral("PRAGMA user_version")).toInt(), 6);
}

TEST_F(PersistenceInitializerTest, CloseAndReopenWithoutAManagerDoNothing) {
    ASSERT_EQ(globalPersistenceManager(), nullptr);
    EXPECT_NO_THROW(PersistenceInitializer::closeDatabase());
    EXPECT_NO_THROW(PersistenceInitializer::reopenDatabase());
    EXPECT_EQ(globalPersistenceManager(), nullptr);
    // Neither call may create the data folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(expectedRoot()));
    // Without storage the login screen asks this and goes on at once.
    EXPECT_TRUE(PersistenceInitializer::promptForDataPath());
}

TEST_F(PersistenceInitializerTest, ReopenAfterCloseOpensTheSameFileAgain) {
    ASSERT_TRUE(PersistenceInitializer::initialize());
    addProduct(QStringLiteral("6281000000011"));

    PersistenceInitializer::closeDatabase();
    // The manager stays in place after a close; only its store is shut, which is why
    // globalSqliteManager() can still be asked here.
    EXPECT_FALSE(globalSqliteManager().isOpen());
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
    try {
        globalSqliteManager().query(QStringLiteral("products"));
        ADD_FAILURE() << "a closed store answered a query";
    } catch (const DatabaseException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Database not initialized. Call initialize() first."));
    }

    PersistenceInitializer::reopenDatabase();
    EXPECT_TRUE(globalSqliteManager().isOpen());
    EXPECT_EQ(globalSqliteManager().path(), expectedDatabase());
    // The one product added before the close is the proof that the old file was reopened; a fresh
    // database would hold none.
    EXPECT_EQ(productRows().size(), 1);
}

TEST_F(PersistenceInitializerTest, DataRootThatCannotBeCreatedLeavesNoManager) {
    LogCapture log;
    // Opening a file for writing does not create its parent folders, so the support folder has to
    // exist before the blocker can.
    QDir().mkpath(ScopedHome::supportDir());
    QFile blocker(expectedRoot());  // a file where the folder should go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(PersistenceInitializer::initialize());

    EXPECT_EQ(globalPersistenceManager(), nullptr);
    // Exactly one entry is expected, so a failure logged twice breaks the test. The level is
    // padded to eight characters, and the search text must keep those spaces.
    EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [PersistenceInitializer] Failed to initialize persistence system")),
              1);
}

TEST_F(PersistenceInitializerTest, DatabaseThatCannotBeOpenedLeavesAClosedStore) {
    LogCapture log;
    // mkpath also creates the data root on the way, so that step of the start succeeds and the
    // failure comes from opening the database.
    ASSERT_TRUE(QDir().mkpath(expectedDatabase()));  // a folder where the file should go

    EXPECT_FALSE(PersistenceInitializer::initialize());

    // Unlike a data root that cannot be created, a database that cannot be opened leaves a manager
    // behind, though its store answers no query.
    ASSERT_NE(globalPersistenceManager(), nullptr);
    EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [PersistenceInitializer] Failed to initialize persistence system")),
              1);
    try {
        globalSqliteManager().query(QStringLiteral("users"));
        ADD_FAILURE() << "a store that never opened answered a query";
    } catch (const DatabaseException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Database not initialized. Call initialize() first."));
    }
}

namespace {

QByteArray fileDigest(const QString& path) {
    QFile file(path);
    // A path that cannot be opened as a file, such as a folder, gives an empty digest.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A fatal assertion leaves only this helper, not the test that called it, and compiles only in
    // a function returning void.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A store of some size, closed, its first `keep` bytes left when `keep` is given.
void writeStore(const QString& path, int userVersion = SqliteManager::kSchemaVersion, qint64 keep = -1) {
    QDir().mkpath(QFileInfo(path).path());
    {
        // The store lives in its own block and is closed before the file is changed below through
        // a second connection or cut to length.
        SqliteManager store(path);
        store.initialize();
        store.transaction([](SqlOperations& tx) {
            // Ids run from 6281000000000 to 6281000000399, one per row, and all go in under a
            // single transaction.
            for (int i = 0; i < 400; ++i)
                tx.insert(QStringLiteral("products"), {{QStringLiteral("id"), QString::number(6281000000000 + i)},
                                                       {QStringLiteral("barcode"), QString::number(6281000000000 + i)},
                                                       {QStringLiteral("name"), QString(60, QLatin1Char('x'))},
                                                       {QStringLiteral("price"), 4.5},
                                                       {QStringLiteral("created_at"), QStringLiteral("2026-01-01")}});
        });
        store.close();
    }
    if (userVersion != SqliteManager::kSchemaVersion) {
        auto connection = SqliteConnection::open(path);
        connection->execute(QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
    }
    // The default of -1 leaves the file whole, while 0 would empty it. The caller's 60 cuts inside
    // SQLite's 100-byte file header, so not even that is complete.
    if (keep >= 0) QFile::resize(path, keep);
}

}  // namespace

// What a start that cannot open the store finds out: the cause in the user's
// terms, the file or folder concerned, both languages; the file stays as it was.
TEST_F(PersistenceInitializerTest, AFailedStartSaysWhyWithThePathAndLeavesTheFileAlone) {
    using Kind = StoreOpenFailure::Kind;
    // `make` is stored rather than run while the list is built, because each case has to be staged
    // after the previous one is wiped. `path` serves twice: as the path the failure must name and
    // as the file whose digest must not change.
    struct Case {
        const char* name;
        std::function<void()> make;
        Kind kind;
        QString path;
    };
    const QString backupCopy =
        QDir(expectedRoot()).filePath(QStringLiteral("backups/backup_1767600000000/database.db"));
    const std::vector<Case> cases{
        {"a file of something else", [] { writeBytes(expectedDatabase(), QByteArray(8192, 'Z')); }, Kind::notAStore,
         expectedDatabase()},
        {"a store cut short", [] { writeStore(expectedDatabase(), SqliteManager::kSchemaVersion, 60); },
         Kind::notAStore, expectedDatabase()},
        {"a store of a newer version", [] { writeStore(expectedDatabase(), 7); }, Kind::newerVersion,
         expectedDatabase()},
        {"a folder where the file goes", [] { QDir().mkpath(expectedDatabase()); }, Kind::notAStore,
         expectedDatabase()},
        {"a file where the data folder goes", [] { writeBytes(expectedRoot(), "x"); }, Kind::notAStore, expectedRoot()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins from an empty support folder, so nothing from the one before, its
        // backup included, can affect the outcome.
        QDir(ScopedHome::supportDir()).removeRecursively();
        c.make();
        // Four of the five cases get a sound backup. In the last one the data root is itself a
        // file, so there is no folder to put a backup in.
        if (QFileInfo(expectedRoot()).isDir()) writeStore(backupCopy);
        const QByteArray before = fileDigest(c.path);

        EXPECT_FALSE(PersistenceInitializer::initialize());

        const std::optional<StoreOpenFailure> failure = PersistenceInitializer::lastFailure();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind, c.kind);
        EXPECT_EQ(failure->path, c.path);
        EXPECT_EQ(fileDigest(c.path), before);
        for (const bool arabic : {true, false}) {
            EXPECT_FALSE(failure->title(arabic).isEmpty());
            EXPECT_FALSE(failure->text(arabic).isEmpty());
        }
        QStringList places;
        for (const StoreOpenFailure::Place& place : failure->places()) places << place.path;
        // value(0) gives an empty string for an empty list, so a failure that lists no places
        // fails this check instead of reading out of range.
        EXPECT_EQ(places.value(0), c.path);
        // Where to restore from, when there is a backup to restore.
        if (c.kind == Kind::notAStore && QFileInfo::exists(backupCopy)) {
            // The place offered is the folder backup_1767600000000, not the database.db inside it.
            EXPECT_TRUE(places.contains(QFileInfo(backupCopy).path())) << places.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(failure->text(false).contains(QStringLiteral("newest backup")));
        }
        if (c.kind == Kind::newerVersion) {
            EXPECT_EQ(failure->schemaVersion, 7);
            EXPECT_TRUE(failure->text(false).contains(QStringLiteral("store version 7")));
        }
        // Closed before the manager is dropped, and both before the next turn removes the folder
        // beneath them.
        PersistenceInitializer::closeDatabase();
        setGlobalPersistenceManager(nullptr);
    }
    // A start that opens forgets the last failure.
    QDir(ScopedHome::supportDir()).removeRecursively();
    // The last case of the loop left a failure recorded, so there is something for this start to
    // clear.
    ASSERT_TRUE(PersistenceInitializer::initialize());
    EXPECT_FALSE(PersistenceInitializer::lastFailure().has_value());
}

#ifdef TALLORA_HELPER_DIR

// Folders the till's account may not write to, met by a till of another
// account (this test runs as root, who may write anywhere): the start names
// the folder or file, and the log no longer says it could not create a data
// folder that is there.
TEST(StoreStartPermissions, AFolderOrFileTheTillMayNotWriteToIsNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to start a till as another account";
    QTemporaryDir dir;
    // QTemporaryDir creates its folder for the owner alone. Without these added bits the other
    // account could not even reach the folders inside, and each start below would fail for that
    // reason instead.
    ASSERT_TRUE(QFile::setPermissions(dir.path(),
                                      QFile::permissions(dir.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString home = QDir(dir.path()).filePath(QStringLiteral("home"));
    const QString support = QDir(home).filePath(QStringLiteral(".local/share/Tallora/tallora-pos"));
    const QString root = QDir(support).filePath(QStringLiteral("merko_data"));
    const QString database = QDir(root).filePath(QStringLiteral("database.db"));
    ASSERT_TRUE(QDir().mkpath(support));  // root's, readable by everyone, writable by root only
    // Returns what the helper printed. If it cannot be launched the result is empty, so the
    // startsWith checks fail. The three starts build on one another: each stage removes the
    // obstacle the previous one met, so their order matters.
    const auto start = [&home] {
        QProcess helper;
        helper.start(QStringLiteral(TALLORA_HELPER_DIR "/store_start_helper"), {home, QStringLiteral("--as-nobody")});
        helper.waitForFinished(30000);
        return QString::fromUtf8(helper.readAllStandardOutput());
    };

    // The data folder cannot be made in the folder above it.
    QString said = start();
    // The closing newline makes the path match exactly. The data root begins with the support
    // path, so without it a failure naming merko_data would pass here as well.
    EXPECT_TRUE(said.startsWith(QStringLiteral("failed noPermission\npath ") + support + QLatin1Char('\n')))
        << said.toStdString();

    // The data folder is there, and not this account's to write to.
    ASSERT_TRUE(QDir().mkpath(root));
    said = start();
    EXPECT_TRUE(said.startsWith(QStringLiteral("failed noPermission\npath ") + root + QLatin1Char('\n')))
        << said.toStdString();
    // The wording tells a folder that exists but refuses writes from one that could not be made;
    // the kind is noPermission in both stages.
    EXPECT_TRUE(said.contains(QStringLiteral("detail Cannot write to the data folder"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Cannot create")));

    // The folder is open to all, the store's file is not this account's.
    writeStore(database);
    const QByteArray before = fileDigest(database);
    // chmod is not subject to the umask, so the folder really is open to all. That leaves the
    // database file, written by root, as the only thing refusing the other account.
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0777), 0);
    said = start();
    EXPECT_TRUE(said.startsWith(QStringLiteral("failed noPermission\npath ") + database + QLatin1Char('\n')))
        << said.toStdString();
    EXPECT_EQ(fileDigest(database), before);
}

#endif
