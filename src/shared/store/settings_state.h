#pragma once

#include "shared/store/store_info.h"

#include <QString>

#include <variant>

// The outcomes the store card turns into toasts.
enum class SettingsMsg {
    storeSaved,
    loadFailed,
    saveFailed,
    notAllowed,  // the save was refused: only a signed-in manager may change the settings
};

// The English text when `isArabic` is false, the Arabic one otherwise.
QString settingsMsgText(SettingsMsg message, bool isArabic);

struct SettingsInitial {};
struct SettingsLoading {};
struct StoreInfoLoaded {
    StoreInfo storeInfo;
};
struct StoreInfoUpdateSuccess {
    SettingsMsg message = SettingsMsg::storeSaved;
};
struct StoreInfoUpdateFailure {
    SettingsMsg message;
};

using SettingsState =
    std::variant<SettingsInitial, SettingsLoading, StoreInfoLoaded, StoreInfoUpdateSuccess, StoreInfoUpdateFailure>;
