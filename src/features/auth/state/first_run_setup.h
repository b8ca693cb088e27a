#pragma once

#include "core/auth/install_settings.h"
#include "core/error/failure.h"
#include "shared/store/store_info.h"

#include <functional>
#include <memory>
#include <optional>

class SettingsCubit;
class StoreInfoRepository;
class UserRepositoryInt;

// The work of the first-run setup: what the wizard starts from, and saving
// the store settings with, when the step is offered, the password of the
// account "admin". Nobody is signed in while it runs.
class FirstRunSetup final {
public:
    // Whether the wizard's last step sets the password of the account "admin".
    enum class PasswordStep {
        notOffered,  // no such account, or it has a password (of its own, or the installation's after the first run)
        optional,    // first run: the installation's password is still the account's; a new one may replace it
        required,    // the account has no usable password and the installation gave none, whatever the store name
    };

    struct Dependencies {
        std::shared_ptr<StoreInfoRepository> storeInfo;
        std::shared_ptr<UserRepositoryInt> users;
        // Reloaded when the wizard opens and once its settings are stored, so
        // the rest of the application shows them.
        SettingsCubit* settings = nullptr;
        InstallSettings installSettings;
    };

    // What the wizard opens on.
    struct Start {
        // The stored settings; nothing when they could not be read.
        std::optional<StoreInfo> stored;
        bool firstRun = false;
        PasswordStep passwordStep = PasswordStep::notOffered;
    };

    explicit FirstRunSetup(Dependencies dependencies);

    // The decision for the last step, from what is stored.
    static PasswordStep passwordStepFor(bool firstRun, const std::optional<QString>& adminStoredPassword,
                                        const std::optional<QString>& installationKey);
    // Nobody can log in as the default administrator (the account is there,
    // without a usable password, and the installation gave none).
    bool adminNeedsPassword() const;

    // Reads the settings and the administrator account, and remembers the
    // decision for the last step.
    Start load();
    const Start& start() const { return m_start; }

    // Writes the settings that `fill` makes of the row read right before, so
    // nothing stored meanwhile is reset; then, when the step is offered and
    // `password` is not empty, the administrator's password (checked again
    // against what is stored now: an account that has meanwhile got a
    // password of its own keeps it). The first failure stops the save and is
    // logged and given.
    Result<void> save(const std::function<StoreInfo(const StoreInfo& stored)>& fill, const QString& password);

private:
    std::optional<QString> storedAdminPassword() const;

    Dependencies m_deps;
    Start m_start;
};
