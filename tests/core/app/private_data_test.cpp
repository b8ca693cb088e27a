#include "core/auth/install_settings.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/logging/crash_logger.h"
#include "core/logging/file_logger.h"
#include "core/services/checkpoint_service.h"
#include "core/utils/app_paths.h"
#include "support/file_modes.h"
#include "support/scoped_home.h"
#include "support/logging_test_access.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

class PrivateDataTest : public ::testing::Test {
protected:
    void TearDown() override {
        setGlobalPersistenceManager(nullptr);
        CrashLoggerTestAccess::reset();
        FileLoggerTestAccess::reset();
    }
};

}  // namespace

// Password hashes and every sale are in these files: another account on the
// till must not be able to read them.
TEST_F(PrivateDataTest, EverythingTheTillWritesIsForItsOwnAccountOnly) {
    const ScopedHome home;
    const ScopedUmask everyoneReads(022);
    FileLoggerTestAccess::reset();
    FileLogger::instance().initialize(AppPaths::logsDir());
    CrashLogger::instance().initialize(AppPaths::crashDumpsDir());
    ASSERT_TRUE(PersistenceInitializer::initialize());
    FileLogger::info(QStringLiteral("a line"));
    ASSERT_FALSE(CrashLogger::instance().createCrashDump(QStringLiteral("test"), QStringLiteral("boom"), {}).isEmpty());
    ASSERT_TRUE(CheckpointService().createCheckpoint(QStringLiteral("startup"), QStringLiteral("system")));
    BackupManager& backups = globalPersistenceManager()->backupManager();
    ASSERT_TRUE(backups.createBackup());
    ASSERT_TRUE(backups.createPeriodicBackup());
    const QString backup = backups.getAllBackups().first();
    PersistenceInitializer::closeDatabase();
    ASSERT_TRUE(backups.restoreFromBackup(backup));  // also makes a safety copy
    PersistenceInitializer::reopenDatabase();
    FileLogger::instance().flush();

    const QString support = AppPaths::applicationSupportDir();
    for (const QString& folder : {AppPaths::logsDir(), AppPaths::crashDumpsDir(), AppPaths::dataRoot(),
                                  QDir(AppPaths::dataRoot()).filePath(QStringLiteral("backups")),
                                  QDir(AppPaths::dataRoot()).filePath(QStringLiteral("checkpoints"))})
        ASSERT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_EQ(permissionBits(support), 0700u);
    int files = 0;
    QDirIterator it(support, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool folder = QFileInfo(path).isDir();
        if (!folder) ++files;
        EXPECT_EQ(permissionBits(path), folder ? 0700u : 0600u) << path.toStdString();
    }
    // The log, the crash report, the database and its side files, the
    // checkpoint, three copies and the marker of the timer's backup.
    EXPECT_GE(files, 9);
}

// The folders the till makes above its data (its share of ~/.local/share and
// of ~/.config) are as private as the data in them, whatever the umask: at
// 000 a folder made the plain way is everyone's to list and to write into.
TEST_F(PrivateDataTest, TheFoldersTheTillMakesAboveItsDataAreItsOwnOnly) {
    const ScopedHome home;
    const ScopedUmask nothingMasked(000);
    // There before the till: kept as it is.
    const QString configHome = QDir(home.path()).filePath(QStringLiteral(".config"));
    ASSERT_TRUE(QDir().mkpath(configHome));
    ASSERT_TRUE(QFile::setPermissions(configHome, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
    ASSERT_TRUE(PersistenceInitializer::initialize());
    const QString config = QDir(configHome).filePath(QStringLiteral("Tallora/tallora-pos/tallora-pos.conf"));
    ASSERT_EQ(InstallSettings(config).setAdminPassword(QStringLiteral("s3cret"), PasswordHasher(1000)), QString());

    QStringList made;
    for (QString folder = AppPaths::dataRoot(); folder != home.path(); folder = QFileInfo(folder).path())
        made << folder;
    for (QString folder = QFileInfo(config).path(); folder != configHome; folder = QFileInfo(folder).path())
        made << folder;
    ASSERT_GE(made.size(), 6);
    for (const QString& folder : made) EXPECT_EQ(permissionBits(folder), 0700u) << folder.toStdString();
    EXPECT_EQ(permissionBits(configHome), 0705u);
}
