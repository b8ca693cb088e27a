#pragma once

#include <QString>

// The outcomes of the user, login and day-close operations, each with an
// English and an Arabic text for the toasts.
enum class UserMsg {
    userAdded,
    userUpdated,
    userDeleted,
    loginExistingSession,
    loginNewSession,
    loadUsersFailed,
    saveUserFailed,
    updateUserFailed,
    deleteUserFailed,
    loadUserFailed,
    loginFailed,
    errorOpeningDay,
    invalidCredentials,
    noOpenDay,
    closeDayFailed,
    // Refusals that name their reason instead of a bare failure.
    usernameTaken,
    passwordTooShort,
    notAllowed,
    notSignedIn,
    cannotChangeOwnRole,
    cannotDeleteSelf,
    cannotDeleteLastManager,
};

// The English text when `isArabic` is false, the Arabic one otherwise.
QString userMsgText(UserMsg message, bool isArabic);
