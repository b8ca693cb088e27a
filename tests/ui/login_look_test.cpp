// The look of the login screen, its password dialog, the About dialog and
// the setup wizard, rendered off screen at the till's 1440 x 900. With
// TALLORA_SHOTS_DIR set, each picture is also written there as a PNG.

#include "core/ui/components/form_kit/premium_form_layout.h"
#include "core/ui/components/form_kit/premium_text_field.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/language_toggle.h"
#include "features/auth/ui/about/about_dialog.h"
#include "features/auth/ui/about/support_dialog.h"
#include "features/auth/ui/login_dialogs.h"
#include "features/auth/ui/login_screen.h"
#include "features/auth/ui/opening_cash_dialog.h"
#include "features/auth/ui/user_card.h"
#include "features/auth/ui/wizard/setup_wizard_screen.h"
#include "login_test_env.h"
#include "support/app_services_access.h"
#include "support/login_test_access.h"

#include <QLineEdit>
#include <QStyle>
#include <QPointer>
#include <QtTest>

// Renders each login surface in a real window, checks a few measures and sampled pixels, and hands
// the picture to save(). Each test builds its own state: init() makes the environment and the
// window, then showScreen() fills in the users and waits for the login page to come to rest, while
// wizardSteps() pushes the wizard instead. Dialogs are found through the active modal widget, so
// one has to be closed before the next can be looked up.
class LoginLookTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loginScreen_data();
    void loginScreen();
    void passwordDialogOverAVeil();
    void aboutDialog();
    void otherDialogs();
    void wizardSteps_data();
    void wizardSteps();

private:
    void save(const QImage& image, const QString& name);
    LoginScreen* showScreen(int users);

    // Declared before the window, so by C++ member order it is also destroyed after it, the same
    // order that cleanup() follows.
    std::unique_ptr<LoginTestEnv> m_env;
    std::unique_ptr<TestWindow> m_window;
    // Does not own the screen. The pointer turns null when the screen is deleted, and
    // aboutDialog() relies on that to tell whether it still has to show one.
    QPointer<LoginScreen> m_screen;
};

// Qt Test calls this before every test and every data row, so users and settings from one row do
// not reach the next.
void LoginLookTest::init() {
    m_env = std::make_unique<LoginTestEnv>();
    m_env->setUp();
    m_window = std::make_unique<TestWindow>();
}

void LoginLookTest::cleanup() {
    // Runs after a failed test too, which may have stopped with a modal dialog still open; left
    // alive, it would block the next test's window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w)) delete w;
    m_window.reset();
    m_env.reset();
    // The language belongs to a process-wide object, so an Arabic row would otherwise carry over
    // into the tests after it.
    Localization::instance().setLanguageCode(QStringLiteral("en"));
}

void LoginLookTest::save(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("TALLORA_SHOTS_DIR");
    // Without the variable no picture is written, and the checks in the tests run just the same.
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    // A picture that cannot be written fails the test. The macro returns from save() only, so the
    // caller still goes on with its own checks.
    QVERIFY(image.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

// Prepares the store, the day and the users, pushes the login page and waits until it has stopped
// moving. Returns null if the window or the page does not get that far, so callers wrap the call
// in QVERIFY. The number of users must be from 1 to 7: there are seven names, and the wait below
// reads the last card.
LoginScreen* LoginLookTest::showScreen(int users) {
    m_env->setStoreName(QStringLiteral("Corner Café"));
    m_env->openDay();
    const QStringList names = {QStringLiteral("Amal Haddad"), QStringLiteral("Omar"), QStringLiteral("Lina"),
                               QStringLiteral("Yousef"),      QStringLiteral("Sara"), QStringLiteral("Khalid"),
                               QStringLiteral("Mona")};
    // The first two users are managers and the rest cashiers: with three users, u0 and u1 are
    // managers and u2 is a cashier.
    for (int i = 0; i < users; ++i)
        m_env->addUser(QStringLiteral("u%1").arg(i), names[i], i < 2 ? UserType::manager : UserType::cashier,
                       QStringLiteral("pass"));
    m_screen = makeLoginPage(appServices());
    AppNavigator::instance().push(m_screen);
    m_window->window()->show();
    if (!QTest::qWaitForWindowExposed(m_window->window())) return nullptr;
    bool ready = false;
    // The QTRY macros leave by a plain return, which a function returning a pointer cannot do, so
    // they sit in a lambda without a result. If one fails, ready stays false and the caller gets
    // null.
    [&] {
        QTRY_VERIFY(m_screen->startupDone());
        // Has to be settled before the next line, which takes the last card of a list that must
        // not be empty.
        QTRY_COMPARE(m_screen->userAreaView(), LoginScreen::UserAreaView::cards);
        // The last card's entry and the screen's own entry clock must both be at their end, or a
        // grab would catch the page half-way in.
        QTRY_COMPARE(m_screen->userCards()->cards().last()->entryProgress(), 1.0);
        QTRY_COMPARE(m_screen->entryClock()->currentValue().toDouble(), 1.0);
        ready = true;
    }();
    return ready ? m_screen.data() : nullptr;
}

void LoginLookTest::loginScreen_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("users");
    QTest::addRow("en-1") << "en" << 1;
    QTest::addRow("en-7") << "en" << 7;
    QTest::addRow("ar-1") << "ar" << 1;
    QTest::addRow("ar-7") << "ar" << 7;
}

void LoginLookTest::loginScreen() {
    QFETCH(QString, language);
    QFETCH(int, users);
    Localization::instance().setLanguageCode(language);
    QVERIFY(showScreen(users));
    const QImage shot = m_window->window()->grab().toImage();
    save(shot, QStringLiteral("login-%1-%2").arg(language).arg(users));

    // The card: 912 wide (960 less 24 on each side), 32 below the top of the box.
    const QRect card(m_screen->card()->mapTo(m_window->window(), QPoint(0, 0)), m_screen->card()->size());
    QCOMPARE(card.width(), 912);
    QCOMPARE(card.top(), 32);
    // The toggle in the top right corner, whatever the language.
    const QRect toggle(m_screen->languageToggle()->mapTo(m_window->window(), QPoint(0, 0)),
                       m_screen->languageToggle()->size());
    QCOMPARE(toggle.top(), 24);
    // QRect::right() is the last column inside the rectangle, hence the extra 1: a toggle ending
    // at column 1415 leaves 1440 - 1415 - 1 = 24.
    QCOMPARE(1440 - toggle.right() - 1, 24);

    // Dark green ground; the frosted card lighter than what is around it.
    const QColor outside = shot.pixelColor(card.left() - 40, card.center().y());
    const QColor inside = shot.pixelColor(card.left() + 12, card.center().y());
    QVERIFY2(outside.green() > outside.red() && outside.green() > outside.blue() && outside.lightness() < 60,
             qPrintable(outside.name()));
    QVERIFY(inside.lightness() > outside.lightness());
    // The faint mesh shows on the ground but is frosted away behind the card.
    const auto lineContrast = [&shot](int x, int y) {
        // Compares a pixel on a vertical mesh line with its right-hand neighbour; a positive
        // result means that the line is the lighter one.
        return shot.pixelColor(x, y).lightness() - shot.pixelColor(x + 1, y).lightness();
    };
    // Horizontal mesh lines fall at 414 and 460, so row 440 lies between them and any contrast
    // comes from the vertical line alone. The same goes for row 200 used below, between 184 and
    // 230.
    const int y = 440;
    const int meshOutside = 46 * 5;  // 230, left of the card
    // Both sampled columns, 230 and 231, have to be on the ground; if the card ever reaches this
    // far left, this fails before the contrast check can mislead.
    QVERIFY(meshOutside < card.left() - 2);
    QVERIFY2(lineContrast(meshOutside, y) >= 1, qPrintable(QString::number(lineContrast(meshOutside, y))));
    int meshInside = 0;
    // Looks for the first mesh column at least 40 inside the card. With the card's left edge at
    // 264 the search starts at 304 and stops at 322, which is 7 · 46.
    for (int x = card.left() + 40; x < card.right(); x += 1)
        if (x % LoginBackdrop::kMeshStep == 0) {
            meshInside = x;
            break;
        }
    QVERIFY(std::abs(lineContrast(meshInside, 200)) <= 1);
}

void LoginLookTest::passwordDialogOverAVeil() {
    QVERIFY(showScreen(3));
    LoginScreenTestAccess::showPasswordDialog(*m_screen, m_screen->userCards()->cards().first()->user());
    PasswordDialog* dialog = nullptr;
    // The assignment inside the macro is repeated on every try, so the pointer is filled as soon
    // as a dialog of the right type becomes the active modal one.
    QTRY_VERIFY((dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget())));
    QTRY_COMPARE(dialog->transition(), 1.0);
    QTest::keyClicks(dialog->passwordInput(), QStringLiteral("abc"));
    // The dialog covers the window exactly, so one point means the same place in both pictures
    // taken below.
    QCOMPARE(dialog->geometry(), m_window->window()->geometry());
    QVERIFY(dialog->card()->width() <= PasswordDialog::kMaxWidth);
    const QImage shot = dialog->grab().toImage();
    save(shot, QStringLiteral("password-dialog-en"));
    // The page is dimmed: a spot of the ground is darker than before.
    const QImage page = m_window->window()->grab().toImage();
    const QPoint spot(300, 450);
    QVERIFY(shot.pixelColor(spot).lightness() <= page.pixelColor(spot).lightness());
    // The dialog's card is near-opaque dark green.
    const QPoint inCard = dialog->card()->geometry().topLeft() + QPoint(30, dialog->card()->height() - 12);
    const QColor fill = shot.pixelColor(inCard);
    QVERIFY2(fill.green() > fill.red() && fill.lightness() < 50, qPrintable(fill.name()));
}

void LoginLookTest::aboutDialog() {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        Localization::instance().setLanguageCode(language);
        // The screen is made in the first pass and reused in the second, so the Arabic dialog
        // opens over a page that was created in English.
        if (!m_screen) QVERIFY(showScreen(1));
        LoginScreenTestAccess::showAboutDialog(*m_screen, language == QLatin1String("ar"));
        AboutDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<AboutDialog*>(QApplication::activeModalWidget())));
        QTRY_COMPARE(dialog->transition(), 1.0);
        QVERIFY(dialog->card()->width() <= AboutDialog::kMaxWidth);
        QVERIFY(dialog->card()->height() <= AboutDialog::kMaxHeight);
        save(dialog->grab().toImage(), QStringLiteral("about-") + language);
        dialog->done(QDialog::Rejected);
        // The closed dialog must have left the modal place before the next pass; otherwise the
        // lookup there could pick up the old dialog in the old language.
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
}

void LoginLookTest::otherDialogs() {
    QVERIFY(showScreen(2));
    // The password is drawn with the small bullet.
    LoginScreenTestAccess::showPasswordDialog(*m_screen, m_screen->userCards()->cards().first()->user());
    PasswordDialog* password = nullptr;
    QTRY_VERIFY((password = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget())));
    QCOMPARE(password->passwordInput()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                           password->passwordInput()),
             0x2022);
    password->done(QDialog::Rejected);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    LoginScreenTestAccess::confirmExit(*m_screen);
    QDialog* exit = nullptr;
    // The cast to the concrete type proves that the right dialog opened, although the pointer is
    // kept as a plain QDialog.
    QTRY_VERIFY((exit = qobject_cast<ExitConfirmationDialog*>(QApplication::activeModalWidget())));
    QTRY_COMPARE(static_cast<VeilDialog*>(exit)->transition(), 1.0);
    save(exit->grab().toImage(), QStringLiteral("exit-en"));
    exit->done(QDialog::Rejected);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // Here show() hands back the dialog itself, so no search through the active modal widget is
    // needed.
    OpeningCashDialog* cash = OpeningCashDialog::show(m_screen, {});
    QTRY_COMPARE(cash->transition(), 1.0);
    QTest::keyClicks(cash->amountInput(), QStringLiteral("150"));
    QVERIFY(cash->card()->width() <= OpeningCashDialog::kMaxWidth);
    save(cash->grab().toImage(), QStringLiteral("opening-cash-en"));
    cash->skipButton()->setFocus();
    cash->done(QDialog::Rejected);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    SupportDialog* support = SupportDialog::showFor(m_screen, false);
    QTRY_COMPARE(support->transition(), 1.0);
    save(support->grab().toImage(), QStringLiteral("support-en"));
    // No wait follows because nothing else is opened after it, and cleanup() deletes any dialog
    // that remains.
    support->done(QDialog::Rejected);
}

void LoginLookTest::wizardSteps_data() {
    QTest::addColumn<QString>("language");
    QTest::addRow("en") << "en";
    QTest::addRow("ar") << "ar";
}

void LoginLookTest::wizardSteps() {
    QFETCH(QString, language);
    Localization::instance().setLanguageCode(language);
    LoginTestEnv::setInstallPassword(QStringLiteral("install"));
    // Called for its side effect, and the result is dropped. It runs before the first-run setup is
    // made from the same services.
    appServices().users->getAllUsers();  // seeds the administrator
    auto* wizard = new SetupWizardScreen(makeFirstRunSetup(appServices()));
    AppNavigator::instance().push(wizard);
    m_window->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window->window()));
    wizard->storeNameField()->input()->setText(QStringLiteral("Blue Door Café"));
    for (int step = 0; step < 3; ++step) {
        // A fixed wait, because the step, height and pixel checks below read their values once and
        // do not retry.
        QTest::qWait(400);
        QCOMPARE(wizard->step(), step);
        QCOMPARE(wizard->page(step)->height(), SetupWizardScreen::kStripHeight);
        const QImage shot = m_window->window()->grab().toImage();
        save(shot, QStringLiteral("wizard-%1-step%2").arg(language).arg(step + 1));
        // The card is white and stands in the middle.
        const QRect card = wizard->formLayout()->card()->geometry();
        // 720 is the middle of 1440. QRect::center() rounds to a whole pixel: a centred card 600
        // wide covers 420 to 1019 and reports 719, hence the tolerance of 1.
        QVERIFY(qAbs(card.center().x() - 720) <= 1);
        QCOMPARE(shot.pixelColor(card.left() + 12, card.center().y()), QColor(Qt::white));
        // Moves on after the first two steps only, so the loop ends on the third page and the
        // wizard is not completed.
        if (step < 2) SetupWizardTestAccess::next(*wizard);
    }
}

QTEST_MAIN(LoginLookTest)
#include "login_look_test.moc"
