/*
 * Drives the first-run setup wizard through its own fields and buttons, then checks what reached
 * the store settings row, the admin account and the window's toasts. A test that needs existing
 * data writes it first and then calls openWizard(), because the wizard is built from the services
 * as they stand at that moment. From there toLastStep() fills in the store name and moves to the
 * password step, and finish() starts the save and waits for it to end. The helpers share m_wizard,
 * so none of them may run before openWizard(). init() and cleanup() rebuild the environment and
 * window and put the process-wide language back to English, so an entry or a language switch does
 * not carry over into the next test.
 */
#include "core/platform/ui/recording_file_dialogs.h"
#include "core/platform/ui/image_file_picker.h"
#include "core/ui/components/form_kit/premium_button.h"
#include "core/ui/components/form_kit/premium_text_field.h"
#include "features/auth/ui/login_kit.h"
#include "features/auth/ui/wizard/setup_wizard_screen.h"
#include "login_test_env.h"
#include "support/login_wait.h"
#include "support/app_services_access.h"
#include "support/login_test_access.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Used both to seed the admin account and to check it afterwards. Tests that seed the account
// without setting this password expect the password step to be required.
const QString kInstall = QStringLiteral("install-pass");
using Step = SetupWizardScreen::PasswordStep;
}  // namespace

// Qt Test finds the private slots by name: each one is a test, a slot ending in _data supplies the
// rows for the slot it is named after, and init() and cleanup() run around every row, not just
// around every test.
class WizardTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void vatRateReading_data();
    void vatRateReading();
    void firstStepNeedsAStoreName();
    void passwordChecksAndWhatIsStored_data();
    void passwordChecksAndWhatIsStored();
    void withoutAnInstallationPasswordTheStepIsRequired_data();
    void withoutAnInstallationPasswordTheStepIsRequired();
    void anAccountWithItsOwnPasswordKeepsIt_data();
    void anAccountWithItsOwnPasswordKeepsIt();
    void existingRowKeepsWhatTheWizardDoesNotAsk();
    void invoiceLanguageStartsOnArabic_data();
    void invoiceLanguageStartsOnArabic();
    void failedSavesKeepTheWizardOpen_data();
    void failedSavesKeepTheWizardOpen();
    void busyWhileSaving();
    void logoPicking();
    void languageChipSwitchesAndIsSaved();

private:
    // Returns null when the window does not appear in time, so callers wrap it in QVERIFY to stop
    // there.
    SetupWizardScreen* openWizard();
    void toLastStep(const QString& name = QStringLiteral("Blue Door"));
    bool finish();
    // Gives the stored hash, so compare it with PasswordHasher::verify() or with an earlier hash,
    // not with plain text. The result of getUser() is dereferenced unchecked: "admin" must exist,
    // which is why the tests using this call getAllUsers() first.
    QString adminPassword() { return m_env->users().getUser(QStringLiteral("admin"))->password; }

    std::unique_ptr<LoginTestEnv> m_env;
    std::unique_ptr<TestWindow> m_window;
    // Not deleted here: the screen is handed to AppNavigator in openWizard(). The pointer must not
    // be used once cleanup() has dropped the window.
    SetupWizardScreen* m_wizard = nullptr;
};

void WizardTest::init() {
    // The tests compare English labels and toasts, so the language is set before any screen is
    // built.
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    m_env = std::make_unique<LoginTestEnv>();
    m_env->setUp();
    m_window = std::make_unique<TestWindow>();
    m_wizard = nullptr;
}

void WizardTest::cleanup() {
    // logoPicking() installs a handler that captures its local variables by reference. They are
    // gone by the time this runs, so the handler is replaced before anything else is taken down.
    answerOpenDialogs({});
    // The window goes before the environment, the reverse of init(), so that screens are not left
    // standing on services that have been destroyed.
    m_window.reset();
    m_env.reset();
    Localization::instance().setLanguageCode(QStringLiteral("en"));
}

SetupWizardScreen* WizardTest::openWizard() {
    m_wizard = new SetupWizardScreen(makeFirstRunSetup(appServices()));
    AppNavigator::instance().push(m_wizard);
    m_window->window()->show();
    return QTest::qWaitForWindowExposed(m_window->window()) ? m_wizard : nullptr;
}

// Expects the wizard on step 0 and a name that is not blank, since a blank one is refused there.
// Only the name is written, so whatever a test typed into other fields beforehand stays.
void WizardTest::toLastStep(const QString& name) {
    m_wizard->storeNameField()->input()->setText(name);
    SetupWizardTestAccess::next(*m_wizard);
    SetupWizardTestAccess::next(*m_wizard);
    // On failure QCOMPARE returns from this helper only: the test is marked as failed, but the
    // caller carries on.
    QCOMPARE(m_wizard->step(), 2);
}

bool WizardTest::finish() {
    // The spy has to exist before next(), or a signal emitted during that call would be missed.
    QSignalSpy finished(m_wizard, &SetupWizardScreen::finished);
    SetupWizardTestAccess::next(*m_wizard);
    // wait() reports only signals that arrive while it is waiting. If the wizard finished inside
    // next(), it times out after two seconds and the count then gives the answer.
    return finished.wait(2000) || finished.count() == 1;
}

void WizardTest::vatRateReading_data() {
    QTest::addColumn<QString>("text");
    // The text is a percentage and the rate a fraction, so "5" gives 0.05. Text that is not a
    // number gives 0.15, while a number out of range is moved to the nearest limit: 250 would be
    // 2.5 and becomes 1.0, and -3 becomes 0.0.
    QTest::addColumn<double>("rate");
    QTest::addRow("empty") << "" << 0.15;
    QTest::addRow("not a number") << "abc" << 0.15;
    QTest::addRow("five") << "5" << 0.05;
    QTest::addRow("above a hundred") << "250" << 1.0;
    QTest::addRow("negative") << "-3" << 0.0;
    QTest::addRow("blanks around") << " 12.5 " << 0.125;
    // The text is refused as a whole. Reading just the digits before the comma would give 0.12.
    QTest::addRow("comma is not a point") << "12,5" << 0.15;
}

void WizardTest::vatRateReading() {
    QFETCH(QString, text);
    QFETCH(double, rate);
    QCOMPARE(SetupWizardScreen::parseVatRate(text), rate);
    // Just one row goes on to save through the wizard. The text must match that data row exactly,
    // blanks included; if the row is edited alone, the check below is skipped without a failure.
    if (text != QLatin1String(" 12.5 ")) return;
    // And as saved.
    QVERIFY(openWizard());
    m_wizard->vatRateField()->input()->setText(text);
    toLastStep();
    QVERIFY(finish());
    QCOMPARE(m_env->storeInfo().getStoreInfo()->vatRate, rate);
}

void WizardTest::firstStepNeedsAStoreName() {
    QVERIFY(openWizard());
    QCOMPARE(m_wizard->step(), 0);
    QVERIFY(m_wizard->backButton()->isHidden());
    QCOMPARE(m_wizard->nextButton()->label(), QStringLiteral("Next"));
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        m_wizard->storeNameField()->input()->setText(name);
        SetupWizardTestAccess::next(*m_wizard);
        QCOMPARE(m_wizard->step(), 0);
    }
    // Toasts add up over the test, so two refused attempts leave two equal entries.
    QCOMPARE(m_window->toastTexts(),
             (QStringList{QStringLiteral("Store name is required"), QStringLiteral("Store name is required")}));
    // Nothing else is checked on the way.
    m_wizard->storeNameField()->input()->setText(QStringLiteral("Blue Door"));
    m_wizard->phoneField()->input()->setText(QStringLiteral("0500"));
    SetupWizardTestAccess::next(*m_wizard);
    QCOMPARE(m_wizard->step(), 1);
    QVERIFY(!m_wizard->backButton()->isHidden());
    // One colour per step: on step 1, counted from 0, the passed step and the current one share a
    // colour and the step ahead has another.
    QCOMPARE(m_wizard->progressTargets(),
             (QList<QColor>{QColor::fromRgb(0xFF0F7B57), QColor::fromRgb(0xFF0F7B57), QColor::fromRgb(0xFFE8ECEF)}));
    m_wizard->vatRateField()->input()->setText(QStringLiteral("abc"));
    SetupWizardTestAccess::next(*m_wizard);
    QCOMPARE(m_wizard->step(), 2);
    QCOMPARE(m_wizard->nextButton()->label(), QStringLiteral("Complete Setup"));
    m_wizard->passwordField()->input()->setText(QStringLiteral("kept"));
    // Back to the first step and forward again: every entry is still there.
    SetupWizardTestAccess::back(*m_wizard);
    SetupWizardTestAccess::back(*m_wizard);
    // One call more than there are steps to go back: 2, 1, 0, and then it must stay on 0.
    SetupWizardTestAccess::back(*m_wizard);
    QCOMPARE(m_wizard->step(), 0);
    SetupWizardTestAccess::next(*m_wizard);
    SetupWizardTestAccess::next(*m_wizard);
    QCOMPARE(m_wizard->step(), 2);
    QCOMPARE(m_wizard->storeNameField()->input()->text(), QStringLiteral("Blue Door"));
    QCOMPARE(m_wizard->phoneField()->input()->text(), QStringLiteral("0500"));
    QCOMPARE(m_wizard->vatRateField()->input()->text(), QStringLiteral("abc"));
    QCOMPARE(m_wizard->passwordField()->input()->text(), QStringLiteral("kept"));
}

void WizardTest::passwordChecksAndWhatIsStored_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("toast");        // empty: the wizard finishes
    QTest::addColumn<QString>("signsInWith");  // the administrator's password afterwards
    // An empty password means the step is skipped, so the confirmation is not compared and the
    // installation password still works.
    QTest::addRow("skipped, whatever the confirmation") << ""
                                                        << "xyz"
                                                        << "" << kInstall;
    QTest::addRow("three characters") << "abc"
                                      << "abc"
                                      << "Password is too short (minimum 4 characters)" << kInstall;
    // This entry breaks both rules, being different and too short. The expected toast shows which
    // check comes first.
    QTest::addRow("mismatch before length") << "ab"
                                            << "xy"
                                            << "Passwords do not match" << kInstall;
    // Six characters as typed, but two once trimmed, so it is below the minimum of four.
    QTest::addRow("blanks do not count") << "  ab  "
                                         << "  ab  "
                                         << "Password is too short (minimum 4 characters)" << kInstall;
    // Trimming leaves exactly four characters, the shortest password accepted.
    QTest::addRow("four characters, stored trimmed") << " abcd "
                                                     << " abcd "
                                                     << ""
                                                     << "abcd";
}

void WizardTest::passwordChecksAndWhatIsStored() {
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, toast);
    QFETCH(QString, signsInWith);
    // Must come before getAllUsers(), which creates the account with this password.
    LoginTestEnv::setInstallPassword(kInstall);
    m_env->userCubit().getAllUsers();  // seeds "admin" with the installation's key
    QVERIFY(openWizard());
    QCOMPARE(m_wizard->passwordStep(), Step::optional);
    // The hint names the account, never a password.
    QVERIFY(m_wizard->passwordHintText().contains(QStringLiteral("admin")));
    QVERIFY(!m_wizard->passwordHintText().contains(kInstall));
    toLastStep();
    m_wizard->passwordField()->input()->setText(password);
    m_wizard->confirmField()->input()->setText(confirmation);
    if (toast.isEmpty()) {
        QVERIFY(finish());
    } else {
        SetupWizardTestAccess::next(*m_wizard);
        // The whole list is compared, so a refused entry must give one toast and not one for each
        // broken rule.
        QCOMPARE(m_window->toastTexts(), QStringList{toast});
        QVERIFY(!m_wizard->isBusy());
        QCOMPARE(m_wizard->step(), 2);
        // Nothing saved: the store still has no name.
        QVERIFY(m_env->storeInfo().getStoreInfo()->name.isEmpty());
    }
    // Holds for refused and skipped entries too: there the installation password must still match.
    QVERIFY(PasswordHasher::verify(signsInWith, adminPassword()));
}

void WizardTest::withoutAnInstallationPasswordTheStepIsRequired_data() {
    QTest::addColumn<QString>("storedName");
    QTest::addRow("first run") << QString();
    // A store saved before the password was: still nobody could log in.
    QTest::addRow("named store") << QStringLiteral("Old Name");
}

void WizardTest::withoutAnInstallationPasswordTheStepIsRequired() {
    QFETCH(QString, storedName);
    m_env->userCubit().getAllUsers();  // "admin" exists but cannot log in yet
    if (!storedName.isEmpty()) m_env->setStoreName(storedName);
    QVERIFY(openWizard());
    QCOMPARE(m_wizard->passwordStep(), Step::required);
    QVERIFY(!m_wizard->passwordField()->isHidden());
    QVERIFY(!m_wizard->passwordNoteText().contains(QStringLiteral("skip")));
    toLastStep();
    // The password is still empty. With an optional step the same entry finishes the wizard; here
    // it must be refused.
    SetupWizardTestAccess::next(*m_wizard);
    QCOMPARE(m_window->toastTexts(), QStringList{QStringLiteral("Set a password for the admin account to continue")});
    QCOMPARE(m_wizard->step(), 2);
    // The name typed in toLastStep() must not have been saved, so a refused password holds back
    // the store settings as well.
    QCOMPARE(m_env->storeInfo().getStoreInfo()->name, storedName);

    m_wizard->passwordField()->input()->setText(QStringLiteral("first-key"));
    m_wizard->confirmField()->input()->setText(QStringLiteral("first-key"));
    QVERIFY(finish());
    QVERIFY(PasswordHasher::verify(QStringLiteral("first-key"), adminPassword()));
    // And the login works with it.
    m_env->userCubit().login(QStringLiteral("admin"), QStringLiteral("first-key"));
    // The login result may arrive later, so the state is read only after this wait.
    QVERIFY(waitForLogin(m_env->userCubit()));
    QVERIFY(std::holds_alternative<LoginSuccess>(m_env->userCubit().state()));
}

void WizardTest::anAccountWithItsOwnPasswordKeepsIt_data() {
    QTest::addColumn<bool>("namedStore");
    QTest::addColumn<bool>("ownPassword");
    // Two separate reasons for not offering the step: the account no longer has the installation
    // password, or the store already has a name even though the account still has it.
    QTest::addRow("password changed after installation") << false << true;
    QTest::addRow("not a first run") << true << false;
}

void WizardTest::anAccountWithItsOwnPasswordKeepsIt() {
    QFETCH(bool, namedStore);
    QFETCH(bool, ownPassword);
    LoginTestEnv::setInstallPassword(kInstall);
    m_env->userCubit().getAllUsers();
    if (ownPassword) QVERIFY(m_env->users().rehashPassword(QStringLiteral("admin"), QStringLiteral("own-pass")));
    if (namedStore) m_env->setStoreName(QStringLiteral("Old Name"));
    // Kept as stored and compared as text at the end, so writing a different hash would fail the
    // test even if it belonged to the same password.
    const QString before = adminPassword();
    QVERIFY(openWizard());
    QCOMPARE(m_wizard->passwordStep(), Step::notOffered);
    QVERIFY(m_wizard->passwordField()->isHidden());
    QVERIFY(m_wizard->confirmField()->isHidden());
    QVERIFY(m_wizard->passwordHintText().contains(QStringLiteral("already has its password")));
    toLastStep(QStringLiteral("New Name"));
    // Even text typed into the hidden fields changes nothing.
    m_wizard->passwordField()->input()->setText(QStringLiteral("sneaky1"));
    m_wizard->confirmField()->input()->setText(QStringLiteral("sneaky1"));
    QVERIFY(finish());
    QCOMPARE(adminPassword(), before);
    QCOMPARE(m_env->storeInfo().getStoreInfo()->name, QStringLiteral("New Name"));
}

void WizardTest::existingRowKeepsWhatTheWizardDoesNotAsk() {
    // The row has settings but no name. Some of them fill wizard fields, while the email, receipt
    // printing, auto-lock and printer values must pass through the save untouched.
    StoreInfo stored;
    stored.phone = QStringLiteral("0111");
    stored.address = QStringLiteral("Main Street");
    stored.vat = QStringLiteral("300000000000003");
    stored.email = QStringLiteral("shop@example.com");
    stored.vatRate = 0.05;
    stored.invoiceLanguage = QStringLiteral("en");
    stored.autoPrintReceipt = true;
    stored.autoLockMinutes = 5;
    stored.cashierPrinterName = QStringLiteral("Receipts");
    stored.kitchenPrinterName = QStringLiteral("Kitchen");
    stored.logoPath = QStringLiteral("/nowhere/logo.png");
    QVERIFY(m_env->storeInfo().saveStoreInfo(stored));
    QVERIFY(openWizard());
    QCOMPARE(m_wizard->phoneField()->input()->text(), QStringLiteral("0111"));
    QCOMPARE(m_wizard->addressField()->input()->text(), QStringLiteral("Main Street"));
    QCOMPARE(m_wizard->vatField()->input()->text(), QStringLiteral("300000000000003"));
    // The stored fraction 0.05 is shown as the percentage 5, and the save has to turn it back into
    // 0.05.
    QCOMPARE(m_wizard->vatRateField()->input()->text(), QStringLiteral("5"));
    // A logo file that is gone: the default picture, and the path is kept.
    QVERIFY(!m_wizard->showsCustomLogo());
    QCOMPARE(m_wizard->logoCaption(), QStringLiteral("Logo is optional (tap to change)"));

    toLastStep(QStringLiteral("  Blue Door  "));
    QVERIFY(finish());
    const StoreInfo saved = *m_env->storeInfo().getStoreInfo();
    QCOMPARE(saved.name, QStringLiteral("Blue Door"));
    QCOMPARE(saved.email, stored.email);
    QCOMPARE(saved.vatRate, 0.05);
    QCOMPARE(saved.autoPrintReceipt, true);
    QCOMPARE(saved.autoLockMinutes, 5);
    QCOMPARE(saved.cashierPrinterName, stored.cashierPrinterName);
    QCOMPARE(saved.kitchenPrinterName, stored.kitchenPrinterName);
    QCOMPARE(saved.logoPath, stored.logoPath);
    // The interface language chosen in init(); the test itself put no language into the row.
    QCOMPARE(saved.language, QStringLiteral("en"));
    // The application-wide settings were read again.
    QCOMPARE(appServices().settings.get()->storeInfo()->name, QStringLiteral("Blue Door"));
}

void WizardTest::invoiceLanguageStartsOnArabic_data() {
    QTest::addColumn<QString>("stored");
    // An empty value means that the test saves no row of its own before opening the wizard.
    QTest::addRow("a first start's row") << QString();
    QTest::addRow("a row that says English") << QStringLiteral("en");
}

// The wizard asks for the invoice language, so what the row held before
// is not an answer.
void WizardTest::invoiceLanguageStartsOnArabic() {
    QFETCH(QString, stored);
    if (!stored.isEmpty()) {
        StoreInfo row;
        row.invoiceLanguage = stored;
        QVERIFY(m_env->storeInfo().saveStoreInfo(row));
    }
    QVERIFY(openWizard());
    QCOMPARE(m_wizard->invoiceLanguage(), QStringLiteral("ar"));
    toLastStep();
    QVERIFY(finish());
    QCOMPARE(m_env->storeInfo().getStoreInfo()->invoiceLanguage, QStringLiteral("ar"));
}

void WizardTest::failedSavesKeepTheWizardOpen_data() {
    QTest::addColumn<bool>("storeFails");
    QTest::addRow("store settings") << true;
    QTest::addRow("administrator password") << false;
}

void WizardTest::failedSavesKeepTheWizardOpen() {
    QFETCH(bool, storeFails);
    m_env->userCubit().getAllUsers();
    QVERIFY(openWizard());
    QCOMPARE(m_wizard->passwordStep(), Step::required);
    toLastStep();
    m_wizard->passwordField()->input()->setText(QStringLiteral("first-key"));
    m_wizard->confirmField()->input()->setText(QStringLiteral("first-key"));
    if (storeFails) {
        // Broken only after the wizard has opened and reached the last step, so that loading works
        // and the save is what fails.
        m_env->db().execute(QStringLiteral("DROP TABLE store_settings"));
    } else {
        // One trigger for updates and one for inserts, so the password write fails whichever
        // statement it uses. The users table can still be read, which adminPassword() needs below.
        m_env->db().execute(QStringLiteral(
            "CREATE TRIGGER no_user_writes BEFORE UPDATE ON users BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        m_env->db().execute(QStringLiteral(
            "CREATE TRIGGER no_user_inserts BEFORE INSERT ON users BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    }
    const QString before = adminPassword();
    QSignalSpy finished(m_wizard, &SetupWizardScreen::finished);
    SetupWizardTestAccess::next(*m_wizard);
    QTRY_VERIFY(!m_wizard->isBusy());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(m_wizard->step(), 2);
    QCOMPARE(m_window->toastTexts().size(), 1);
    // Only the start of the toast is fixed, because the rest depends on the error.
    QVERIFY2(m_window->toastTexts().first().startsWith(QStringLiteral("Failed to save data: ")),
             qPrintable(m_window->toastTexts().first()));
    QVERIFY(!m_wizard->nextButton()->isLoading());
    QCOMPARE(m_wizard->passwordField()->input()->text(), QStringLiteral("first-key"));
    QCOMPARE(adminPassword(), before);
    QCOMPARE(AppNavigator::instance().current(), m_wizard);
}

void WizardTest::busyWhileSaving() {
    QVERIFY(openWizard());
    toLastStep();
    QSignalSpy finished(m_wizard, &SetupWizardScreen::finished);
    SetupWizardTestAccess::next(*m_wizard);
    // No events are processed between next() and these checks, so the wizard has to be busy by the
    // time the call returns.
    QVERIFY(m_wizard->isBusy());
    QVERIFY(m_wizard->nextButton()->isLoading());
    QVERIFY(!m_wizard->nextButton()->isActionEnabled());
    // Neither call may have an effect during a save. A second save would show up as a second
    // finished signal.
    SetupWizardTestAccess::next(*m_wizard);
    SetupWizardTestAccess::back(*m_wizard);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    // Lets events run a little longer, so that a late second signal would still be counted.
    QTest::qWait(20);
    QCOMPARE(finished.count(), 1);
}

void WizardTest::logoPicking() {
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    // A real image file is needed, as a path to a missing file leaves the default picture showing.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(logo));
    QVERIFY(openWizard());
    QCOMPARE(m_wizard->logoCaption(), QStringLiteral("Logo is optional (tap to change)"));

    // The handler below reads both variables by reference, so changing them decides what the next
    // dialog does: return a path, return nothing as if cancelled, or throw.
    std::optional<QString> answer;
    bool throws = false;
    answerOpenDialogs([&]() -> std::optional<QString> {
        if (throws) throw std::runtime_error("no file dialog");
        return answer;
    });
    answer = logo;
    QTest::mouseClick(m_wizard->logoCircle(), Qt::LeftButton, {}, m_wizard->logoCircle()->rect().center());
    QCOMPARE(m_wizard->logoPath(), std::optional<QString>(logo));
    QVERIFY(m_wizard->showsCustomLogo());
    QCOMPARE(m_wizard->logoCaption(), QStringLiteral("Custom logo selected"));
    // Cancelling or a failing dialog changes nothing.
    answer.reset();
    SetupWizardTestAccess::pickLogo(*m_wizard);
    // The exception has to be caught inside the wizard. The earlier logo must remain, and no toast
    // may appear.
    throws = true;
    SetupWizardTestAccess::pickLogo(*m_wizard);
    QCOMPARE(m_wizard->logoPath(), std::optional<QString>(logo));
    QVERIFY(m_window->toasts().isEmpty());

    toLastStep();
    QVERIFY(finish());
    QCOMPARE(m_env->storeInfo().getStoreInfo()->logoPath, std::optional<QString>(logo));
}

void WizardTest::languageChipSwitchesAndIsSaved() {
    QVERIFY(openWizard());
    QCOMPARE(m_wizard->titleText(), QStringLiteral("POS Setup"));
    QTest::mouseClick(m_wizard->languageChip(), Qt::LeftButton, {}, m_wizard->languageChip()->rect().center());
    QCOMPARE(Localization::instance().languageCode(), QStringLiteral("ar"));
    // The open wizard must change its texts at once, without being opened again.
    QCOMPARE(m_wizard->titleText(), QStringLiteral("إعداد نقطة البيع"));
    QCOMPARE(m_wizard->nextButton()->label(), QStringLiteral("التالي"));
    // The name is still empty, so this provokes the refusal toast to check that new messages use
    // the new language too.
    SetupWizardTestAccess::next(*m_wizard);
    QCOMPARE(m_window->toastTexts(), QStringList{QStringLiteral("اسم المتجر مطلوب")});
    toLastStep();
    QVERIFY(finish());
    QCOMPARE(m_env->storeInfo().getStoreInfo()->language, QStringLiteral("ar"));
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(WizardTest)
#include "wizard_test.moc"
