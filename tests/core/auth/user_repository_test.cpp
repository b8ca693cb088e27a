/*
 * Runs UserRepositoryImp against the test database and checks what it stores, returns and
 * announces. A test writes through the repository or by raw SQL and then reads back by getUser, by
 * the list or straight from the users table, so that what was stored and what was returned are
 * checked apart. Passwords go in as clear text and come back from getUser in their stored form.
 * Change events from the shared StateSynchronizer are collected in m_events, which a test clears
 * when its preparation has already caused some.
 */
#include "core/auth/password_hasher.h"
#include "core/state/state_synchronizer.h"
#include "features/auth/data/user_repository_imp.h"
#include "support/test_persistence.h"

#include <QHash>
#include <QList>

namespace {

// The password given here is clear text, as typed by a person; the repository hashes it. The
// default has five characters, so it passes the four-character minimum, and callers that don't
// care about passwords can leave it out.
User makeUser(const QString& username, UserType type = UserType::cashier,
              const QString& password = QStringLiteral("pass1")) {
    User user;
    user.username = username;
    user.name = QStringLiteral("Name of ") + username;
    user.phone = QStringLiteral("0500000000");
    user.userType = type;
    user.password = password;
    return user;
}

// repo is built together with the fixture object, before SetUp runs, so storeAccess() has to be
// callable at that point. A new test class object is made for each test, so m_events starts empty
// each time.
class UserRepositoryTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // The synchronizer is a singleton that outlives the fixture, and this connection has no
        // receiver object that could end it. The handle is therefore kept for TearDown; without
        // the disconnect, a later event would call into a destroyed fixture. Having no receiver
        // also means the lambda runs directly inside the emit, so tests can look at m_events right
        // after a repository call.
        m_listener = QObject::connect(&StateSynchronizer::instance(), &StateSynchronizer::stream,
                                      [this](const DataChangeEvent& event) { m_events.append(event); });
    }
    void TearDown() override {
        QObject::disconnect(m_listener);
        PersistenceTest::TearDown();
    }

    // Reads the table past the repository, so it also sees inactive accounts and columns that User
    // doesn't carry. An unknown username gives an empty SqlRow, which a test recognises by its
    // empty column list.
    SqlRow row(const QString& username) {
        const auto rows = db().select(QStringLiteral("SELECT * FROM users WHERE username = ?"), {username});
        return rows.isEmpty() ? SqlRow() : rows.first();
    }
    // Stores the values exactly as given, which lets a test create rows the repository wouldn't
    // write: clear-text passwords, old role names, inactive accounts. No event is sent for such a
    // row. The fixed creation time in 2020 shows later whether a row was updated or written anew.
    void insertRaw(const QString& username, const QString& password, const QString& role, int active = 1) {
        db().execute(QStringLiteral("INSERT INTO users (id, username, display_name, password_hash, role, is_active, "
                                    "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {username, username, QString(QStringLiteral("Old ") + username), password, role, active,
                      QStringLiteral("2020-01-01T00:00:00.000")});
    }

    UserRepositoryImp repo{storeAccess(), PasswordHasher(1000)};
    QList<DataChangeEvent> m_events;
    QMetaObject::Connection m_listener;
};

TEST_F(UserRepositoryTest, SavedPasswordIsAKeyThatChecksAndDiffersPerUser) {
    // Both accounts get the same password, so the stored values can only differ below if the hash
    // depends on more than the password itself.
    ASSERT_TRUE(repo.addUser(makeUser(QStringLiteral("sara"), UserType::cashier, QStringLiteral("same-pass"))));
    ASSERT_TRUE(repo.addUser(makeUser(QStringLiteral("omar"), UserType::cashier, QStringLiteral("same-pass"))));

    const auto sara = repo.getUser(QStringLiteral("sara"));
    // The streamed part of an assertion is evaluated only when it fails, so error() is not touched
    // on a successful result.
    ASSERT_TRUE(sara) << qPrintable(sara.error().message);
    EXPECT_TRUE(PasswordHasher::isHashForm(sara->password));
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("same-pass"), sara->password));
    EXPECT_NE(sara->password, repo.getUser(QStringLiteral("omar"))->password);
    EXPECT_EQ(sara->phone, QString()) << "the phone has no column";
    EXPECT_EQ(sara->name, QStringLiteral("Name of sara"));
}

TEST_F(UserRepositoryTest, AddingATakenUsernameFailsAndKeepsTheAccount) {
    ASSERT_TRUE(repo.addUser(makeUser(QStringLiteral("sara"), UserType::manager, QStringLiteral("first"))));
    // Taken from the table before the second add. Comparing it with the password read at the end
    // shows that the refused add did not replace the hash.
    const QString before = row(QStringLiteral("sara")).value(QStringLiteral("password_hash")).toString();

    User intruder = makeUser(QStringLiteral("sara"), UserType::cashier, QStringLiteral("second"));
    intruder.name = QStringLiteral("Someone else");
    const auto result = repo.addUser(intruder);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, UserRepositoryInt::kUsernameTaken);

    const auto kept = repo.getUser(QStringLiteral("sara"));
    EXPECT_EQ(kept->name, QStringLiteral("Name of sara"));
    EXPECT_EQ(kept->userType, UserType::manager);
    EXPECT_EQ(kept->password, before);
}

TEST_F(UserRepositoryTest, AddingOverAnInactiveRowRevivesItAsAnUpdate) {
    // The row is inactive, so both reads below hide it, yet it still occupies the username in the
    // table. addUser has to take that row over instead of treating the name as taken.
    insertRaw(QStringLiteral("gone"), QStringLiteral("x"), QStringLiteral("cashier"), 0);
    EXPECT_FALSE(repo.getUser(QStringLiteral("gone")));
    EXPECT_TRUE(repo.getAllUsers()->isEmpty());

    ASSERT_TRUE(repo.addUser(makeUser(QStringLiteral("gone"))));
    EXPECT_TRUE(repo.getUser(QStringLiteral("gone")));
    // The old time surviving shows that the row was updated in place; a delete followed by an
    // insert would have put a new time here.
    EXPECT_EQ(row(QStringLiteral("gone")).value(QStringLiteral("created_at")).toString(),
              QStringLiteral("2020-01-01T00:00:00.000"));
    // insertRaw bypasses the repository, so the one event comes from addUser. Its action is
    // "update" although the caller asked for an add, because the row existed.
    ASSERT_EQ(m_events.size(), 1);
    EXPECT_EQ(m_events.first(),
              (DataChangeEvent{QStringLiteral("user"), QStringLiteral("update"), QStringLiteral("gone")}));
}

TEST_F(UserRepositoryTest, SaveReplacesKeepsCreationTimeAndNotifies) {
    // The two saves run on different fixed days so that created_at tells which one wrote it: the
    // save on 2 March must leave 1 March 09:00 in place.
    Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    ASSERT_TRUE(repo.saveUser(makeUser(QStringLiteral("ali"), UserType::cashier)));
    Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    User changed = makeUser(QStringLiteral("ali"), UserType::manager, QStringLiteral("newpass"));
    changed.photoPath = QStringLiteral("/photos/ali.png");
    ASSERT_TRUE(repo.saveUser(changed));

    const SqlRow stored = row(QStringLiteral("ali"));
    EXPECT_EQ(stored.value(QStringLiteral("created_at")).toString(), QStringLiteral("2026-03-01T09:00:00.000"));
    EXPECT_EQ(stored.value(QStringLiteral("role")).toString(), QStringLiteral("manager"));
    EXPECT_EQ(stored.value(QStringLiteral("id")).toString(), QStringLiteral("ali"));
    EXPECT_EQ(repo.getUser(QStringLiteral("ali"))->photoPath,
              std::optional<QString>(QStringLiteral("/photos/ali.png")));
    ASSERT_EQ(m_events.size(), 2);
    // saveUser picks the action by whether the row was there: the first call creates "ali", the
    // second replaces it.
    EXPECT_EQ(m_events[0].action, QStringLiteral("create"));
    EXPECT_EQ(m_events[1].action, QStringLiteral("update"));
}

TEST_F(UserRepositoryTest, UpdateNeedsAnExistingActiveAccount) {
    // Unlike saveUser, which creates a missing account, updateUser must fail here and leave the
    // table as it was. row() sees inactive rows too, so an empty result below rules out a hidden
    // account as well.
    const auto missing = repo.updateUser(makeUser(QStringLiteral("nobody")));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, UserRepositoryInt::kUserNotFound);
    EXPECT_TRUE(row(QStringLiteral("nobody")).columns().isEmpty()) << "an update never creates an account";

    ASSERT_TRUE(repo.addUser(makeUser(QStringLiteral("ali"))));
    User edited = makeUser(QStringLiteral("ali"), UserType::cashier, QStringLiteral("changed"));
    edited.name = QStringLiteral("Ali B.");
    ASSERT_TRUE(repo.updateUser(edited));
    const auto read = repo.getUser(QStringLiteral("ali"));
    EXPECT_EQ(read->name, QStringLiteral("Ali B."));
    // An update takes a clear-text password and hashes it, just as an add does.
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("changed"), read->password));
}

TEST_F(UserRepositoryTest, PasswordIsTrimmedThenNeedsFourCharacters) {
    struct Case {
        QString typed;
        bool accepted;
        // What the account's password must be after trimming. Only the ends are cut: " ab cd "
        // becomes "ab cd", five characters with the inner space kept.
        QString logsInWith;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), false, {}},
        {QStringLiteral("  abc  "), false, {}},  // 7 characters as typed, 3 after trimming
        {QStringLiteral("    "), false, {}},
        {QStringLiteral("abcd"), true, QStringLiteral("abcd")},
        {QStringLiteral(" ab cd "), true, QStringLiteral("ab cd")},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case gets its own username, u0 to u4, so the read after the inner loop sees only
        // what this case stored.
        const QString username = QStringLiteral("u") + QString::number(n++);
        // The order matters for accepted passwords: addUser creates the account and saveUser then
        // replaces it. The other way round, addUser would fail on a taken username instead of
        // testing the password rule.
        for (auto op : {&UserRepositoryImp::addUser, &UserRepositoryImp::saveUser}) {
            const auto result = (repo.*op)(makeUser(username, UserType::cashier, c.typed));
            EXPECT_EQ(result.has_value(), c.accepted) << qPrintable(c.typed);
            if (!c.accepted) {
                EXPECT_EQ(result.error().message, UserRepositoryInt::kPasswordTooShort);
            }
        }
        const auto read = repo.getUser(username);
        // For a refused password this shows that neither call left an account behind.
        EXPECT_EQ(read.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(PasswordHasher::verify(c.logsInWith, read->password)) << qPrintable(c.typed);
        }
    }
}

TEST_F(UserRepositoryTest, ReadsOldRowsAndListsWithoutPasswords) {
    insertRaw(QStringLiteral("boss"), QStringLiteral("plain"), QStringLiteral("admin"));
    insertRaw(QStringLiteral("till"), QStringLiteral("plain"), QStringLiteral("something"));
    insertRaw(QStringLiteral("off"), QStringLiteral("plain"), QStringLiteral("manager"), 0);

    // The old role name "admin" reads as manager, and a role the code doesn't know, like
    // "something", falls back to cashier.
    EXPECT_EQ(repo.getUser(QStringLiteral("boss"))->userType, UserType::manager);
    EXPECT_EQ(repo.getUser(QStringLiteral("till"))->userType, UserType::cashier);
    EXPECT_EQ(repo.getUser(QStringLiteral("boss"))->password, QStringLiteral("plain"));
    EXPECT_FALSE(repo.getUser(QStringLiteral("BOSS"))) << "usernames are compared exactly";

    const auto all = repo.getAllUsers();
    ASSERT_TRUE(all);
    // Three rows were inserted, but "off" is inactive and is left out. Passwords are blanked in
    // the list, while getUser returns the stored text.
    ASSERT_EQ(all->size(), 2);
    for (const auto& user : *all) EXPECT_TRUE(user.password.isEmpty());

    // Saving the old "admin" row writes the current role name.
    User boss = *repo.getUser(QStringLiteral("boss"));
    // getUser put the stored text into the password field, while updateUser expects clear text, so
    // a typed password is set before saving.
    boss.password = QStringLiteral("newpass");
    ASSERT_TRUE(repo.updateUser(boss));
    EXPECT_EQ(row(QStringLiteral("boss")).value(QStringLiteral("role")).toString(), QStringLiteral("manager"));
}

// No login time is kept in the account: the activity log's login entries,
// which name the account that logged in, tell it.
TEST_F(UserRepositoryTest, TheListCarriesEachAccountsNewestStoredLogin) {
    ASSERT_TRUE(repo.saveUser(makeUser(QStringLiteral("sara"))));
    ASSERT_TRUE(repo.saveUser(makeUser(QStringLiteral("omar"))));
    // Every entry carries the same user_name, even the one whose user_id is omar, so the list can
    // only get the right answer by matching user_id.
    const auto log = [&](const QString& id, const QString& type, const QString& userId, const QString& at) {
        db().execute(QStringLiteral("INSERT INTO activity_logs (id, type, description, user_name, timestamp, user_id) "
                                    "VALUES (?, ?, 'x', 'Name of sara', ?, ?)"),
                     {id, type, at, userId});
    };
    // Sara has logins on 1 and 3 February, and the later one, 3 February 07:30, must win. Her
    // entry of 4 February is newer still but is a sale, so it must not count as a login.
    log(QStringLiteral("1"), QStringLiteral("login"), QStringLiteral("sara"),
        QStringLiteral("2026-02-01T08:00:00.000"));
    log(QStringLiteral("2"), QStringLiteral("login"), QStringLiteral("sara"),
        QStringLiteral("2026-02-03T07:30:00.000"));
    log(QStringLiteral("3"), QStringLiteral("sale"), QStringLiteral("sara"), QStringLiteral("2026-02-04T09:00:00.000"));
    // Omar only ever sold under someone else's login; that is no login of his.
    log(QStringLiteral("4"), QStringLiteral("sale"), QStringLiteral("omar"), QStringLiteral("2026-02-04T10:00:00.000"));
    const auto all = repo.getAllUsers();
    ASSERT_TRUE(all);
    QHash<QString, std::optional<QDateTime>> lastLogin;
    // Keyed by username so that the test doesn't depend on the order of the list.
    for (const User& user : *all) lastLogin.insert(user.username, user.lastLogin);
    EXPECT_EQ(lastLogin.value(QStringLiteral("sara")), QDateTime(QDate(2026, 2, 3), QTime(7, 30)));
    EXPECT_EQ(lastLogin.value(QStringLiteral("omar")), std::nullopt);
}

TEST_F(UserRepositoryTest, DeletingTheLastActiveManagerIsRefused) {
    // An "admin" row counts as a manager, and an inactive manager does not. That leaves old-admin
    // as the last active manager, so the first delete must be refused.
    insertRaw(QStringLiteral("old-admin"), QStringLiteral("x"), QStringLiteral("admin"));
    insertRaw(QStringLiteral("inactive-boss"), QStringLiteral("x"), QStringLiteral("manager"), 0);
    ASSERT_TRUE(repo.addUser(makeUser(QStringLiteral("cashier1"))));
    m_events.clear();

    const auto refused = repo.deleteUser(QStringLiteral("old-admin"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, UserRepositoryInt::kLastManager);
    EXPECT_TRUE(repo.getUser(QStringLiteral("old-admin")));

    // With boss2 there are two active managers, so old-admin may now go.
    ASSERT_TRUE(repo.addUser(makeUser(QStringLiteral("boss2"), UserType::manager)));
    EXPECT_TRUE(repo.deleteUser(QStringLiteral("old-admin")));
    EXPECT_FALSE(repo.getUser(QStringLiteral("old-admin")));
    EXPECT_TRUE(repo.deleteUser(QStringLiteral("cashier1")));
    // Deleting an unknown username succeeds: the account is gone either way.
    EXPECT_TRUE(repo.deleteUser(QStringLiteral("never-existed")));
    // The event of adding cashier1 was cleared above, so the one left belongs to boss2.
    EXPECT_EQ(m_events.size(), 1) << "only the add notified; deletes never do";
}

TEST_F(UserRepositoryTest, SeedAndRehashWriteStoredForms) {
    // The empty password would be refused by addUser as too short. seedUser accepts the account
    // because it takes the stored form as its second argument and writes that unchanged.
    User admin = makeUser(QStringLiteral("admin"), UserType::manager, QString());
    ASSERT_TRUE(repo.seedUser(admin, PasswordHasher::kUnsetPassword));
    EXPECT_EQ(repo.getUser(QStringLiteral("admin"))->password, PasswordHasher::kUnsetPassword);
    EXPECT_FALSE(repo.seedUser(admin, PasswordHasher::kUnsetPassword)) << "seeding never replaces an account";

    insertRaw(QStringLiteral("legacy"), QStringLiteral("clear-pass"), QStringLiteral("cashier"));
    // Replaces the clear text in an old row with a hash of the same password, so the person can go
    // on using it. An account that doesn't exist is a failure, as the last line checks.
    ASSERT_TRUE(repo.rehashPassword(QStringLiteral("legacy"), QStringLiteral("clear-pass")));
    const QString stored = row(QStringLiteral("legacy")).value(QStringLiteral("password_hash")).toString();
    EXPECT_TRUE(PasswordHasher::isUsableHash(stored));
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("clear-pass"), stored));
    EXPECT_FALSE(repo.rehashPassword(QStringLiteral("nobody"), QStringLiteral("clear-pass")));
}

TEST_F(UserRepositoryTest, StorageErrorsBecomeFailures) {
    ASSERT_TRUE(repo.addUser(makeUser(QStringLiteral("ali"))));
    // Without the table, each repository call from here on meets an SQL error, which must come
    // back as a failed result and not as an exception. Reads and deletes give a prefix followed by
    // details, so only the start is compared; addUser gives one fixed text.
    db().execute(QStringLiteral("DROP TABLE users"));

    const auto get = repo.getUser(QStringLiteral("ali"));
    ASSERT_FALSE(get);
    EXPECT_TRUE(get.error().message.startsWith(QStringLiteral("فشل في جلب المستخدم: ")));
    EXPECT_TRUE(repo.getAllUsers().error().message.startsWith(QStringLiteral("فشل في جلب المستخدمين: ")));
    EXPECT_EQ(repo.addUser(makeUser(QStringLiteral("x"))).error().message, UserRepositoryInt::kSaveFailed);
    EXPECT_TRUE(
        repo.deleteUser(QStringLiteral("ali")).error().message.startsWith(QStringLiteral("فشل في حذف المستخدم: ")));
    // Adding "ali" sent an event of its own, which has to go before the failed save can be shown
    // to send none.
    m_events.clear();
    EXPECT_FALSE(repo.saveUser(makeUser(QStringLiteral("y"))));
    EXPECT_TRUE(m_events.isEmpty()) << "no change notice after a failed write";
}

}  // namespace
