#pragma once

#include "core/auth/user_role.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A staff account. `username` is also the row's id and is compared exactly.
// `password` depends on where the record comes from: the clear text a form
// hands to a save, the stored hash form from getUser, empty from a list.
struct User {
    QString username;
    QString name;
    QString phone;  // not stored: every record read back has it empty
    UserType userType = UserType::cashier;
    QString password;
    std::optional<QString> photoPath;
    // The newest login stored for the account (from the activity log);
    // nothing until one is. Only the user list reads it.
    std::optional<QDateTime> lastLogin;

    bool isManager() const { return userType == UserType::manager; }
    bool operator==(const User&) const = default;
};

// The role the permission checks see: the signed-in account's, or nothing
// when nobody is signed in.
inline std::optional<UserType> roleOf(const User* signedIn) {
    return signedIn ? std::optional<UserType>(signedIn->userType) : std::nullopt;
}
// Whether `username` names the signed-in account; never true for nobody.
inline bool isSignedInAs(const User* signedIn, const QString& username) {
    return signedIn && signedIn->username == username;
}
