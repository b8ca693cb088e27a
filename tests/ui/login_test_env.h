#pragma once

// The world the login screen and the setup wizard stand in during a test: a
// temporary data root installed as the global persistence manager, the
// business-day manager, and the set of services the screens are made over
// (users, user state, store settings), with a quick password hasher.

#include "app/ui/app_screens.h"
#include "core/auth/install_settings.h"
#include "core/auth/password_hasher.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/services/activity_logger.h"
#include "core/locale/localization.h"
#include "core/theme/font_loader.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/auth/data/user_repository_imp.h"
#include "features/auth/state/user_cubit.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/store_info_repository.h"
#include "shared/store/settings_cubit.h"
#include "support/app_services_access.h"
#include "support/scoped_home.h"
#include "support/session_manager_test_access.h"
#include "support/store_teardown.h"

#include <QDir>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class LoginTestEnv {
public:
    static inline const PasswordHasher kQuick{1000};

    LoginTestEnv() {
        QStandardPaths::setTestModeEnabled(true);
        FontLoader::ensureLoaded();
    }
    ~LoginTestEnv() { tearDown(); }

    // A fresh database and fresh state holders.
    void setUp(bool openDatabase = true) {
        tearDown();
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = QDir(m_dir->path()).filePath(QStringLiteral("data"));
        QDir().mkpath(m_root);
        if (openDatabase) installDatabase();
        SessionManagerTestAccess::reset();
        ActivityLogger::instance().setStore(globalStoreAccess());
        m_sessions = std::make_shared<SessionRepositoryImpl>(globalStoreAccess());
        SessionManager::instance().initialize(*m_sessions, ActivityLogger::instance());
        releaseAppServices();
        m_users = std::make_shared<UserRepositoryImp>(globalStoreAccess(), kQuick);
        m_storeInfo = std::make_shared<StoreInfoRepository>(globalStoreAccess());
        auto services = std::make_shared<AppServices>();
        services->store = globalStoreAccess();
        services->activityLog = &ActivityLogger::instance();
        services->days = &SessionManager::instance();
        services->sessions = m_sessions;
        services->userRepository = m_users;
        services->users = std::make_shared<UserCubit>(UserCubit::Dependencies{
            .sessionRepository = *m_sessions,
            .repository = m_users,
            .sessions = SessionManager::instance(),
            .activityLog = ActivityLogger::instance(),
            .store = globalStoreAccess(),
        });
        services->storeInfo = m_storeInfo;
        services->settings = LazyService<SettingsCubit>([storeInfo = m_storeInfo, users = services->users.get()] {
            return std::make_shared<SettingsCubit>(storeInfo, *users);
        });
        useAppServices(services);
    }

    void tearDown() {
        releaseAppServices();
        SessionManagerTestAccess::reset();
        dropTestStore();
        m_sessions.reset();
        m_users.reset();
        m_storeInfo.reset();
        QFile::remove(InstallSettings::defaultFilePath());
    }

    // Opens (or reopens) the database of the data root as the global store.
    void installDatabase() {
        auto manager = std::make_unique<PersistenceManager>(m_root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
    }
    // A global persistence manager whose database is not open yet.
    void installUnopenedDatabase() { setGlobalPersistenceManager(std::make_unique<PersistenceManager>(m_root)); }

    SqliteConnection& db() { return globalSqliteManager().database(); }
    UserRepositoryImp& users() { return *m_users; }
    StoreInfoRepository& storeInfo() { return *m_storeInfo; }
    UserCubit& userCubit() { return *appServices().users; }

    static User account(const QString& username, const QString& name, UserType type) {
        User user;
        user.username = username;
        user.name = name;
        user.userType = type;
        return user;
    }
    // Stores an active account with its password.
    void addUser(const QString& username, const QString& name, UserType type, const QString& password,
                 std::optional<QString> photo = std::nullopt) {
        User user = account(username, name, type);
        user.photoPath = photo;
        if (!m_users->seedUser(user, kQuick.hash(password))) qFatal("could not store a test user");
    }
    void setStoreName(const QString& name) {
        StoreInfo info = m_storeInfo->getStoreInfo().value_or(StoreInfo{});
        info.name = name;
        if (!m_storeInfo->saveStoreInfo(info)) qFatal("could not store the settings");
    }
    // An open business day, as a previous login would have left it.
    QString openDay() {
        auto day = SessionManager::instance().getOrCreateSession(QStringLiteral("Earlier"));
        if (!day) qFatal("could not open a day");
        return day->id;
    }
    // The installation's administrator password (written as the install step does).
    static void setInstallPassword(const QString& password) {
        const QString error = InstallSettings().setAdminPassword(password, kQuick);
        if (!error.isEmpty()) qFatal("could not write the installation password");
    }

private:
    ScopedHome m_home;  // config file, checkpoints and logs in a folder of the test's own
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    std::shared_ptr<SessionRepositoryImpl> m_sessions;
    std::shared_ptr<UserRepositoryImp> m_users;
    std::shared_ptr<StoreInfoRepository> m_storeInfo;
};

// A window of the size of the till's screen with the page stack in it.
class TestWindow {
public:
    TestWindow() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1440, 900);
        m_stack = new QStackedWidget(m_window.get());
        m_stack->setGeometry(0, 0, 1440, 900);
        AppNavigator::instance().setHost(m_stack);
    }
    ~TestWindow() {
        AppNavigator::instance().setHost(nullptr);
        m_window.reset();
    }
    QWidget* window() const { return m_window.get(); }
    QStackedWidget* stack() const { return m_stack; }

    // The toasts over the window, newest last.
    QList<MotionToast*> toasts() const { return m_window->findChildren<MotionToast*>(); }
    QStringList toastTexts() const {
        QStringList out;
        for (MotionToast* t : toasts()) out << t->message();
        return out;
    }

private:
    std::unique_ptr<QWidget> m_window;
    QStackedWidget* m_stack;
};
