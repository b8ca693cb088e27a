/*
 * Checks how SettingsCubit loads and saves the store settings, depending on who is signed in and
 * on what the row holds. The fixture puts a session manager, two users and a UserCubit on the test
 * database; makeSettings() then adds the cubit under test and login() signs a user in. A save is
 * read as three recorded states: loading, the outcome, and the settings shown afterwards. Tests
 * therefore clear m_states just before a save and read it by index.
 */
#include "features/auth/data/user_repository_imp.h"
#include "features/auth/state/user_cubit.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/settings_cubit.h"
#include "support/login_wait.h"
#include "support/scoped_home.h"
#include "support/test_persistence.h"
#include "support/session_manager_test_access.h"

#include <QDir>

namespace {

// A store whose saves fail, as a locked or full disk would make them.
class FailingSaves final : public StoreInfoRepository {
public:
    using StoreInfoRepository::StoreInfoRepository;
    // Only saving is replaced. Loading still works on the database, so the cubit has settings to
    // return to after the failure.
    Result<void> saveStoreInfo(const StoreInfo&) override { return fail(CacheFailure(QStringLiteral("disk full"))); }
};

class SettingsCubitTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
        // The session manager is a singleton that outlives the test, so whatever is set up here
        // has to be reset in TearDown() or it would reach the next test.
        SessionManager::instance().initialize(m_sessions, ActivityLogger::instance());
        m_users = std::make_shared<UserRepositoryImp>(store(), PasswordHasher(1000));
        // Designated initializers have to follow the order in which the members are declared. The
        // settings file is placed in the fixture's own home directory.
        m_userCubit = std::make_unique<UserCubit>(UserCubit::Dependencies{
            .sessionRepository = m_sessions,
            .repository = m_users,
            .sessions = SessionManager::instance(),
            .activityLog = ActivityLogger::instance(),
            .store = store(),
            .installSettings = InstallSettings(QDir(m_home.path()).filePath(QStringLiteral("tallora-pos.conf"))),
        });
        for (const auto& [username, type] : {std::pair{QStringLiteral("boss"), UserType::manager},
                                             std::pair{QStringLiteral("till"), UserType::cashier}}) {
            User user;
            user.username = username;
            user.name = QStringLiteral("Name of ") + username;
            user.userType = type;
            user.password = QStringLiteral("pass1");
            // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs
            // without its users.
            ASSERT_TRUE(m_users->addUser(user));
        }
    }
    void TearDown() override {
        // The settings cubit was built on a reference to the user cubit, so it has to go first.
        // The session manager is reset while the store is still there.
        m_settings.reset();
        m_userCubit.reset();
        SessionManagerTestAccess::reset();
        PersistenceTest::TearDown();
    }

    void makeSettings(std::shared_ptr<StoreInfoRepository> repository = nullptr) {
        m_states.clear();
        // The first load runs in the constructor; tests read it through state().
        if (!repository) repository = std::make_shared<StoreInfoRepository>(store());
        // The cubit asks this user cubit who is signed in, so a login made after this call counts
        // as well.
        m_settings = std::make_unique<SettingsCubit>(std::move(repository), *m_userCubit);
        QObject::connect(m_settings.get(), &SettingsCubit::stateChanged,
                         [this](const SettingsState& state) { m_states.append(state); });
    }
    void login(const QString& username) {
        // The outcome arrives later, hence the wait before the state is looked at. A failed
        // assertion leaves only this helper, and the calling test goes on.
        m_userCubit->login(username, QStringLiteral("pass1"));
        ASSERT_TRUE(waitForLogin(*m_userCubit));
        ASSERT_TRUE(std::holds_alternative<LoginSuccess>(m_userCubit->state()));
    }
    // Starts from the complete map of the current settings, so fields a test does not name keep
    // their values and do not fall back to defaults. The settings must be loaded, because the
    // optional is dereferenced unchecked.
    QMap<QString, QString> editedMap(const QString& name, const QString& language) {
        QMap<QString, QString> map = m_settings->storeInfo()->toMap();
        map.insert(QStringLiteral("name"), name);
        map.insert(QStringLiteral("language"), language);
        return map;
    }
    // Reads the column directly, so tests see what was written and not what the cubit believes.
    QString storedName() { return db().scalar(QStringLiteral("SELECT store_name FROM store_settings")).toString(); }
    int settingsEntries() {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = 'settingsChange'")).toInt();
    }
    // Gives nothing for any other kind of state, so one comparison checks both that it is a
    // failure and which message it has. The index must exist; callers assert the size first.
    std::optional<SettingsMsg> failureOf(int index) const {
        const auto* failure = std::get_if<StoreInfoUpdateFailure>(&m_states.at(index));
        return failure ? std::optional(failure->message) : std::nullopt;
    }

    ScopedHome m_home;
    SessionRepositoryImpl m_sessions{storeAccess()};
    std::shared_ptr<UserRepositoryImp> m_users;
    std::unique_ptr<UserCubit> m_userCubit;
    std::unique_ptr<SettingsCubit> m_settings;
    QList<SettingsState> m_states;
};

TEST_F(SettingsCubitTest, CreationLoadsTheSettingsWithTheirDefaults) {
    makeSettings();
    const auto* loaded = std::get_if<StoreInfoLoaded>(&m_settings->state());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->storeInfo.language, QStringLiteral("ar"));
    EXPECT_DOUBLE_EQ(loaded->storeInfo.vatRate, 0.15);
    EXPECT_EQ(m_settings->storeInfo(), std::optional(loaded->storeInfo));
}

TEST_F(SettingsCubitTest, OnlyASignedInManagerSavesTheSettings) {
    makeSettings();
    const StoreInfo before = *m_settings->storeInfo();
    struct Case {
        const char* who;
        QString username;  // empty: nobody has logged in yet
    };
    // The order matters: the first case needs that nobody has signed in yet, and the cashier then
    // logs in beside the same settings cubit.
    for (const Case& c : {Case{"before any login", {}}, Case{"cashier", QStringLiteral("till")}}) {
        if (!c.username.isEmpty()) login(c.username);
        EXPECT_FALSE(m_settings->isAdmin()) << c.who;
        m_states.clear();
        m_settings->updateStoreInfo(editedMap(QStringLiteral("Hijacked"), QStringLiteral("ar")));
        // No event loop runs between the call and this check, so all three states have to be
        // emitted during the call.
        ASSERT_EQ(m_states.size(), 3) << c.who;
        EXPECT_TRUE(std::holds_alternative<SettingsLoading>(m_states[0]));
        EXPECT_EQ(failureOf(1), SettingsMsg::notAllowed) << c.who;
        ASSERT_TRUE(std::holds_alternative<StoreInfoLoaded>(m_states[2])) << "the screens show the unchanged settings";
        EXPECT_EQ(std::get<StoreInfoLoaded>(m_states[2]).storeInfo, before);
        EXPECT_EQ(storedName(), QString()) << c.who;
    }
    EXPECT_EQ(settingsEntries(), 0);
}

TEST_F(SettingsCubitTest, ManagerSaveKeepsTheLanguageAndIsRecorded) {
    makeSettings();
    login(QStringLiteral("boss"));
    EXPECT_TRUE(m_settings->isAdmin());
    int savedSignals = 0;
    // Counted apart from the states, as a save has to announce itself exactly once.
    QObject::connect(m_settings.get(), &SettingsCubit::storeInfoSaved, [&](const StoreInfo&) { ++savedSignals; });

    m_states.clear();
    // The edit asks for en while the row holds ar. The new name has to be taken and the language
    // left alone.
    m_settings->updateStoreInfo(editedMap(QStringLiteral("Corner Café"), QStringLiteral("en")));
    ASSERT_EQ(m_states.size(), 3);
    ASSERT_TRUE(std::holds_alternative<StoreInfoUpdateSuccess>(m_states[1]));
    EXPECT_EQ(std::get<StoreInfoUpdateSuccess>(m_states[1]).message, SettingsMsg::storeSaved);
    const auto& shown = std::get<StoreInfoLoaded>(m_states[2]).storeInfo;
    EXPECT_EQ(shown.name, QStringLiteral("Corner Café"));
    EXPECT_EQ(shown.language, QStringLiteral("ar")) << "an edit of the store never switches the UI language";
    EXPECT_EQ(storedName(), QStringLiteral("Corner Café"));
    EXPECT_EQ(savedSignals, 1);
    // The log names the user by display name, Name of boss, and not by the login name boss.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = 'settingsChange' AND "
                                         "description = 'تحديث معلومات المتجر' AND user_name = 'Name of boss'"))
                  .toInt(),
              1);

    // The right to save follows the login and is not remembered: the same cubit says no after the
    // logout.
    m_userCubit->logout();
    EXPECT_FALSE(m_settings->isAdmin());
}

TEST_F(SettingsCubitTest, SaveKeepsALanguageSwitchedAfterTheSettingsWereLoaded) {
    makeSettings();
    login(QStringLiteral("boss"));
    ASSERT_EQ(m_settings->storeInfo()->language, QStringLiteral("ar"));
    // The language switch stores its choice in the same row, behind the cubit's back.
    StoreInfoRepository repository(store());
    // Only the language changes, so the row now says en while the cubit still holds ar.
    ASSERT_TRUE(repository.saveStoreInfo(repository.getStoreInfo()->copyWith(QStringLiteral("en"))));

    // The map still carries the old ar. A save that took the language from the map or from the
    // cubit's copy would undo the switch, so it has to come from the row.
    m_settings->updateStoreInfo(editedMap(QStringLiteral("Corner Café"), QStringLiteral("ar")));
    EXPECT_EQ(repository.getStoreInfo()->language, QStringLiteral("en"));
    EXPECT_EQ(m_settings->storeInfo()->language, QStringLiteral("en"));
    EXPECT_EQ(storedName(), QStringLiteral("Corner Café"));
}

TEST_F(SettingsCubitTest, FailedSaveShowsThePreviousSettingsAgain) {
    // The first load still creates and reads the row, so there are settings to compare with.
    makeSettings(std::make_shared<FailingSaves>(store()));
    login(QStringLiteral("boss"));
    const StoreInfo before = *m_settings->storeInfo();
    m_states.clear();
    m_settings->updateStoreInfo(editedMap(QStringLiteral("Lost"), QStringLiteral("ar")));
    ASSERT_EQ(m_states.size(), 3);
    EXPECT_EQ(failureOf(1), SettingsMsg::saveFailed);
    EXPECT_EQ(std::get<StoreInfoLoaded>(m_states[2]).storeInfo, before);
    // The cubit's own copy has to go back too, or the next edit would start from values that were
    // never stored.
    EXPECT_EQ(m_settings->storeInfo(), std::optional(before));
    // A change that was not stored leaves no entry in the activity log.
    EXPECT_EQ(settingsEntries(), 0);
}

TEST_F(SettingsCubitTest, UnreadableSettingsGiveLoadFailed) {
    // Has to come before makeSettings(), since the load runs in the constructor; dropped later,
    // the table would leave loaded settings behind.
    db().execute(QStringLiteral("DROP TABLE store_settings"));
    makeSettings();
    const auto* failed = std::get_if<StoreInfoUpdateFailure>(&m_settings->state());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->message, SettingsMsg::loadFailed);
    EXPECT_FALSE(m_settings->storeInfo().has_value());
}

}  // namespace
