/*
 * Tests when the first-run wizard asks for an administrator password and what it stores. A pure
 * rule, passwordStepFor, picks the step from the stored and installation keys; load() reports that
 * step, and save() writes the settings first and the password after them. The fixture joins real
 * repositories on a test database with an installation settings file in a temporary home. Seeding
 * the "admin" account through getAllUsers() has to come before adminKey() is used.
 */
#include "features/auth/state/first_run_setup.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/services/activity_logger.h"
#include "shared/business_day/session_manager.h"

#include "core/auth/password_hasher.h"
#include "features/auth/data/user_repository_imp.h"
#include "features/auth/state/user_cubit.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/store/store_info_repository.h"
#include "shared/store/settings_cubit.h"
#include "support/scoped_home.h"
#include "support/test_persistence.h"

namespace {

using Step = FirstRunSetup::PasswordStep;
// Only 1000 rounds, because these tests derive several keys and don't depend on the cost of one.
const PasswordHasher kQuick{1000};
const QString kInstall = QStringLiteral("install-pass");

TEST(FirstRunSetupRules, PasswordStepFromWhatIsStored) {
    const QString installKey = kQuick.hash(kInstall);
    const QString ownKey = kQuick.hash(QStringLiteral("own-pass"));
    // In stored, nullopt means there is no administrator account, while an empty or unreadable key
    // means an account without a usable password. In installation, nullopt means no password was
    // given at install time.
    struct Case {
        const char* what;
        bool firstRun;
        std::optional<QString> stored;
        std::optional<QString> installation;
        Step step;
    };
    // The same pair of keys can lead to different steps: with stored equal to installKey the step
    // is optional on a first run but notOffered once the store is named. The rule sees keys and no
    // passwords, and salts differ per hash, so "still the installation's" can only mean identical
    // key text.
    const Case cases[] = {
        {"no administrator account", true, std::nullopt, installKey, Step::notOffered},
        {"no usable password, no installation one", true, QString(), std::nullopt, Step::required},
        {"the same on a named store", false, QString(), std::nullopt, Step::required},
        {"an unreadable key counts as none", false, PasswordHasher::kScheme + QStringLiteral("$x"), std::nullopt,
         Step::required},
        {"first run, no usable password, installation one given", true, QString(), installKey, Step::optional},
        {"first run, still the installation's", true, installKey, installKey, Step::optional},
        {"first run, a password of its own", true, ownKey, installKey, Step::notOffered},
        {"named store, the installation's", false, installKey, installKey, Step::notOffered},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstRunSetup::passwordStepFor(c.firstRun, c.stored, c.installation), c.step) << c.what;
}

class FirstRunSetupTest : public PersistenceTest {
protected:
    // The base class goes first because store() is used right after it. The repositories come
    // before the two cubits that are built on them.
    void SetUp() override {
        PersistenceTest::SetUp();
        m_users = std::make_shared<UserRepositoryImp>(store(), kQuick);
        m_storeInfo = std::make_shared<StoreInfoRepository>(store());
        m_userCubit = std::make_unique<UserCubit>(UserCubit::Dependencies{.sessionRepository = m_sessions,
                                                                          .repository = m_users,
                                                                          .sessions = SessionManager::instance(),
                                                                          .activityLog = ActivityLogger::instance(),
                                                                          .store = store(),
                                                                          .installSettings = install()});
        m_settings = std::make_unique<SettingsCubit>(m_storeInfo, *m_userCubit);
    }

    // Each call makes a new object on the same path, so the state lives in the file. That is why a
    // password set by a test after SetUp() still reaches the UserCubit made earlier.
    InstallSettings install() const { return InstallSettings(QDir(m_home.path()).filePath(QStringLiteral("t.conf"))); }
    FirstRunSetup setup() const { return FirstRunSetup({m_storeInfo, m_users, m_settings.get(), install()}); }
    QString adminKey() const { return m_users->getUser(QStringLiteral("admin"))->password; }
    static StoreInfo named(const StoreInfo& stored, const QString& name) {
        StoreInfo info = stored;
        info.name = name;
        return info;
    }

    // Declared first and so destroyed last of these members: the temporary home outlasts the
    // objects that were given a path in it.
    ScopedHome m_home;
    SessionRepositoryImpl m_sessions{storeAccess()};
    std::shared_ptr<UserRepositoryImp> m_users;
    std::shared_ptr<StoreInfoRepository> m_storeInfo;
    std::unique_ptr<UserCubit> m_userCubit;
    // Holds a reference to the UserCubit, so it stays declared after m_userCubit and is destroyed
    // before it.
    std::unique_ptr<SettingsCubit> m_settings;
};

TEST_F(FirstRunSetupTest, FirstRunStoresTheSettingsAndTheAdministratorPassword) {
    // An empty string means success. The password must be in the file before the account is
    // seeded, or "admin" would start without a usable key.
    ASSERT_TRUE(install().setAdminPassword(kInstall, kQuick).isEmpty());
    m_userCubit->getAllUsers();  // seeds "admin" with the installation's key
    FirstRunSetup first = setup();
    const FirstRunSetup::Start start = first.load();
    ASSERT_TRUE(start.stored.has_value());
    EXPECT_TRUE(start.firstRun);
    EXPECT_EQ(start.passwordStep, Step::optional);
    EXPECT_FALSE(first.adminNeedsPassword());

    // The first argument turns the stored settings into the new ones, so fields the wizard doesn't
    // show are carried over. The password is trimmed: " abcd " is stored as the key of "abcd".
    ASSERT_TRUE(first
                    .save([](const StoreInfo& stored) { return named(stored, QStringLiteral("Blue Door")); },
                          QStringLiteral(" abcd "))
                    .has_value());
    EXPECT_EQ(m_storeInfo->getStoreInfo()->name, QStringLiteral("Blue Door"));
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("abcd"), adminKey()));
    // The settings holder shows what was stored.
    EXPECT_EQ(m_settings->storeInfo()->name, QStringLiteral("Blue Door"));
}

TEST_F(FirstRunSetupTest, APasswordTheAccountGotMeanwhileIsKept) {
    ASSERT_TRUE(install().setAdminPassword(kInstall, kQuick).isEmpty());
    m_userCubit->getAllUsers();
    FirstRunSetup first = setup();
    // This answer is out of date by the time of the save, so save() has to look at the account
    // again instead of relying on it.
    ASSERT_EQ(first.load().passwordStep, Step::optional);
    // Set elsewhere while the wizard was open.
    ASSERT_TRUE(m_users->rehashPassword(QStringLiteral("admin"), QStringLiteral("own-pass")).has_value());
    const QString own = adminKey();

    ASSERT_TRUE(first
                    .save([](const StoreInfo& stored) { return named(stored, QStringLiteral("Blue Door")); },
                          QStringLiteral("wizard-pass"))
                    .has_value());
    // Comparing key text is stricter than verifying a password: even hashing the same password
    // again would give a new salt and another text.
    EXPECT_EQ(adminKey(), own);
}

TEST_F(FirstRunSetupTest, AFailedSettingsWriteStopsBeforeThePasswordAndIsGiven) {
    m_userCubit->getAllUsers();  // "admin" without a usable password
    FirstRunSetup first = setup();
    ASSERT_EQ(first.load().passwordStep, Step::required);
    EXPECT_TRUE(first.adminNeedsPassword());
    const QString before = adminKey();
    // Two triggers make the write fail whether the settings row is updated or inserted, and the
    // text in RAISE becomes the database error looked for below.
    db().execute(
        QStringLiteral("CREATE TRIGGER no_settings BEFORE UPDATE ON store_settings "
                       "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    db().execute(
        QStringLiteral("CREATE TRIGGER no_new_settings BEFORE INSERT ON store_settings "
                       "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));

    const auto saved = first.save([](const StoreInfo& stored) { return named(stored, QStringLiteral("Blue Door")); },
                                  QStringLiteral("first-key"));
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().message.contains(QStringLiteral("disk says no"))) << saved.error().message.toStdString();
    // The settings are written before the password, so their failure leaves the old key in place
    // and the password step still open.
    EXPECT_EQ(adminKey(), before);
    EXPECT_TRUE(first.adminNeedsPassword());
}

}  // namespace
