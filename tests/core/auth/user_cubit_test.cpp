/*
 * Drives UserCubit through login, account management and closing the business day, with a real
 * test database, session manager and activity logger behind it. Login and day close return at once
 * and finish through worker pools, so the tests wait for the outcome before they check it; account
 * edits are checked straight after the call. The clock is fixed, and a semaphore that holds up the
 * writer pool makes the order of the writes visible. The closing tests extend the same fixture
 * with a cashier signed in and a day already open.
 */
#include "core/auth/password_hasher.h"
#include "core/services/activity_logger.h"
#include "core/services/checkpoint_service.h"
#include "core/state/worker_pools.h"
#include "features/auth/data/user_repository_imp.h"
#include "features/auth/data/day_sales_reader.h"
#include "features/auth/state/user_cubit.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"
#include "support/log_capture.h"
#include "support/login_wait.h"
#include "support/scoped_home.h"
#include "support/test_persistence.h"
#include "support/session_manager_test_access.h"

#include <QDir>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>

#include <algorithm>
#include <QSettings>

namespace {

// The clock stands at this moment until a test moves it, and sale times are given as offsets from
// it: kOpening.addSecs(3600) is 10:00, hence the name at10 further down.
const QDateTime kOpening(QDate(2026, 5, 4), QTime(9, 0));
// The repository and setAdminPassword are both given this hasher, so account passwords and the
// installation password are hashed with the same setting.
const PasswordHasher kQuick(1000);

// The password is clear text, because the tests also type it in at login; the stored form is made
// when the repository saves the account. The display name differs from the username, so a check
// can tell which of the two was recorded.
User account(const QString& username, UserType type, const QString& password = QStringLiteral("pass1")) {
    User user;
    user.username = username;
    user.name = QStringLiteral("Name of ") + username;
    user.userType = type;
    user.password = password;
    return user;
}

class UserCubitTest : public PersistenceTest {
protected:
    // The order matters: the store has to exist before the repository is built on it, the clock is
    // fixed before anything can take a time from it, and the session manager is initialized before
    // the cubit that receives it.
    void SetUp() override {
        PersistenceTest::SetUp();
        Clock::setFixed(kOpening);
        SessionManager::instance().initialize(m_sessions, ActivityLogger::instance());
        m_repository = std::make_shared<UserRepositoryImp>(store(), kQuick);
        makeCubit();
    }
    // Undone in the reverse order: the cubit goes before the session manager and the store it
    // works with. The session manager is a singleton that outlives the test, while m_sessions does
    // not, so it is reset here for the next test to initialize again.
    void TearDown() override {
        m_cubit.reset();
        SessionManagerTestAccess::reset();
        PersistenceTest::TearDown();
    }

    // The cubit's InstallSettings and those a test creates itself point at this one file, which is
    // how a password set by the test reaches the cubit.
    QString configFile() const { return QDir(m_home.path()).filePath(QStringLiteral("tallora-pos.conf")); }
    // The session repository is a parameter so that a test can build a second cubit on a
    // repository with an empty cache while the accounts, the log and the store stay the same.
    UserCubit::Dependencies dependencies(SessionRepositoryImpl& days) {
        return {.sessionRepository = days,
                .repository = m_repository,
                .sessions = SessionManager::instance(),
                .activityLog = ActivityLogger::instance(),
                .store = store(),
                .installSettings = InstallSettings(configFile())};
    }
    void makeCubit() {
        // Replacing the cubit also drops whoever was signed in. The list is emptied before the new
        // connection is made, so it holds the states of the new cubit alone.
        m_cubit = std::make_unique<UserCubit>(dependencies(m_sessions));
        m_states.clear();
        QObject::connect(m_cubit.get(), &UserCubit::stateChanged,
                         [this](const UserState& state) { m_states.append(state); });
    }

    // Stores an account directly, as if made earlier.
    void storeAccount(const User& user) { ASSERT_TRUE(m_repository->saveUser(user)); }
    // Takes the clear password from `user`, so it must be the one the account was stored with. The
    // states are cleared at the end, so a test can index m_states from its own next step. A failed
    // ASSERT leaves this helper only, not the test that called it.
    void loginAs(const User& user) {
        m_cubit->login(user.username, user.password);
        ASSERT_TRUE(waitForLogin(*m_cubit));
        ASSERT_TRUE(std::holds_alternative<LoginSuccess>(m_cubit->state()));
        m_states.clear();
    }

    // Signs `user` in while the writer thread is held, signs out, then lets
    // the writer go on and waits for what the login had left to do.
    bool signOutWhileTheWriterIsBusy(const User& user) {
        QSemaphore diskFree;
        // Occupies the writer until the release below, so whatever the login has to write queues
        // up behind this task.
        writePool().start([&diskFree] { diskFree.acquire(); });
        m_cubit->login(user.username, user.password);
        // isLoggedIn turns true once the password check has passed, while the entry is still
        // waiting for the writer. The logout has to fall into exactly this gap; the returned flag
        // tells the caller that the gap was reached.
        const bool signedIn = QTest::qWaitFor([&] { return m_cubit->isLoggedIn(); });
        m_cubit->logout();
        diskFree.release();
        writePool().waitForDone();
        // The writer being done is not enough: its results reach this thread through the event
        // loop. The short wait gives a late outcome the chance to show up and spoil the state the
        // caller checks next.
        QTest::qWait(20);
        return signedIn;
    }

    // Covers a failed day close as well as failed logins and account edits. It gives nullopt for a
    // state that is no failure, so it can be compared directly with an optional expectation.
    std::optional<UserMsg> failure() const {
        const auto* failed = asUserFailure(m_cubit->state());
        return failed ? std::optional(failed->message) : std::nullopt;
    }
    // Reads a single value as a number, so it serves for COUNT(*) and equally for one integer
    // column, as dayIsOpen does with is_open.
    int count(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toInt(); }
    // Without a description it counts the entries of the type whatever their text, so an entry
    // whose description is empty cannot be asked for on its own.
    int activities(const QString& type, const QString& description = {}) {
        if (description.isEmpty())
            return count(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = ?"), {type});
        return count(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = ? AND description = ?"),
                     {type, description});
    }
    // Reasons are compared whole. They carry the username, as in login_sara or
    // session_close_closer, so the count is for one person and one kind of event.
    int checkpoints(const QString& reason) {
        int n = 0;
        for (const auto& entry : CheckpointService().getAllCheckpoints())
            if (entry.value(QStringLiteral("reason")) == reason) ++n;
        return n;
    }

    ScopedHome m_home;
    // Constructed together with the fixture, before SetUp runs, and therefore given storeAccess(),
    // while the members made in SetUp take store().
    SessionRepositoryImpl m_sessions{storeAccess()};
    std::shared_ptr<UserRepositoryImp> m_repository;
    std::unique_ptr<UserCubit> m_cubit;
    // The states emitted since the last clear, oldest first. Tests rely on both the position and
    // the number of entries, so a step that emits one state more or less shows up here.
    QList<UserState> m_states;
};

TEST_F(UserCubitTest, LoginOutcomes) {
    storeAccount(account(QStringLiteral("sara"), UserType::cashier, QStringLiteral("right-pass")));
    // Inserted past the repository, which would hash the password: 'old' needs clear text in
    // password_hash, and 'off' needs is_active = 0.
    db().execute(
        QStringLiteral("INSERT INTO users (id, username, display_name, password_hash, role, is_active, "
                       "created_at) VALUES ('old', 'old', 'Old', 'clear-pass', 'cashier', 1, '2020'), "
                       "('off', 'off', 'Off', 'x1234', 'manager', 0, '2020')"));
    struct Case {
        const char* label;
        QString username, password;
        std::optional<UserMsg> failure;  // nothing: the login succeeds
    };
    // A wrong password for an active account gives invalidCredentials; a name that finds no active
    // account gives loginFailed, whether it is unknown, written in another case or inactive. The
    // row for 'old' changes the database when its login succeeds, and the checks after the loop
    // depend on that.
    const Case cases[] = {
        {"right password", QStringLiteral("sara"), QStringLiteral("right-pass"), std::nullopt},
        {"blanks around both are ignored", QStringLiteral("  sara "), QStringLiteral(" right-pass  "), std::nullopt},
        {"wrong password", QStringLiteral("sara"), QStringLiteral("wrong-pass"), UserMsg::invalidCredentials},
        {"username is case-sensitive", QStringLiteral("Sara"), QStringLiteral("right-pass"), UserMsg::loginFailed},
        {"unknown user", QStringLiteral("nobody"), QStringLiteral("right-pass"), UserMsg::loginFailed},
        {"inactive account", QStringLiteral("off"), QStringLiteral("x1234"), UserMsg::loginFailed},
        {"the stored key itself is not a password", QStringLiteral("sara"),
         m_repository->getUser(QStringLiteral("sara"))->password, UserMsg::invalidCredentials},
        {"clear password left by an older version", QStringLiteral("old"), QStringLiteral("clear-pass"), std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh cubit for each case, so that the first recorded state belongs to this login and
        // nobody is left signed in from the case before.
        makeCubit();
        m_cubit->login(c.username, c.password);
        ASSERT_TRUE(waitForLogin(*m_cubit));
        // One state for the loading and one for the outcome at the least; first() below would not
        // be valid on an empty list.
        ASSERT_GE(m_states.size(), 2) << c.label;
        EXPECT_TRUE(std::holds_alternative<UserLoading>(m_states.first())) << c.label;
        EXPECT_EQ(failure(), c.failure) << c.label;
        EXPECT_EQ(m_cubit->isLoggedIn(), !c.failure) << c.label;
        if (!c.failure) {
            // The signed-in user carries the stored name, not the typed one: "  sara " becomes
            // "sara".
            EXPECT_EQ(m_cubit->user().username, c.username.trimmed()) << c.label;
            EXPECT_TRUE(m_cubit->user().password.isEmpty()) << "the stored key is not kept in memory";
        } else {
            // A failed login leaves the placeholder in user(), which is why the line above asks
            // isLoggedIn and does not judge by the user object.
            EXPECT_EQ(m_cubit->user(), UserCubit::placeholderAdministrator()) << c.label;
        }
    }

    // The clear password was rewritten in the hash form at that first login, and still works.
    const QString rewritten = m_repository->getUser(QStringLiteral("old"))->password;
    // This login goes by the hash form, whereas the one in the loop compared against clear text;
    // both paths have to accept the same password.
    EXPECT_TRUE(PasswordHasher::isUsableHash(rewritten));
    makeCubit();
    m_cubit->login(QStringLiteral("old"), QStringLiteral("clear-pass"));
    ASSERT_TRUE(waitForLogin(*m_cubit));
    EXPECT_TRUE(std::holds_alternative<LoginSuccess>(m_cubit->state()));
}

// The check is slow by design; it runs on a worker and its outcome comes
// back later, unless a logout or a newer login came first.
TEST_F(UserCubitTest, APasswordCheckStillRunningAtLogoutOrANewerLoginSignsNobodyIn) {
    storeAccount(account(QStringLiteral("sara"), UserType::cashier, QStringLiteral("right-pass")));
    storeAccount(account(QStringLiteral("omar"), UserType::manager, QStringLiteral("his-pass")));

    m_cubit->login(QStringLiteral("sara"), QStringLiteral("right-pass"));
    EXPECT_TRUE(std::holds_alternative<UserLoading>(m_cubit->state())) << "the call returns before the check ends";
    m_cubit->logout();
    // Finding nobody signed in proves something only after the check has ended and its outcome has
    // been delivered, so the pool is drained first and the event loop run after it.
    readPool().waitForDone();
    processEvents();
    EXPECT_TRUE(std::holds_alternative<UserInitial>(m_cubit->state()));
    EXPECT_FALSE(m_cubit->isLoggedIn());
    EXPECT_EQ(activities(QStringLiteral("login")), 0);

    // Two checks are started without waiting in between. The first has a correct password too, so
    // only the newer login can be the reason that sara is not signed in.
    m_cubit->login(QStringLiteral("sara"), QStringLiteral("right-pass"));
    m_cubit->login(QStringLiteral("omar"), QStringLiteral("his-pass"));
    ASSERT_TRUE(waitForLogin(*m_cubit));
    // The wait above may end with omar's outcome while sara's check is still running. Draining
    // again lets her late result arrive before the user and the count are checked; one entry in
    // total means that she left none.
    readPool().waitForDone();
    processEvents();
    EXPECT_EQ(m_cubit->user().username, QStringLiteral("omar"));
    EXPECT_EQ(activities(QStringLiteral("login")), 1);
}

TEST_F(UserCubitTest, FirstLoginOpensTheDayRecordsItAndTheNextContinuesIt) {
    const User sara = account(QStringLiteral("sara"), UserType::manager);
    storeAccount(sara);

    m_cubit->login(sara.username, sara.password);

    ASSERT_TRUE(waitForLogin(*m_cubit));
    // The pointer leads into the cubit's current state, so it is read before the logout below
    // replaces that state.
    const auto* first = std::get_if<LoginSuccess>(&m_cubit->state());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->message, UserMsg::loginNewSession);
    EXPECT_FALSE(first->dayWasOpen);
    const auto day = SessionManager::instance().currentSession();
    ASSERT_TRUE(day && day->isOpen);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE is_open = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = 'login' AND description = "
                                   "'تسجيل دخول' AND user_name = ? AND session_id = ?"),
                    {sara.name, day->id}),
              1);
    EXPECT_EQ(checkpoints(QStringLiteral("login_sara")), 1);

    m_cubit->logout();
    EXPECT_TRUE(std::holds_alternative<UserInitial>(m_cubit->state()));
    // After a logout the user is an empty cashier, unlike the placeholder administrator of a cubit
    // that nobody has logged in to yet.
    EXPECT_EQ(m_cubit->user().username, QString());
    EXPECT_EQ(m_cubit->user().userType, UserType::cashier);
    EXPECT_EQ(m_cubit->signedInUser(), nullptr);

    // The clock advances in milliseconds: 3600 * 1000 is one hour, so the second login comes at
    // 10:00 on a day opened at 9:00.
    Clock::advance(3600 * 1000);
    m_cubit->login(sara.username, sara.password);
    ASSERT_TRUE(waitForLogin(*m_cubit));
    const auto* second = std::get_if<LoginSuccess>(&m_cubit->state());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->message, UserMsg::loginExistingSession);
    EXPECT_TRUE(second->dayWasOpen);
    EXPECT_EQ(SessionManager::instance().currentSessionId(), day->id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), 1);
    EXPECT_EQ(activities(QStringLiteral("login")), 2);
    EXPECT_EQ(activities(QStringLiteral("sessionOpen")), 1);
    // Each login leaves its own entry and checkpoint, so both stand at two, while the day was
    // opened once and keeps one sessionOpen entry.
    EXPECT_EQ(checkpoints(QStringLiteral("login_sara")), 2);
}

// The login's entry and checkpoint are written on the writer thread, behind
// whatever it is still writing (a sale, a busy disk): the window waits for
// nothing, the main window opens only once they are written, and the entry
// keeps the moment and the account of the login.
TEST_F(UserCubitTest, TheLoginsEntryIsStoredBeforeTheMainWindowOpensAndKeepsItsMoment) {
    const User sara = account(QStringLiteral("sara"), UserType::manager);
    storeAccount(sara);
    // The day is open already: opening one is the next test's.
    ASSERT_TRUE(SessionManager::instance().getOrCreateSession(sara.name).has_value());
    ActivityLogger::instance().loadRecentActivities();  // the recent list of this test's store alone
    QSemaphore diskFree;
    writePool().start([&diskFree] { diskFree.acquire(); });
    QList<ActivityLog> announced;
    // The listener writes to the local list by reference. The context is declared after that list,
    // so it is destroyed first.
    QObject context;
    ActivityLogger::listen(&context, [&](const QList<ActivityLog>& recent) { announced = recent; });

    m_cubit->login(sara.username, sara.password);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_cubit->isLoggedIn(); }));
    // The clock stands still, so this is the moment of the login itself. It moves on by five
    // seconds before the writer is released: an entry stamped when it is written would read
    // 9:00:05 instead of 9:00:00.
    const QDateTime loggedInAt = Clock::now();
    // Time for a step that ran too early to show itself; without it the three checks below could
    // pass merely because nothing had been given a chance to happen.
    QTest::qWait(50);
    EXPECT_TRUE(std::holds_alternative<UserLoading>(m_cubit->state())) << "nothing opens before the entry is stored";
    EXPECT_EQ(activities(QStringLiteral("login")), 0);
    EXPECT_EQ(checkpoints(QStringLiteral("login_sara")), 0);

    Clock::advance(5000);
    diskFree.release();
    ASSERT_TRUE(waitForLogin(*m_cubit));
    ASSERT_TRUE(std::holds_alternative<LoginSuccess>(m_cubit->state()));
    const auto day = SessionManager::instance().currentSession();
    ASSERT_TRUE(day.has_value());
    const QList<ActivityLog> log = ActivityLogger::instance().getActivitiesForSession(day->id);
    // The day's opening and the login. The login is then looked up by its type, so the test does
    // not depend on the order in which the log returns the two.
    ASSERT_EQ(log.size(), 2);
    const auto loginAt = std::find_if(log.cbegin(), log.cend(),
                                      [](const ActivityLog& entry) { return entry.type == ActivityType::login; });
    ASSERT_NE(loginAt, log.cend());
    const ActivityLog& login = *loginAt;
    EXPECT_EQ(login.description, QStringLiteral("تسجيل دخول"));
    EXPECT_EQ(login.userName, sara.name);
    EXPECT_EQ(login.userId, sara.username);
    EXPECT_EQ(login.timestamp, loggedInAt);
    EXPECT_EQ(checkpoints(QStringLiteral("login_sara")), 1) << "written before the main window opens too";
    // The stored entry is announced as stored, at the top of the recent list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !announced.isEmpty() && announced.first() == login; }));

    // Signed out while the entry is written: it is kept, as the login
    // happened, but no main window opens for it.
    m_cubit->logout();
    // Empties the writer first, so that the helper's blocking task is not queued behind work left
    // over from the first login.
    writePool().waitForDone();
    ASSERT_TRUE(signOutWhileTheWriterIsBusy(sara));
    EXPECT_TRUE(std::holds_alternative<UserInitial>(m_cubit->state()));
    // The first login and the one signed out of while it was being written.
    EXPECT_EQ(activities(QStringLiteral("login")), 2);
}

// A login whose entry cannot be stored still signs the person in, and the
// loss is written to the error log, not passed over.
TEST_F(UserCubitTest, ALoginEntryThatCannotBeStoredIsLoggedAsMissing) {
    LogCapture log;
    const User sara = account(QStringLiteral("sara"), UserType::manager);
    storeAccount(sara);
    // Aborts inserts of type 'login' alone. The sessionOpen entry still goes through the same
    // table, which shows that one lost entry does not take the others with it.
    db().execute(
        QStringLiteral("CREATE TRIGGER no_logins BEFORE INSERT ON activity_logs WHEN NEW.type = 'login' "
                       "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    ActivityLogger::instance().loadRecentActivities();  // the recent list of this test's store alone
    // Attached after the recent list was loaded and before the login, so it counts only what the
    // login itself causes to be announced.
    QSignalSpy announced(&ActivityLogger::instance(), &ActivityLogger::activityStream);

    m_cubit->login(sara.username, sara.password);
    ASSERT_TRUE(waitForLogin(*m_cubit));

    EXPECT_TRUE(std::holds_alternative<LoginSuccess>(m_cubit->state()));
    EXPECT_EQ(activities(QStringLiteral("login")), 0);
    EXPECT_EQ(activities(QStringLiteral("sessionOpen")), 1);
    ASSERT_EQ(announced.count(), 1) << "only the day's opening is announced";
    EXPECT_EQ(announced.first().at(0).value<QList<ActivityLog>>().first().type, ActivityType::sessionOpen);
    EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [UserCubit] The login of @sara is missing from the activity log")),
              1);
    EXPECT_EQ(checkpoints(QStringLiteral("login_sara")), 1) << "the checkpoint does not depend on the entry";
}

// The open day is read and opened behind the writer's queue, like the
// entry: until then nothing opens, and a day that cannot be opened refuses
// the login as before, with nothing written for it. A logout meanwhile
// leaves the screen as the logout left it.
TEST_F(UserCubitTest, TheDayIsOpenedOffTheWindowAndADayThatCannotBeOpenedRefusesTheLogin) {
    // The first half holds up the writer to show that the day is opened in its queue; the second
    // half makes every insert into sessions fail. The day from the first half has to be closed in
    // between, or the next login would continue it and insert nothing.
    const User sara = account(QStringLiteral("sara"), UserType::manager);
    storeAccount(sara);
    QSemaphore diskFree;
    writePool().start([&diskFree] { diskFree.acquire(); });
    ActivityLogger::instance().loadRecentActivities();  // the recent list of this test's store alone
    QList<ActivityLog> announced;
    QObject context;
    ActivityLogger::listen(&context, [&](const QList<ActivityLog>& recent) { announced = recent; });
    m_cubit->login(sara.username, sara.password);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_cubit->isLoggedIn(); }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), 0) << "the day waits for the writer";
    // The login happened at 9:00:00, but the day can open only at 9:00:05. The entry takes the
    // later time, which is why its timestamp is compared with openTime and not with the moment of
    // the login.
    Clock::advance(5000);
    diskFree.release();
    ASSERT_TRUE(waitForLogin(*m_cubit));
    ASSERT_TRUE(std::holds_alternative<LoginSuccess>(m_cubit->state()));
    const auto day = SessionManager::instance().currentSession();
    ASSERT_TRUE(day && day->isOpen);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE is_open = 1")), 1);
    // Opened after the login's moment: the login is entered at the opening,
    // not before its own day, and is the newest entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !announced.isEmpty() && announced.first().type == ActivityType::login; }));
    EXPECT_EQ(announced.first().sessionId, day->id);
    EXPECT_EQ(announced.first().timestamp, day->openTime);

    // No day can be stored from here on.
    LogCapture log;
    // Closed in the table directly, without closeSession, so no report, entry or checkpoint of a
    // close gets into the counts below.
    db().execute(QStringLiteral("UPDATE sessions SET is_open = 0"));
    db().execute(
        QStringLiteral("CREATE TRIGGER no_days BEFORE INSERT ON sessions "
                       "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    m_cubit->logout();
    m_cubit->login(sara.username, sara.password);
    ASSERT_TRUE(waitForLogin(*m_cubit));
    // The password was right: the login is refused because of the day alone, and neither an entry
    // nor a checkpoint is left for it.
    EXPECT_EQ(failure(), UserMsg::errorOpeningDay);
    EXPECT_EQ(activities(QStringLiteral("login")), 1) << "only the first login's entry";
    EXPECT_EQ(checkpoints(QStringLiteral("login_sara")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [UserCubit] Opening the business day at login failed")), 1);

    // The day still cannot be opened, so this login fails too, but only after its logout. The late
    // failure must not replace UserInitial.
    ASSERT_TRUE(signOutWhileTheWriterIsBusy(sara));
    EXPECT_TRUE(std::holds_alternative<UserInitial>(m_cubit->state())) << "the failure of a login left behind";
}

TEST_F(UserCubitTest, OpeningBalanceIsStoredOnTheOpenDayAndAFailedWriteIsTold) {
    // No day yet: nothing to store it on.
    EXPECT_FALSE(m_cubit->setOpeningBalance(100).has_value());

    const User sara = account(QStringLiteral("sara"), UserType::cashier);
    storeAccount(sara);
    loginAs(sara);
    const auto day = m_sessions.getCurrentSession();
    ASSERT_TRUE(day.has_value());
    // Reads the column past the repository, so the stored balance and the one the repository
    // reports are checked separately and cannot drift apart unnoticed.
    const auto stored = [this, &day] {
        return db().scalar(QStringLiteral("SELECT opening_balance FROM sessions WHERE id = ?"), {day->id}).toDouble();
    };

    ASSERT_TRUE(m_cubit->setOpeningBalance(250).has_value());
    EXPECT_EQ(stored(), 250.0);
    EXPECT_EQ(m_sessions.getCurrentSession()->openingBalance, 250.0);

    // Nothing counted leaves the balance alone.
    EXPECT_TRUE(m_cubit->setOpeningBalance(0).has_value());
    EXPECT_EQ(stored(), 250.0);

    // The day can still be found and read; only the update of it fails. That is a different
    // failure from the missing day at the start of the test.
    db().execute(
        QStringLiteral("CREATE TRIGGER no_updates BEFORE UPDATE ON sessions "
                       "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    const auto failed = m_cubit->setOpeningBalance(80);
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(failed.error().message.contains(QStringLiteral("disk is full")));
    EXPECT_EQ(stored(), 250.0);
    // The refused 80 must not remain in the repository's copy either, or the screen and the
    // database would disagree about the balance.
    EXPECT_EQ(m_sessions.getCurrentSession()->openingBalance, 250.0);
}

TEST_F(UserCubitTest, SeedingWithoutAnInstallationPasswordLeavesAdminLocked) {
    // Asking for the users of an empty table is what creates the admin account, so this call comes
    // before any login as admin.
    m_cubit->getAllUsers();
    ASSERT_TRUE(std::holds_alternative<UsersLoaded>(m_cubit->state()));
    ASSERT_EQ(m_cubit->users().size(), 1);
    EXPECT_EQ(m_cubit->users().first().username, QStringLiteral("admin"));
    EXPECT_EQ(m_cubit->users().first().name, QStringLiteral("مدير النظام"));
    EXPECT_TRUE(m_cubit->users().first().isManager());
    EXPECT_EQ(activities(QStringLiteral("userAdd")), 0) << "seeding records no activity";

    // The last guess is the very value that marks a password as not set. Typing it must not match
    // an account that holds it.
    for (const QString& guess : {QStringLiteral("admin"), QStringLiteral("admin123"), PasswordHasher::kUnsetPassword}) {
        m_cubit->login(QStringLiteral("admin"), guess);
        ASSERT_TRUE(waitForLogin(*m_cubit));
        EXPECT_EQ(failure(), UserMsg::invalidCredentials) << qPrintable(guess);
    }

    // Loading again seeds nothing more.
    m_cubit->getAllUsers();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM users")), 1);

    // The install step run afterwards still lets the administrator in, and
    // the key becomes the account's own.
    ASSERT_EQ(InstallSettings(configFile()).setAdminPassword(QStringLiteral("late-pass"), kQuick), QString());
    m_cubit->login(QStringLiteral("admin"), QStringLiteral("late-pass"));
    ASSERT_TRUE(waitForLogin(*m_cubit));
    EXPECT_TRUE(std::holds_alternative<LoginSuccess>(m_cubit->state()));
    EXPECT_TRUE(
        PasswordHasher::verify(QStringLiteral("late-pass"), m_repository->getUser(QStringLiteral("admin"))->password));
}

TEST_F(UserCubitTest, SeedingUsesTheInstallationPasswordAndListsManagersFirst) {
    // Has to come before getAllUsers, because the seeded account takes its key at that moment.
    ASSERT_EQ(InstallSettings(configFile()).setAdminPassword(QStringLiteral("install-pass"), kQuick), QString());
    m_cubit->getAllUsers();
    ASSERT_EQ(m_cubit->users().size(), 1);
    const QString stored = m_repository->getUser(QStringLiteral("admin"))->password;
    // The installation's hash is taken over exactly as it stands, not hashed a second time.
    EXPECT_EQ(stored, InstallSettings(configFile()).adminPasswordHash());

    loginAs(account(QStringLiteral("admin"), UserType::manager, QStringLiteral("install-pass")));
    m_cubit->saveUser(account(QStringLiteral("c1"), UserType::cashier));
    m_cubit->saveUser(account(QStringLiteral("m2"), UserType::manager));
    m_cubit->saveUser(account(QStringLiteral("c2"), UserType::cashier));
    const auto* loaded = std::get_if<UsersLoaded>(&m_cubit->state());
    ASSERT_NE(loaded, nullptr);
    // The seeded admin plus the three saved here. m2 was saved after c1 and is still listed before
    // it; the order within the managers and within the cashiers is left open.
    ASSERT_EQ(loaded->users.size(), 4);
    EXPECT_TRUE(loaded->users[0].isManager());
    EXPECT_TRUE(loaded->users[1].isManager());
    EXPECT_FALSE(loaded->users[2].isManager());
    EXPECT_FALSE(loaded->users[3].isManager());
}

// Goes through nobody, a cashier and a manager in turn, and at the end checks that none of the
// refused calls changed anything. The particular message matters as much as the refusal, since it
// shows which rule stopped the call.
TEST_F(UserCubitTest, PrivilegedWorkIsRefusedToTheWrongPerson) {
    const User boss = account(QStringLiteral("boss"), UserType::manager);
    const User till = account(QStringLiteral("till"), UserType::cashier);
    storeAccount(boss);
    storeAccount(till);
    // Counts at the time of the call, not here. It is called near the end, where two means boss
    // and till alone: no refused save was stored and no refused delete went through.
    const auto usersBefore = [this] { return count(QStringLiteral("SELECT COUNT(*) FROM users")); };

    // Before anyone logs in the placeholder administrator is nobody.
    EXPECT_EQ(m_cubit->user().userType, UserType::manager);
    EXPECT_EQ(m_cubit->signedInUser(), nullptr);
    m_cubit->saveUser(account(QStringLiteral("new1"), UserType::manager));
    EXPECT_EQ(failure(), UserMsg::notAllowed);
    m_cubit->deleteUser(till.username);
    EXPECT_EQ(failure(), UserMsg::notAllowed);
    User promoted = till;
    promoted.userType = UserType::manager;
    m_cubit->updateUser(promoted);
    EXPECT_EQ(failure(), UserMsg::notAllowed);

    loginAs(till);
    m_cubit->saveUser(account(QStringLiteral("new2"), UserType::cashier));
    EXPECT_EQ(failure(), UserMsg::notAllowed);
    m_cubit->deleteUser(boss.username);
    EXPECT_EQ(failure(), UserMsg::notAllowed);
    m_cubit->updateUser(account(boss.username, UserType::cashier, QStringLiteral("taken-over")));
    EXPECT_EQ(failure(), UserMsg::notAllowed);
    // The same edit as before the login, now on the cashier's own account. Editing oneself is
    // allowed, so it is the change of role that is refused, with its own message.
    m_cubit->updateUser(promoted);
    EXPECT_EQ(failure(), UserMsg::cannotChangeOwnRole);
    EXPECT_EQ(m_repository->getUser(till.username)->userType, UserType::cashier);

    // A cashier may still edit their own name and password.
    User renamed = till;
    renamed.name = QStringLiteral("Till Renamed");
    renamed.password = QStringLiteral("fresh-pass");
    // The type in `renamed` is still cashier, which sets this edit apart from the refused
    // promotion.
    m_cubit->updateUser(renamed);
    EXPECT_TRUE(std::holds_alternative<UsersLoaded>(m_cubit->state()));
    EXPECT_EQ(m_cubit->user().name, QStringLiteral("Till Renamed")) << "the header shows the new name at once";
    EXPECT_TRUE(m_cubit->user().password.isEmpty());

    m_cubit->logout();
    loginAs(boss);
    m_cubit->deleteUser(boss.username);
    EXPECT_EQ(failure(), UserMsg::cannotDeleteSelf);
    User demoted = boss;
    demoted.userType = UserType::cashier;
    m_cubit->updateUser(demoted);
    EXPECT_EQ(failure(), UserMsg::cannotChangeOwnRole);
    // Adding is not editing: a save under an existing username must not overwrite that account,
    // even for a manager. The name is checked again below to show that till's record was left as
    // it was.
    m_cubit->saveUser(account(till.username, UserType::manager, QStringLiteral("replace-it")));
    EXPECT_EQ(failure(), UserMsg::usernameTaken);
    // Blanks at both ends do not count towards the length: "  abc  " has seven characters but is
    // judged by the three in the middle.
    m_cubit->saveUser(account(QStringLiteral("shorty"), UserType::cashier, QStringLiteral("  abc  ")));
    EXPECT_EQ(failure(), UserMsg::passwordTooShort);
    EXPECT_EQ(usersBefore(), 2);
    EXPECT_EQ(m_repository->getUser(till.username)->name, QStringLiteral("Till Renamed"));
    EXPECT_EQ(activities(QStringLiteral("userAdd")) + activities(QStringLiteral("userDelete")), 0);

    m_cubit->logout();
    m_cubit->deleteUser(till.username);
    EXPECT_EQ(failure(), UserMsg::notAllowed) << "after logout nobody is signed in";
}

TEST_F(UserCubitTest, ManagerAddsEditsAndDeletesWithActivityEntries) {
    const User boss = account(QStringLiteral("boss"), UserType::manager);
    storeAccount(boss);
    loginAs(boss);

    m_cubit->saveUser(account(QStringLiteral("nour"), UserType::cashier));
    // Two for the save itself, loading and success, and two for the reload of the list that
    // follows it. The success is therefore read from position 1 here and after the later edits,
    // not from the final state.
    ASSERT_EQ(m_states.size(), 4);
    EXPECT_TRUE(std::holds_alternative<UserLoading>(m_states[0]));
    ASSERT_TRUE(std::holds_alternative<UserSuccess>(m_states[1]));
    EXPECT_EQ(std::get<UserSuccess>(m_states[1]).message, UserMsg::userAdded);
    EXPECT_TRUE(std::holds_alternative<UserLoading>(m_states[2]));
    EXPECT_TRUE(std::holds_alternative<UsersLoaded>(m_states[3]));
    EXPECT_EQ(activities(QStringLiteral("userAdd"), QStringLiteral("إضافة مستخدم: Name of nour")), 1);

    User edited = account(QStringLiteral("nour"), UserType::manager, QStringLiteral("nour-pass"));
    edited.name = QStringLiteral("Nour A.");
    // Cleared so that position 1 again means the outcome of the next call.
    m_states.clear();
    m_cubit->updateUser(edited);
    ASSERT_TRUE(std::holds_alternative<UserSuccess>(m_states[1]));
    EXPECT_EQ(std::get<UserSuccess>(m_states[1]).message, UserMsg::userUpdated);
    EXPECT_EQ(m_repository->getUser(QStringLiteral("nour"))->userType, UserType::manager);
    EXPECT_EQ(activities(QStringLiteral("userUpdate"), QStringLiteral("تحديث مستخدم: Nour A.")), 1);

    m_cubit->updateUser(account(QStringLiteral("ghost"), UserType::cashier));
    EXPECT_EQ(failure(), UserMsg::updateUserFailed) << "an edit never creates an account";

    m_states.clear();
    m_cubit->deleteUser(QStringLiteral("nour"));
    ASSERT_TRUE(std::holds_alternative<UserSuccess>(m_states[1]));
    EXPECT_EQ(std::get<UserSuccess>(m_states[1]).message, UserMsg::userDeleted);
    // The delete entry names the username, while the entries for adding and updating use the
    // display name; by now that is "Nour A.", so the two cannot be confused.
    EXPECT_EQ(activities(QStringLiteral("userDelete"), QStringLiteral("حذف مستخدم: nour")), 1);
    EXPECT_EQ(m_cubit->users().size(), 1);
}

// --- Closing the business day ---------------------------------------------

class CloseSessionTest : public UserCubitTest {
protected:
    // The login is what opens the day, at kOpening, and its id is kept for the sales and the
    // checks that follow. An empty id would make those checks meaningless, so SetUp stops there.
    void SetUp() override {
        UserCubitTest::SetUp();
        storeAccount(m_closer);
        loginAs(m_closer);
        m_dayId = SessionManager::instance().currentSessionId().value_or(QString());
        ASSERT_FALSE(m_dayId.isEmpty());
    }

    struct Line {
        QString product;
        int quantity;
        double price;
        double wholesale;
    };
    // Writes the rows straight into the tables, so a test can set times and day ids freely. A
    // refund is passed with a negative total but positive quantities, and nothing here checks that
    // the lines add up to the total.
    void addSale(const QString& id, const QDateTime& at, std::optional<QString> dayId, double total,
                 const QList<Line>& lines, bool refund = false) {
        Sale sale;
        sale.id = id;
        sale.date = at;
        sale.total = total;
        // Ends up in the shift_id column, which shiftOf reads back. With nullopt the sale belongs
        // to no day until a close links it.
        sale.sessionId = std::move(dayId);
        sale.invoiceTypeIndex = refund ? 1 : 0;
        store().insert(QStringLiteral("sales"), sale.toRow());
        int n = 0;
        for (const Line& line : lines) {
            // The line ids are the sale's id plus a running number, SINV-1-0 and SINV-1-1, so they
            // stay unique as long as the sale ids do.
            store().insert(QStringLiteral("sale_items"),
                           {{QStringLiteral("id"), QString(id + QLatin1Char('-') + QString::number(n++))},
                            {QStringLiteral("sale_id"), id},
                            {QStringLiteral("product_id"), line.product},
                            {QStringLiteral("product_name"), QString(QStringLiteral("Product ") + line.product)},
                            {QStringLiteral("quantity"), line.quantity},
                            {QStringLiteral("price"), line.price},
                            {QStringLiteral("subtotal"), line.price * line.quantity},
                            {QStringLiteral("wholesale_price"), line.wholesale}});
        }
    }
    QVariant shiftOf(const QString& saleId) {
        return db().scalar(QStringLiteral("SELECT shift_id FROM sales WHERE id = ?"), {saleId});
    }
    // False for a closed day and also for a day that is not in the table; SetUp has already made
    // sure that m_dayId names one.
    bool dayIsOpen() { return count(QStringLiteral("SELECT is_open FROM sessions WHERE id = ?"), {m_dayId}) == 1; }

    // A cashier on purpose of the checks below: closing the day works here without the manager
    // role.
    User m_closer = account(QStringLiteral("closer"), UserType::cashier);
    QString m_dayId;
};

TEST_F(CloseSessionTest, FiguresCoverTheDaysSalesByDayIdAndByTime) {
    const QDateTime at10 = kOpening.addSecs(3600);
    // Stamped with the day.
    addSale(QStringLiteral("SINV-1"), at10, m_dayId, 100,
            {{QStringLiteral("P1"), 2, 30, 20}, {QStringLiteral("P2"), 1, 40, 25}});
    // Stored during the day without a day id: counted and linked.
    addSale(QStringLiteral("SINV-2"), at10.addSecs(600), std::nullopt, 50, {{QStringLiteral("P3"), 1, 50, 10}});
    // A refund of one P1, stored with a negative total.
    addSale(QStringLiteral("CN-1"), at10.addSecs(1200), m_dayId, -30, {{QStringLiteral("P1"), 1, 30, 20}}, true);
    // Stamped with the day although its time is before the opening (the till's clock was set back).
    addSale(QStringLiteral("SINV-3"), kOpening.addSecs(-7200), m_dayId, 20, {{QStringLiteral("P4"), 1, 20, 5}});
    // Before the day opened, with no day or another day: left out.
    addSale(QStringLiteral("SINV-0"), kOpening.addSecs(-60), std::nullopt, 999, {{QStringLiteral("P9"), 1, 999, 1}});
    // The odd totals 999, 777 and 555 belong to sales that must stay out, so one counted by
    // mistake would be plain to see in the sums.
    addSale(QStringLiteral("SINV-X"), kOpening.addDays(-1), QStringLiteral("older-day"), 777,
            {{QStringLiteral("P9"), 1, 777, 1}});
    // Stored within the day's hours but stamped with another day (the clock was set back, or
    // two days overlapped): it stays that day's.
    addSale(QStringLiteral("SINV-Y"), at10.addSecs(300), QStringLiteral("overlapping-day"), 555,
            {{QStringLiteral("P9"), 1, 555, 1}});

    // Closing at 18:00 puts the sales made after the opening well inside the day's hours.
    Clock::setFixed(kOpening.addSecs(9 * 3600));
    m_cubit->closeSession();
    // Back at once, the work on a worker: a second tap meanwhile closes nothing more.
    EXPECT_EQ(m_states.size(), 1);
    m_cubit->closeSession();
    ASSERT_TRUE(waitForDayClose(*m_cubit));

    // Loading and the report. The second call added no state of its own, neither another loading
    // nor a failure.
    ASSERT_EQ(m_states.size(), 2);
    EXPECT_TRUE(std::holds_alternative<CloseSessionLoading>(m_states[0]));
    const auto* done = std::get_if<UserSuccessWithReport>(&m_states[1]);
    ASSERT_NE(done, nullptr) << "close failed";

    // The report is built from the stored sales: the sale linked at the close is in it. The
    // page that shows it lists no sale one by one, and the close reads none.
    EXPECT_EQ(done->report.totalInvoices, 3);
    EXPECT_DOUBLE_EQ(done->report.grossSales, 170);
    EXPECT_TRUE(done->report.transactions.isEmpty());

    EXPECT_EQ(shiftOf(QStringLiteral("SINV-2")).toString(), m_dayId);
    EXPECT_TRUE(shiftOf(QStringLiteral("SINV-0")).isNull());
    EXPECT_EQ(shiftOf(QStringLiteral("SINV-X")).toString(), QStringLiteral("older-day"));
    EXPECT_EQ(shiftOf(QStringLiteral("SINV-Y")).toString(), QStringLiteral("overlapping-day"));

    // Read from the table and not through the session manager, so this is what was stored. The
    // closing balance is net while the activity entry carries the gross figure, 170.
    const SqlRow day = db().select(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), {m_dayId}).first();
    EXPECT_EQ(day.value(QStringLiteral("is_open")).toInt(), 0);
    EXPECT_DOUBLE_EQ(day.value(QStringLiteral("closing_balance")).toDouble(), 140) << "net: 170 − 30";
    EXPECT_FALSE(SessionManager::instance().currentSession().has_value());

    // Gross, not net, after the riyal sign.
    EXPECT_EQ(activities(QStringLiteral("sessionClose"), QStringLiteral("إغلاق يوم: \u20C1 170.00")), 1);
    EXPECT_EQ(checkpoints(QStringLiteral("session_close_closer")), 1);
    EXPECT_EQ(m_cubit->user().username, m_closer.username) << "closing does not log out";
}

TEST_F(CloseSessionTest, FiguresAddUpSalesAndRefundsByTheirAbsoluteAmount) {
    const QDateTime at10 = kOpening.addSecs(3600);
    addSale(QStringLiteral("SINV-1"), at10, m_dayId, 100,
            {{QStringLiteral("P1"), 2, 30, 20}, {QStringLiteral("P2"), 1, 40, 25}});
    addSale(QStringLiteral("SINV-2"), at10.addSecs(60), m_dayId, 50, {{QStringLiteral("P3"), 1, 50, 10}});
    addSale(QStringLiteral("CN-1"), at10.addSecs(120), m_dayId, -30, {{QStringLiteral("P1"), 1, 30, 20}}, true);
    // Calls the reader without a close around it. It both links and adds up, so it is run inside a
    // transaction, which hands it the operations to work with.
    const auto addUp = [&](const QString& day, const QDateTime& until) {
        return store().transaction(
            [&](SqlOperations& tx) { return DaySalesReader::linkAndAddUp(tx, day, kOpening, until); });
    };
    const auto figures = addUp(m_dayId, at10.addSecs(600));
    // Two sales and one refund. Gross is 100 + 50 = 150, the refund of -30 is reported as 30, and
    // net is 150 - 30 = 120.
    EXPECT_EQ(figures.invoiceCount, 3);
    EXPECT_DOUBLE_EQ(figures.grossSales, 150);
    EXPECT_DOUBLE_EQ(figures.refundsTotal, 30);
    EXPECT_DOUBLE_EQ(figures.netSales, 120);

    // A day id that no sale carries and a span that ends where it begins: no sale matches, and the
    // figures come back as zeros rather than as an error.
    const auto empty = addUp(QStringLiteral("no-such-day"), kOpening);
    EXPECT_EQ(empty.invoiceCount, 0);
    EXPECT_DOUBLE_EQ(empty.netSales, 0);
}

// A sale paid just before the close may still be on its way to the disk on
// the writer thread: the close goes in behind it, so the sale is in the day
// it closes and in its report.
TEST_F(CloseSessionTest, ASaleStillBeingWrittenIsInTheDayItCloses) {
    const QDateTime at10 = kOpening.addSecs(3600);
    addSale(QStringLiteral("SINV-1"), at10, m_dayId, 100, {{QStringLiteral("P1"), 2, 50, 20}});
    QSemaphore diskFree;
    // The sale is inserted on the writer thread, and only after the release. The task uses locals
    // of this test by reference, so it has to finish before the test does; the close queued behind
    // it is waited for below.
    writePool().start([&] {
        diskFree.acquire();
        addSale(QStringLiteral("SINV-2"), at10.addSecs(60), m_dayId, 40, {{QStringLiteral("P2"), 1, 40, 10}});
    });

    Clock::setFixed(kOpening.addSecs(9 * 3600));
    m_cubit->closeSession();
    // Here the wait is expected to run out. The open day confirms that the close was really held
    // back and did not merely fail to report.
    EXPECT_FALSE(waitForDayClose(*m_cubit, 300)) << "closed before the sale ahead of it was written";
    EXPECT_TRUE(dayIsOpen());

    diskFree.release();
    ASSERT_TRUE(waitForDayClose(*m_cubit));
    const auto* done = std::get_if<UserSuccessWithReport>(&m_cubit->state());
    ASSERT_NE(done, nullptr) << "close failed";
    EXPECT_EQ(done->report.totalInvoices, 2);
    // 100 + 40: the second sale was not in the database when closeSession was called, yet it
    // counts.
    EXPECT_DOUBLE_EQ(done->report.grossSales, 140);
    EXPECT_FALSE(dayIsOpen());
}

TEST_F(CloseSessionTest, UnreadableSalesFailTheCloseAndKeepTheDayOpen) {
    addSale(QStringLiteral("SINV-2"), kOpening.addSecs(600), std::nullopt, 50, {{QStringLiteral("P3"), 1, 50, 10}});
    // Breaks the reading of the sale lines while the sales table still works, so the close can
    // fail after it has begun to link SINV-2 to the day.
    db().execute(QStringLiteral("ALTER TABLE sale_items RENAME TO sale_items_gone"));

    // Closed after the sale: it joins the day, and its lines are read.
    Clock::setFixed(kOpening.addSecs(3600));
    m_cubit->closeSession();
    ASSERT_TRUE(waitForDayClose(*m_cubit));
    ASSERT_TRUE(std::holds_alternative<CloseSessionFailure>(m_cubit->state()));
    EXPECT_EQ(failure(), UserMsg::closeDayFailed);
    EXPECT_TRUE(dayIsOpen());
    EXPECT_EQ(SessionManager::instance().currentSessionId(), m_dayId);
    // The link made for this sale must be undone together with the failed close; otherwise the
    // sale would carry the id of a day whose figures were never stored.
    EXPECT_TRUE(shiftOf(QStringLiteral("SINV-2")).isNull()) << "nothing half-written";
    EXPECT_EQ(activities(QStringLiteral("sessionClose")), 0);

    // Once the sales can be read again the same day closes normally.
    db().execute(QStringLiteral("ALTER TABLE sale_items_gone RENAME TO sale_items"));
    // The same cubit is used again, so a failed close must also leave it ready to start another
    // one.
    m_cubit->closeSession();
    ASSERT_TRUE(waitForDayClose(*m_cubit));
    EXPECT_TRUE(std::holds_alternative<UserSuccessWithReport>(m_cubit->state()));
    EXPECT_FALSE(dayIsOpen());
}

TEST_F(CloseSessionTest, NoOpenDayOrNobodySignedIn) {
    Clock::advance(3600 * 1000);
    // A day without sales closes like any other and gives a report of zeros. That it is now closed
    // sets up the next step.
    m_cubit->closeSession();
    ASSERT_TRUE(waitForDayClose(*m_cubit));
    ASSERT_TRUE(std::holds_alternative<UserSuccessWithReport>(m_cubit->state()));
    const auto* report = std::get_if<UserSuccessWithReport>(&m_cubit->state());
    EXPECT_EQ(report->report.totalInvoices, 0);

    m_cubit->closeSession();
    ASSERT_TRUE(waitForDayClose(*m_cubit));
    EXPECT_EQ(failure(), UserMsg::noOpenDay);
    ASSERT_TRUE(std::holds_alternative<CloseSessionFailure>(m_cubit->state()));

    // Now there is neither a person nor an open day. The answer is notSignedIn, so the missing
    // person is reported ahead of the missing day.
    m_cubit->logout();
    m_cubit->closeSession();
    ASSERT_TRUE(waitForDayClose(*m_cubit));
    EXPECT_EQ(failure(), UserMsg::notSignedIn);
    // Only the first close is on record; the two refused ones left no entry.
    EXPECT_EQ(activities(QStringLiteral("sessionClose")), 1);
}

TEST_F(CloseSessionTest, ADayLeftInTheDatabaseButNotCachedIsClosed) {
    // Imitates a restart: the session manager and the repository start with nothing in memory,
    // while the day stays open in the database.
    SessionManagerTestAccess::reset();
    SessionRepositoryImpl fresh(store());  // a cache that knows of no day
    SessionManager::instance().initialize(fresh, ActivityLogger::instance());
    UserCubit cubit(dependencies(fresh));
    cubit.login(m_closer.username, m_closer.password);
    ASSERT_TRUE(waitForLogin(cubit));
    ASSERT_TRUE(std::holds_alternative<LoginSuccess>(cubit.state()));
    // The login found the stored day and continued it instead of opening a second one.
    EXPECT_TRUE(std::get<LoginSuccess>(cubit.state()).dayWasOpen);
    cubit.closeSession();
    ASSERT_TRUE(waitForDayClose(cubit));
    EXPECT_TRUE(std::holds_alternative<UserSuccessWithReport>(cubit.state()));
    // Asks for the id recorded in SetUp, so it is the original day that was closed, not some newer
    // one.
    EXPECT_FALSE(dayIsOpen());
}

}  // namespace
