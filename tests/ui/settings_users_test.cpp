/*
 * Drives the users card and the add/edit dialog of the settings page mostly with mouse clicks, and
 * checks the outcome in the widgets, in the toasts and in the stored accounts. The usual path is
 * showCard(), which signs in, shows the card and loads the list, then openAdd() or a row button,
 * then fill() and submit(). Results are awaited with QTRY_VERIFY, and stored() reads the
 * repository directly, so a correct screen over a wrong database is noticed. Tests that concern
 * the dialog alone open it with AddEditUserDialog::ask() and leave out the card.
 */
#include "core/platform/ui/recording_file_dialogs.h"
#include "settings_ui_support.h"

#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/screen_header.h"
#include "features/settings/ui/screen/settings_screen.h"
#include "features/settings/ui/users/add_edit_user_dialog.h"
#include "features/settings/ui/users/desktop_user_table.h"
#include "features/settings/ui/users/users_management_card.h"
#include "support/app_services_access.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace settings_test;

class SettingsUsersTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each test and each data row, so a test starts with
    // just the accounts "boss" and "till" and may change or delete them freely.
    void init() { m_env.setUp(); }
    void cleanup() { m_env.tearDown(); }

    void tableShowsTheLoadedAccounts();
    void noUsersBeforeTheFirstLoad();
    void theSameUsersReadAgainKeepTheTable();
    void rowActionsFollowThePermissions_data();
    void rowActionsFollowThePermissions();
    void addingAUserSavesThenAnnounces();
    void aTakenUsernameIsRefusedAndTheDialogKeepsTheEntries();
    void requiredFieldsAreChecked_data();
    void requiredFieldsAreChecked();
    void roleSelectorRules_data();
    void roleSelectorRules();
    void editingStartsWithoutThePasswordAndSavesTheChange();
    void aRefusedEditKeepsTheDialogOpen();
    void deleteAsksFirst();
    void photoSelectorPicksAndRemoves();
    void headerOpensTheOwnProfile();

private:
    // Signs in first, because what the card allows depends on the current user; an empty username
    // skips that step. The page has no layout, so the card gets a fixed size. The list is
    // requested after the card exists, and callers wait for the table or a row before using it.
    UsersManagementCard* showCard(const QString& username) {
        if (!username.isEmpty()) m_env.login(username);
        auto* page = new QWidget;
        auto* card = new UsersManagementCard(m_env.users(), false, page);
        card->setGeometry(0, 0, 1100, 560);
        m_env.show(page);
        m_env.users().getAllUsers();
        return card;
    }
    // Gives null while there is no table or no such user, so it can be polled with QTRY_VERIFY.
    // Look the row up again after a change to the list: the card then builds a new table, and old
    // row pointers are no longer valid.
    UserTableRow* rowOf(UsersManagementCard* card, const QString& username) {
        if (!card->table()) return nullptr;
        for (UserTableRow* row : card->table()->tableRows())
            if (row->row().username == username) return row;
        return nullptr;
    }
    // The click is delivered before mouseClick() returns, so the dialog must open without
    // blocking; with a nested exec() the wait below would not be reached. The result is null if no
    // dialog appears.
    AddEditUserDialog* openAdd(UsersManagementCard* card) {
        QTest::mouseClick(card->addButton(), Qt::LeftButton, {}, card->addButton()->rect().center());
        return waitForDialog<AddEditUserDialog>();
    }
    void fill(AddEditUserDialog* dialog, const QString& name, const QString& username, const QString& password) {
        dialog->nameField()->setText(name);
        // setText() also changes a read-only field, so without this check an edit test would
        // overwrite the fixed username. When editing, callers pass an empty QString for it.
        if (!dialog->usernameField()->isReadOnly()) dialog->usernameField()->setText(username);
        dialog->passwordField()->setText(password);
    }
    // Only clicks and does not wait for the answer; the caller waits for a toast or for the dialog
    // to close.
    void submit(AddEditUserDialog* dialog) {
        GradientIconButton* button = dialog->submitButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Returns a copy, or nullopt if the account does not exist. Changing the copy does not touch
    // the database.
    std::optional<User> stored(const QString& username) {
        auto found = m_env.userRepository().getUser(username);
        return found ? std::optional<User>(*found) : std::nullopt;
    }

    Environment m_env;
};

void SettingsUsersTest::tableShowsTheLoadedAccounts() {
    // These two are added before the card loads, which makes four accounts with those from
    // setUp(): two managers and two cashiers.
    QVERIFY(m_env.userRepository().addUser(account(QStringLiteral("amal"), QStringLiteral("Amal"), UserType::cashier)));
    QVERIFY(m_env.userRepository().addUser(account(QStringLiteral("zaid"), QStringLiteral("Zaid"), UserType::manager)));
    UsersManagementCard* card = showCard(QStringLiteral("boss"));
    QTRY_VERIFY(card->table());
    QCOMPARE(card->table()->height(), DesktopUserTable::kHeight);
    QCOMPARE(card->table()->headerTexts(),
             (QStringList{"Name", "Username", "Role", "Status", "Last Login", "Actions"}));
    QStringList roles, usernames;
    for (UserTableRow* row : card->table()->tableRows()) {
        usernames << row->row().username;
        roles << row->row().roleLabel;
        QVERIFY(row->row().active);
        // Only the signed-in manager has logged in; the others never have.
        QCOMPARE(row->row().lastLogin,
                 row->row().username == QStringLiteral("boss") ? QStringLiteral("Today") : QStringLiteral("Never"));
        QVERIFY(labelTexts(row).contains(QStringLiteral("Active")));
    }
    // Managers first, as the state holder gives them.
    QCOMPARE(roles, (QStringList{"System Manager", "System Manager", "Cashier", "Cashier"}));
    // Compared as sets, because the test fixes the order of the roles but not the order of users
    // within a role.
    QCOMPARE(QSet<QString>(usernames.begin(), usernames.end()), (QSet<QString>{"boss", "zaid", "till", "amal"}));
}

// Builds the card by hand, since showCard() would load the list and the empty state could no
// longer be seen.
void SettingsUsersTest::noUsersBeforeTheFirstLoad() {
    m_env.login(QStringLiteral("boss"));
    auto* page = new QWidget;
    auto* card = new UsersManagementCard(m_env.users(), true, page);
    m_env.show(page);
    QVERIFY(!card->table());
    QVERIFY(card->emptyLabel());
    QCOMPARE(card->emptyLabel()->text(), QStringLiteral("No users found"));
    QCOMPARE(card->addButton()->label(), QStringLiteral("Add"));
}

void SettingsUsersTest::theSameUsersReadAgainKeepTheTable() {
    UsersManagementCard* card = showCard(QStringLiteral("boss"));
    QTRY_VERIFY(rowOf(card, QStringLiteral("till")));
    // A QPointer turns null when its table is deleted. A new table that happened to get the same
    // address could therefore not pass for the old one in the comparisons below.
    const QPointer<DesktopUserTable> shown = card->table();
    // Every visit to the settings page reads the list again.
    m_env.users().getAllUsers();
    // Nothing here waits, so getAllUsers() must have set the state and updated the card by the
    // time it returns.
    QVERIFY(std::holds_alternative<UsersLoaded>(m_env.users().state()));
    QCOMPARE(card->table(), shown.data());

    // A changed list is shown.
    QVERIFY(m_env.userRepository().addUser(account(QStringLiteral("amal"), QStringLiteral("Amal"), UserType::cashier)));
    m_env.users().getAllUsers();
    QVERIFY(rowOf(card, QStringLiteral("amal")));
    QVERIFY(card->table() != shown.data());
}

// The column names and types must match the QFETCH lines of the test. The rows show that a manager
// may edit but not delete their own account, and that a cashier gets no action at all, not even on
// their own row.
void SettingsUsersTest::rowActionsFollowThePermissions_data() {
    QTest::addColumn<QString>("signedIn");
    QTest::addColumn<QString>("rowOf");
    QTest::addColumn<bool>("canAdd");
    QTest::addColumn<bool>("canEdit");
    QTest::addColumn<bool>("canDelete");
    QTest::addRow("manager on another account") << "boss"
                                                << "till" << true << true << true;
    QTest::addRow("manager on their own account") << "boss"
                                                  << "boss" << true << true << false;
    QTest::addRow("cashier, were the card shown") << "till"
                                                  << "boss" << false << false << false;
    QTest::addRow("cashier on their own row") << "till"
                                              << "till" << false << false << false;
}

void SettingsUsersTest::rowActionsFollowThePermissions() {
    QFETCH(QString, signedIn);
    QFETCH(QString, rowOf);
    QFETCH(bool, canAdd);
    QFETCH(bool, canEdit);
    QFETCH(bool, canDelete);
    UsersManagementCard* card = showCard(signedIn);
    // The local string rowOf hides the method of the same name, hence this->.
    QTRY_VERIFY(this->rowOf(card, rowOf));
    UserTableRow* row = this->rowOf(card, rowOf);
    QCOMPARE(card->addButton()->isActionEnabled(), canAdd);
    QCOMPARE(row->editButton()->isEnabled(), canEdit);
    QCOMPARE(row->deleteButton()->isEnabled(), canDelete);
    QCOMPARE(row->editButton()->toolTip(), QStringLiteral("Edit"));
    QCOMPARE(row->deleteButton()->toolTip(), QStringLiteral("Delete"));
}

void SettingsUsersTest::addingAUserSavesThenAnnounces() {
    UsersManagementCard* card = showCard(QStringLiteral("boss"));
    AddEditUserDialog* dialog = openAdd(card);
    QVERIFY(dialog);
    QCOMPARE(dialog->titleText(), QStringLiteral("Add New User"));
    QCOMPARE(dialog->submitButton()->label(), QStringLiteral("ADD USER"));
    // A new account starts as a cashier unless another role is chosen, and the test leaves it that
    // way.
    QCOMPARE(dialog->selectedUserType(), UserType::cashier);
    // Each entry has outer spaces that must be cut before saving: "  Sara Salem " becomes "Sara
    // Salem", with the inner space kept, and " sara " is stored under "sara".
    fill(dialog, QStringLiteral("  Sara Salem "), QStringLiteral(" sara "), QStringLiteral(" s3cret "));
    submit(dialog);

    // The dialog closes only on success here. The toast and the stored account are checked without
    // a further wait, so both must be in place by then.
    QTRY_VERIFY(openDialogs<AddEditUserDialog>().isEmpty());
    QVERIFY(toastTexts().contains(QStringLiteral("User created successfully")));
    const auto sara = stored(QStringLiteral("sara"));
    QVERIFY(sara);
    QCOMPARE(sara->name, QStringLiteral("Sara Salem"));
    QCOMPARE(sara->userType, UserType::cashier);
    // The card has to pick up the new account by itself; the test does not ask for the list again.
    QTRY_VERIFY(rowOf(card, QStringLiteral("sara")));
    // The trimmed password is the one that logs in.
    m_env.users().logout();
    m_env.users().login(QStringLiteral("sara"), QStringLiteral("s3cret"));
    QVERIFY(waitForLogin(m_env.users()));
    QVERIFY(m_env.users().isLoggedIn());
}

void SettingsUsersTest::aTakenUsernameIsRefusedAndTheDialogKeepsTheEntries() {
    UsersManagementCard* card = showCard(QStringLiteral("boss"));
    AddEditUserDialog* dialog = openAdd(card);
    QVERIFY(dialog);
    // "till" already belongs to the cashier from setUp(). The other entries are valid, so the
    // username is the one reason for a refusal.
    fill(dialog, QStringLiteral("Impostor"), QStringLiteral("till"), QStringLiteral("other1"));
    submit(dialog);

    // Waiting for this toast makes sure the answer has arrived. Before that, the checks below
    // could pass merely because nothing had happened yet.
    QTRY_VERIFY(toastTexts().contains(userMsgText(UserMsg::usernameTaken, false)));
    QVERIFY(!toastTexts().contains(QStringLiteral("User created successfully")));
    QVERIFY(dialog->isVisible());
    // The dialog must leave its submitting state after a refusal, or the second attempt below
    // could not be sent.
    QVERIFY(!dialog->isSubmitting());
    QVERIFY(dialog->submitButton()->isActionEnabled());
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Impostor"));
    QCOMPARE(dialog->usernameField()->text(), QStringLiteral("till"));
    // The refused entry must not have replaced the existing account, so the old name is still
    // there.
    QCOMPARE(stored(QStringLiteral("till"))->name, QStringLiteral("Tariq Till"));

    // Corrected, the same dialog saves.
    dismissToasts();
    // Only the username is corrected; name and password are those typed before, which shows that
    // the kept entries can really be saved.
    dialog->usernameField()->setText(QStringLiteral("imp"));
    submit(dialog);
    QTRY_VERIFY(openDialogs<AddEditUserDialog>().isEmpty());
    QVERIFY(toastTexts().contains(QStringLiteral("User created successfully")));
    QVERIFY(stored(QStringLiteral("imp")));
}

// The first three rows spoil one field each, so a missing check on that field cannot hide behind
// another. Spaces alone count as empty, as they do after trimming.
void SettingsUsersTest::requiredFieldsAreChecked_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addRow("name of spaces") << "   "
                                    << "new1"
                                    << "pass1";
    QTest::addRow("username of spaces") << "New"
                                        << "  "
                                        << "pass1";
    QTest::addRow("password of spaces") << "New"
                                        << "new1"
                                        << "    ";
    QTest::addRow("all empty") << ""
                               << ""
                               << "";
}

void SettingsUsersTest::requiredFieldsAreChecked() {
    QFETCH(QString, name);
    QFETCH(QString, username);
    QFETCH(QString, password);
    UsersManagementCard* card = showCard(QStringLiteral("boss"));
    AddEditUserDialog* dialog = openAdd(card);
    QVERIFY(dialog);
    QList<UserState> states;
    // Connected after sign-in and after the card asked for its list, so that those state changes
    // are not recorded.
    connect(&m_env.users(), &UserCubit::stateChanged, this, [&](const UserState& s) { states << s; });
    fill(dialog, name, username, password);
    submit(dialog);
    QTRY_VERIFY(toastTexts().contains(QStringLiteral("Please fill in all required fields")));
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isSubmitting());
    // No state change means the dialog refused the entries itself, before the state holder began
    // any work.
    QVERIFY(states.isEmpty());
}

// A manager may choose the role when adding or when editing someone else. Nobody may change their
// own role, manager or cashier.
void SettingsUsersTest::roleSelectorRules_data() {
    QTest::addColumn<QString>("signedIn");
    QTest::addColumn<QString>("edited");  // empty: adding
    QTest::addColumn<bool>("enabled");
    QTest::addRow("manager adding") << "boss"
                                    << "" << true;
    QTest::addRow("manager editing a cashier") << "boss"
                                               << "till" << true;
    QTest::addRow("manager editing themself") << "boss"
                                              << "boss" << false;
    QTest::addRow("cashier editing themself") << "till"
                                              << "till" << false;
}

void SettingsUsersTest::roleSelectorRules() {
    QFETCH(QString, signedIn);
    QFETCH(QString, edited);
    QFETCH(bool, enabled);
    // The dialog is opened directly, because the card would not let a cashier reach it.
    m_env.login(signedIn);
    std::optional<User> user;
    if (!edited.isEmpty()) {
        user = stored(edited);
        // Clears the password in the local copy only, so the dialog gets an account without one
        // while the stored account keeps its own.
        user->password.clear();
    }
    auto* dialog = AddEditUserDialog::ask(m_env.users(), m_env.window(), user);
    QCOMPARE(dialog->userTypeBox()->isEnabled(), enabled);
    // The username can be typed for a new account and is fixed for an existing one: "" gives an
    // editable field, "till" a read-only one.
    QCOMPARE(dialog->usernameField()->isReadOnly(), !edited.isEmpty());
}

void SettingsUsersTest::editingStartsWithoutThePasswordAndSavesTheChange() {
    UsersManagementCard* card = showCard(QStringLiteral("boss"));
    QTRY_VERIFY(rowOf(card, QStringLiteral("till")));
    QTest::mouseClick(rowOf(card, QStringLiteral("till"))->editButton(), Qt::LeftButton);
    AddEditUserDialog* dialog = waitForDialog<AddEditUserDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->titleText(), QStringLiteral("Edit User"));
    QCOMPARE(dialog->submitButton()->label(), QStringLiteral("SAVE CHANGES"));
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Tariq Till"));
    // The field starts empty, so saving an edit means typing a password, as the refusal further
    // down shows.
    QVERIFY(dialog->passwordField()->text().isEmpty());
    QCOMPARE(dialog->passwordField()->echoMode(), QLineEdit::Password);
    // The eye button switches the field from hidden to readable text, which the echo mode makes
    // visible to the test.
    QTest::mouseClick(dialog->eyeButton(), Qt::LeftButton);
    QCOMPARE(dialog->passwordField()->echoMode(), QLineEdit::Normal);

    // Saving requires a password: without one the edit is refused on the spot.
    submit(dialog);
    QTRY_VERIFY(toastTexts().contains(QStringLiteral("Please fill in all required fields")));
    fill(dialog, QStringLiteral("Tariq T."), QString(), QStringLiteral("newpass"));
    // Finds the role by its stored value and not by position or label, so the order and language
    // of the entries do not matter. The role is set after fill(), which leaves it alone.
    dialog->userTypeBox()->setCurrentIndex(dialog->userTypeBox()->findData(static_cast<int>(UserType::manager)));
    submit(dialog);
    QTRY_VERIFY(openDialogs<AddEditUserDialog>().isEmpty());
    QVERIFY(toastTexts().contains(QStringLiteral("User updated successfully")));
    // Both changes are read back from the repository, since the toast alone does not prove that
    // they were saved.
    QCOMPARE(stored(QStringLiteral("till"))->name, QStringLiteral("Tariq T."));
    QCOMPARE(stored(QStringLiteral("till"))->userType, UserType::manager);
}

void SettingsUsersTest::aRefusedEditKeepsTheDialogOpen() {
    m_env.login(QStringLiteral("boss"));
    std::optional<User> till = stored(QStringLiteral("till"));
    auto* dialog = AddEditUserDialog::ask(m_env.users(), m_env.window(), till);
    // "ab" is not empty, so it passes the required-field check and is refused for its length
    // instead. That is a different path from the one in requiredFieldsAreChecked().
    fill(dialog, QStringLiteral("Tariq"), QString(), QStringLiteral("ab"));
    submit(dialog);
    QTRY_VERIFY(toastTexts().contains(userMsgText(UserMsg::passwordTooShort, false)));
    QVERIFY(!toastTexts().contains(QStringLiteral("User updated successfully")));
    QVERIFY(dialog->isVisible());
    // The refused password stays in the field, so the user can correct it without typing
    // everything again.
    QCOMPARE(dialog->passwordField()->text(), QStringLiteral("ab"));
}

void SettingsUsersTest::deleteAsksFirst() {
    UsersManagementCard* card = showCard(QStringLiteral("boss"));
    QTRY_VERIFY(rowOf(card, QStringLiteral("till")));
    // Cancel comes first, because the account must survive it to be deleted in the second round.
    // The row is looked up anew each time.
    for (const bool confirm : {false, true}) {
        QTest::mouseClick(rowOf(card, QStringLiteral("till"))->deleteButton(), Qt::LeftButton);
        auto* question = waitForDialog<ConfirmDialog>();
        QVERIFY(question);
        QCOMPARE(question->titleText(), QStringLiteral("Confirm Delete"));
        QCOMPARE(question->messageText(), QStringLiteral("Are you sure you want to delete user \"Tariq Till\"?"));
        QCOMPARE(question->confirmButton()->text(), QStringLiteral("Delete"));
        QTest::mouseClick(confirm ? question->confirmButton() : question->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(openDialogs<ConfirmDialog>().isEmpty());
        // After cancel the account must exist (true == !false), after confirm it must be gone
        // (false == !true). There is no wait, so the deletion has to be done once the question has
        // closed.
        QCOMPARE(stored(QStringLiteral("till")).has_value(), !confirm);
    }
    // The table follows the deletion a little later or at once, so this check waits for the row to
    // disappear.
    QTRY_VERIFY(!rowOf(card, QStringLiteral("till")));
    QVERIFY(toastTexts().contains(userMsgText(UserMsg::userDeleted, false)));
}

void SettingsUsersTest::photoSelectorPicksAndRemoves() {
    m_env.login(QStringLiteral("boss"));
    User till = *stored(QStringLiteral("till"));
    till.photoPath = QStringLiteral("/nowhere/photo.png");  // a path whose file is gone
    auto* dialog = AddEditUserDialog::ask(m_env.users(), m_env.window(), till);
    // No picture can be drawn from the missing file, but the path still counts as a photo: it can
    // be removed, the hint is hidden and the badge offers editing.
    QVERIFY(!dialog->photoSelector()->showsPicture());
    QVERIFY(dialog->removePhotoButton()->isVisibleTo(dialog));
    QVERIFY(!dialog->selectPhotoHint()->isVisibleTo(dialog));
    QCOMPARE(dialog->photoSelector()->badgeIcon().name(), QStringLiteral("edit"));

    QTest::mouseClick(dialog->removePhotoButton(), Qt::LeftButton);
    // Removing leaves no path at all, and the selector goes back to inviting a first photo.
    QVERIFY(!dialog->photoPath());
    QVERIFY(dialog->selectPhotoHint()->isVisibleTo(dialog));
    QCOMPARE(dialog->photoSelector()->badgeIcon().name(), QStringLiteral("addPhoto"));

    const QString picked = QDir(m_env.dataRoot()).filePath(QStringLiteral("face.png"));
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // A real image file is needed, because showsPicture() is expected to be true at the end. It
    // lies in the data root and goes away with the temporary folder.
    QVERIFY(image.save(picked));
    // Answers the file dialog in advance, so the click below gets a path without a user. The
    // lambda refers to the local string, so it must not be called after this test; tearDown()
    // replaces it.
    answerOpenDialogs([&]() -> std::optional<QString> { return picked; });
    QTest::mouseClick(dialog->photoSelector(), Qt::LeftButton);
    QCOMPARE(dialog->photoPath(), std::optional<QString>(picked));
    QVERIFY(dialog->photoSelector()->showsPicture());
}

void SettingsUsersTest::headerOpensTheOwnProfile() {
    m_env.login(QStringLiteral("till"));
    auto* screen = makeSettingsScreen(appServices());
    m_env.show(screen);
    // Emits the header's signal directly, in place of a tap on the user card. This is how a
    // cashier, who may not edit from the table, reaches their own account.
    emit screen->header()->currentUserCardTapped();
    AddEditUserDialog* dialog = waitForDialog<AddEditUserDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->usernameField()->text(), QStringLiteral("till"));
    QVERIFY(!dialog->userTypeBox()->isEnabled());
    // The password has to be given again even if just the name changes, because the dialog refuses
    // an edit without one.
    fill(dialog, QStringLiteral("Tariq the Cashier"), QString(), QStringLiteral("fresh1"));
    submit(dialog);
    QTRY_VERIFY(openDialogs<AddEditUserDialog>().isEmpty());
    QCOMPARE(stored(QStringLiteral("till"))->name, QStringLiteral("Tariq the Cashier"));
    // The open screen must show the new name without being built again, so saving has to update
    // the signed-in user as well as the stored account.
    QCOMPARE(screen->header()->userCard()->user().displayName, QStringLiteral("Tariq the Cashier"));
}

// Creates the QApplication that the widgets need and runs the private slots. The moc output is
// included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(SettingsUsersTest)
#include "settings_users_test.moc"
