/*
 * Loads and saves the store settings through the repository and announces each step by signals. A
 * load or save emits SettingsLoading first and then its outcome; after a failed save the kept
 * settings, if there are some, are emitted again so that listeners end on data. m_state holds the
 * last state emitted and m_storeInfo the last good record, which a failed load leaves alone.
 */
#include "shared/store/settings_cubit.h"

#include "core/auth/permissions.h"
#include "core/logging/file_logger.h"
#include "shared/account/signed_in_account.h"

#include <QPixmapCache>

namespace {
const QString kSource = QStringLiteral("SettingsCubit");
}

SettingsCubit::SettingsCubit(std::shared_ptr<StoreInfoRepository> repository, SignedInAccount& account, QObject* parent)
    : QObject(parent), m_repository(std::move(repository)), m_account(account) {
    // Runs before a listener can connect to stateChanged, so new listeners must read state() to
    // learn the result.
    loadStoreInfo();
}

void SettingsCubit::emitState(SettingsState state) {
    // Stored before the signal goes out, so a slot that calls state() sees the new value.
    m_state = std::move(state);
    emit stateChanged(m_state);
}

void SettingsCubit::restoreKept() {
    // With no good record yet, the failure stays the last state.
    if (m_storeInfo) emitState(StoreInfoLoaded{*m_storeInfo});
}

bool SettingsCubit::isAdmin() const { return Permissions::isManager(roleOf(m_account.signedInUser())); }

void SettingsCubit::loadStoreInfo() {
    emitState(SettingsLoading{});
    auto loaded = m_repository->getStoreInfo();
    if (!loaded) {
        emitState(StoreInfoUpdateFailure{SettingsMsg::loadFailed});
        return;
    }
    m_storeInfo = *loaded;
    emitState(StoreInfoLoaded{*loaded});
}

void SettingsCubit::updateStoreInfo(QMap<QString, QString> map) {
    emitState(SettingsLoading{});
    if (!Permissions::canEditStoreSettings(roleOf(m_account.signedInUser()))) {
        FileLogger::warning(QStringLiteral("Store settings change refused: no manager signed in"), kSource);
        emitState(StoreInfoUpdateFailure{SettingsMsg::notAllowed});
        restoreKept();
        return;
    }
    // The language is the language switch's: it may have been stored after
    // these settings were loaded, so the stored row, not the loaded one, says
    // which language to keep.
    if (const Result<StoreInfo> stored = m_repository->getStoreInfo())
        map.insert(QStringLiteral("language"), stored->language);
    else if (m_storeInfo) map.insert(QStringLiteral("language"), m_storeInfo->language);
    const StoreInfo info = StoreInfo::fromMap(map);
    if (auto saved = m_repository->saveStoreInfo(info); !saved) {
        emitState(StoreInfoUpdateFailure{SettingsMsg::saveFailed});
        restoreKept();
        return;
    }
    // Replaced only after the write succeeds, so restoreKept() has the earlier settings when it
    // fails, and slots of storeInfoSaved already read the new ones.
    m_storeInfo = info;
    // A changed logo shows at once, on screen and in the next document.
    QPixmapCache::clear();
    emit storeInfoSaved(info);

    m_account.recordActivity(info.language == QLatin1String("ar") ? QStringLiteral("تحديث معلومات المتجر")
                                                                  : QStringLiteral("Update store settings"),
                             ActivityType::settingsChange);
    // Success carries only the message; the loaded state follows so that the last state holds the
    // settings.
    emitState(StoreInfoUpdateSuccess{SettingsMsg::storeSaved});
    emitState(StoreInfoLoaded{info});
}
