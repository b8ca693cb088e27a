#include "core/data/persistence/store_check.h"
#include "support/test_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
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
};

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

    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadWrite));
    const qint64 pages = bytes.size() / 4096;
    ASSERT_GT(pages, 20);
    bytes.seek((pages / 2) * 4096);
    bytes.write(QByteArray(4096, '\x5A'));
    bytes.close();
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
