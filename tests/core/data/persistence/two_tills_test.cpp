// Two tills on one data root, each in a process of its own: this test's
// process and a till helper that it drives through its standard input.
#include "core/data/persistence/backup_manager.h"
#include "core/data/sqlite/sqlite_manager.h"
#include "support/log_capture.h"
#include "support/test_db.h"
#include "support/backup_manager_test_access.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#ifdef TALLORA_HELPER_DIR

namespace {

QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A till in another process, driven line by line.
class Till {
public:
    explicit Till(const QString& dataRoot) {
        m_process.start(QStringLiteral(TALLORA_HELPER_DIR "/store_till_helper"), {dataRoot});
        m_process.waitForStarted(5000);
    }
    ~Till() {
        if (m_process.state() == QProcess::Running) {
            say("quit");
            if (!m_process.waitForFinished(10000)) m_process.kill();
        }
    }
    Till(const Till&) = delete;
    Till& operator=(const Till&) = delete;

    void say(const QByteArray& command) {
        m_process.write(command + '\n');
        m_process.waitForBytesWritten(1000);
    }
    // The next line it prints, waiting up to `limitMs`; empty when none came.
    QString nextLine(int limitMs = 30000) {
        QElapsedTimer waited;
        waited.start();
        while (!m_buffer.contains('\n') && waited.elapsed() < limitMs) {
            if (m_process.state() != QProcess::Running && m_process.bytesAvailable() == 0) break;
            m_process.waitForReadyRead(50);
            m_buffer += m_process.readAllStandardOutput();
        }
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0) return {};
        const QString line = QString::fromUtf8(m_buffer.left(end));
        m_buffer.remove(0, end + 1);
        return line;
    }
    QString sell(const QString& id) {
        say("sell " + id.toUtf8());
        return nextLine();
    }
    bool finish() {
        say("quit");
        return m_process.waitForFinished(10000) && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
    QByteArray m_buffer;
};

class TwoTillsTest : public TempDirTest {
protected:
    void SetUp() override {
        m_root = path(QStringLiteral("merko_data"));
        QDir().mkpath(m_root);
        // The store as a till left it at close, with one sale; and a backup of
        // it before a second sale.
        SqliteManager store(database());
        store.initialize();
        addSale(store, QStringLiteral("SINV-260100001"));
        BackupManager backups(m_root);
        ASSERT_TRUE(backups.createBackup());
        m_backup = backups.getAllBackups().value(0);
        addSale(store, QStringLiteral("SINV-260100002"));
        store.close();
    }

    QString database() const { return QDir(m_root).filePath(QStringLiteral("database.db")); }
    QStringList liveSales() const {
        SqliteManager store(database());
        store.initialize();
        QStringList ids;
        for (const auto& row : store.database().select(QStringLiteral("SELECT id FROM sales ORDER BY id")))
            ids << row.at(0).toString();
        return ids;
    }
    static void addSale(SqliteManager& store, const QString& id) {
        store.insert(QStringLiteral("sales"),
                     {{QStringLiteral("id"), id},
                      {QStringLiteral("total"), 5.75},
                      {QStringLiteral("created_at"), QStringLiteral("2026-01-05T09:00:00.000")}});
    }

    QString m_root;
    QString m_backup;
};

}  // namespace

// A till at its login screen on a cleanly closed store has written nothing,
// so its write-ahead log is empty; the store's lock still tells that it is
// open, and the restore leaves the store alone. The till's next sale is in
// the live file.
TEST_F(TwoTillsTest, ARestoreUnderATillThatHasTheStoreOpenIsRefusedAndTheTillsNextSaleIsKept) {
    Till till(m_root);
    ASSERT_EQ(till.nextLine(), QStringLiteral("ready"));
    const QString wal = database() + QStringLiteral("-wal");
    ASSERT_FALSE(QFileInfo(wal).size() > 0) << "the till has written nothing yet";
    const QByteArray before = digest(database());
    LogCapture log;

    BackupManager backups(m_root);
    EXPECT_EQ(backups.restore(m_backup), RestoreOutcome::storeInUse);

    EXPECT_EQ(digest(database()), before);
    EXPECT_EQ(backups.getAllBackups(), QStringList{m_backup}) << "no safety copy either";
    EXPECT_EQ(
        log.count(QStringLiteral("[ERROR   ] [BackupManager] Refusing restore: the store is open in another window")),
        1);
    EXPECT_EQ(till.sell(QStringLiteral("SINV-260100003")), QStringLiteral("sold SINV-260100003"));
    ASSERT_TRUE(till.finish());
    EXPECT_EQ(liveSales(), (QStringList{QStringLiteral("SINV-260100001"), QStringLiteral("SINV-260100002"),
                                        QStringLiteral("SINV-260100003")}));

    // Once that till has closed, the same restore goes through.
    EXPECT_EQ(backups.restore(m_backup), RestoreOutcome::restored);
    EXPECT_EQ(liveSales(), QStringList{QStringLiteral("SINV-260100001")});
}

// A till that starts while a restore is copying and renaming waits for it,
// then opens the restored file and sells into it.
TEST_F(TwoTillsTest, ATillThatOpensDuringARestoreWaitsForItAndSellsIntoTheRestoredFile) {
    BackupManager backups(m_root);
    std::unique_ptr<Till> till;
    QString duringTheSwap;
    BackupManagerTestAccess::setBeforeRestoreRenameHook(backups, [&] {
        till = std::make_unique<Till>(m_root);
        // It would be open in well under this; it waits instead.
        duringTheSwap = till->nextLine(1500);
    });

    ASSERT_EQ(backups.restore(m_backup), RestoreOutcome::restored);

    EXPECT_EQ(duringTheSwap, QString()) << "the till opened the store while it was being replaced";
    ASSERT_TRUE(till);
    ASSERT_EQ(till->nextLine(), QStringLiteral("ready"));
    EXPECT_EQ(till->sell(QStringLiteral("SINV-260100003")), QStringLiteral("sold SINV-260100003"));
    ASSERT_TRUE(till->finish());
    EXPECT_EQ(liveSales(), (QStringList{QStringLiteral("SINV-260100001"), QStringLiteral("SINV-260100003")}));
}

// Whatever put another file in the store's place (a copy by hand, an older
// build that knows no lock), the till never writes into the one it replaced:
// it refuses every sale from then on and says why.
TEST_F(TwoTillsTest, ATillWhoseFileWasReplacedUnderItSavesNothingAndSaysSo) {
    Till till(m_root);
    ASSERT_EQ(till.nextLine(), QStringLiteral("ready"));
    ASSERT_EQ(till.sell(QStringLiteral("SINV-260100003")), QStringLiteral("sold SINV-260100003"));

    // The backup's copy put in place behind the lock's back.
    const QString staged = database() + QStringLiteral(".other");
    ASSERT_TRUE(QFile::copy(QDir(m_backup).filePath(QStringLiteral("database.db")), staged));
    ASSERT_EQ(std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(database()).constData()), 0);
    for (const char* suffix : {"-wal", "-shm"}) QFile::remove(database() + QLatin1String(suffix));

    for (const char* id : {"SINV-260100004", "SINV-260100005"}) {
        const QString answer = till.sell(QString::fromLatin1(id));
        EXPECT_TRUE(answer.startsWith(QStringLiteral("failed The store's data was replaced from another window")))
            << answer.toStdString();
    }
    ASSERT_TRUE(till.finish());
    EXPECT_EQ(liveSales(), QStringList{QStringLiteral("SINV-260100001")});
}

// Opening while another till holds the write lock for longer than a sale
// waits (its busy timeout): the open waits for it as well, a few times over,
// instead of failing with "database is locked".
TEST_F(TwoTillsTest, AnOpenWaitsForAnotherTillsWriteLongerThanOneBusyTimeout) {
    Till till(m_root);
    ASSERT_EQ(till.nextLine(), QStringLiteral("ready"));
    till.say("hold 6500");
    ASSERT_EQ(till.nextLine(), QStringLiteral("holding"));

    SqliteManager store(database());
    EXPECT_NO_THROW(store.initialize());
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(till.nextLine(), QStringLiteral("released"));
}

#endif
