#include "core/error/storage_failure.h"
#include "core/platform/app_process.h"
#include "core/state/worker_pools.h"
#include "core/ui/components/form_kit/premium_text_field.h"
#include "core/ui/components/form_kit/window_controller.h"
#include "core/ui/components/gradient_icon_button.h"
#include "features/auth/ui/login_dialogs.h"
#include "features/auth/ui/login_kit.h"
#include "features/auth/ui/login_screen.h"
#include "features/auth/ui/opening_cash_dialog.h"
#include "features/auth/ui/user_card.h"
#include "features/auth/ui/wizard/setup_wizard_screen.h"
#include "login_test_env.h"
#include "support/app_services_access.h"
#include "support/login_test_access.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>
#include <QtTest>

namespace {

// Records what is asked of the window.
class RecordingWindow final : public WindowController {
public:
    // Kept in call order, so a test can check the sequence as well as the calls. setFullScreen()
    // and startDrag() leave no entry here.
    QStringList calls;
    bool failClose = false;
    bool isFullScreen() const override { return true; }
    Result<void> setFullScreen(bool) override { return {}; }
    Result<void> minimize() override {
        calls << "minimize";
        return {};
    }
    // The two directions get different words, so the exit test can tell that closing was allowed
    // and not prevented.
    void setPreventClose(bool on) override { calls << (on ? "preventClose" : "allowClose"); }
    bool preventClose() const override { return false; }
    Result<void> close() override {
        // Noted before the failure is returned, so a close that fails still appears in the list.
        calls << "close";
        if (failClose) return fail(Failure(QStringLiteral("window manager gone")));
        return {};
    }
    void startDrag() override {}
};

const QString kRight = QStringLiteral("right-pass");

}  // namespace

// Qt Test runs init() and cleanup() around every test and every data row, so rows share no
// database, window or recorded calls.
class LoginScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void userCardLayoutsByCount_data();
    void userCardLayoutsByCount();
    void cardShowsInitialOrPhoto();
    void emptyPasswordIsRefusedWithoutALogin();
    void wrongPasswordShowsTheFailureAndRetryBringsTheCardsBack();
    void clickOutsideThePasswordDialogCancels();
    void newDayAsksForTheOpeningCash_data();
    void newDayAsksForTheOpeningCash();
    void continuedDayGoesStraightToTheMainWindow();
    void aClosedPasswordDialogAsksTheNextUser_data();
    void aClosedPasswordDialogAsksTheNextUser();
    void theMainWindowIsMadeOnlyForAPasswordThatPassed_data();
    void theMainWindowIsMadeOnlyForAPasswordThatPassed();
    void theMainWindowIsReadAheadOnceTheScreenIsReady();
    void exitAsksThenEndsWithCodeZero_data();
    void exitAsksThenEndsWithCodeZero();
    void firstRunOpensTheWizardAndShowsTheNewName();
    void storeNameOfSpacesIsNotAFirstRun();
    void namedStoreWhoseAdminCannotLogInOpensThePasswordStep_data();
    void namedStoreWhoseAdminCannotLogInOpensThePasswordStep();
    void failedSettingsReadNeverOpensTheWizard();
    void withoutStorageNothingIsLoadedAndNoWizard();
    void aFullDiskIsToldInTheUsersWords();
    void languageSwitchRedrawsTheScreen();
    void theBackdropRestsWhenLeftAloneOrHiddenAndWakesOnInput();
    void aDialogOverTheScreenHoldsItStillUntilItCloses_data();
    void aDialogOverTheScreenHoldsItStillUntilItCloses();

private:
    LoginScreen* showScreen();
    PasswordDialog* waitForPasswordDialog();
    void chooseCard(int index);
    void signIn(const QString& password);

    std::unique_ptr<LoginTestEnv> m_env;
    std::unique_ptr<TestWindow> m_window;
    // The screen is deleted once the main window has taken its place. The QPointer then turns
    // null, which tests use to see that it is gone.
    QPointer<LoginScreen> m_screen;
    QPointer<QWidget> m_mainWindow;
    // Counts factory calls, so a window that was made and dropped again is still noticed.
    int m_mainWindowsMade = 0;
    // Once true it stays true for the rest of the test: one main window made while nobody was
    // logged in is enough.
    bool m_madeForNobody = false;
    RecordingWindow m_windowController;
    QList<int> m_exitCodes;
};

void LoginScreenTest::init() {
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    m_env = std::make_unique<LoginTestEnv>();
    m_env->setUp();
    m_window = std::make_unique<TestWindow>();
    // Assigning a fresh object clears the calls and failClose of the test before, while the
    // address handed to the login screen stays the same.
    m_windowController = RecordingWindow();
    LoginScreen::setWindowController(&m_windowController);
    // The factory notes whether somebody was logged in at the very moment the page is made; asking
    // later could hide a window made too early. It reads m_env, so it may only run while the
    // environment exists.
    LoginScreen::setMainWindowFactory([this] {
        auto* page = new QLabel(QStringLiteral("main window"));
        m_mainWindow = page;
        ++m_mainWindowsMade;
        m_madeForNobody = m_madeForNobody || !m_env->userCubit().isLoggedIn();
        return page;
    });
    m_exitCodes.clear();
    m_mainWindowsMade = 0;
    m_madeForNobody = false;
    // The handler takes the exit code in place of ending the process, so the test goes on and can
    // check it.
    AppProcess::setExitHandler([this](int code, int) { m_exitCodes << code; });
}

void LoginScreenTest::cleanup() {
    // Dialogs are top-level windows of their own.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w)) delete w;
    m_window.reset();
    m_env.reset();
    // These hooks are static and outlive the test, and they point at this object or its members.
    // Clearing them keeps a later call from reaching the environment just destroyed.
    LoginScreen::setWindowController(nullptr);
    LoginScreen::setMainWindowFactory({});
    AppProcess::setExitHandler({});
}

// Returns once start-up is done or another page, such as the wizard, has become current. A
// non-null result therefore does not mean that the login screen is on top; tests check the
// navigator for that. Null means that the window was not exposed or that 5 seconds went by.
// Everything the screen reads at start must be in place before the call.
LoginScreen* LoginScreenTest::showScreen() {
    m_screen = makeLoginPage(appServices());
    AppNavigator::instance().push(m_screen);
    m_window->window()->show();
    if (!QTest::qWaitForWindowExposed(m_window->window())) return nullptr;
    bool started = false;
    // On failure the QTRY macros record it and execute a bare return, which would not compile in a
    // function with a return value. Inside the void lambda it only ends the lambda, and started
    // stays false.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->startupDone() || AppNavigator::instance().current() != m_screen, 5000);
        started = true;
    }();
    return started ? m_screen.data() : nullptr;
}

// The condition assigns dialog on each poll, so the result is the cast of the last active modal
// widget: null when there is none or when it is another kind of dialog. The lambda is there for
// the same reason as in showScreen().
PasswordDialog* LoginScreenTest::waitForPasswordDialog() {
    PasswordDialog* dialog = nullptr;
    [&] {
        QTRY_VERIFY((dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget())) && dialog->isVisible());
    }();
    return dialog;
}

// Waits for the cards first, since users load after the screen appears. The index follows the
// grid's order, with managers before cashiers, and must lie within it, because at() does not
// accept an index outside the list.
void LoginScreenTest::chooseCard(int index) {
    QTRY_COMPARE(m_screen->userAreaView(), LoginScreen::UserAreaView::cards);
    UserCard* card = m_screen->userCards()->cards().at(index);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
}

// Types at the end of whatever the field holds, so it relies on the dialog opening with an empty
// field. It returns after the click; the outcome of the login is still to be waited for.
void LoginScreenTest::signIn(const QString& password) {
    PasswordDialog* dialog = waitForPasswordDialog();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->passwordInput(), password);
    QTest::mouseClick(dialog->signInButton(), Qt::LeftButton, {}, dialog->signInButton()->rect().center());
}

// ---------------------------------------------------------------- cards

void LoginScreenTest::userCardLayoutsByCount_data() {
    QTest::addColumn<int>("users");
    // The enum travels as an int, so its type need not be registered with Qt's meta-type system
    // for the data table.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cardWidth");
    QTest::addColumn<int>("avatar");
    QTest::addColumn<double>("nameSize");
    QTest::addColumn<double>("initialSize");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("rows");
    using K = UserAreaLayout::Kind;
    QTest::addRow("one") << 1 << int(K::single) << 280 << 110 << 19.0 << 42.0 << 26 << 1;
    QTest::addRow("three") << 3 << int(K::rows) << 230 << 92 << 17.0 << 34.0 << 20 << 1;
    QTest::addRow("four") << 4 << int(K::compactRows) << 215 << 72 << 15.0 << 26.0 << 14 << 2;
    QTest::addRow("six") << 6 << int(K::compactRows) << 215 << 72 << 15.0 << 26.0 << 14 << 2;
    // A width of 0 means that the row has no fixed card width to check, as the grid's columns
    // share what there is. Seven cards in three columns make 3 + 3 + 1, hence three rows.
    QTest::addRow("seven") << 7 << int(K::grid) << 0 << 72 << 15.0 << 26.0 << 14 << 3;
}

void LoginScreenTest::userCardLayoutsByCount() {
    QFETCH(int, users);
    QFETCH(int, kind);
    QFETCH(int, cardWidth);
    QFETCH(int, avatar);
    QFETCH(double, nameSize);
    QFETCH(double, initialSize);
    QFETCH(int, padding);
    QFETCH(int, rows);
    // The seeded administrator is the first; the others are cashiers.
    m_env->setStoreName(QStringLiteral("Corner Café"));
    m_env->addUser(QStringLiteral("boss"), QStringLiteral("Boss"), UserType::manager, kRight);
    for (int i = 1; i < users; ++i)
        m_env->addUser(QStringLiteral("c%1").arg(i), QStringLiteral("Cashier %1").arg(i), UserType::cashier, kRight);
    QVERIFY(showScreen());
    QTRY_COMPARE(m_screen->userAreaView(), LoginScreen::UserAreaView::cards);

    UserCardGrid* grid = m_screen->userCards();
    QCOMPARE(grid->cards().size(), users);
    QCOMPARE(int(grid->arrangement().kind), kind);
    // Cards in one row share a top and cards in one column share a left, so the sizes of these
    // sets are the numbers of rows and columns.
    QSet<int> tops;
    QSet<int> lefts;
    for (UserCard* card : grid->cards()) {
        QCOMPARE(card->metrics().avatar, avatar);
        QCOMPARE(card->metrics().nameSize, nameSize);
        QCOMPARE(card->metrics().initialSize, initialSize);
        QCOMPARE(card->metrics().verticalPadding, padding);
        // The face is the visible card. The widget is larger by kRoom at its sides, so widths and
        // gaps are measured on the face.
        const QRectF face = card->faceRect();
        if (cardWidth > 0) QCOMPARE(qRound(face.width()), cardWidth);
        tops << card->geometry().top();
        lefts << card->geometry().left();
    }
    QCOMPARE(tops.size(), rows);
    // Managers first.
    QVERIFY(grid->cards().first()->user().isManager());
    QCOMPARE(grid->cards().first()->roleText(), QStringLiteral("MANAGER"));
    // With one user the first and the last card are the same, and that is the manager.
    QCOMPARE(grid->cards().last()->roleText(), users == 1 ? QStringLiteral("MANAGER") : QStringLiteral("CASHIER"));

    const int viewportWidth = m_screen->userScrollArea()->viewport()->width();
    if (kind == int(UserAreaLayout::Kind::grid)) {
        // Three columns that share the width, cells 0.92 as wide as high; the grid scrolls.
        QCOMPARE(lefts.size(), 3);
        const QRectF face = grid->cards().first()->faceRect();
        QVERIFY(qAbs(face.width() / face.height() - 0.92) < 0.01);
        // Three faces and two gaps of 16 fill the viewport except for kRoom at either side. Faces
        // 300 wide would need 3 * 300 + 2 * 16 = 932 pixels between the rooms. The tolerance of 3
        // leaves a pixel of rounding per column.
        QVERIFY(qAbs(3 * face.width() + 2 * 16 - (viewportWidth - 2 * UserCard::kRoom)) <= 3);
        QVERIFY(m_screen->userScrollArea()->verticalScrollBar()->maximum() > 0);
        // With three columns, card 3 is the first of the second row, so its distance from card 0
        // is one face height plus the gap of 16.
        QCOMPARE(grid->cards()[3]->geometry().top() - grid->cards()[0]->geometry().top(), qRound(face.height()) + 16);
    } else {
        // Each row is centred.
        const UserCard* first = grid->cards().first();
        // Cards may wrap into several rows, so the right edge is the largest among the cards that
        // share the first card's top.
        int rowRight = 0;
        for (UserCard* card : grid->cards())
            if (card->geometry().top() == first->geometry().top())
                rowRight = std::max(rowRight, card->geometry().right());
        const int leftGap = first->geometry().left();
        // QRect::right() is left + width - 1, hence the extra 1. In a viewport 1000 wide, a row
        // from 100 to 899 leaves 100 on the left and 1000 - 1 - 899 = 100 on the right.
        const int rightGap = viewportWidth - 1 - rowRight;
        QVERIFY2(qAbs(leftGap - rightGap) <= 2, qPrintable(QStringLiteral("%1 vs %2").arg(leftGap).arg(rightGap)));
        if (users > 1) {
            // The widgets lie closer together than the faces. Subtracting right() and 1 gives the
            // distance between widgets, and the kRoom of both neighbours is added to get the
            // distance between faces. Widgets that touch, with right 249 and left 250, give 250 -
            // 249 - 1 = 0, so the faces are 2 * kRoom apart.
            const int gap = grid->cards()[1]->geometry().left() - first->geometry().right() - 1 + 2 * UserCard::kRoom;
            QCOMPARE(gap, grid->arrangement().cardSpacing);
        }
    }
    // Each card comes in 70 ms after the one before it.
    QCOMPARE(grid->cards().last()->entryDelayMs(), 70 * (users - 1));
    QTRY_COMPARE(grid->cards().last()->entryProgress(), 1.0);
}

void LoginScreenTest::cardShowsInitialOrPhoto() {
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("face.png"));
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(photo));
    const QString gone = dir.filePath(QStringLiteral("gone.png"));
    // The file exists while the user is added and is removed before the screen loads, so the
    // stored path points at nothing by the time the card wants the photo.
    QVERIFY(image.save(gone));
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("amal"), QStringLiteral("amal"), UserType::manager, kRight, photo);
    m_env->addUser(QStringLiteral("noname"), QString(), UserType::cashier, kRight);
    m_env->addUser(QStringLiteral("lost"), QStringLiteral("lost photo"), UserType::cashier, kRight, gone);
    QVERIFY(QFile::remove(gone));
    QVERIFY(showScreen());
    QTRY_COMPARE(m_screen->userAreaView(), LoginScreen::UserAreaView::cards);
    // Looked up by username, because the grid's order puts managers first and need not match the
    // order of adding.
    QMap<QString, UserCard*> byName;
    for (UserCard* card : m_screen->userCards()->cards()) byName.insert(card->user().username, card);
    QVERIFY(byName["amal"]->showsPhoto());
    QVERIFY(!byName["noname"]->showsPhoto());
    // This user has a username but an empty display name, so the question mark shows that the
    // initial does not fall back on the username.
    QCOMPARE(byName["noname"]->initial(), QStringLiteral("?"));
    QVERIFY(!byName["lost"]->showsPhoto());
    // The name is "lost photo" in small letters; the card shows its first letter as a capital.
    QCOMPARE(byName["lost"]->initial(), QStringLiteral("L"));
}

// ---------------------------------------------------------------- password

void LoginScreenTest::emptyPasswordIsRefusedWithoutALogin() {
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    QVERIFY(showScreen());
    QList<UserState> states;
    // Connected after start-up, so the states from loading the users are not in the list and an
    // empty list means that no login was tried.
    connect(&m_env->userCubit(), &UserCubit::stateChanged, this, [&](const UserState& s) { states << s; });

    chooseCard(0);
    PasswordDialog* dialog = waitForPasswordDialog();
    QCOMPARE(dialog->nameText(), QStringLiteral("Sara"));
    QCOMPARE(dialog->welcomeText(), QStringLiteral("WELCOME BACK"));
    QCOMPARE(dialog->passwordInput()->echoMode(), QLineEdit::Password);
    QTRY_VERIFY(dialog->passwordInput()->hasFocus());
    QTest::keyClick(dialog->passwordInput(), Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(m_window->toastTexts(), QStringList{QStringLiteral("Please enter a password")});
    // Time for a login started by mistake to report a state before the list is checked.
    QTest::qWait(50);
    QVERIFY(states.isEmpty());
    QCOMPARE(m_screen->userAreaView(), LoginScreen::UserAreaView::cards);

    // Blanks are a password: they go to the login, which finds them wrong.
    chooseCard(0);
    signIn(QStringLiteral("   "));
    QTRY_VERIFY(m_window->toastTexts().contains(QStringLiteral("Invalid login credentials")));
    QVERIFY(!states.isEmpty());
    // UserLoading as the first state shows that the blanks went through a real login attempt and
    // were not refused by the dialog.
    QVERIFY(std::holds_alternative<UserLoading>(states.first()));
}

void LoginScreenTest::wrongPasswordShowsTheFailureAndRetryBringsTheCardsBack() {
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    QVERIFY(showScreen());
    chooseCard(0);
    PasswordDialog* dialog = waitForPasswordDialog();
    // The eye shows the text in place; the typed text stays.
    QTest::keyClicks(dialog->passwordInput(), QStringLiteral("wrong"));
    QTest::mouseClick(dialog->passwordField()->eyeButton(), Qt::LeftButton);
    QCOMPARE(dialog->passwordInput()->echoMode(), QLineEdit::Normal);
    QCOMPARE(dialog->passwordInput()->text(), QStringLiteral("wrong"));
    // Sent while the card still slides in, as a quick hand may.
    m_screen->entryClock()->start();
    QTest::keyClick(dialog->passwordInput(), Qt::Key_Return);
    // The backdrop holds still while the password is checked, whatever input
    // comes, and the card stands where it rests.
    QAbstractAnimation* clock = m_screen->backgroundClock();
    // Compared without polling: the clock has to be paused by the time the key press has been
    // handled.
    QCOMPARE(clock->state(), QAbstractAnimation::Paused);
    QCOMPARE(m_screen->entryClock()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(m_screen->entryClock()->currentValue().toDouble(), 1.0);
    // The same kinds of input wake a resting backdrop in the rest test below. Here they must not,
    // because the password check holds it.
    QTest::mouseMove(m_window->window()->windowHandle(), QPoint(410, 320));
    QTest::keyClick(m_screen, Qt::Key_Tab);
    QCOMPARE(clock->state(), QAbstractAnimation::Paused);

    QTRY_VERIFY(m_window->toastTexts().contains(QStringLiteral("Invalid login credentials")));
    // The end of the check lets the backdrop go again, even though the login failed.
    QCOMPARE(clock->state(), QAbstractAnimation::Running);
    QCOMPARE(m_screen->userAreaView(), LoginScreen::UserAreaView::failure);
    QCOMPARE(m_screen->userAreaMessage(), QStringLiteral("Invalid login credentials"));
    QCOMPARE(AppNavigator::instance().current(), m_screen.data());
    // The failure takes the place of the cards in the user area, so they return only through
    // Retry.
    QTest::mouseClick(m_screen->retryButton(), Qt::LeftButton, {}, m_screen->retryButton()->rect().center());
    QTRY_COMPARE(m_screen->userAreaView(), LoginScreen::UserAreaView::cards);
}

void LoginScreenTest::clickOutsideThePasswordDialogCancels() {
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    QVERIFY(showScreen());
    QList<UserState> states;
    connect(&m_env->userCubit(), &UserCubit::stateChanged, this, [&](const UserState& s) { states << s; });
    chooseCard(0);
    PasswordDialog* dialog = waitForPasswordDialog();
    QCOMPARE(dialog->veil()->accessibleName(), QStringLiteral("Cancel"));
    // The right password is typed on purpose: if a click on the veil sent it, the login would pass
    // and states would not stay empty.
    QTest::keyClicks(dialog->passwordInput(), kRight);
    QTest::mouseClick(dialog->veil(), Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTest::qWait(50);
    QVERIFY(states.isEmpty());
    QVERIFY(m_window->toasts().isEmpty());
}

// ---------------------------------------------------------------- after the login

void LoginScreenTest::newDayAsksForTheOpeningCash_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<double>("stored");
    // No amount is typed in the skip row, and 0 is expected in the database.
    QTest::addRow("an amount is stored") << "150.5" << false << 150.5;
    QTest::addRow("skip stores nothing") << "" << true << 0.0;
}

void LoginScreenTest::newDayAsksForTheOpeningCash() {
    QFETCH(QString, typed);
    QFETCH(bool, skip);
    QFETCH(double, stored);
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    // No day was opened beforehand, which is why the login starts a new one and the banner about
    // an open day is absent.
    QVERIFY(showScreen());
    QVERIFY(!m_screen->sessionBannerShown());
    chooseCard(0);
    signIn(kRight);

    OpeningCashDialog* cash = nullptr;
    QTRY_VERIFY((cash = qobject_cast<OpeningCashDialog*>(QApplication::activeModalWidget())));
    // The toast stands over the dialog, which covers the whole window.
    QStringList overTheDialog;
    // The toast is looked for among the dialog's own children, as that is where it must live to be
    // drawn above it. Invisible ones are left out.
    for (MotionToast* toast : cash->findChildren<MotionToast*>())
        if (toast->isVisible()) overTheDialog << toast->message();
    QCOMPARE(overTheDialog, QStringList{QStringLiteral("Logged in and a new day started successfully")});
    // Not yet: the main window waits for the answer.
    QCOMPARE(AppNavigator::instance().current(), m_screen.data());
    if (!typed.isEmpty()) QTest::keyClicks(cash->amountInput(), typed);
    auto* button = skip ? cash->skipButton() : cash->confirmButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());

    // The main window becomes current first and the login screen is deleted after that, so the two
    // are waited for one after the other.
    QTRY_VERIFY(m_mainWindow && AppNavigator::instance().current() == m_mainWindow.data());
    QTRY_VERIFY(m_screen.isNull());
    const auto dayId = SessionManager::instance().currentSessionId();
    QVERIFY(dayId);
    // Read from the table and not from the session manager, so the check covers what was written.
    // A null balance would read as 0.0 as well.
    const QVariant balance =
        m_env->db().scalar(QStringLiteral("SELECT opening_balance FROM sessions WHERE id = ?"), {*dayId});
    QCOMPARE(balance.toDouble(), stored);
}

void LoginScreenTest::theMainWindowIsReadAheadOnceTheScreenIsReady() {
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    // With a day already open the login asks for no opening cash, so nothing stands between the
    // password and the main window.
    m_env->openDay();
    int asked = 0;
    AppServices& services = appServices();
    LoginScreen::Dependencies deps;
    deps.users = services.users.get();
    deps.settings = services.settings.get();
    // services is a reference to an object that outlives this test body. The lambda keeps its
    // address and builds the set-up only when the screen asks for it.
    deps.firstRunSetup = [set = &services] { return makeFirstRunSetup(*set); };
    deps.sessions = services.days;
    // The dependencies are filled in by hand here to place this counter; makeLoginPage() takes
    // none.
    deps.readMainWindowAhead = [&asked] { ++asked; };
    m_screen = new LoginScreen(std::move(deps));
    AppNavigator::instance().push(m_screen);
    m_window->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window->window()));
    QTRY_VERIFY(m_screen->startupDone());
    QCOMPARE(asked, 1);
    // The login goes on as before.
    chooseCard(0);
    signIn(kRight);
    QTRY_VERIFY(m_mainWindow && AppNavigator::instance().current() == m_mainWindow.data());
    // Still one after the whole login: signing in does not ask for the reading a second time.
    QCOMPARE(asked, 1);
}

void LoginScreenTest::theMainWindowIsMadeOnlyForAPasswordThatPassed_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("logoutWhileTheDayOpens");
    QTest::addRow("wrong password: nothing made") << "wrong" << false;
    QTest::addRow("made while the day opens, then shown") << kRight << false;
    QTest::addRow("logout while the day opens: dropped") << kRight << true;
}

// The main window is made while the login's day is being opened on the
// writer, never for a password that did not pass, and a login that goes no
// further leaves nothing of it behind.
void LoginScreenTest::theMainWindowIsMadeOnlyForAPasswordThatPassed() {
    QFETCH(QString, password);
    QFETCH(bool, logoutWhileTheDayOpens);
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    // The open day leaves out the question for the opening cash, so only the held writer delays
    // the main window.
    m_env->openDay();
    QVERIFY(showScreen());
    UserCubit& users = m_env->userCubit();
    // The semaphore starts at 0, so the task blocks the write pool until release() is called. The
    // login's work on the day queues behind it, which keeps the moment between password and opened
    // day long enough to look at.
    QSemaphore diskFree;
    writePool().start([&diskFree] { diskFree.acquire(); });
    // A failed check below must not leave the writer held.
    const auto freeTheDisk = qScopeGuard([&diskFree] {
        diskFree.release();
        writePool().waitForDone();
    });
    chooseCard(0);
    signIn(password);

    if (password != kRight) {
        QTRY_VERIFY(m_window->toastTexts().contains(QStringLiteral("Invalid login credentials")));
        // The writer is freed and emptied before counting, so a main window that was merely
        // waiting for it would be found.
        diskFree.release();
        writePool().waitForDone();
        QTest::qWait(50);
        QCOMPARE(m_mainWindowsMade, 0);
        QCOMPARE(AppNavigator::instance().current(), m_screen.data());
        return;
    }
    // The login passes while the writer is still held, so checking the password does not depend on
    // it.
    QTRY_VERIFY(users.isLoggedIn());
    QCOMPARE(m_mainWindowsMade, 1);
    QVERIFY(!m_madeForNobody);
    // Made but not yet shown: the page exists while the login screen is still the current one.
    QVERIFY(m_mainWindow && !m_mainWindow->isVisible());
    QCOMPARE(AppNavigator::instance().current(), m_screen.data());
    // A separate QPointer follows this very page. It turns null when the page is deleted, which is
    // how the logout row sees that it was dropped.
    const QPointer<QWidget> made = m_mainWindow;
    // The order matters: the logout must come before the release, so that the day finishes opening
    // for a login that no longer exists.
    if (logoutWhileTheDayOpens) users.logout();
    diskFree.release();
    writePool().waitForDone();
    if (logoutWhileTheDayOpens) {
        QTRY_VERIFY(made.isNull());
        QTest::qWait(50);
        // The count stays at one, so dropping the page did not lead to another being made.
        QCOMPARE(m_mainWindowsMade, 1);
        return;
    }
    QTRY_COMPARE(AppNavigator::instance().current(), made.data());
    // The page shown is the one made early; a second factory call would raise the count to 2.
    QCOMPARE(m_mainWindowsMade, 1);
}

void LoginScreenTest::continuedDayGoesStraightToTheMainWindow() {
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    m_env->openDay();
    QVERIFY(showScreen());
    // Polled, because the banner depends on finding the open day, which may come after the rest of
    // start-up.
    QTRY_VERIFY(m_screen->sessionBannerShown());
    QCOMPARE(m_screen->sessionBannerText(),
             QStringLiteral("A daily session is currently open. Login will continue on it."));
    chooseCard(0);
    signIn(kRight);
    QTRY_VERIFY(m_mainWindow && AppNavigator::instance().current() == m_mainWindow.data());
    // Over the main window, once it has taken the login screen's place.
    QTRY_VERIFY(m_window->toastTexts().contains(
        QStringLiteral("Logged in. Continuing on the already-open day until it is closed.")));
    // A question for the opening cash could still appear a moment after the main window, so the
    // check waits before ruling it out.
    QTest::qWait(50);
    QVERIFY(!qobject_cast<OpeningCashDialog*>(QApplication::activeModalWidget()));
}

void LoginScreenTest::aClosedPasswordDialogAsksTheNextUser_data() {
    QTest::addColumn<QString>("closedBy");
    // "cancel" and "language" both close the dialog with Escape, and "language" then switches to
    // Arabic. "wrong" sends the password and comes back through Retry.
    QTest::addRow("cancel") << QStringLiteral("cancel");
    QTest::addRow("wrong password") << QStringLiteral("wrong");
    QTest::addRow("language switched") << QStringLiteral("language");
}

// One dialog window asks every user in turn, as new each time: the next
// user's name and photo, an empty field with its text hidden, the focus in
// it, and the password it hands over checked for that user. After a switch
// of language a new dialog asks, in that language.
void LoginScreenTest::aClosedPasswordDialogAsksTheNextUser() {
    QFETCH(QString, closedBy);
    // Runs however the test ends, including a failed check, since the language belongs to the
    // whole application.
    const auto restoreLanguage = qScopeGuard([] { Localization::instance().setLanguageCode(QStringLiteral("en")); });
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    m_env->addUser(QStringLiteral("omar"), QStringLiteral("Omar"), UserType::cashier, QStringLiteral("omar-pass"));
    m_env->openDay();
    QVERIFY(showScreen());
    QTRY_COMPARE(m_screen->userCards()->cards().size(), 2);
    // Finds the card by username and gives its index for chooseCard(). A name without a card gives
    // -1, which chooseCard() cannot take, so ask only for users that are shown.
    const auto cardOf = [&](const QString& username) {
        const QList<UserCard*> cards = m_screen->userCards()->cards();
        for (int i = 0; i < cards.size(); ++i)
            if (cards.at(i)->user().username == username) return i;
        return -1;
    };
    chooseCard(cardOf(QStringLiteral("sara")));
    // The dialog may be deleted when the language changes. A QPointer reads as null then, where a
    // plain pointer would dangle in the comparison below.
    const QPointer<PasswordDialog> first = waitForPasswordDialog();
    QVERIFY(first);
    QTest::keyClicks(first->passwordInput(), QStringLiteral("wrong"));
    // The text is shown before closing, so the later check for a hidden field tests a real reset
    // and not just the default.
    QTest::mouseClick(first->passwordField()->eyeButton(), Qt::LeftButton);
    QCOMPARE(first->passwordInput()->echoMode(), QLineEdit::Normal);
    if (closedBy == QLatin1String("wrong")) {
        QTest::keyClick(first->passwordInput(), Qt::Key_Return);
        QTRY_VERIFY(m_window->toastTexts().contains(QStringLiteral("Invalid login credentials")));
        QTest::mouseClick(m_screen->retryButton(), Qt::LeftButton, {}, m_screen->retryButton()->rect().center());
    } else {
        QTest::keyClick(first->passwordInput(), Qt::Key_Escape);
    }
    QVERIFY(!first->isVisible());
    // Closed, it keeps nothing of what was typed, not even to undo.
    QVERIFY(first->passwordInput()->text().isEmpty());
    // QLineEdit can keep removed text in its undo history, so an empty field alone does not show
    // that the password is gone.
    first->passwordInput()->undo();
    QVERIFY(first->passwordInput()->text().isEmpty());
    if (closedBy == QLatin1String("language")) Localization::instance().setLanguageCode(QStringLiteral("ar"));

    chooseCard(cardOf(QStringLiteral("omar")));
    const QPointer<PasswordDialog> next = waitForPasswordDialog();
    QVERIFY(next);
    if (closedBy == QLatin1String("language")) {
        // next is known to be non-null, so this also holds when the first dialog has been deleted
        // and reads as null.
        QVERIFY(next != first.data());
        QCOMPARE(next->cancelButton()->label(), QStringLiteral("إلغاء"));
        QCOMPARE(next->layoutDirection(), Qt::RightToLeft);
    } else {
        QCOMPARE(next.data(), first.data());
        QCOMPARE(next->cancelButton()->label(), QStringLiteral("Cancel"));
    }
    QCOMPARE(next->user().username, QStringLiteral("omar"));
    QCOMPARE(next->nameText(), QStringLiteral("Omar"));
    QCOMPARE(next->initial(), QStringLiteral("O"));
    QVERIFY(next->passwordInput()->text().isEmpty());
    QCOMPARE(next->passwordInput()->echoMode(), QLineEdit::Password);
    QVERIFY(!next->passwordField()->isTextShown());
    QTRY_VERIFY(next->passwordInput()->hasFocus());
    int shown = 0;
    // Each visible password dialog adds 1. A total of 1 shows that the earlier dialog did not stay
    // on screen beside this one.
    for (QWidget* w : QApplication::topLevelWidgets()) shown += qobject_cast<PasswordDialog*>(w) && w->isVisible();
    QCOMPARE(shown, 1);
    {
        // It looks as a dialog made for that user does.
        PasswordDialog fresh(m_screen, next->user(), closedBy == QLatin1String("language"));
        fresh.present();
        // Both must have finished their opening transition, or the pictures would be taken at
        // different stages.
        QTRY_VERIFY(next->transition() == 1 && fresh.transition() == 1);
        QTRY_VERIFY(fresh.passwordInput()->hasFocus());
        // Only one of the two dialogs can hold the focus, and a focused field looks different, so
        // it is removed from both before the pictures are compared.
        fresh.passwordInput()->clearFocus();
        next->passwordInput()->clearFocus();
        QCOMPARE(fresh.card()->size(), next->card()->size());
        QCOMPARE(fresh.card()->grab().toImage(), next->card()->grab().toImage());
        // The pattern has to close before signIn(), which types into the active modal password
        // dialog and would otherwise pick this one.
        fresh.done(QDialog::Rejected);
        next->passwordInput()->setFocus();
    }

    // The password goes to the login once, for the user now asked.
    QList<UserState> states;
    connect(&m_env->userCubit(), &UserCubit::stateChanged, this, [&](const UserState& s) { states << s; });
    signIn(QStringLiteral("omar-pass"));
    QTRY_VERIFY(m_mainWindow && AppNavigator::instance().current() == m_mainWindow.data());
    QVERIFY(m_env->userCubit().signedInUser());
    QCOMPARE(m_env->userCubit().signedInUser()->username, QStringLiteral("omar"));
    // A login attempt reports UserLoading, so exactly one such state means that the reused dialog
    // handed its password over once. A connection left from the first user would make it two.
    QCOMPARE(std::count_if(states.cbegin(), states.cend(),
                           [](const UserState& s) { return std::holds_alternative<UserLoading>(s); }),
             1);
    QCOMPARE(m_mainWindowsMade, 1);
    // The dialog stays for the next sign-in without the password just used.
    QVERIFY(next);
    QVERIFY(next->passwordInput()->text().isEmpty());
}

// ---------------------------------------------------------------- exit

void LoginScreenTest::exitAsksThenEndsWithCodeZero_data() {
    QTest::addColumn<bool>("windowFails");
    QTest::addRow("window closes") << false;
    QTest::addRow("window manager fails") << true;
}

void LoginScreenTest::exitAsksThenEndsWithCodeZero() {
    QFETCH(bool, windowFails);
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    // The day's id is kept to show after the exit that the same day is still the current one.
    const QString day = m_env->openDay();
    QVERIFY(showScreen());
    // Set after init(), which puts in a fresh controller with failClose off.
    m_windowController.failClose = windowFails;
    // Setting up may already have written activities, so the exit is measured against this count
    // and not against 0.
    const int activitiesBefore = m_env->db().scalar(QStringLiteral("SELECT COUNT(*) FROM activity_logs")).toInt();
    // The inner void lambda takes the bare return of QTRY_VERIFY, as in showScreen(), while the
    // outer one returns the dialog, or null if none came.
    const auto openExit = [this] {
        QTest::mouseClick(m_screen->exitButton(), Qt::LeftButton, {}, m_screen->exitButton()->rect().center());
        ExitConfirmationDialog* dialog = nullptr;
        [&] { QTRY_VERIFY((dialog = qobject_cast<ExitConfirmationDialog*>(QApplication::activeModalWidget()))); }();
        return dialog;
    };

    // Cancel and a click outside do nothing.
    ExitConfirmationDialog* dialog = openExit();
    QVERIFY(dialog);
    QCOMPARE(dialog->titleText(), QStringLiteral("Exit Application"));
    QCOMPARE(dialog->messageText(), QStringLiteral("Are you sure you want to close Tallora POS completely?"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton, {}, dialog->cancelButton()->rect().center());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    dialog = openExit();
    QTest::mouseClick(dialog->veil(), Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Covers an exit that would be carried out only after the dialog has closed.
    QTest::qWait(30);
    QVERIFY(m_exitCodes.isEmpty());
    QVERIFY(m_windowController.calls.isEmpty());

    dialog = openExit();
    QTest::mouseClick(dialog->exitButton(), Qt::LeftButton, {}, dialog->exitButton()->rect().center());
    // The code is 0 in both rows: a window manager that fails to close the window does not stop
    // the exit or change its code.
    QTRY_COMPARE(m_exitCodes, QList<int>{0});
    // The guard against closing is lifted before the close is asked for. The list is the same when
    // the close fails, because the call is noted before its failure.
    QCOMPARE(m_windowController.calls, (QStringList{"allowClose", "close"}));
    // Nobody logged out, the day stays open, nothing recorded.
    QVERIFY(SessionManager::instance().currentSession() && SessionManager::instance().currentSession()->isOpen);
    QCOMPARE(SessionManager::instance().currentSessionId(), std::optional<QString>(day));
    QCOMPARE(m_env->db().scalar(QStringLiteral("SELECT COUNT(*) FROM activity_logs")).toInt(), activitiesBefore);
}

// ---------------------------------------------------------------- start-up

void LoginScreenTest::firstRunOpensTheWizardAndShowsTheNewName() {
    // With a password given by the installation, the three steps below go through without a
    // password being filled in.
    LoginTestEnv::setInstallPassword(QStringLiteral("install-pass"));
    m_screen = makeLoginPage(appServices());
    AppNavigator::instance().push(m_screen);
    m_window->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window->window()));
    SetupWizardScreen* wizard = nullptr;
    QTRY_VERIFY((wizard = qobject_cast<SetupWizardScreen*>(AppNavigator::instance().current())));
    // Start-up counts as unfinished while the wizard is open, so the login screen beneath it must
    // not report that it is done.
    QVERIFY(!m_screen->startupDone());
    // No name is stored yet, so the screen shows its default.
    QCOMPARE(m_screen->storeNameText(), QStringLiteral("Tallora"));

    wizard->storeNameField()->input()->setText(QStringLiteral("Blue Door"));
    SetupWizardTestAccess::next(*wizard);
    SetupWizardTestAccess::next(*wizard);
    SetupWizardTestAccess::next(*wizard);
    // The last step closes the wizard and uncovers the same login screen, which then reads the new
    // name and the users.
    QTRY_COMPARE(AppNavigator::instance().current(), m_screen.data());
    QTRY_VERIFY(m_screen->startupDone());
    QCOMPARE(m_screen->storeNameText(), QStringLiteral("Blue Door"));
    QTRY_COMPARE(m_screen->userAreaView(), LoginScreen::UserAreaView::cards);
    QCOMPARE(m_screen->userCards()->cards().first()->user().username, QStringLiteral("admin"));
}

void LoginScreenTest::namedStoreWhoseAdminCannotLogInOpensThePasswordStep_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("wizard");
    // An older database: a store name and no active account, so one is seeded without a password.
    QTest::addRow("no active account") << "none" << true;
    // The wizard saved the store, then the password save failed and the window was closed.
    QTest::addRow("administrator without a password") << "unset" << true;
    QTest::addRow("the installation gave a password") << "install" << false;
    QTest::addRow("another manager can log in") << "manager" << false;
}

void LoginScreenTest::namedStoreWhoseAdminCannotLogInOpensThePasswordStep() {
    QFETCH(QString, state);
    QFETCH(bool, wizard);
    if (state == QLatin1String("install")) LoginTestEnv::setInstallPassword(QStringLiteral("install-pass"));
    // Asking for the users before the screen starts brings in the seeded administrator, so the
    // screen finds an account without a password where the "none" row leaves the accounts
    // untouched.
    if (state == QLatin1String("unset")) m_env->userCubit().getAllUsers();
    if (state == QLatin1String("manager"))
        m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    // The store has a name in every row, so only the accounts decide whether the wizard opens.
    m_env->setStoreName(QStringLiteral("Blue Door"));
    QVERIFY(showScreen());
    // showScreen() returns in both cases. Without the wizard start-up must be complete and the
    // login screen still the current page.
    if (!wizard) {
        QVERIFY(m_screen->startupDone());
        QCOMPARE(AppNavigator::instance().current(), m_screen.data());
        return;
    }
    SetupWizardScreen* shown = nullptr;
    QTRY_VERIFY((shown = qobject_cast<SetupWizardScreen*>(AppNavigator::instance().current())));
    // The password step cannot be passed over here, as nobody could log in afterwards.
    QCOMPARE(shown->passwordStep(), SetupWizardScreen::PasswordStep::required);
    // The wizard loads the name already stored, so the first step can be passed without typing it
    // again.
    QTRY_COMPARE(shown->storeNameField()->input()->text(), QStringLiteral("Blue Door"));
    SetupWizardTestAccess::next(*shown);
    SetupWizardTestAccess::next(*shown);
    // The field and its confirmation get the same text so that the last step accepts them.
    shown->passwordField()->input()->setText(QStringLiteral("first-key"));
    shown->confirmField()->input()->setText(QStringLiteral("first-key"));
    SetupWizardTestAccess::next(*shown);
    QTRY_COMPARE(AppNavigator::instance().current(), m_screen.data());
    QTRY_VERIFY(m_screen->startupDone());
    // And now the administrator gets in.
    chooseCard(0);
    signIn(QStringLiteral("first-key"));
    QTRY_VERIFY(m_env->userCubit().isLoggedIn());
    QCOMPARE(m_env->userCubit().user().username, QStringLiteral("admin"));
}

void LoginScreenTest::storeNameOfSpacesIsNotAFirstRun() {
    // The installation password removes the other reason for the wizard, an administrator who
    // cannot log in, so only the store name is tested.
    LoginTestEnv::setInstallPassword(QStringLiteral("install-pass"));
    // Three blanks are a stored name and differ from no name; trimming it before the test would
    // send an existing store through the wizard.
    m_env->setStoreName(QStringLiteral("   "));
    QVERIFY(showScreen());
    QVERIFY(m_screen->startupDone());
    QCOMPARE(AppNavigator::instance().current(), m_screen.data());
    QVERIFY(!m_screen->settingsNoticeShown());
}

void LoginScreenTest::failedSettingsReadNeverOpensTheWizard() {
    // The database is still opening: every read fails.
    m_env->installUnopenedDatabase();
    QVERIFY(showScreen());
    // Start-up finishes even though the read failed. A failed read is not taken for a missing
    // store name, which is what would open the wizard.
    QVERIFY(m_screen->startupDone());
    QCOMPARE(AppNavigator::instance().current(), m_screen.data());
    QVERIFY(m_screen->settingsNoticeShown());
    QVERIFY(m_window->toastTexts().contains(QStringLiteral("Failed to load store information")));
    QTRY_COMPARE(m_screen->userAreaView(), LoginScreen::UserAreaView::failure);

    // Once it is open, Retry reads the settings: no name yet, so now the wizard comes.
    m_env->installDatabase();
    GhostButton* retry = m_screen->settingsRetryButton();
    QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
    QTRY_VERIFY(qobject_cast<SetupWizardScreen*>(AppNavigator::instance().current()));
    // The notice goes as soon as a read succeeds, also when it finds no name and the wizard
    // follows.
    QVERIFY(!m_screen->settingsNoticeShown());
}

void LoginScreenTest::withoutStorageNothingIsLoadedAndNoWizard() {
    // Sets the environment up again without storage, in place of the one init() made.
    m_env->setUp(false);
    // showScreen() is not used because start-up does not finish here and no other page opens, so
    // it would wait its 5 seconds and fail.
    m_screen = makeLoginPage(appServices());
    AppNavigator::instance().push(m_screen);
    m_window->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window->window()));
    QTRY_VERIFY(m_screen->settingsNoticeShown());
    QTest::qWait(50);
    QCOMPARE(AppNavigator::instance().current(), m_screen.data());
    QVERIFY(!m_screen->startupDone());
    // Either state shows that no settings were loaded: nothing was asked, or the request failed.
    QVERIFY(std::holds_alternative<SettingsInitial>(appServices().settings.get()->state()) ||
            std::holds_alternative<StoreInfoUpdateFailure>(appServices().settings.get()->state()));
}

void LoginScreenTest::aFullDiskIsToldInTheUsersWords() {
    // What a start on a full disk leaves: the store could not open, and the
    // storage reported that the disk is full.
    m_env->installUnopenedDatabase();
    // Reported before the screen starts, since the notice chooses its wording from this state when
    // the read fails.
    StorageFailure::noteDiskFull();
    QVERIFY(showScreen());
    QVERIFY(m_screen->settingsNoticeShown());
    // Only a new start opens the store again, and the notice says so.
    QCOMPARE(m_screen->settingsNoticeText(),
             QStringLiteral("This computer's disk is full, so the till's data could not be opened. Free some space, "
                            "then start the application again."));
    QVERIFY(m_window->toastTexts().contains(m_screen->settingsNoticeText()));
    // The label is found by its object name, so the visible text is checked as well as what the
    // accessor returns.
    const auto* shown = m_screen->findChild<QLabel*>(QStringLiteral("settingsNoticeText"));
    QVERIFY(shown);
    QCOMPARE(shown->text(), m_screen->settingsNoticeText());

    // In either writing the text keeps clear of the warning sign at the
    // start of the line (22 pixels wide, 14 from the edge), and Retry ends it.
    const int signRoom = 36;
    // In English the text starts at 36 = 14 + 22 or later, with Retry to its right. In Arabic the
    // line is mirrored: in a parent 600 wide the text has to end before 600 - 36 = 564, with Retry
    // to its left.
    const auto textClearsTheSign = [&](bool rtl) {
        const QRect text = shown->geometry();
        const QRect retry = m_screen->settingsRetryButton()->geometry();
        return rtl ? text.right() < shown->parentWidget()->width() - signRoom && retry.right() < text.left()
                   : text.left() >= signRoom && retry.left() > text.right();
    };
    // Polled, because the layout places the widgets some time after the text or the direction has
    // changed.
    QTRY_VERIFY(textClearsTheSign(false));
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    QCOMPARE(shown->text(), StorageFailure::diskFullAtStartText(true));
    QTRY_VERIFY(textClearsTheSign(true));
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    QTRY_VERIFY(textClearsTheSign(false));

    // Started again with space: Retry reads the settings and the notice goes.
    StorageFailure::noteWriteSucceeded();
    m_env->installDatabase();
    GhostButton* retry = m_screen->settingsRetryButton();
    // The name is stored before Retry is clicked, so the read finds a named store.
    m_env->setStoreName(QStringLiteral("Shop"));
    QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
    QTRY_VERIFY(!m_screen->settingsNoticeShown());
}

void LoginScreenTest::languageSwitchRedrawsTheScreen() {
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    m_env->openDay();
    QVERIFY(showScreen());
    QCOMPARE(m_screen->sectionLabelText(), QStringLiteral("Select a user to sign in"));
    QCOMPARE(m_screen->exitButton()->label(), QStringLiteral("Exit"));
    // The screen is already up, so the checks below show that it changes its texts in place
    // without being made again.
    Localization::instance().setLanguageCode(QStringLiteral("ar"));
    QCOMPARE(m_screen->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(m_screen->sectionLabelText(), QStringLiteral("اختر المستخدم لتسجيل الدخول"));
    QCOMPARE(m_screen->sessionBannerText(), QStringLiteral("يوجد يومية مفتوحة حالياً. تسجيل الدخول سيتابع عليها."));
    QCOMPARE(m_screen->aboutButton()->label(), QStringLiteral("حول"));
    QCOMPARE(m_screen->exitButton()->label(), QStringLiteral("خروج"));
    QCOMPARE(m_screen->userCards()->cards().first()->roleText(), QStringLiteral("مدير"));
    // The actions sit at the end of the line: the left in Arabic.
    QTRY_VERIFY(m_screen->exitButton()->x() < m_screen->aboutButton()->x());
    // Being left of the other button is not enough: the button must also lie in the left half of
    // the card.
    QVERIFY(m_screen->exitButton()->x() < m_screen->card()->width() / 2);
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    QTRY_VERIFY(m_screen->exitButton()->x() > m_screen->aboutButton()->x());
    QVERIFY(m_screen->exitButton()->x() > m_screen->card()->width() / 2);
}

// The backdrop's frames redraw most of the window: its glows move while
// someone is at the till, and rest when nobody touched it for a while or the
// screen is not on show; a pointer move or a key starts them again. A frame
// redraws only where the glows reach.
void LoginScreenTest::theBackdropRestsWhenLeftAloneOrHiddenAndWakesOnInput() {
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    LoginScreen::Dependencies deps;
    deps.users = appServices().users.get();
    deps.settings = appServices().settings.get();
    deps.sessions = appServices().days;
    deps.firstRunSetup = [] { return makeFirstRunSetup(appServices()); };
    // A short rest time lets the test see the backdrop fall asleep several times without a long
    // wait.
    deps.backdropRestMs = 150;
    m_screen = new LoginScreen(std::move(deps));
    AppNavigator::instance().push(m_screen);
    m_window->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window->window()));
    QAbstractAnimation* clock = m_screen->backgroundClock();
    // Nobody has touched the screen, so the clock pauses by itself once the rest time has passed.
    QTRY_COMPARE(clock->state(), QAbstractAnimation::Paused);

    QTest::mouseMove(m_window->window()->windowHandle(), QPoint(400, 300));
    // Waking is compared at once and falling asleep is polled, as only the latter has to wait for
    // the rest time.
    QCOMPARE(clock->state(), QAbstractAnimation::Running);
    QTRY_COMPARE(clock->state(), QAbstractAnimation::Paused);
    // A tap on the backdrop beside the card.
    QTest::mouseClick(m_screen->backdrop(), Qt::LeftButton, {}, QPoint(100, 450));
    QCOMPARE(clock->state(), QAbstractAnimation::Running);
    QTRY_COMPARE(clock->state(), QAbstractAnimation::Paused);
    QTest::keyClick(m_screen, Qt::Key_Tab);
    QCOMPARE(clock->state(), QAbstractAnimation::Running);

    // Hiding pauses the clock without waiting for the rest time, and a key that arrives while
    // hidden must not start it.
    m_window->window()->hide();
    QCOMPARE(clock->state(), QAbstractAnimation::Paused);
    QTest::keyClick(m_screen, Qt::Key_Tab);
    QCOMPARE(clock->state(), QAbstractAnimation::Paused);
    m_window->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window->window()));
    // Showing the window counts as a fresh start: the clock runs without any input.
    QCOMPARE(clock->state(), QAbstractAnimation::Running);

    // A quarter turn on: the glows at the top left and bottom right are
    // redrawn, the top right corner is not.
    QTRY_COMPARE(clock->state(), QAbstractAnimation::Paused);
    // One frame's time lets a repaint still under way finish before painting is watched, or it
    // would count towards the regions below.
    QTest::qWait(LoginBackdrop::kFrameMs);
    LoginBackdrop* backdrop = m_screen->backdrop();
    QRegion painted;
    // Sums up the regions of the paint events it sees. It returns false, so the backdrop still
    // paints as usual. Overriding eventFilter() needs no Q_OBJECT, which a local class could not
    // have.
    struct Watch final : QObject {
        QRegion* painted;
        explicit Watch(QRegion* into) : painted(into) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) *painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } watch(&painted);
    backdrop->installEventFilter(&watch);
    // The clock is paused, so this step of 0.25 is the only movement, and what gets painted comes
    // from it.
    backdrop->setProgress(backdrop->progress() + 0.25);
    QTRY_VERIFY(!painted.isEmpty());
    QVERIFY(painted.contains(QPoint(10, 10)));
    QVERIFY(painted.contains(QPoint(backdrop->width() - 10, backdrop->height() - 10)));
    // This corner shows that the update is limited to the glows; a repaint of the whole backdrop
    // would contain it.
    QVERIFY(!painted.contains(QPoint(backdrop->width() - 10, 10)));

    // The entry's last frames, which round to the card's resting place, draw nothing.
    QTRY_VERIFY(m_screen->entryClock()->state() == QAbstractAnimation::Stopped);
    QTest::qWait(50);
    painted = QRegion();
    // Setting the time on the stopped clock applies that moment's position without running the
    // animation, so just this frame is tested.
    m_screen->entryClock()->setCurrentTime(800);
    QTest::qWait(50);
    QVERIFY(painted.isEmpty());
    // The counterpart to the check before: at 100 the card is still clearly away from its place
    // and painting is seen, so the empty region above was not due to a filter that missed it.
    m_screen->entryClock()->setCurrentTime(100);
    QTRY_VERIFY(!painted.isEmpty());
}

void LoginScreenTest::aDialogOverTheScreenHoldsItStillUntilItCloses_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addRow("password") << "password";
    QTest::addRow("exit") << "exit";
    QTest::addRow("about") << "about";
}

// A dialog shows a picture of the screen taken as it opened: glows or a
// sliding card beneath it would redraw the window for nobody. The picture
// is taken with the card at rest, and the glows move again once the dialog
// has closed, unless a password is being checked.
void LoginScreenTest::aDialogOverTheScreenHoldsItStillUntilItCloses() {
    QFETCH(QString, dialog);
    m_env->setStoreName(QStringLiteral("Shop"));
    m_env->addUser(QStringLiteral("sara"), QStringLiteral("Sara"), UserType::manager, kRight);
    QVERIFY(showScreen());
    QTRY_COMPARE(m_screen->userAreaView(), LoginScreen::UserAreaView::cards);
    QAbstractAnimation* clock = m_screen->backgroundClock();
    // Makes sure that the clock runs beforehand, so a pause found later comes from the dialog and
    // not from the rest time.
    QTest::mouseMove(m_window->window()->windowHandle(), QPoint(400, 300));
    QCOMPARE(clock->state(), QAbstractAnimation::Running);
    // Opened while the card still slides in, as a quick hand may.
    m_screen->entryClock()->start();
    // Only the password dialog is reached by clicking a card; the other two are opened directly
    // through the test access.
    if (dialog == QLatin1String("password")) chooseCard(0);
    else if (dialog == QLatin1String("exit")) LoginScreenTestAccess::confirmExit(*m_screen);
    else LoginScreenTestAccess::showAboutDialog(*m_screen, false);
    QWidget* open = nullptr;
    QTRY_VERIFY((open = QApplication::activeModalWidget()) && open->isVisible());
    QCOMPARE(clock->state(), QAbstractAnimation::Paused);
    QCOMPARE(m_screen->entryClock()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(m_screen->entryClock()->currentValue().toDouble(), 1.0);
    // Keys and the pointer in the dialog leave it so.
    QTest::keyClick(open, Qt::Key_A);
    QTest::mouseMove(open->windowHandle(), QPoint(420, 320));
    // One frame's time gives a clock wrongly woken by this input the chance to show it.
    QTest::qWait(LoginBackdrop::kFrameMs);
    QCOMPARE(clock->state(), QAbstractAnimation::Paused);

    if (dialog == QLatin1String("password")) {
        // A password handed over keeps it still while it is checked.
        auto* password = qobject_cast<PasswordDialog*>(open);
        QTest::keyClicks(password->passwordInput(), QStringLiteral("wrong"));
        QTest::keyClick(password->passwordInput(), Qt::Key_Return);
        QVERIFY(!open->isVisible());
        // Delivers the calls queued for the screen now. If closing the dialog had queued a restart
        // of the glows, it would have run before the next check, while the password is still being
        // looked at.
        QCoreApplication::sendPostedEvents(m_screen, QEvent::MetaCall);
        QCOMPARE(clock->state(), QAbstractAnimation::Paused);
        QTRY_VERIFY(m_window->toastTexts().contains(QStringLiteral("Invalid login credentials")));
    } else {
        QTest::keyClick(open, Qt::Key_Escape);
        QVERIFY(!open->isVisible());
    }
    // Polled in all three cases: after a wrong password the glows return with the result of the
    // check, otherwise with the closing of the dialog.
    QTRY_COMPARE(clock->state(), QAbstractAnimation::Running);
}

// The class with Q_OBJECT is defined in a .cpp file, so the output of moc has to be included after
// it; without that its meta-object and test slots would be missing.
QTEST_MAIN(LoginScreenTest)
#include "login_screen_test.moc"
