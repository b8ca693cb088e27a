/*
 * Drives the data management page with mouse clicks and direct calls against a real store on disk,
 * and checks both what the page shows and what becomes of the files. A typical test logs in, makes
 * backups through the backup manager, shows the page, answers the dialog that opens and then reads
 * toasts, cards and recorded restarts or exits. The store name serves as a marker: it is changed
 * after a backup is made, so reading it later tells which data is live. Digests of the files under
 * the data root show whether a refused action touched anything. The order matters: backups and
 * file times must be in place before the page is shown.
 */
#include "settings_ui_support.h"

#include "core/data/persistence/backup_manager.h"
#include "core/data/sqlite/sqlite_connection.h"
#include "core/services/checkpoint_service.h"
#include "core/ui/components/prompt.h"
#include "features/settings/ui/data_management/data_management_screen.h"
#include "support/app_services_access.h"
#include "support/backup_manager_test_access.h"
#include "support/checkpoint_service_test_access.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>

using namespace settings_test;

namespace {

// Sets the modification time of a file or folder.
bool touch(const QString& path, const QDateTime& at) {
    const qint64 seconds = at.toSecsSinceEpoch();
    // utimensat takes the access time first and the modification time second. Both get the same
    // whole second, so a fraction of a second in the given time is dropped.
    const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    // AT_FDCWD makes a relative path count from the working directory. The result is false when
    // the call fails, which is why callers wrap it in QVERIFY.
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function and around each of its data rows, so
// no test may count on backups or settings left by another. The helpers below share one
// environment and one counter.
class SettingsDataTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_env.setUp(); }
    void cleanup() { m_env.tearDown(); }

    void withoutABackupManagerTheNoticeShows();
    void backupsAreListedNewestFirstWithWesternDigitDates_data();
    void backupsAreListedNewestFirstWithWesternDigitDates();
    void folderSizeCountsEveryFileBelow();
    void createBackupAddsOneAndAnnounces();
    void backupActionsNeedAManager();
    void refusedRestoresChangeNoFile_data();
    void refusedRestoresChangeNoFile();
    void cancellingTheRestoreChangesNothing();
    void aSuccessfulRestoreStartsTheProgramAgainTwoSecondsLater();
    void aRestoreWhileAnotherWindowHasTheStoreOpenIsRefused();
    void aFailedRestoreReopensTheStoreAndSaysSo();
    void deleteRemovesOnlyTheChosenFolder();
    void checkpointsAreListedAndCannotBeRestored();

private:
    // Tests read the cards as soon as this returns, so backups, checkpoints and their file times
    // have to be prepared before the call.
    DataManagementScreen* showPage() {
        auto* page = makeDataManagementPage(appServices());
        m_env.show(page);
        return page;
    }
    // Needs an environment that was set up with a backup manager, because the pointer is
    // dereferenced unchecked. The test that runs without a manager does not call it.
    BackupManager& backups() { return *appServices().backups; }
    // Makes one backup and returns its folder, taken from the head of the manager's list. Each
    // call pins the clock further ahead of the real time: 60 seconds for the first backup, 120 for
    // the second, so two quick calls do not share a moment.
    QString makeBackup() {
        Clock::setFixed(QDateTime::currentDateTime().addSecs(++m_made * 60));
        // QVERIFY leaves the enclosing function with a bare return, which would not compile in a
        // function that returns a QString. Inside the lambda it records the failure and the helper
        // carries on.
        [&] { QVERIFY(backups().createBackup()); }();
        // value(0) gives an empty string for an empty list, where first() would assert.
        return backups().getAllBackups().value(0);
    }
    // Every file of the data root outside the backups, with its digest.
    QMap<QString, QByteArray> liveFiles() {
        // The map is keyed by path relative to the data root, so comparing two snapshots catches
        // added and removed files as well as changed contents.
        QMap<QString, QByteArray> files;
        // Hidden files have to be asked for, or a stray dot file left by an action would go
        // unnoticed.
        QDirIterator it(m_env.dataRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(m_env.dataRoot()).relativeFilePath(path);
            // The backups are counted separately by the tests. SQLite's -shm file is a shared
            // index that may change on mere reading, so it says nothing about the data.
            if (relative.startsWith(QLatin1String("backups/")) || relative.endsWith(QLatin1String("-shm"))) continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                files.insert(relative, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
        return files;
    }
    // Asks through the program's own connection, so a right answer also proves that the store is
    // open again after a refused or failed restore.
    QString storeName() {
        return globalSqliteManager()
            .database()
            .scalar(QStringLiteral("SELECT store_name FROM store_settings"))
            .toString();
    }
    // Fills in the name alone and leaves the other fields of StoreInfo at their defaults. A failed
    // save is recorded here, but the calling test goes on, since QVERIFY returns from this helper
    // and not from the test.
    void setStoreName(const QString& name) {
        StoreInfo info;
        info.name = name;
        QVERIFY(StoreInfoRepository(globalStoreAccess()).saveStoreInfo(info));
    }
    // Finds the card by its folder, not by its position. When no card matches, nothing is clicked
    // and the caller fails at its next wait for a dialog or toast.
    void clickRestoreOf(DataManagementScreen* page, const QString& folder) {
        for (BackupCard* card : page->backupCards())
            if (card->folderPath() == folder) QTest::mouseClick(card->restoreButton(), Qt::LeftButton);
    }

    Environment m_env;
    // Counts the backups of the whole run. It is not reset in init(), so the offset used by
    // makeBackup() keeps growing from test to test.
    int m_made = 0;
};

void SettingsDataTest::withoutABackupManagerTheNoticeShows() {
    // init() has already built an environment with a manager, so that one is taken down before a
    // second is built without it. cleanup() then takes down the second.
    m_env.tearDown();
    m_env.setUp(false);
    m_env.login(QStringLiteral("boss"));
    // A plain page is shown first so that the back button has somewhere to return to; the last
    // check expects exactly this page.
    auto* below = new QWidget;
    m_env.show(below);
    DataManagementScreen* page = showPage();
    QVERIFY(!page->hasBackupManager());
    const QStringList texts = labelTexts(page);
    QVERIFY(texts.contains(QStringLiteral("Security System Disabled")));
    QVERIFY(texts.contains(QStringLiteral("You must enable security system first in settings")));
    QVERIFY(page->tabButtons().isEmpty());
    QVERIFY(!page->createButton());
    // There is no create button to click in this state, so the actions are called directly. They
    // must end quietly, without opening a question.
    page->createBackup();
    page->restoreBackup(QStringLiteral("/anything"));
    QVERIFY(openDialogs<ConfirmDialog>().isEmpty());
    QCOMPARE(page->backButton()->text(), QStringLiteral("Back"));
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QCOMPARE(AppNavigator::instance().current(), below);
}

void SettingsDataTest::backupsAreListedNewestFirstWithWesternDigitDates_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("latest");
    // The expected times match the folder times set in the test: 21:05 becomes 09:05 with the
    // evening marker, and 8:00 becomes 08:00 with the morning one.
    QTest::addColumn<QString>("evening");
    QTest::addColumn<QString>("morning");
    // Western digits in both; the day-period marker in the page's language.
    QTest::addRow("en") << "en"
                        << "Latest"
                        << "09:05 PM"
                        << "08:00 AM";
    QTest::addRow("ar") << "ar"
                        << "الأحدث"
                        << "09:05 م"
                        << "08:00 ص";
}

void SettingsDataTest::backupsAreListedNewestFirstWithWesternDigitDates() {
    QFETCH(QString, language);
    QFETCH(QString, latest);
    QFETCH(QString, evening);
    QFETCH(QString, morning);
    Localization::instance().setLanguageCode(language);
    m_env.login(QStringLiteral("boss"));
    // The folders are made in the order oldest, newest, middle, which differs from the dates given
    // to them below. A list sorted by creation would start with the middle one and fail.
    const QString oldest = makeBackup();
    const QString newest = makeBackup();
    const QString middle = makeBackup();
    // The order is by modification time, not by name.
    QVERIFY(touch(oldest, QDateTime(QDate(2026, 5, 2), QTime(8, 0))));
    QVERIFY(touch(middle, QDateTime(QDate(2026, 5, 3), QTime(12, 30))));
    QVERIFY(touch(newest, QDateTime(QDate(2026, 5, 4), QTime(21, 5))));

    DataManagementScreen* page = showPage();
    const QList<BackupCard*> cards = page->backupCards();
    QCOMPARE(cards.size(), 3);
    QCOMPARE(cards.at(0)->folderPath(), newest);
    QCOMPARE(cards.at(1)->folderPath(), middle);
    QCOMPARE(cards.at(2)->folderPath(), oldest);
    QVERIFY(cards.at(0)->isLatest());
    QVERIFY(!cards.at(1)->isLatest() && !cards.at(2)->isLatest());
    QVERIFY(labelTexts(cards.at(0)).contains(latest));
    QVERIFY(!labelTexts(cards.at(1)).contains(latest));
    QCOMPARE(cards.at(0)->nameText(), QFileInfo(newest).fileName());
    // The size of a real backup is not fixed, so the expected text comes from the page's own
    // functions. Their results are checked against known numbers in
    // folderSizeCountsEveryFileBelow().
    const QString size = DataManagementScreen::sizeText(DataManagementScreen::dirSize(newest));
    QCOMPARE(cards.at(0)->chipTexts(), (QStringList{"2026/05/04", evening, size}));
    // The third chip, the size, is left out here; the date and time are enough to show that the
    // morning marker is used.
    QCOMPARE(cards.at(2)->chipTexts().mid(0, 2), (QStringList{"2026/05/02", morning}));
    QVERIFY(page->headerCounts().value(0).startsWith(QStringLiteral("3|")));
}

void SettingsDataTest::folderSizeCountsEveryFileBelow() {
    const QString folder = QDir(m_env.dataRoot()).filePath(QStringLiteral("sized"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inner/deeper")));
    // The QFile closes when the lambda ends, which flushes the bytes to disk before the folder is
    // measured.
    const auto write = [](const QString& path, int bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    };
    write(folder + QStringLiteral("/a.bin"), 3000);
    write(folder + QStringLiteral("/inner/deeper/b.bin"), 2000);
    // A link counts nothing, even to a big file.
    write(QDir(m_env.dataRoot()).filePath(QStringLiteral("big.bin")), 900000);
    QVERIFY(
        QFile::link(QDir(m_env.dataRoot()).filePath(QStringLiteral("big.bin")), folder + QStringLiteral("/link.bin")));
    // 3000 bytes at the top plus 2000 two levels down. Following the link would give 905000
    // instead.
    QCOMPARE(DataManagementScreen::dirSize(folder), 5000);
    // A megabyte is 1048576 bytes here: 5000 of them round down to 0.00, and 1310720 divided by
    // 1048576 is exactly 1.25. Counting in millions would give 1.31 for the second.
    QCOMPARE(DataManagementScreen::sizeText(5000), QStringLiteral("0.00 MB"));
    QCOMPARE(DataManagementScreen::sizeText(1310720), QStringLiteral("1.25 MB"));
    // A folder that does not exist measures 0 and raises no error.
    QCOMPARE(DataManagementScreen::dirSize(folder + QStringLiteral("/missing")), 0);
}

void SettingsDataTest::createBackupAddsOneAndAnnounces() {
    m_env.login(QStringLiteral("boss"));
    makeBackup();
    DataManagementScreen* page = showPage();
    QCOMPARE(page->backupCards().size(), 1);
    // makeBackup() left the clock pinned, so it is moved on by hand; otherwise the second backup
    // would carry the same moment as the first.
    Clock::advance(60000);
    // The toast is read when the action ends: a slow reload of the list may outlast its two seconds.
    QStringList toastsAtTheEnd;
    // The connection lives as long as this object. Being declared after the list, it is destroyed
    // before it, so a late signal cannot write to a list that is gone.
    QObject watch;
    connect(page, &DataManagementScreen::actionFinished, &watch, [&] { toastsAtTheEnd = toastTexts(); });
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    // Has to be checked before the event loop runs again: the click starts the work, and the QTRY
    // below lets it finish.
    QVERIFY(page->isLoading());
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("loadingView")));
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(toastsAtTheEnd.contains(QStringLiteral("Backup created successfully")));
    // Both the page's data and the drawn cards must have grown, which shows that the list was read
    // again after the action.
    QCOMPARE(page->backups().size(), 2);
    QCOMPARE(page->backupCards().size(), 2);
}

void SettingsDataTest::backupActionsNeedAManager() {
    m_env.login(QStringLiteral("boss"));
    // Made while the manager is signed in, so that the cashier has something to restore and
    // delete.
    const QString folder = makeBackup();
    m_env.users().logout();
    m_env.login(QStringLiteral("till"));
    DataManagementScreen* page = showPage();
    const QString refusal = userMsgText(UserMsg::notAllowed, false);

    page->createBackup();
    // The refusal comes before any work starts, so the page does not enter its loading state.
    QVERIFY(!page->isLoading());
    page->restoreBackup(folder);
    QTRY_VERIFY(toastTexts().contains(refusal));
    // The absence of a dialog cannot be waited for, so a short pause gives a wrongly opened one
    // time to appear.
    QTest::qWait(50);
    QVERIFY(openDialogs<ConfirmDialog>().isEmpty());
    // Deleting asks its question even of a cashier; the refusal takes effect after the answer.
    // That is why the test confirms and then checks that the folder is still there.
    page->deleteBackup(folder);
    auto* question = waitForDialog<ConfirmDialog>();
    QVERIFY(question);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(openDialogs<ConfirmDialog>().isEmpty());
    QVERIFY(QFileInfo::exists(folder));
    QCOMPARE(backups().getAllBackups().size(), 1);
}

void SettingsDataTest::refusedRestoresChangeNoFile_data() {
    // The fault column picks the damage done in the test: "garbage" and "missing" have branches of
    // their own, and any other value takes the schema branch.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("toast");
    const QString corrupt = QStringLiteral("This backup is corrupt or unreadable, so nothing was restored.");
    QTest::addRow("corrupt copy") << "garbage" << corrupt;
    QTest::addRow("folder without a database file") << "missing" << corrupt;
    QTest::addRow("newer schema") << "v7"
                                  << "This backup was created by a newer version of the app. Update the app before "
                                     "restoring it.";
}

void SettingsDataTest::refusedRestoresChangeNoFile() {
    QFETCH(QString, fault);
    QFETCH(QString, toast);
    m_env.login(QStringLiteral("boss"));
    const QString folder = makeBackup();
    const QString copy = QDir(folder).filePath(QStringLiteral("database.db"));
    if (fault == QLatin1String("garbage")) {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file keeps a plausible size but loses the header that SQLite expects at its start.
        file.write(QByteArray(8192, '\x5A'));
    } else if (fault == QLatin1String("missing")) {
        QVERIFY(QFile::remove(copy));
    } else {
        // The connection goes out of scope at the end of this branch, so the changed copy is
        // closed before the page looks at it.
        auto connection = SqliteConnection::open(copy, SqliteConnection::Mode::ReadWriteCreate);
        // user_version is an integer that SQLite keeps in the file for the application's own use.
        // The row expects 7 to be taken as newer than the program knows.
        connection->execute(QStringLiteral("PRAGMA user_version = 7"));
    }
    // Set after the backup, so a restore that went through by mistake would bring the earlier name
    // back. The snapshot is taken after this write, or the write itself would count as a change.
    setStoreName(QStringLiteral("Live data"));
    const auto before = liveFiles();

    DataManagementScreen* page = showPage();
    clickRestoreOf(page, folder);
    // These faults are found before the user is asked anything, so the toast appears without a
    // question having been shown.
    QTRY_VERIFY(toastTexts().contains(toast));
    QVERIFY(openDialogs<ConfirmDialog>().isEmpty());
    QCOMPARE(liveFiles(), before);
    QCOMPARE(storeName(), QStringLiteral("Live data"));
    QVERIFY(m_env.exits().isEmpty());
    QCOMPARE(backups().getAllBackups().size(), 1);  // no safety copy either
}

void SettingsDataTest::cancellingTheRestoreChangesNothing() {
    m_env.login(QStringLiteral("boss"));
    const QString folder = makeBackup();
    setStoreName(QStringLiteral("Live data"));
    DataManagementScreen* page = showPage();
    clickRestoreOf(page, folder);
    auto* question = waitForDialog<ConfirmDialog>();
    QVERIFY(question);
    // Dismisses the question through reject(), not through its cancel button, which the delete
    // test covers.
    question->reject();
    QTRY_VERIFY(openDialogs<ConfirmDialog>().isEmpty());
    QCOMPARE(storeName(), QStringLiteral("Live data"));
    QVERIFY(!page->isLoading());
    QVERIFY(m_env.exits().isEmpty());
}

void SettingsDataTest::aSuccessfulRestoreStartsTheProgramAgainTwoSecondsLater() {
    m_env.login(QStringLiteral("boss"));
    setStoreName(QStringLiteral("Before"));
    const QString folder = makeBackup();
    // The question takes its date from the database file inside the folder, whereas the cards show
    // the folder's own time. 21:05 on May 4 must therefore appear in the message as 9:05 PM.
    QVERIFY(touch(QDir(folder).filePath(QStringLiteral("database.db")), QDateTime(QDate(2026, 5, 4), QTime(21, 5))));
    setStoreName(QStringLiteral("After"));

    DataManagementScreen* page = showPage();
    clickRestoreOf(page, folder);
    auto* question = waitForDialog<ConfirmDialog>();
    QVERIFY(question);
    QCOMPARE(question->titleText(), QStringLiteral("Confirm Restore"));
    QCOMPARE(
        question->messageText(),
        QStringLiteral("This replaces all current data with the backup from May 4, 2026 9:05 PM. Anything entered "
                       "after that will be permanently lost. A safety copy of the current data is saved first, and "
                       "the app will restart."));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);

    // The environment records the requested delay and does not restart the test. A list holding
    // the single value 2000 means one restart, asked for once, after two seconds.
    QTRY_COMPARE(m_env.restarts(), QList<int>{2000});
    QVERIFY(m_env.exits().isEmpty());
    QVERIFY(toastTexts().contains(QStringLiteral("Restoration successful. Restarting...")));
    // The page stays busy until the restart and does not go back to its list.
    QVERIFY(page->isLoading());
    // The live file now holds the backup; the data it replaced is in a safety copy.
    auto live = SqliteConnection::open(m_env.persistence().databasePath(), SqliteConnection::Mode::ReadOnly);
    // A separate read-only connection is used, so the answer comes from the file on disk and not
    // from the connection the program had before the restore.
    QCOMPARE(live->scalar(QStringLiteral("SELECT store_name FROM store_settings")).toString(),
             QStringLiteral("Before"));
    // The folder made before the restore is listed too, so the safety copy is told apart by the
    // prefix of its name.
    bool safetyCopy = false;
    for (const QString& path : backups().getAllBackups())
        safetyCopy |= QFileInfo(path).fileName().startsWith(QLatin1String("pre_restore_"));
    QVERIFY(safetyCopy);

    // When the program cannot start again, the page says it will close, and
    // closes once that is read, never claiming a restart.
    PromptScript prompts;
    // Up to here no exit was recorded, so the one checked below can be put down to the failed
    // restart.
    m_env.failRestart();
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().title, QStringLiteral("Start the application again"));
    QVERIFY(prompts.asked().first().message.contains(QStringLiteral("could not start itself again")));
    QCOMPARE(m_env.exits(), (QList<QPair<int, int>>{{0, 0}}));
}

// A till in another window has the store open: the restore is refused with
// the cause, nothing changes and this window's store is open again.
void SettingsDataTest::aRestoreWhileAnotherWindowHasTheStoreOpenIsRefused() {
    m_env.login(QStringLiteral("boss"));
    const QString folder = makeBackup();
    setStoreName(QStringLiteral("Live data"));
    // A second manager on the same file plays the other window. It is a local of the test, so it
    // still holds the store when the restore is confirmed.
    SqliteManager otherWindow(m_env.persistence().databasePath());
    otherWindow.initialize();

    DataManagementScreen* page = showPage();
    clickRestoreOf(page, folder);
    auto* question = waitForDialog<ConfirmDialog>();
    QVERIFY(question);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);

    // Unlike a corrupt copy, this obstacle is reported after the question has been confirmed.
    QTRY_VERIFY(
        toastTexts().contains(QStringLiteral("The store is open in another window; close it and restore again.")));
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(storeName(), QStringLiteral("Live data"));
    // The list holds the original folder and nothing else, so no safety copy stays behind from the
    // refused attempt.
    QCOMPARE(backups().getAllBackups(), QStringList{folder});
    QVERIFY(m_env.restarts().isEmpty());
}

void SettingsDataTest::aFailedRestoreReopensTheStoreAndSaysSo() {
    m_env.login(QStringLiteral("boss"));
    setStoreName(QStringLiteral("Before"));
    const QString folder = makeBackup();
    setStoreName(QStringLiteral("After"));
    // The hook throws after the user has confirmed, which makes the restore fail part way and not
    // at its first checks.
    BackupManagerTestAccess::setBeforeRestoreRenameHook(backups(), [] { throw std::runtime_error("disk full"); });
    // Counted beforehand, so the test can tell a store that was merely reopened from one that also
    // kept its rows.
    const int accounts = globalSqliteManager().database().scalar(QStringLiteral("SELECT COUNT(*) FROM users")).toInt();

    DataManagementScreen* page = showPage();
    clickRestoreOf(page, folder);
    auto* question = waitForDialog<ConfirmDialog>();
    QVERIFY(question);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);

    QTRY_VERIFY(!page->isLoading());
    bool told = false;
    // The start and the end of the toast are compared; the text between them is left open.
    for (const QString& text : toastTexts())
        told |= text.startsWith(QLatin1String("Backup restoration failed")) &&
                text.endsWith(QLatin1String("Your current data was not changed."));
    QVERIFY(told);
    QVERIFY(m_env.exits().isEmpty());
    // The store is open again and holds what it held (closing it folds its
    // log into the file, so the bytes may differ; the data does not).
    QCOMPARE(storeName(), QStringLiteral("After"));
    QCOMPARE(globalSqliteManager().database().scalar(QStringLiteral("SELECT COUNT(*) FROM users")).toInt(), accounts);
    // The hook sits on the manager, not on the page, so it is taken off again here.
    BackupManagerTestAccess::setBeforeRestoreRenameHook(backups(), {});
}

void SettingsDataTest::deleteRemovesOnlyTheChosenFolder() {
    m_env.login(QStringLiteral("boss"));
    const QString kept = makeBackup();
    const QString doomed = makeBackup();
    const auto live = liveFiles();
    DataManagementScreen* page = showPage();

    // The first pass cancels and the second confirms. The folder must therefore exist after the
    // first and be gone after the second, which is what comparing with !confirm expresses.
    for (const bool confirm : {false, true}) {
        // The cards are fetched again in each pass, so the second does not depend on pointers kept
        // from the first.
        for (BackupCard* card : page->backupCards())
            if (card->folderPath() == doomed) QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
        auto* question = waitForDialog<ConfirmDialog>();
        QVERIFY(question);
        QCOMPARE(question->titleText(), QStringLiteral("Delete Backup"));
        QCOMPARE(question->messageText(),
                 QStringLiteral("Are you sure you want to delete this backup?\n\nThis action cannot be undone."));
        QTest::mouseClick(confirm ? question->confirmButton() : question->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(openDialogs<ConfirmDialog>().isEmpty());
        QCOMPARE(QFileInfo::exists(doomed), !confirm);
    }
    QTRY_VERIFY(toastTexts().contains(QStringLiteral("Backup deleted successfully")));
    QVERIFY(QFileInfo::exists(kept));
    QCOMPARE(page->backupCards().size(), 1);
    QCOMPARE(liveFiles().value(QStringLiteral("database.db")), live.value(QStringLiteral("database.db")));

    // A folder that has meanwhile vanished: no toast, no reload.
    dismissToasts();
    // The folder is removed behind the page's back, so its card is still on screen. The earlier
    // toasts were dismissed first, or the check for no toast would find the one from the
    // successful delete.
    QVERIFY(QDir(kept).removeRecursively());
    page->deleteBackup(kept);
    auto* again = waitForDialog<ConfirmDialog>();
    QVERIFY(again);
    QTest::mouseClick(again->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(openDialogs<ConfirmDialog>().isEmpty());
    QVERIFY(toastTexts().isEmpty());
    // One card remains although its folder is gone, which shows that the list was not read again.
    QCOMPARE(page->backupCards().size(), 1);
}

void SettingsDataTest::checkpointsAreListedAndCannotBeRestored() {
    m_env.login(QStringLiteral("boss"));  // writes the login checkpoint
    const QString bare =
        QDir(CheckpointServiceTestAccess::checkpointsPath()).filePath(QStringLiteral("checkpoint_1_bare"));
    QVERIFY(QDir().mkpath(bare));
    QFile metadata(QDir(bare).filePath(QStringLiteral("metadata.json")));
    QVERIFY(metadata.open(QIODevice::WriteOnly));
    // An empty object leaves out every field, so the card must fall back to the title
    // "Auto-checkpoint" and the name "System" checked below.
    metadata.write("{}");
    // Closed before its time is set: bytes flushed later would give the file a new modification
    // time.
    metadata.close();
    QVERIFY(touch(metadata.fileName(), QDateTime(QDate(2020, 1, 1), QTime(0, 0))));
    // The folder is dated after the file was created in it, because adding an entry renews a
    // folder's time. The year 2020 puts this checkpoint behind the one just written at login.
    QVERIFY(touch(bare, QDateTime(QDate(2020, 1, 1), QTime(0, 0))));

    DataManagementScreen* page = showPage();
    page->setCurrentTab(1);
    const QList<CheckpointCard*> cards = page->checkpointCards();
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards.at(0)->titleText(), QStringLiteral("login_boss"));
    QVERIFY(cards.at(0)->isLatest());
    QCOMPARE(cards.at(1)->titleText(), QStringLiteral("Auto-checkpoint"));
    QCOMPARE(cards.at(1)->chipTexts().value(0), QStringLiteral("System"));
    QCOMPARE(page->tabButtons().at(1)->accessibleName(), QStringLiteral(" checkpoints"));

    // Taken after the page is shown, so the comparison covers the click on restore and nothing
    // before it.
    const auto before = liveFiles();
    // A notice, not a question: it has nothing to confirm.
    PromptScript prompts;
    QTest::mouseClick(cards.at(0)->restoreButton(), Qt::LeftButton);
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().at(0).kind, Prompt::Kind::information);
    QCOMPARE(prompts.asked().at(0).title, QStringLiteral("Checkpoint restore unavailable"));
    QVERIFY(openDialogs<ConfirmDialog>().isEmpty());
    QCOMPARE(liveFiles(), before);
    QVERIFY(!page->isLoading());
}

// Supplies main() with an application object and runs the private slots as tests. The moc file has
// to be included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(SettingsDataTest)
#include "settings_data_test.moc"
