// The start of the application over a store that cannot open, and what the
// till is told about its store once it runs.
#include "app/ui/app_start.h"
#include "app/ui/app_window.h"
#include "app/ui/store_notices.h"
#include "core/data/persistence/store_check.h"
#include "core/error/storage_failure.h"
#include "core/platform/app_process.h"
#include "core/services/printing/printing_service.h"
#include "core/theme/font_loader.h"
#include "core/ui/components/prompt.h"
#include "features/activation/ui/animated_startup_splash.h"
#include "features/activation/ui/splash_widgets.h"
#include "features/activation/ui/startup_failure_view.h"
#include "features/activation/ui/startup_screen.h"
#include "shell_environment.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Where the store's file should be, a file that is no store at all.
bool writeUnreadableStore(const QString& database) {
    QFile garbage(database);
    if (!garbage.open(QIODevice::WriteOnly)) return false;
    return garbage.write(QByteArray(8192, 'Z')) == 8192;
}

}  // namespace

class StoreStartTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_exits.clear();
        AppProcess::setExitHandler([this](int code, int) { m_exits << code; });
    }
    void cleanup() {
        StoreNotices::uninstall();
        AppProcess::setExitHandler({});
        StoreCheck::instance().reset();
    }

    void theFirstFrameHasItsLanguageAndTheStyleSheetComesAfterIt();
    void aStoreThatIsNotAStoreSaysSoOnTheStartScreenInBothLanguages();
    void aWindowThatIsNeverDrawnStillOpensTheStore();
    void aDamagedStoreIsToldToAManagerWithTheNewestBackup();
    // Last: a store found replaced stays so for the rest of the process.
    void aTillWhoseStoreWasReplacedStopsAndSaysSo();

private:
    QList<int> m_exits;
};

// The start holds the application's style sheet back until the splash has
// been drawn; the font, the palette and the direction of the language are
// on before that, and the first frame is in that language.
void StoreStartTest::theFirstFrameHasItsLanguageAndTheStyleSheetComesAfterIt() {
    const ScopedHome home;
    const QString root = QDir(ScopedHome::supportDir()).filePath(QStringLiteral("merko_data"));
    QVERIFY(QDir().mkpath(root));
    // A store that cannot open: nothing after the splash runs.
    QVERIFY(writeUnreadableStore(QDir(root).filePath(QStringLiteral("database.db"))));
    qApp->setStyleSheet(QString());
    {
        AppWindow window;
        useAppServices(startApplication(window));
        StartupScreen* screen = window.findChild<StartupScreen*>();
        QVERIFY(screen);
        QSignalSpy drawn(screen, &StartupScreen::firstFrameDrawn);
        const bool arabic = Localization::instance().isRightToLeft();
        QVERIFY(arabic);  // the language before the store is read
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(QFontInfo(QApplication::font()).family(), FontLoader::kArabicFamily);
        QCOMPARE(screen->splash()->isArabic(), arabic);
        QCOMPARE(screen->splash()->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(screen->splash()->brandPanel()->statusText(), BrandPanel::statusMessage(0, true));

        // The sheet comes with the first frame, or with the failure page when
        // the store fails before the window was first drawn.
        QTRY_VERIFY_WITH_TIMEOUT(drawn.count() == 1 || screen->failureView(), 15000);
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("QPushButton")));
        QTRY_VERIFY_WITH_TIMEOUT(screen->failureView(), 15000);
    }
    releaseAppServices();
    PrintingService::setPrintService(nullptr);
    Localization::instance().follow(nullptr);
    setGlobalPersistenceManager(nullptr);
}

void StoreStartTest::aStoreThatIsNotAStoreSaysSoOnTheStartScreenInBothLanguages() {
    const ScopedHome home;
    const QString root = QDir(ScopedHome::supportDir()).filePath(QStringLiteral("merko_data"));
    const QString database = QDir(root).filePath(QStringLiteral("database.db"));
    QVERIFY(QDir().mkpath(QDir(root).filePath(QStringLiteral("backups/backup_1767600000000"))));
    {
        SqliteManager copy(QDir(root).filePath(QStringLiteral("backups/backup_1767600000000/database.db")));
        copy.initialize();
    }
    QVERIFY(writeUnreadableStore(database));

    {
        AppWindow window;
        useAppServices(startApplication(window));
        StartupScreen* screen = window.findChild<StartupScreen*>();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->failureView(), 15000);
        StartupFailureView* view = screen->failureView();
        QVERIFY(view->isVisible());
        QVERIFY(view->englishText().startsWith(QStringLiteral("The store's file cannot be read\n")));
        QVERIFY(view->englishText().contains(QStringLiteral("To go back to the newest backup")));
        QVERIFY(view->arabicText().startsWith(QStringLiteral("تعذّرت قراءة ملف المتجر\n")));
        QVERIFY(view->arabicText().contains(QStringLiteral("للعودة إلى أحدث نسخة احتياطية")));
        QCOMPARE(view->pathTexts(),
                 (QStringList{database, root, QDir(root).filePath(QStringLiteral("backups/backup_1767600000000"))}));
        // It stays: the root view, which could only fail to read, never comes.
        QTest::qWait(2000);
        QVERIFY(screen->isShowingSplash());
        QTRY_COMPARE(QApplication::focusWidget(), view->closeButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(m_exits, QList<int>{1});
    }
    QFile left(database);
    QVERIFY(left.open(QIODevice::ReadOnly));
    QCOMPARE(left.readAll(), QByteArray(8192, 'Z'));

    releaseAppServices();
    PrintingService::setPrintService(nullptr);
    Localization::instance().follow(nullptr);
    setGlobalPersistenceManager(nullptr);
}

// The store opens once the splash is first drawn; a window hidden before it
// ever is must not leave the start waiting for a frame that never comes.
void StoreStartTest::aWindowThatIsNeverDrawnStillOpensTheStore() {
    const ScopedHome home;
    const QString root = QDir(ScopedHome::supportDir()).filePath(QStringLiteral("merko_data"));
    QVERIFY(QDir().mkpath(root));
    QVERIFY(writeUnreadableStore(QDir(root).filePath(QStringLiteral("database.db"))));
    {
        AppWindow window;
        useAppServices(startApplication(window));
        window.hide();
        StartupScreen* screen = window.findChild<StartupScreen*>();
        QVERIFY(screen);
        QSignalSpy drawn(screen, &StartupScreen::firstFrameDrawn);
        // The open's answer, a failure here, reaches the screen all the same.
        QTRY_VERIFY_WITH_TIMEOUT(screen->failureView(), 15000);
        QCOMPARE(drawn.count(), 0);
    }
    releaseAppServices();
    PrintingService::setPrintService(nullptr);
    Localization::instance().follow(nullptr);
    setGlobalPersistenceManager(nullptr);
}

void StoreStartTest::aDamagedStoreIsToldToAManagerWithTheNewestBackup() {
    ShellEnvironment env;
    ShellEnvironment::setLanguage(QStringLiteral("en"));
    QWidget window;
    StoreNotices::install(appServices().users.get(), &window);
    const QString backups = globalPersistenceManager()->backupManager().backupsPath();
    QVERIFY(globalPersistenceManager()->backupManager().createBackup());
    const QString newest = QDir(globalPersistenceManager()->backupManager().getAllBackups().value(0)).absolutePath();
    PromptScript prompts;

    ShellEnvironment::loginAs(QStringLiteral("till"), UserType::cashier);
    // A file that cannot be read through counts as damaged, as damaged pages do.
    QSignalSpy checked(&StoreCheck::instance(), &StoreCheck::finished);
    StoreCheck::instance().start(QDir(globalPersistenceManager()->dataRoot()).filePath(QStringLiteral("missing.db")),
                                 backups);
    QVERIFY(checked.wait(15000));
    QVERIFY(StoreCheck::instance().isDamaged());
    QTest::qWait(50);
    QVERIFY2(prompts.asked().isEmpty(), "a cashier is not the one to restore");

    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager);
    QTRY_COMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().title, QStringLiteral("The store's file is damaged"));
    QVERIFY(prompts.asked().first().message.contains(newest));
    QTest::qWait(50);
    QCOMPARE(prompts.asked().size(), 1);  // once per sign-in
}

void StoreStartTest::aTillWhoseStoreWasReplacedStopsAndSaysSo() {
    ShellEnvironment env;
    ShellEnvironment::setLanguage(QStringLiteral("en"));
    QWidget window;
    StoreNotices::install(appServices().users.get(), &window);
    PromptScript prompts;
    const QString database = globalPersistenceManager()->databasePath();
    auto& backups = globalPersistenceManager()->backupManager();
    QVERIFY(backups.createBackup());
    const QString copy = QDir(backups.getAllBackups().value(0)).filePath(QStringLiteral("database.db"));
    QVERIFY(QFile::copy(copy, database + QStringLiteral(".other")));
    QCOMPARE(std::rename(QFile::encodeName(database + QStringLiteral(".other")).constData(),
                         QFile::encodeName(database).constData()),
             0);

    // The next write of this window finds it out.
    bool refused = false;
    try {
        globalSqliteManager().update(QStringLiteral("store_settings"),
                                     {{QStringLiteral("store_name"), QStringLiteral("Lost")}});
    } catch (const DatabaseException& e) {
        refused = StorageFailure::isStoreReplacedError(e);
    }
    QVERIFY(refused);

    QVERIFY(StorageFailure::isStoreReplaced());
    QTRY_COMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().title, QStringLiteral("This window has stopped saving"));
    QCOMPARE(prompts.asked().first().message, StorageFailure::storeReplacedText(false));
    QCOMPARE(m_exits, QList<int>{0});
}

QTEST_MAIN(StoreStartTest)
#include "store_start_test.moc"
