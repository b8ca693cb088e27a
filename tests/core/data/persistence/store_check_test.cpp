#include "core/data/persistence/store_check.h"
#include "support/test_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class StoreCheckTest : public TempDirTest {
protected:
    // A closed store whose products fill a few hundred pages.
    QString writeStore(const QString& name = QStringLiteral("database.db")) {
        auto store = openStore(name);
        store->transaction([](SqlOperations& tx) {
            for (int i = 0; i < 3000; ++i)
                tx.insert(QStringLiteral("products"), {{QStringLiteral("id"), QString::number(6281000000000 + i)},
                                                       {QStringLiteral("barcode"), QString::number(6281000000000 + i)},
                                                       {QStringLiteral("name"), QString(80, QLatin1Char('x'))},
                                                       {QStringLiteral("price"), 4.5},
                                                       {QStringLiteral("created_at"), QStringLiteral("2026-01-01")}});
        });
        store->close();
        return path(name);
    }
    // A backup folder holding a copy (or not), modified at `seconds`.
    QString backupFolder(const QString& name, qint64 seconds, bool withCopy) {
        const QString folder = path(QStringLiteral("backups/") + name);
        QDir().mkpath(folder);
        if (withCopy)
            QFile::copy(path(QStringLiteral("database.db")), QDir(folder).filePath(QStringLiteral("database.db")));
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0);
        return folder;
    }
    // A page in the middle overwritten, the first page left sound.
    static void damageMiddlePage(const QString& file) {
        QFile bytes(file);
        ASSERT_TRUE(bytes.open(QIODevice::ReadWrite));
        const qint64 pages = bytes.size() / 4096;
        ASSERT_GT(pages, 20);
        bytes.seek((pages / 2) * 4096);
        bytes.write(QByteArray(4096, '\x5A'));
    }
};

// The nice values of this process's threads.
QList<int> threadNiceValues() {
    QList<int> values;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // After the name in brackets (which may hold spaces): state is the
        // first field, the nice value the seventeenth.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 16) values << fields.at(16).toInt();
    }
    return values;
}

}  // namespace

// Pages damaged behind a sound first page: the store opens as if nothing were
// wrong, and only the check finds it, naming the newest backup that holds a copy.
TEST_F(StoreCheckTest, DamagedPagesBehindAGoodHeaderAreFoundAndTheNewestBackupIsNamed) {
    const QString file = writeStore();
    backupFolder(QStringLiteral("backup_1767600000000"), 1767600000, true);
    const QString newest = backupFolder(QStringLiteral("pre_restore_1767700000000"), 1767700000, true);
    backupFolder(QStringLiteral("backup_1767800000000"), 1767800000, false);  // killed before its copy

    const StoreCheck::Result sound = StoreCheck::check(file, path(QStringLiteral("backups")));
    EXPECT_FALSE(sound.damaged);
    EXPECT_TRUE(sound.problems.isEmpty());

    damageMiddlePage(file);
    {
        SqliteManager store(file);
        EXPECT_NO_THROW(store.initialize()) << "the damage is not on a page the open reads";
    }

    const StoreCheck::Result damaged = StoreCheck::check(file, path(QStringLiteral("backups")));
    EXPECT_TRUE(damaged.damaged);
    EXPECT_FALSE(damaged.problems.isEmpty());
    EXPECT_LE(damaged.problems.size(), StoreCheck::kProblemsKept);
    EXPECT_EQ(damaged.newestBackup, newest);
}

TEST_F(StoreCheckTest, AFileThatCannotBeReadCountsAsDamaged) {
    const StoreCheck::Result missing =
        StoreCheck::check(path(QStringLiteral("none.db")), path(QStringLiteral("backups")));
    EXPECT_TRUE(missing.damaged);
    EXPECT_EQ(missing.problems.size(), 1);
    EXPECT_TRUE(missing.newestBackup.isEmpty());
}

// The check the start runs in the background: on a thread of its own below
// the till's, it still finds the damage and tells of it.
TEST_F(StoreCheckTest, TheBackgroundCheckRunsBelowTheTillAndStillFindsDamage) {
    const QString file = writeStore();
    damageMiddlePage(file);
    StoreCheck& check = StoreCheck::instance();
    check.reset();
    QSignalSpy told(&check, &StoreCheck::finished);
    const int own = ::getpriority(PRIO_PROCESS, 0);

    check.start(file, path(QStringLiteral("backups"))).waitForFinished();
    ASSERT_TRUE(told.wait(5000));
    EXPECT_TRUE(check.isDamaged());
    ASSERT_TRUE(check.result());
    EXPECT_FALSE(check.result()->problems.isEmpty());

    // The check's thread stays for a while after it, at its lowered priority
    // (a process already at the lowest has nothing lower to go to).
    const int lowered = std::min(own + 10, 19);
    if (lowered > own) {
        EXPECT_TRUE(threadNiceValues().contains(lowered)) << "no thread of the process runs below it";
    }
    check.reset();
}

// At the application's end the check is stopped: whatever it read by then
// says nothing about the file, so it neither reports damage nor delivers.
TEST_F(StoreCheckTest, AStoppedCheckTellsNothingUntilItIsReset) {
    const QString file = writeStore();
    damageMiddlePage(file);
    StoreCheck& check = StoreCheck::instance();
    check.reset();
    QSignalSpy told(&check, &StoreCheck::finished);

    check.stop();
    check.start(file, path(QStringLiteral("backups"))).waitForFinished();
    QCoreApplication::processEvents();
    EXPECT_EQ(told.count(), 0);
    EXPECT_FALSE(check.result());

    check.reset();
    check.start(file, path(QStringLiteral("backups"))).waitForFinished();
    ASSERT_TRUE(told.wait(5000));
    EXPECT_TRUE(check.isDamaged());
    check.reset();
}
