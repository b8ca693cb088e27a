#pragma once

// Shared set-up of the settings-page tests: a private home and data root with
// an open database installed as the global persistence manager, the user and
// settings state holders in a set of services as the application makes them, two
// accounts (a manager and a cashier), and a root page stack.

#include "app/ui/app_screens.h"
#include "core/platform/ui/recording_file_dialogs.h"
#include "core/auth/password_hasher.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/services/activity_logger.h"
#include "core/locale/localization.h"
#include "core/platform/app_process.h"
#include "core/printing/fake_print_service.h"
#include "core/services/printing/printing_service.h"
#include "core/theme/ui/theme_applier.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "core/utils/clock.h"
#include "features/auth/data/user_repository_imp.h"
#include "features/auth/state/user_cubit.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/settings_cubit.h"
#include "core/ui/components/confirm_dialog.h"
#include "core/platform/ui/image_file_picker.h"
#include "app/ui/app_pages.h"
#include "features/settings/ui/screen/settings_routes.h"
#include "support/login_wait.h"
#include "support/app_services_access.h"
#include "support/scoped_home.h"
#include "support/session_manager_test_access.h"
#include "support/store_teardown.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace settings_test {

inline const QString kPassword = QStringLiteral("pass1");

// The password is set as plain text, the same one login() sends, so an account made here can sign
// in through Environment::login(). Fields not set here keep the defaults of User.
inline User account(const QString& username, const QString& name, UserType type) {
    User user;
    user.username = username;
    user.name = name;
    user.userType = type;
    user.password = kPassword;
    return user;
}

// Every visible top-level widget of type T (dialogs open over the window).
template <class T>
QList<T*> openDialogs() {
    QList<T*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) found << t;
    return found;
}

// Waits until a visible T exists and returns it, or the first one found if several are open.
// QTRY_VERIFY contains a plain return, which does not fit a function returning a pointer, so it
// runs inside a void lambda. On a timeout the failure is recorded, only the lambda is left and
// null comes back, so callers must check the result.
template <class T>
T* waitForDialog() {
    T* dialog = nullptr;
    [&] { QTRY_VERIFY((dialog = openDialogs<T>().value(0, nullptr)) != nullptr); }();
    return dialog;
}

// The texts of the toasts now shown anywhere.
inline QStringList toastTexts() {
    QStringList texts;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* toast : top->findChildren<MotionToast*>()) texts << toast->message();
    return texts;
}

// Deletes the toasts at once and not with deleteLater(), so the next toastTexts() can only find
// messages raised after this call.
inline void dismissToasts() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* toast : top->findChildren<MotionToast*>()) delete toast;
}

// The full text of a label, also of one cut with an ellipsis.
inline QString fullText(const QLabel* label) {
    const QVariant full = label->property("fullText");
    return full.isValid() ? full.toString() : label->text();
}

inline QStringList labelTexts(const QWidget* root) {
    QStringList texts;
    // isVisibleTo() asks whether the label would show if the window did, so this also works before
    // the window is on screen, and labels under a hidden ancestor are left out.
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root->window())) texts << fullText(label);
    return texts;
}

class Environment {
public:
    // Called from each test's init(); `withBackups` registers the backup manager.
    void setUp(bool withBackups = true) {
        // Test mode and the private home come first, so that paths looked up by the later steps do
        // not lead to the real user's files.
        QStandardPaths::setTestModeEnabled(true);
        m_home = std::make_unique<ScopedHome>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = QDir(m_dir->path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(m_root);
        auto manager = std::make_unique<PersistenceManager>(m_root);
        manager->initialize();
        // The plain pointer has to be taken before the move below, which leaves the local
        // unique_ptr empty.
        m_manager = manager.get();
        setGlobalPersistenceManager(std::move(manager));

        releaseAppServices();
        ActivityLogger::instance().setStore(globalStoreAccess());
        // SessionManager and UserCubit get this repository by reference, so m_sessions must keep
        // it alive until tearDown() has reset them.
        m_sessions = std::make_shared<SessionRepositoryImpl>(globalStoreAccess());
        SessionManager::instance().initialize(*m_sessions, ActivityLogger::instance());
        m_users = std::make_shared<UserRepositoryImp>(globalStoreAccess(), PasswordHasher(1000));
        auto cubit = std::make_shared<UserCubit>(UserCubit::Dependencies{
            .sessionRepository = *m_sessions,
            .repository = m_users,
            .sessions = SessionManager::instance(),
            .activityLog = ActivityLogger::instance(),
            .store = globalStoreAccess(),
            .installSettings = InstallSettings(QDir(m_home->path()).filePath(QStringLiteral("tallora-pos.conf"))),
        });
        m_userCubit = cubit.get();
        // The settings holder is made here at once; the LazyService below just hands out this same
        // instance whenever it is asked. It works on the user holder, so that one has to exist
        // first.
        auto settings =
            std::make_shared<SettingsCubit>(std::make_shared<StoreInfoRepository>(globalStoreAccess()), *cubit);
        auto services = std::make_shared<AppServices>();
        services->store = globalStoreAccess();
        services->days = &SessionManager::instance();
        services->users = cubit;
        services->settings = LazyService<SettingsCubit>([settings] { return settings; });
        if (withBackups) services->backups = &m_manager->backupManager();
        useAppServices(services);

        // A failed QVERIFY returns from setUp() straight away, so the window, factories and
        // handlers below would not be set.
        for (const User& user : {account(QStringLiteral("boss"), QStringLiteral("Mona Boss"), UserType::manager),
                                 account(QStringLiteral("till"), QStringLiteral("Tariq Till"), UserType::cashier)})
            QVERIFY(m_users->addUser(user));

        // The tests compare against English texts, so the language is fixed before any widget is
        // made.
        Localization::instance().setLanguageCode(QStringLiteral("en"));
        ThemeApplier::applyCurrentLanguage();

        m_window = new QStackedWidget;
        m_window->resize(1280, 860);
        AppNavigator::instance().setHost(m_window);
        m_loginPages = 0;
        // Counts how often the login page is asked for and supplies a plain label, which a test
        // can find by its object name.
        SettingsRoutes::setLoginPageFactory([this] {
            ++m_loginPages;
            auto* page = new QLabel(QStringLiteral("login screen"));
            page->setObjectName(QStringLiteral("loginPage"));
            return page;
        });
        SettingsRoutes::setDayReportPageFactory(
            [](const DailyReport& report) { return makeDayReportPage(appServices(), report); });
        m_printers = std::make_shared<FakePrintService>();
        PrintingService::setPrintService(m_printers);
        // One Environment serves all tests of a class in turn, so the records of the previous test
        // are emptied here.
        m_exits.clear();
        m_restarts.clear();
        // Exit and restart are written down instead of ending the test program. An exit with code
        // 0 after 500 ms would appear in exits() as the pair {0, 500}.
        AppProcess::setExitHandler([this](int code, int delayMs) { m_exits.append({code, delayMs}); });
        AppProcess::setRestartHandler([this](int delayMs, std::function<void()> failed) {
            m_restarts.append(delayMs);
            m_restartFailed = std::move(failed);
        });
    }

    void tearDown() {
        // Deleting one dialog can also delete another that is its child. The QPointer then turns
        // null and its delete does nothing, where a plain pointer would be freed twice.
        QList<QPointer<QWidget>> dialogs;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != m_window && qobject_cast<QDialog*>(top)) dialogs << top;
        for (const QPointer<QWidget>& dialog : dialogs) delete dialog.data();
        AppNavigator::instance().setHost(nullptr);
        delete m_window;
        m_window = nullptr;
        // Runs the deletions still waiting from deleteLater() now, while the services those
        // objects may use are still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        answerOpenDialogs({});
        PrintingService::setPrintService(nullptr);
        m_printers.reset();
        AppProcess::setExitHandler({});
        AppProcess::setRestartHandler({});
        m_restartFailed = {};
        SettingsRoutes::setLoginPageFactory({});
        SettingsRoutes::setDayReportPageFactory({});
        releaseAppServices();
        SessionManagerTestAccess::reset();
        // The services shared ownership of the user holder, so this plain pointer must not be used
        // once they are released.
        m_userCubit = nullptr;
        m_users.reset();
        m_sessions.reset();
        dropTestStore();
        m_manager = nullptr;
        // The folders are removed last, after the store that keeps its files in them has been
        // dropped.
        m_dir.reset();
        m_home.reset();
        Clock::reset();
    }

    // Waits for the login to finish and then checks that it succeeded. A failed check leaves only
    // this function, so the calling test runs on with the failure recorded.
    void login(const QString& username) {
        m_userCubit->login(username, kPassword);
        QVERIFY(waitForLogin(*m_userCubit));
        QVERIFY(std::holds_alternative<LoginSuccess>(m_userCubit->state()));
    }

    // Shows `page` as the bottom page of the stack in a visible window.
    void show(QWidget* page) {
        AppNavigator::instance().push(page);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    UserCubit& users() { return *m_userCubit; }
    FakePrintService& printers() { return *m_printers; }
    UserRepositoryImp& userRepository() { return *m_users; }
    PersistenceManager& persistence() { return *m_manager; }
    const QString& dataRoot() const { return m_root; }
    QStackedWidget* window() const { return m_window; }
    int loginPages() const { return m_loginPages; }
    const QList<QPair<int, int>>& exits() const { return m_exits; }
    // The delays of the restarts asked for; `failRestart` answers the last
    // one as a program that could not be started again.
    const QList<int>& restarts() const { return m_restarts; }
    // Does nothing if no restart was asked for. The callback is kept after the call, and a newer
    // restart request replaces it.
    void failRestart() {
        if (m_restartFailed) m_restartFailed();
    }

private:
    std::unique_ptr<ScopedHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    // Not owned: the global persistence manager holds the object, and this is a way in for
    // persistence() and the backup manager.
    PersistenceManager* m_manager = nullptr;
    std::shared_ptr<SessionRepositoryImpl> m_sessions;
    std::shared_ptr<UserRepositoryImp> m_users;
    UserCubit* m_userCubit = nullptr;
    // Made without a parent in setUp(), so tearDown() has to delete it.
    QStackedWidget* m_window = nullptr;
    int m_loginPages = 0;
    QList<QPair<int, int>> m_exits;
    QList<int> m_restarts;
    std::function<void()> m_restartFailed;
    std::shared_ptr<FakePrintService> m_printers;
};

}  // namespace settings_test
