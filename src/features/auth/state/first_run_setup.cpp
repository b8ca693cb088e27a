/*
 * Decides whether the setup wizard asks for the default administrator's password, and writes the
 * store settings and that password. load() reads what is stored and keeps the outcome in m_start,
 * which save() relies on: without a load() before it, save() writes the settings but no password.
 * The decision itself sits in passwordStepFor, which depends on its three arguments alone and is
 * asked again at each point that needs it.
 */
#include "features/auth/state/first_run_setup.h"

#include "core/auth/password_hasher.h"
#include "core/auth/password_policy.h"
#include "core/logging/file_logger.h"
#include "features/auth/data/user_repository_int.h"
#include "features/auth/state/user_cubit.h"
#include "shared/store/store_info_repository.h"
#include "shared/store/settings_cubit.h"

namespace {
const QString kSource = QStringLiteral("SetupWizard");
}

FirstRunSetup::FirstRunSetup(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

FirstRunSetup::PasswordStep FirstRunSetup::passwordStepFor(bool firstRun,
                                                           const std::optional<QString>& adminStoredPassword,
                                                           const std::optional<QString>& installationKey) {
    if (!adminStoredPassword) return PasswordStep::notOffered;
    const QString& stored = *adminStoredPassword;
    // Nothing anybody could log in with: the unset marker, an empty value, an unreadable key.
    const bool unusable =
        stored.isEmpty() || (PasswordHasher::isHashForm(stored) && !PasswordHasher::isUsableHash(stored));
    // Whatever the store name: without this step the till stays locked to everyone.
    if (unusable && !installationKey) return PasswordStep::required;
    // An unusable value gets this far only when the installation has a key. After the first run
    // that pair is left alone, since login checks an account still holding the unset marker
    // against the installation's key.
    if (!firstRun) return PasswordStep::notOffered;
    if (unusable) return PasswordStep::optional;
    // Compares the stored keys as text, so it holds only while the account carries the very key
    // the installation gave.
    if (installationKey && stored == *installationKey) return PasswordStep::optional;
    return PasswordStep::notOffered;
}

std::optional<QString> FirstRunSetup::storedAdminPassword() const {
    if (!m_deps.users) return std::nullopt;
    auto admin = m_deps.users->getUser(UserCubit::kDefaultAdminUsername);
    return admin ? std::optional<QString>(admin->password) : std::nullopt;
}

bool FirstRunSetup::adminNeedsPassword() const {
    // Passing false is enough: the required case is decided before firstRun is looked at.
    return passwordStepFor(false, storedAdminPassword(), m_deps.installSettings.adminPasswordHash()) ==
           PasswordStep::required;
}

FirstRunSetup::Start FirstRunSetup::load() {
    Start start;
    if (m_deps.settings) {
        m_deps.settings->loadStoreInfo();
        if (const auto* loaded = std::get_if<StoreInfoLoaded>(&m_deps.settings->state()))
            start.stored = loaded->storeInfo;
    }
    // Settings that could not be read do not count as a first run, so only a required step can
    // still be offered then.
    start.firstRun = start.stored && start.stored->name.isEmpty();
    start.passwordStep =
        passwordStepFor(start.firstRun, storedAdminPassword(), m_deps.installSettings.adminPasswordHash());
    m_start = start;
    return start;
}

Result<void> FirstRunSetup::save(const std::function<StoreInfo(const StoreInfo& stored)>& fill,
                                 const QString& password) {
    const auto failed = [](const Failure& failure) {
        FileLogger::error(QStringLiteral("Setup wizard could not save"), failure.message, kSource);
        return fail(failure);
    };
    if (!m_deps.storeInfo) return failed(Failure(QStringLiteral("The store settings are not available")));
    // Read again right before writing, so nothing stored meanwhile is reset.
    auto stored = m_deps.storeInfo->getStoreInfo();
    if (!stored) return failed(stored.error());
    if (auto saved = m_deps.storeInfo->saveStoreInfo(fill(*stored)); !saved) return failed(saved.error());

    if (m_start.passwordStep != PasswordStep::notOffered && !password.isEmpty() && m_deps.users) {
        auto admin = m_deps.users->getUser(UserCubit::kDefaultAdminUsername);
        // Takes firstRun from load(), not from the row: the settings written above may already
        // hold a store name, which would turn an optional step into notOffered and drop the typed
        // password.
        const auto step = passwordStepFor(m_start.firstRun, admin ? std::optional(admin->password) : std::nullopt,
                                          m_deps.installSettings.adminPasswordHash());
        if (admin && step != PasswordStep::notOffered) {
            User account;
            account.username = admin->username;
            account.name = admin->name;
            account.phone = admin->phone;
            account.userType = admin->userType;
            account.photoPath = admin->photoPath;
            account.password = PasswordPolicy::normalize(password);
            // The settings are already stored here, so a failure now does not undo them.
            if (auto written = m_deps.users->saveUser(account); !written) return failed(written.error());
            FileLogger::info(QStringLiteral("The administrator password was set by the setup wizard"), kSource);
        }
    }

    if (m_deps.settings) m_deps.settings->loadStoreInfo();
    return {};
}
