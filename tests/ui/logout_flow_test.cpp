/*
 * Drives the logout confirmation and the logout flow over a real window, pressing buttons and keys
 * as a user would. Each test starts the flow on a page inside that window, waits for the
 * confirmation dialog, answers it, then checks the navigation callback, the toasts and the
 * progress dialog. The navigation is a lambda supplied by the test, so success, failure and "never
 * called" can each be observed. Dialogs and toasts are looked up as children of the window, not of
 * the page, because a successful logout may destroy the page.
 */
#include "core/locale/localization.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/functions/logout_flow.h"
#include "core/ui/functions/motion_snack_bar.h"

#include <QtTest>

#include <stdexcept>

// Qt Test runs init() and cleanup() around every data row, and a slot ending in _data feeds the
// slot of the same name.
class LogoutFlowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void confirmationTextsInBothLanguages_data();
    void confirmationTextsInBothLanguages();
    void cancelOrEscapeChangesNothing_data();
    void cancelOrEscapeChangesNothing();
    void confirmedLogoutGoesToLoginAndGreets();
    void failedNavigationStaysAndReportsTheError();

private:
    LogoutConfirmationDialog* openDialog();
    QList<MotionToast*> toasts() const { return m_window->findChildren<MotionToast*>(); }

    QWidget* m_window = nullptr;
    // Owned by m_window; null once the confirmed logout has replaced it.
    QWidget* m_page = nullptr;
    int m_navigations = 0;
};

void LogoutFlowTest::init() {
    // The language is global and some tests leave it on Arabic, so without this reset the English
    // texts expected later would depend on test order.
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    m_window = new QWidget;
    m_window->resize(1000, 700);
    m_page = new QWidget(m_window);
    m_page->resize(1000, 700);
    m_window->show();
    // m_page counts as visible only while its window is shown, which the failure test relies on.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // One test object serves all rows, so the count would otherwise carry over.
    m_navigations = 0;
}

// Deleting the window also takes the page and any dialog or toast still parented to it.
void LogoutFlowTest::cleanup() { delete m_window; }

LogoutConfirmationDialog* LogoutFlowTest::openDialog() {
    LogoutConfirmationDialog* dialog = nullptr;
    // QTRY_VERIFY leaves with a bare return on failure, which a function returning a pointer can't
    // contain, hence the lambda. It retries until the dialog exists and is visible; after a
    // timeout the test is marked failed and the last pointer found, possibly null, is returned.
    [&] { QTRY_VERIFY((dialog = m_window->findChild<LogoutConfirmationDialog*>()) && dialog->isVisible()); }();
    return dialog;
}

void LogoutFlowTest::confirmationTextsInBothLanguages_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("logout");
    QTest::addRow("en") << "en"
                        << "Confirm Logout"
                        << "Are you sure you want to log out?"
                        << "CANCEL"
                        << "LOGOUT";
    QTest::addRow("ar") << "ar"
                        << "تأكيد تسجيل الخروج"
                        << "هل أنت متأكد من تسجيل الخروج؟"
                        << "إلغاء"
                        << "تسجيل الخروج";
}

void LogoutFlowTest::confirmationTextsInBothLanguages() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, question);
    QFETCH(QString, cancel);
    QFETCH(QString, logout);
    Localization::instance().setLanguageCode(language);
    showLogoutConfirmation(m_page, {});
    LogoutConfirmationDialog* dialog = openDialog();
    QCOMPARE(dialog->titleText(), title);
    QCOMPARE(dialog->questionText(), question);
    QCOMPARE(dialog->cancelButton()->label(), cancel);
    QCOMPARE(dialog->logoutButton()->label(), logout);
    QCOMPARE(dialog->layoutDirection(), language == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(dialog->isModal());
    // The dialog must not promise a day close that the logout does not do.
    QVERIFY(!dialog->infoText().contains("closed"));
    QVERIFY(!dialog->infoText().contains(QStringLiteral("إنهاء")));
    QVERIFY(dialog->infoText().contains(language == "ar" ? QStringLiteral("مفتوح") : QStringLiteral("stays open")));
    // Cancel is the secondary look, Logout the danger look.
    QCOMPARE(dialog->cancelButton()->borderColor(), QColor::fromRgba(0xFF0E4D3A));
    // fromRgba reads alpha from the top byte: 0xFFEF4444 is opaque with red 239, green 68 and blue
    // 68.
    QCOMPARE(dialog->logoutButton()->gradient().lastColor(), QColor::fromRgba(0xFFEF4444));
    dialog->reject();
}

void LogoutFlowTest::cancelOrEscapeChangesNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::addRow("cancel") << false;
    QTest::addRow("escape") << true;
}

void LogoutFlowTest::cancelOrEscapeChangesNothing() {
    QFETCH(bool, escape);
    // The outer optional tells whether the callback ran, the inner one what it said: Cancel gives
    // false, Escape gives an empty answer.
    std::optional<std::optional<bool>> answer;
    showLogoutConfirmation(m_page, [&](std::optional<bool> a) { answer = a; });
    LogoutConfirmationDialog* dialog = openDialog();
    if (escape) QTest::keyClick(dialog, Qt::Key_Escape);
    else QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton, {}, dialog->cancelButton()->rect().center());
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, escape ? std::optional<bool>() : std::optional<bool>(false));

    // The same dismissal again, now through the whole flow, where neither answer may reach the
    // navigation.
    handleLogout(m_page, [this] {
        ++m_navigations;
        return Result<void>();
    });
    dialog = openDialog();
    if (escape) QTest::keyClick(dialog, Qt::Key_Escape);
    else QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton, {}, dialog->cancelButton()->rect().center());
    // Waits until the dialog object is gone, not merely hidden.
    QTRY_VERIFY(!m_window->findChild<LogoutConfirmationDialog*>());
    QTest::qWait(400);  // past the greeting delay: still nothing may happen
    QCOMPARE(m_navigations, 0);
    QVERIFY(toasts().isEmpty());
    QVERIFY(!m_window->findChild<LogoutProgressDialog*>());
}

void LogoutFlowTest::confirmedLogoutGoesToLoginAndGreets() {
    // The navigation replaces the page that asked, as the real page stack does.
    QWidget* login = nullptr;
    handleLogout(m_page, [&] {
        ++m_navigations;
        // A lambda of its own because QVERIFY returns nothing while the navigation must return a
        // Result.
        [&] {
            QVERIFY(!m_window->findChild<LogoutConfirmationDialog*>() ||
                    !m_window->findChild<LogoutConfirmationDialog*>()->isVisible());
        }();
        // Destroys the page in mid-flow, so whatever follows the navigation has to work without
        // it.
        delete m_page;
        m_page = nullptr;
        login = new QWidget(m_window);
        // A child added to a window already on screen stays hidden until shown.
        login->show();
        return Result<void>();
    });
    LogoutConfirmationDialog* dialog = openDialog();
    QTest::mouseClick(dialog->logoutButton(), Qt::LeftButton, {}, dialog->logoutButton()->rect().center());
    // Compared without retrying: the navigation must have run by the time the click returns.
    QCOMPARE(m_navigations, 1);
    QVERIFY(toasts().isEmpty());  // the greeting waits 300 ms
    QTRY_COMPARE(toasts().size(), 1);
    QCOMPARE(toasts().first()->kind(), ToastKind::success);
    QCOMPARE(toasts().first()->message(), QStringLiteral("Logged out successfully"));
    QTRY_VERIFY(!m_window->findChild<LogoutProgressDialog*>());
}

void LogoutFlowTest::failedNavigationStaysAndReportsTheError() {
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    // The failure's own text is expected untranslated after the Arabic prefix.
    handleLogout(m_page, [] { return Result<void>(fail(Failure(QStringLiteral("stack busy")))); });
    LogoutConfirmationDialog* dialog = openDialog();
    QTest::mouseClick(dialog->logoutButton(), Qt::LeftButton, {}, dialog->logoutButton()->rect().center());
    QTRY_COMPARE(toasts().size(), 1);
    QCOMPARE(toasts().first()->kind(), ToastKind::error);
    QCOMPARE(toasts().first()->message(), QStringLiteral("فشل تسجيل الخروج: stack busy"));
    QVERIFY(m_page->isVisible());  // still where they were
    QTRY_VERIFY(!m_window->findChild<LogoutProgressDialog*>());
    // 400 ms outlasts the 300 ms greeting delay, so a late greeting would raise the count to 2.
    QTest::qWait(400);
    QCOMPARE(toasts().size(), 1);  // and no success greeting follows
}

// Supplies main() with the application object that widgets need; the .moc include is required
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(LogoutFlowTest)
#include "logout_flow_test.moc"
