#pragma once

#include "shared/store/store_info_repository.h"
#include "shared/store/settings_state.h"

#include <QMap>
#include <QObject>

#include <memory>
#include <optional>

class SignedInAccount;

// The store settings for the whole application: the loaded record for the
// screens, whether the current user may edit it, and the saving of edits.
class SettingsCubit final : public QObject {
    Q_OBJECT
public:
    // Starts loading the settings at once.
    SettingsCubit(std::shared_ptr<StoreInfoRepository> repository, SignedInAccount& account, QObject* parent = nullptr);

    const SettingsState& state() const { return m_state; }
    // The last loaded or saved settings; nothing until a load succeeds.
    const std::optional<StoreInfo>& storeInfo() const { return m_storeInfo; }

    void loadStoreInfo();
    // Saves the map form of the edited settings. Only a signed-in manager
    // may; the UI language is never changed here.
    void updateStoreInfo(QMap<QString, QString> map);
    // The signed-in user is a manager (false before anyone logs in).
    bool isAdmin() const;

signals:
    void stateChanged(const SettingsState& state);
    // After every successful save, for caches that hold something of the
    // settings (the documents' logo).
    void storeInfoSaved(const StoreInfo& storeInfo);

private:
    void emitState(SettingsState state);
    void restoreKept();

    std::shared_ptr<StoreInfoRepository> m_repository;
    SignedInAccount& m_account;
    SettingsState m_state = SettingsInitial{};
    std::optional<StoreInfo> m_storeInfo;
};
