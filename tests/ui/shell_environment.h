#pragma once

// The shell's widget tests run against the application's real services and a
// real store in a folder of their own: accounts are stored through its user
// repository and people log in through UserCubit, as the login screen does.

#include "app/setup.h"
#include "core/auth/install_settings.h"
#include "core/data/persistence/persistence_manager.h"
#include "support/app_services_access.h"
#include "core/locale/locale_cubit.h"
#include "core/locale/localization.h"
#include "core/state/worker_pools.h"
#include "core/ui/navigation/app_navigator.h"
#include "core/utils/clock.h"
#include "features/auth/data/user_repository_int.h"
#include "features/auth/state/user_cubit.h"
#include "features/dashboard/state/stock_alerts_hub.h"
#include "features/dashboard/ui/dashboard_pages.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/store_info_repository.h"
#include "shared/store/settings_cubit.h"
#include "support/login_wait.h"
#include "support/scoped_home.h"
#include "support/session_manager_test_access.h"
#include "support/shell_test_access.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class ShellEnvironment {
public:
    static inline const QString kPassword = QStringLiteral("pass-1234");

    ShellEnvironment() {
        m_home = std::make_unique<ScopedHome>();
        const QString root = QDir(m_home->path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
        releaseAppServices();
        useAppServices(setup());
        Localization::instance().follow(appServices().locale.get());
        // A store with a name and an installation that gave the administrator
        // a password: the login screen opens without the setup wizard.
        changeStoreInfo([](StoreInfo& info) { info.name = QStringLiteral("Corner Cafe"); });
        if (!InstallSettings().setAdminPassword(kPassword, PasswordHasher(1000)).isEmpty())
            qFatal("could not write the installation password");
    }

    ~ShellEnvironment() {
        // Reads and writes a page started may still be running on the store
        // that goes away below: they finish first.
        readPool().waitForDone();
        writePool().waitForDone();
        AppNavigator::instance().setHost(nullptr);
        DashboardPagesTestAccess::reset();
        StockAlertsHub::instance().setHooks({});
        Localization::instance().follow(nullptr);
        Localization::instance().setLanguageCode(QStringLiteral("ar"));
        releaseAppServices();
        SessionManagerTestAccess::reset();
        setGlobalPersistenceManager(nullptr);
        Clock::reset();
    }

    ShellEnvironment(const ShellEnvironment&) = delete;
    ShellEnvironment& operator=(const ShellEnvironment&) = delete;

    // Stores an account and logs it in.
    static void loginAs(const QString& username, UserType type, const QString& name = {}) {
        User user;
        user.username = username;
        user.name = name.isEmpty() ? QStringLiteral("Name of ") + username : name;
        user.userType = type;
        user.password = kPassword;
        QVERIFY(appServices().userRepository->saveUser(user).has_value());
        appServices().users->login(username, kPassword);
        QVERIFY(waitForLogin(*appServices().users));
        QVERIFY(appServices().users->isLoggedIn());
    }

    static void setLanguage(const QString& code) { appServices().locale->setLanguage(code); }

    // Changes the stored settings (and reloads the settings holder).
    template <class Change>
    static void changeStoreInfo(Change change) {
        auto& repository = *appServices().storeInfo;
        auto info = repository.getStoreInfo();
        QVERIFY(info.has_value());
        change(*info);
        QVERIFY(repository.saveStoreInfo(*info).has_value());
    }

private:
    std::unique_ptr<ScopedHome> m_home;
};
