/*
 * Drives the application's root widget in a shown window: the question on closing, the way back to
 * the login screen, the language switch, the return to full screen and the startup error page.
 * Each test gets its own ShellEnvironment, then a window with a MyApp on its services. Tests that
 * log in first leave the login screen, then act through UserCubit, AppNavigator or the window and
 * look at what the shell made of it. Navigator, language and services are global, so a test relies
 * on the environment to set them up and clear them.
 */
#include "app/ui/app_language.h"
#include "app/ui/app_window.h"
#include "app/ui/my_app.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/functions/message_overlay.h"
#include "features/auth/ui/login_screen.h"
#include "features/dashboard/ui/custom_sidebar.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "shell_environment.h"
#include "support/app_services_access.h"

#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Records the order of what happened to a window and the user.
class EventLog final : public QObject {
public:
    QStringList entries;
    // Returning false lets the event go on to the window, so the log only watches. A refused close
    // leaves the window visible and sends no Hide, which is why Hide stands for the close.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) entries << QStringLiteral("window closed");
        return false;
    }
};

QStringList rowTitles(const CustomSidebar* bar) {
    QStringList titles;
    for (const SidebarRow* row : bar->rows()) titles << row->item().title;
    return titles;
}

}  // namespace

class ShellRootTest : public QObject {
    Q_OBJECT
private slots:
    // Sends QStandardPaths to its test folders before the first environment is built.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void closeAsksOnlyWhileAUserIsHeld_data();
    void closeAsksOnlyWhileAUserIsHeld();
    void backToLoginWhenTheUserStateStartsOver();
    void languageSwitchRebuildsTextsAndDirectionButKeepsThePages();
    void restoredWindowGoesFullScreenAgain();
    void startupErrorPageIsBareEnglishAndSelectable();

private:
    // Puts a plain page in place of the login screen, so logging in here
    // does not run the screen's own success path (opening cash, main window).
    void leaveLoginScreen();

    std::unique_ptr<ShellEnvironment> m_env;
    std::unique_ptr<AppWindow> m_window;
    MyApp* m_app = nullptr;
};

void ShellRootTest::init() {
    // Comes first: MyApp below is built on the services this sets up.
    m_env = std::make_unique<ShellEnvironment>();
    m_window = std::make_unique<AppWindow>();
    m_window->resize(1280, 800);
    m_app = new MyApp(appServicesShared());
    // The window takes the content over, so cleanup() only clears m_app and does not delete it.
    m_window->setContent(m_app);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void ShellRootTest::leaveLoginScreen() {
    // The QPointer turns null when the page is deleted. Waiting for that makes sure the old login
    // screen can't react to the login that follows.
    QPointer<QWidget> login = AppNavigator::instance().current();
    QCOMPARE(login->objectName(), QStringLiteral("loginScreen"));
    AppNavigator::instance().replace(new QLabel(QStringLiteral("a page")));
    QTRY_VERIFY(login.isNull());
}

void ShellRootTest::cleanup() {
    // The widgets go before the environment, whose destructor releases the services they work
    // with.
    m_window.reset();
    m_app = nullptr;
    m_env.reset();
}

void ShellRootTest::closeAsksOnlyWhileAUserIsHeld_data() {
    QTest::addColumn<bool>("userHeld");
    QTest::addColumn<QString>("answer");  // "yes", "no", "escape" or "" (no question)
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("no user name: closes at once") << false << QString() << QStringList{"window closed"};
    // The lists are compared in order, so a window that closed before the logout would fail here.
    QTest::addRow("yes: logout, then close") << true << "yes" << QStringList{"logged out", "window closed"};
    QTest::addRow("no: nothing happens") << true << "no" << QStringList{};
    QTest::addRow("escape: nothing happens") << true << "escape" << QStringList{};
}

void ShellRootTest::closeAsksOnlyWhileAUserIsHeld() {
    QFETCH(bool, userHeld);
    QFETCH(QString, answer);
    QFETCH(QStringList, expected);

    leaveLoginScreen();
    ShellEnvironment::loginAs(QStringLiteral("sara"), UserType::cashier);
    if (!userHeld) appServices().users->logout();  // the record is blank after a logout
    EventLog log;
    m_window->installEventFilter(&log);
    // Connected only after the logout above, which would otherwise be logged in the row without a
    // user. With log as the context object the connection ends with this function, as does the
    // event filter, so cleanup() adds nothing.
    connect(appServices().users.get(), &UserCubit::stateChanged, &log, [&log](const UserState& state) {
        if (std::holds_alternative<UserInitial>(state)) log.entries << QStringLiteral("logged out");
    });

    m_window->close();
    LogoutConfirmationDialog* dialog = m_app->closeConfirmation();
    // A question must be open exactly when the row has an answer to give; the first row has none
    // and expects null.
    QCOMPARE(dialog != nullptr, !answer.isEmpty());
    if (dialog) {
        QVERIFY(m_window->isVisible());  // the request was held back for the question
        if (answer == QLatin1String("yes"))
            QTest::mouseClick(dialog->logoutButton(), Qt::LeftButton, {}, dialog->logoutButton()->rect().center());
        else if (answer == QLatin1String("no"))
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton, {}, dialog->cancelButton()->rect().center());
        else QTest::keyClick(dialog, Qt::Key_Escape);
        // Nothing below waits, so the logout and the close must be done by the time the question
        // is gone.
        QTRY_VERIFY(!m_app->closeConfirmation());
    }
    QCOMPARE(log.entries, expected);
    QCOMPARE(m_window->isVisible(), !expected.contains(QStringLiteral("window closed")));
    if (answer == QLatin1String("no") || answer == QLatin1String("escape")) {
        QVERIFY(appServices().users->isLoggedIn());
        QCOMPARE(appServices().users->user().username, QStringLiteral("sara"));
    }
}

void ShellRootTest::backToLoginWhenTheUserStateStartsOver() {
    leaveLoginScreen();
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager);
    auto& navigator = AppNavigator::instance();
    navigator.replace(makeDashboardScreen(appServices()));
    navigator.push(new QLabel(QStringLiteral("a preview page")));
    QCOMPARE(navigator.depth(), 2);

    appServices().users->logout();
    // Both the dashboard and the preview page must go: the depth falls from 2 to 1, with a login
    // screen as the only page.
    QTRY_COMPARE(navigator.depth(), 1);
    QCOMPARE(navigator.current()->objectName(), QStringLiteral("loginScreen"));
    QVERIFY(qobject_cast<LoginScreen*>(navigator.current()));
}

void ShellRootTest::languageSwitchRebuildsTextsAndDirectionButKeepsThePages() {
    leaveLoginScreen();
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager);
    auto& navigator = AppNavigator::instance();
    auto* dashboard = makeDashboardScreen(appServices());
    navigator.replace(dashboard);
    const auto* sales = dashboard->sidebar()->row(QStringLiteral("sales"));
    // No language has been chosen yet: Arabic is what a new store starts with.
    QCOMPARE(sales->item().title, QStringLiteral("المبيعات"));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QCOMPARE(dashboard->layoutDirection(), Qt::RightToLeft);
    // Qt's own texts (standard buttons of its dialogs) are Arabic too.
    QVERIFY(AppLanguage::qtArabicTextsInstalled());
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // Looks at the script of the first letter, so the exact wording of Qt's translation is left
    // open. The empty check comes first because front() needs a character.
    QVERIFY(!cancel.isEmpty() && cancel.front().script() == QChar::Script_Arabic);
    // Without shortcut marks, whose underline would break the Arabic letters' joining.
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "&Print"), QStringLiteral("اطبع"));
    // Only the shortcut mark is dropped; the arrows at the end stay.
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "&Options >>"), QStringLiteral("خيارات >>"));
    // Gives the page a selection of its own, which a dashboard made anew by the switch would not
    // carry.
    dashboard->handleCardTap(QStringLiteral("products"));

    ShellEnvironment::setLanguage(QStringLiteral("en"));
    // These comparisons don't wait: the whole switch must be done when setLanguage() returns. The
    // application, the overlay and the open page are asked separately, as each must have turned.
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(m_app->overlay()->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(dashboard->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(rowTitles(dashboard->sidebar()).mid(0, 4), (QStringList{"Dashboard", "Sales", "Invoices", "Products"}));
    // Qt's source text comes back, so the Arabic texts no longer apply.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    // The same pages, in the same state: nothing was rebuilt from scratch.
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(navigator.current(), dashboard);
    QCOMPARE(dashboard->selectedId(), QStringLiteral("products"));
    // The choice is kept in the store settings.
    QCOMPARE(appServices().storeInfo->getStoreInfo()->language, QStringLiteral("en"));

    ShellEnvironment::setLanguage(QStringLiteral("ar"));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    // The row is looked up again rather than kept from before: the test counts on the page
    // outliving the switch, not on its rows.
    QCOMPARE(dashboard->sidebar()->row(QStringLiteral("sales"))->item().title, QStringLiteral("المبيعات"));
    QCOMPARE(navigator.current(), dashboard);
}

void ShellRootTest::restoredWindowGoesFullScreenAgain() {
    m_window->showMinimized();
    QTRY_VERIFY(m_window->isMinimized());
    // Asks for a normal window, yet full screen is expected: the window must change its own state
    // on being restored. Window states can arrive late from the platform, hence the QTRY.
    m_window->showNormal();
    QTRY_VERIFY(m_window->isFullScreen());
}

void ShellRootTest::startupErrorPageIsBareEnglishAndSelectable() {
    std::unique_ptr<QWidget> page(makeStartupErrorPage(QStringLiteral("disk is full")));
    auto* label = page->findChild<QLabel*>(QStringLiteral("startupError"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Failed to start application: disk is full"));
    QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Masked to the horizontal part, so any vertical alignment is accepted.
    QCOMPARE(label->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // The application runs right to left here, Arabic being the starting language, so the page
    // must set its own direction instead of inheriting it.
    QCOMPARE(page->layoutDirection(), Qt::LeftToRight);
}

QTEST_MAIN(ShellRootTest)
#include "shell_root_test.moc"
