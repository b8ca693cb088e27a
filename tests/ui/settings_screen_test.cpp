/*
 * Checks the settings page as a signed-in manager, a cashier and nobody would meet it: which cards
 * appear, how closing the day runs, how logging out differs from it, and how the page follows
 * width and language. Closing the day passes from the card to a question, then through the states
 * sent by the user cubit, and ends on a report page or a toast. The progress overlay is up for a
 * short while in between, so tests connect to stateChanged before they confirm and look at it from
 * inside the handler. What was really closed is read from the sessions table.
 */
#include "settings_ui_support.h"

#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/screen_header.h"
#include "core/ui/functions/logout_flow.h"
#include "core/utils/money.h"
#include "shared/sale_record/sale.h"
#include "features/settings/ui/screen/close_day_card.h"
#include "core/ui/components/pdf_preview_view.h"
#include "features/sessions/ui/daily_report_preview_screen.h"
#include "features/settings/ui/screen/logout_warning_banner.h"
#include "features/settings/ui/screen/settings_screen.h"
#include "features/settings/ui/users/desktop_user_table.h"
#include "features/settings/ui/users/users_management_card.h"
#include "support/app_services_access.h"

#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QWindow>

using namespace settings_test;

// The environment is rebuilt for each test and each data row, which matters here because tests
// close the day, drop a table or switch the language.
class SettingsScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_env.setUp(); }
    void cleanup() { m_env.tearDown(); }

    void cardsFollowTheRole_data();
    void cardsFollowTheRole();
    void closingTheDayShowsProgressThenTheReportAndLogsOutOnLeaving();
    void theWaitHoldsTheWindowsInputBackUntilTheReportShows_data();
    void theWaitHoldsTheWindowsInputBackUntilTheReportShows();
    void closingTheDayLeavesTheUsersCardAsItWas();
    void aReportPageNotYetShownGoesWithTheSettingsPageLeft();
    void cancellingTheCloseChangesNothing();
    void aFailedCloseShowsWhyAndKeepsTheDayOpen_data();
    void aFailedCloseShowsWhyAndKeepsTheDayOpen();
    void bannerButtonReadsExitWhenNarrow_data();
    void bannerButtonReadsExitWhenNarrow();
    void bannerLogoutReturnsToLoginAndKeepsTheDayOpen();
    void aLanguageSwitchRedrawsThePage();

private:
    // The window is resized after the page is in it, and the events are processed so that the page
    // has been laid out at the new width before it is returned.
    SettingsScreen* showScreen(int width = 1280) {
        auto* screen = makeSettingsScreen(appServices());
        m_env.show(screen);
        m_env.window()->resize(width, 860);
        QCoreApplication::processEvents();
        return screen;
    }
    // Counts rows in the table and does not ask SessionManager, so it shows what was stored and
    // not what is held in memory.
    int openDays() {
        return globalSqliteManager()
            .database()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE is_open = 1"))
            .toInt();
    }
    // Searches the children of the window, so an empty list means that the overlay has been
    // destroyed, not just hidden.
    QList<BlockingProgressOverlay*> progressOverlays() const {
        return m_env.window()->findChildren<BlockingProgressOverlay*>();
    }
    // Clicks the card and answers the question. The closing states may be sent while the last
    // click is still being handled, so handlers have to be connected before this is called.
    void confirmClose(SettingsScreen* screen, bool confirm) {
        QTest::mouseClick(screen->closeDayCard(), Qt::LeftButton);
        auto* dialog = waitForDialog<ConfirmDialog>();
        QVERIFY(dialog);
        // The wording is compared in English alone, because one caller also runs this in Arabic.
        if (Localization::instance().languageCode() == QLatin1String("en")) {
            QCOMPARE(dialog->titleText(), QStringLiteral("Close Shift"));
            QCOMPARE(dialog->messageText(), QStringLiteral("Are you sure you want to close the current shift? You will "
                                                           "be logged out after viewing the report."));
        }
        QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
    }

    Environment m_env;
};

void SettingsScreenTest::cardsFollowTheRole_data() {
    QTest::addColumn<QString>("username");
    QTest::addColumn<QStringList>("cards");
    // The two cards that do not depend on the role. A manager gets data management and user
    // management as well.
    const QStringList everybody{QStringLiteral("storeInfoCard"), QStringLiteral("closeDayCard")};
    QTest::addRow("manager") << "boss"
                             << QStringList{QStringLiteral("dataManagementCard"), QStringLiteral("storeInfoCard"),
                                            QStringLiteral("closeDayCard"), QStringLiteral("usersManagementCard")};
    QTest::addRow("cashier") << "till" << everybody;
    // Before anyone logs in the placeholder administrator is nobody.
    QTest::addRow("nobody signed in") << "" << everybody;
}

void SettingsScreenTest::cardsFollowTheRole() {
    QFETCH(QString, username);
    QFETCH(QStringList, cards);
    // An empty name stands for the row in which nobody signs in, so the login is skipped.
    if (!username.isEmpty()) m_env.login(username);
    SettingsScreen* screen = showScreen();
    QStringList shown;
    for (QWidget* card : screen->cards()) {
        QVERIFY(card->isVisible());
        shown << card->objectName();
    }
    // Comparing lists checks the order of the cards too, not just which ones are there.
    QCOMPARE(shown, cards);
    QCOMPARE(screen->header()->titleLabel()->text(), QStringLiteral("Settings"));
}

void SettingsScreenTest::closingTheDayShowsProgressThenTheReportAndLogsOutOnLeaving() {
    m_env.login(QStringLiteral("till"));
    Sale sale;
    sale.id = QStringLiteral("SINV-2605-00001");
    sale.total = 115;
    sale.items = 1;
    sale.date = Clock::now();
    sale.cashierName = QStringLiteral("Tariq Till");
    // Ties the sale to the day that is open now. The report for that day must then show one
    // invoice and a gross of 115.
    sale.sessionId = SessionManager::instance().currentSessionId();
    globalSqliteManager().insert(QStringLiteral("sales"), sale.toRow());

    SettingsScreen* screen = showScreen();
    bool progressShownWhileClosing = false;
    // By the time confirmClose() returns the wait may be over, so the overlay is examined at the
    // moment the loading state is announced.
    connect(&m_env.users(), &UserCubit::stateChanged, this, [&](const UserState& state) {
        if (std::holds_alternative<CloseSessionLoading>(state))
            progressShownWhileClosing = screen->progressOverlay() && screen->progressOverlay()->isVisible() &&
                                        screen->progressOverlay()->isBlocking();
    });
    confirmClose(screen, true);

    QVERIFY(progressShownWhileClosing);
    QTRY_VERIFY(progressOverlays().isEmpty());
    QCOMPARE(openDays(), 0);
    auto* report = qobject_cast<DailyReportPreviewScreen*>(AppNavigator::instance().current());
    QVERIFY(report);
    // The report carries the duty to log out when it is left, and until then the user stays signed
    // in, as checked further down.
    QVERIFY(report->logoutOnClose());
    QVERIFY(!report->embedded());
    QVERIFY(!report->session());
    QCOMPARE(report->report().grossSales, 115.0);
    QCOMPARE(report->report().totalInvoices, 1);
    // The document of the closed day is on screen.
    QTRY_VERIFY(report->previewView()->isRendered());
    QVERIFY(!report->previewView()->hasError());
    QVERIFY(m_env.users().isLoggedIn());

    // Printing from the report reaches the print dialog with the day's document.
    QTest::mouseClick(report->printButton(), Qt::LeftButton);
    // The environment's printers record the dialog and its document, so nothing is printed.
    QCOMPARE(m_env.printers().dialogs.size(), 1);
    QVERIFY(m_env.printers().dialogDocument && m_env.printers().dialogDocument->layout);

    // A back key does not return to the settings page: it leaves like the close button.
    QTest::keyClick(report, Qt::Key_Escape);
    QVERIFY(!m_env.users().isLoggedIn());
    // One login page was opened, and a depth of 1 shows that neither the report nor the settings
    // page is left beneath it.
    QCOMPARE(m_env.loginPages(), 1);
    QCOMPARE(AppNavigator::instance().depth(), 1);
    QCOMPARE(AppNavigator::instance().current()->objectName(), QStringLiteral("loginPage"));
}

void SettingsScreenTest::theWaitHoldsTheWindowsInputBackUntilTheReportShows_data() {
    QTest::addColumn<QString>("language");
    QTest::addRow("en") << "en";
    QTest::addRow("ar") << "ar";
}

// The wait is drawn inside the window: while the day closes, the clicks and
// keys that reach the window, as the display server delivers them, and a
// window shortcut do nothing, and the focus stays on the wait.
void SettingsScreenTest::theWaitHoldsTheWindowsInputBackUntilTheReportShows() {
    QFETCH(QString, language);
    Localization::instance().setLanguageCode(language);
    m_env.login(QStringLiteral("boss"));
    SettingsScreen* screen = showScreen();
    QWidget* window = m_env.window();
    // Events sent to the native window take Qt's normal route through shortcuts and focus. Sent
    // straight to a widget, they would skip the part that the wait has to hold back.
    QWindow* handle = window->windowHandle();
    QVERIFY(handle);
    int shortcuts = 0;
    // The shortcut belongs to the window and not to the page, so it would fire during the wait if
    // the overlay covered nothing but the page's own keys.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), window);
    connect(shortcut, &QShortcut::activated, this, [&] { ++shortcuts; });

    // A QPointer turns null when the overlay is destroyed, so the check that follows
    // confirmClose() can tell whether it was found and is still there.
    QPointer<BlockingProgressOverlay> overlay;
    bool centred = false;
    bool mirrored = false;
    bool focusKept = false;
    bool activeWhileWaiting = false;
    connect(&m_env.users(), &UserCubit::stateChanged, this, [&](const UserState& state) {
        if (!std::holds_alternative<CloseSessionLoading>(state)) return;
        overlay = screen->progressOverlay();
        if (!overlay || !overlay->isVisible()) return;
        QCOMPARE(overlay->window(), window);
        // The centre of a rectangle is rounded to whole pixels, so an odd and an even size can
        // differ by one. A distance of 1 is accepted for that reason.
        centred = overlay->geometry().center() == window->rect().center() ||
                  (overlay->geometry().center() - window->rect().center()).manhattanLength() <= 1;
        mirrored = overlay->layoutDirection() == (language == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        // Keys first: the click lets the loop run, which may take the
        // window's activation away in this test's platform.
        activeWhileWaiting = QApplication::activeWindow() == window;
        QTest::keyClick(handle, Qt::Key_L, Qt::ControlModifier);
        // Tab would move the focus and Escape could dismiss an ordinary dialog; afterwards the
        // focus must still be on the overlay.
        QTest::keyClick(handle, Qt::Key_Tab);
        QTest::keyClick(handle, Qt::Key_Escape);
        QPushButton* logout = screen->banner()->logoutButton();
        // Aims at the place of the logout button in window coordinates. If the click went through,
        // a logout question would open, and the test looks for one after the close.
        QTest::mouseClick(handle, Qt::LeftButton, {}, logout->mapTo(window, logout->rect().center()));
        focusKept = window->focusWidget() == overlay;
    });
    confirmClose(screen, true);

    QVERIFY(overlay);
    QVERIFY(centred);
    QVERIFY(mirrored);
    QVERIFY(focusKept);
    QVERIFY(activeWhileWaiting);
    // Zero proves something because the same shortcut is pressed again at the end and then counts
    // 1: it worked all along and was held back by the wait.
    QCOMPARE(shortcuts, 0);
    QVERIFY(openDialogs<LogoutConfirmationDialog>().isEmpty());
    QTRY_VERIFY(progressOverlays().isEmpty());
    auto* report = qobject_cast<DailyReportPreviewScreen*>(AppNavigator::instance().current());
    QVERIFY(report);
    QVERIFY(m_env.users().isLoggedIn());
    QCOMPARE(m_env.loginPages(), 0);
    // The report has the focus, and the window takes keys again.
    QCOMPARE(window->focusWidget(), report);
    // The window may have lost its activation during the wait, and a window shortcut needs an
    // active window.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(handle, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(shortcuts, 1);
}

// The users card has nothing new to show while the day closes: it is not
// made again in the turn that opens the report.
void SettingsScreenTest::closingTheDayLeavesTheUsersCardAsItWas() {
    m_env.login(QStringLiteral("boss"));
    SettingsScreen* screen = showScreen();
    auto* card = screen->findChild<UsersManagementCard*>();
    QVERIFY(card);
    // The table is waited for because it need not be there as soon as the page is shown.
    QTRY_VERIFY(card->table());
    // The QPointer becomes null if this table is destroyed. Together with the final comparison it
    // rules out both a removed table and a new one put in its place.
    const QPointer<DesktopUserTable> table = card->table();
    confirmClose(screen, true);
    QTRY_VERIFY(qobject_cast<DailyReportPreviewScreen*>(AppNavigator::instance().current()));
    QCOMPARE(openDays(), 0);
    // Gives work posted while the report was opening a chance to run, since a rebuild of the card
    // could come from there.
    QCoreApplication::processEvents();
    QVERIFY(table);
    QCOMPARE(card->table(), table.data());
}

// The report page is made while the progress dialog is still up and shown
// a turn later; a settings page left in between shows nothing and keeps no
// page behind.
void SettingsScreenTest::aReportPageNotYetShownGoesWithTheSettingsPageLeft() {
    m_env.login(QStringLiteral("boss"));
    QPointer<QWidget> made;
    // Wraps the usual page maker to keep hold of the page it returns, which otherwise could not be
    // reached before it is shown.
    SettingsRoutes::setDayReportPageFactory([&made](const DailyReport& report) {
        QWidget* page = makeDayReportPage(appServices(), report);
        made = page;
        return page;
    });
    SettingsScreen* screen = showScreen();
    bool madeUnderTheProgress = false;
    connect(&m_env.users(), &UserCubit::stateChanged, this, [&](const UserState& state) {
        if (!std::holds_alternative<UserSuccessWithReport>(state)) return;
        // Catches the moment in between: the report page exists but is hidden, and the overlay is
        // still visible.
        madeUnderTheProgress =
            made && !made->isVisible() && screen->progressOverlay() && screen->progressOverlay()->isVisible();
        // Hiding the settings page from within the handler plays a user who leaves it before the
        // report's turn comes.
        screen->hide();
    });
    confirmClose(screen, true);

    QTRY_VERIFY(progressOverlays().isEmpty());
    QVERIFY(madeUnderTheProgress);
    // The pointer turns null once the page is destroyed, so this waits for the unused report page
    // to be cleaned up and not merely left hidden.
    QTRY_VERIFY(!made);
    QCOMPARE(AppNavigator::instance().current(), screen);
    // Leaving the page early does not undo the close: the day stays closed although its report was
    // not shown.
    QCOMPARE(openDays(), 0);
}

void SettingsScreenTest::cancellingTheCloseChangesNothing() {
    m_env.login(QStringLiteral("boss"));
    SettingsScreen* screen = showScreen();
    // Collects each state the cubit announces. The list staying empty means that cancelling did
    // not start a close at all, not that one was begun and then undone.
    QList<UserState> states;
    connect(&m_env.users(), &UserCubit::stateChanged, this, [&](const UserState& s) { states << s; });
    confirmClose(screen, false);
    QTRY_VERIFY(openDialogs<ConfirmDialog>().isEmpty());
    QVERIFY(states.isEmpty());
    QCOMPARE(openDays(), 1);
    QCOMPARE(AppNavigator::instance().current(), screen);
    QVERIFY(m_env.users().isLoggedIn());
}

void SettingsScreenTest::aFailedCloseShowsWhyAndKeepsTheDayOpen_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("toast");
    // The first row expects 0 because the test itself closes the day beforehand. In the second the
    // failure must leave the day as it was, so 1 is expected.
    QTest::addColumn<int>("openDaysAfter");
    QTest::addRow("no open day") << "closed"
                                 << "There is no open day to close." << 0;
    QTest::addRow("sales cannot be read") << "no sales table"
                                          << "Failed to close the day" << 1;
}

void SettingsScreenTest::aFailedCloseShowsWhyAndKeepsTheDayOpen() {
    QFETCH(QString, fault);
    QFETCH(QString, toast);
    QFETCH(int, openDaysAfter);
    m_env.login(QStringLiteral("boss"));
    auto& db = globalSqliteManager().database();
    if (fault == QLatin1String("closed")) {
        // The row is changed behind the program's back, so the session is loaded again to bring
        // SessionManager in line with the table.
        db.execute(QStringLiteral("UPDATE sessions SET is_open = 0"));
        SessionManager::instance().loadSession();
    } else {
        // Without the table the sales of the day cannot be read, so the close fails after the user
        // has confirmed it.
        db.execute(QStringLiteral("DROP TABLE sales"));
    }
    SettingsScreen* screen = showScreen();
    confirmClose(screen, true);

    QTRY_VERIFY(progressOverlays().isEmpty());
    QTRY_VERIFY(toastTexts().contains(toast));
    QCOMPARE(openDays(), openDaysAfter);
    // A failed close leaves the user on the settings page and still signed in, so there is no
    // report and no logout.
    QCOMPARE(AppNavigator::instance().current(), screen);
    QVERIFY(m_env.users().isLoggedIn());
}

void SettingsScreenTest::bannerButtonReadsExitWhenNarrow_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("label");
    // The widths sit on both sides of the limit: 599 is still narrow and 600 is already wide, in
    // both languages.
    QTest::addRow("en 599") << "en" << 599 << "Exit";
    QTest::addRow("en 600") << "en" << 600 << "Logout";
    QTest::addRow("ar 599") << "ar" << 599 << "خروج";
    QTest::addRow("ar 600") << "ar" << 600 << "تسجيل الخروج";
}

void SettingsScreenTest::bannerButtonReadsExitWhenNarrow() {
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(QString, label);
    Localization::instance().setLanguageCode(language);
    m_env.login(QStringLiteral("boss"));
    SettingsScreen* screen = showScreen(width);
    // The resize may take a few turns of the event loop, and the label means nothing until the
    // page really has the width under test.
    QTRY_COMPARE(screen->width(), width);
    QCOMPARE(screen->isCompact(), width < 600);
    QCOMPARE(screen->banner()->logoutButton()->text(), label);
    // The close-day card must switch at the same width as the page, or the two would be laid out
    // differently between the limits.
    QCOMPARE(screen->closeDayCard()->isCompact(), width < 600);
    QCOMPARE(screen->layoutDirection(), language == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
}

void SettingsScreenTest::bannerLogoutReturnsToLoginAndKeepsTheDayOpen() {
    m_env.login(QStringLiteral("till"));
    SettingsScreen* screen = showScreen();
    // The notice must not promise a day close that the logout does not do.
    QVERIFY(screen->banner()->noticeText().contains(QStringLiteral("stays open")));
    QTest::mouseClick(screen->banner()->logoutButton(), Qt::LeftButton);
    auto* question = waitForDialog<LogoutConfirmationDialog>();
    QVERIFY(question);
    // Answers from the keyboard, so the test also covers a button that is focused and pressed with
    // the space bar.
    question->logoutButton()->setFocus();
    QTest::keyClick(question->logoutButton(), Qt::Key_Space);
    QTRY_COMPARE(m_env.loginPages(), 1);
    // This is the difference from closing the day: logging out from the banner leads to the login
    // page too, but the session row stays open.
    QCOMPARE(openDays(), 1);
}

void SettingsScreenTest::aLanguageSwitchRedrawsThePage() {
    m_env.login(QStringLiteral("boss"));
    SettingsScreen* screen = showScreen();
    // Switched while the page is on screen. The texts are read right after without a wait, so the
    // page has to redraw itself within this call.
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    QCOMPARE(screen->header()->titleLabel()->text(), QStringLiteral("الإعدادات"));
    QCOMPARE(screen->closeDayCard()->titleText(), QStringLiteral("إغلاق الوردية"));
    QCOMPARE(screen->layoutDirection(), Qt::RightToLeft);
    // A manager still has four cards after the redraw, so none was lost or doubled.
    QCOMPARE(screen->cards().size(), 4);
    // The chevrons point the reading way: mirrored in Arabic.
    QVERIFY(screen->closeDayCard()->chevron()->drawnMirrored());
}

// Provides main() with a QApplication, which the widgets need. The generated moc code is included
// after it because the test class is declared in this source file.
QTEST_MAIN(SettingsScreenTest)
#include "settings_screen_test.moc"
