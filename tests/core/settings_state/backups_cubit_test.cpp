/*
 * Runs BackupsCubit against real backup folders of a test store and checks the notices it gives.
 * make() builds the cubit for a role and records its notices, and finish() runs one action and
 * waits for its end. Process exit and restart are replaced by handlers that only take notes, so a
 * restore cannot end the test program.
 */
#include "features/settings/state/backups_cubit.h"

#include "core/data/persistence/backup_manager.h"
#include "core/platform/app_process.h"
#include "support/test_persistence.h"

#include <QDir>
#include <QSignalSpy>

namespace {

using Kind = BackupsNotice::Kind;

class BackupsCubitTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        AppProcess::setExitHandler([this](int code, int delayMs) { m_exits.append({code, delayMs}); });
        // The failure callback is kept so that a test can call it later and play a restart that
        // did not work.
        AppProcess::setRestartHandler([this](int delayMs, std::function<void()> failed) {
            m_restarts.append(delayMs);
            m_restartFailed = std::move(failed);
        });
    }
    void TearDown() override {
        // The cubit goes first because it holds a plain pointer to the backup manager. The
        // handlers capture this fixture, so they are taken out as well before the base class tears
        // down the store.
        m_cubit.reset();
        AppProcess::setExitHandler({});
        AppProcess::setRestartHandler({});
        PersistenceTest::TearDown();
    }

    BackupManager& backups() const { return globalPersistenceManager()->backupManager(); }

    // A holder over the store's backups for someone in `role`.
    BackupsCubit& make(Permissions::Role role, bool withBackups = true) {
        // The cubit gets a function that reads this member, not a copy of the role. A second call
        // to make() destroys the earlier cubit, so references returned before it must not be used
        // again.
        m_role = role;
        m_cubit = std::make_unique<BackupsCubit>(
            BackupsCubit::Dependencies{withBackups ? &backups() : nullptr, [this] { return m_role; }});
        // Connected before load(), so a notice given during the load would be recorded too.
        QObject::connect(m_cubit.get(), &BackupsCubit::notice, [this](const BackupsNotice& n) { m_notices << n.kind; });
        m_cubit->load();
        return *m_cubit;
    }

    // Runs the action and waits for its end.
    template <class Action>
    void finish(Action action) {
        // The spy has to exist before the action starts. An action may end at once, and wait()
        // sees only signals that come after it is called, so the count is looked at first.
        QSignalSpy finished(m_cubit.get(), &BackupsCubit::actionFinished);
        action();
        ASSERT_TRUE(finished.count() > 0 || finished.wait(15000));
    }

    Permissions::Role m_role;
    std::unique_ptr<BackupsCubit> m_cubit;
    QList<Kind> m_notices;
    QList<QPair<int, int>> m_exits;
    QList<int> m_restarts;
    std::function<void()> m_restartFailed;
};

TEST_F(BackupsCubitTest, EveryActionIsAManagersAndIsRefusedToOthers) {
    ASSERT_TRUE(backups().createBackup());
    const QString folder = backups().getAllBackups().first();
    for (const Permissions::Role role : {Permissions::Role(), Permissions::Role(UserType::cashier)}) {
        BackupsCubit& cubit = make(role);
        // Cleared after make(), so the list holds just the answers to the four calls below. They
        // are checked without waiting, so a refusal has to come during the call itself.
        m_notices.clear();
        cubit.createBackup();
        cubit.deleteBackup(folder);
        cubit.checkRestore(folder);
        cubit.restore(folder);
        EXPECT_EQ(m_notices, QList<Kind>(4, Kind::notAllowed));
        EXPECT_FALSE(cubit.state().loading);
    }
    // A notice alone would not prove a refusal, so the effects are checked too: the one backup is
    // still there and the store was not closed.
    EXPECT_EQ(backups().getAllBackups(), QStringList{folder});
    EXPECT_TRUE(store().isOpen());
    EXPECT_TRUE(m_exits.isEmpty());
    EXPECT_TRUE(m_restarts.isEmpty());
}

TEST_F(BackupsCubitTest, MakesListsAndDeletesOnlyFoldersOfTheList) {
    BackupsCubit& cubit = make(UserType::manager);
    EXPECT_TRUE(cubit.state().available);
    EXPECT_TRUE(cubit.state().backups.isEmpty());

    finish([&] { cubit.createBackup(); });
    EXPECT_EQ(m_notices, QList<Kind>{Kind::created});
    ASSERT_EQ(cubit.state().backups.size(), 1);
    EXPECT_EQ(cubit.state().backups, backups().getAllBackups());
    EXPECT_FALSE(cubit.state().loading);

    // A folder beside the list is never removed, whatever its name.
    const QString outside = tempPath(QStringLiteral("backup_1"));
    ASSERT_TRUE(QDir().mkpath(outside));
    m_notices.clear();
    finish([&] { cubit.deleteBackup(outside); });
    EXPECT_EQ(m_notices, QList<Kind>{Kind::notABackupFolder});
    EXPECT_TRUE(QDir(outside).exists());

    m_notices.clear();
    // The path comes from the cubit's own list, which is what sets it apart from the folder
    // refused above.
    finish([&] { cubit.deleteBackup(cubit.state().backups.first()); });
    EXPECT_EQ(m_notices, QList<Kind>{Kind::deleted});
    EXPECT_TRUE(cubit.state().backups.isEmpty());
    EXPECT_TRUE(backups().getAllBackups().isEmpty());
}

TEST_F(BackupsCubitTest, ARestoreAsksOnlyForASoundBackupAndStartsTheProgramAgainAfterIt) {
    ASSERT_TRUE(backups().createBackup());
    const QString sound = backups().getAllBackups().first();
    const QString corrupt = QDir(backups().backupsPath()).filePath(QStringLiteral("backup_1"));
    ASSERT_TRUE(QDir().mkpath(corrupt));
    // The folder lies in the right place, but its database file holds plain text, so the check has
    // to look at the content.
    QFile junk(QDir(corrupt).filePath(QStringLiteral("database.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database");
    junk.close();

    BackupsCubit& cubit = make(UserType::manager);
    QSignalSpy ready(&cubit, &BackupsCubit::restoreReady);
    finish([&] { cubit.checkRestore(corrupt); });
    EXPECT_EQ(m_notices, QList<Kind>{Kind::corrupt});
    EXPECT_EQ(ready.count(), 0);

    m_notices.clear();
    cubit.checkRestore(sound);
    // There is no look at the count before this wait, so it relies on restoreReady coming from the
    // event loop after checkRestore() has returned.
    ASSERT_TRUE(ready.wait(15000));
    EXPECT_EQ(ready.first().first().toString(), sound);
    EXPECT_TRUE(m_notices.isEmpty());

    finish([&] { cubit.restore(sound); });
    EXPECT_EQ(m_notices, QList<Kind>{Kind::restored});
    // A successful restore asks for one restart after the cubit's own delay and for no plain exit.
    EXPECT_EQ(m_restarts, QList<int>{BackupsCubit::kExitDelayMs});
    EXPECT_TRUE(m_exits.isEmpty());

    // A program that cannot be started again is said so, never claimed.
    m_notices.clear();
    // Calling an empty std::function would throw, so the test first makes sure that the cubit
    // handed one over.
    ASSERT_TRUE(m_restartFailed);
    m_restartFailed();
    EXPECT_EQ(m_notices, QList<Kind>{Kind::restartFailed});
}

// Another window with the store open (a second store on the same file here,
// as a till in another process would hold it): the restore is refused before
// anything is written, and this window's store is open again.
TEST_F(BackupsCubitTest, ARestoreWhileAnotherWindowHasTheStoreOpenIsRefusedAndChangesNothing) {
    ASSERT_TRUE(backups().createBackup());
    const QString folder = backups().getAllBackups().first();
    // Lives until the end of the test body, so the second connection stays open during the whole
    // restore.
    SqliteManager otherWindow(globalPersistenceManager()->databasePath());
    otherWindow.initialize();
    BackupsCubit& cubit = make(UserType::manager);

    finish([&] { cubit.restore(folder); });

    EXPECT_EQ(m_notices, QList<Kind>{Kind::storeInUse});
    EXPECT_TRUE(m_restarts.isEmpty());
    EXPECT_TRUE(store().isOpen());
    EXPECT_FALSE(cubit.state().loading);
    EXPECT_EQ(backups().getAllBackups(), QStringList{folder});  // no safety copy either
}

TEST_F(BackupsCubitTest, WithoutABackupManagerNothingIsAvailable) {
    // With a null manager the calls below do nothing and give no notice. The role is a manager's,
    // so notAllowed cannot be the reason.
    BackupsCubit& cubit = make(UserType::manager, false);
    EXPECT_FALSE(cubit.state().available);
    cubit.createBackup();
    cubit.checkRestore(QStringLiteral("/nowhere"));
    EXPECT_TRUE(m_notices.isEmpty());
    EXPECT_FALSE(cubit.state().loading);
}

}  // namespace
