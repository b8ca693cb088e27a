#pragma once

#include "features/auth/data/user.h"

// Who may do what. Every check takes the signed-in user, or nullptr when
// nobody has logged in: before the first login the current user is only a
// placeholder, and nobody is a manager then. The screens use these to show
// or hide their controls and the state holders use the same ones to refuse
// the work itself.
namespace Permissions {

inline bool isManager(const User* signedIn) { return signedIn && signedIn->userType == UserType::manager; }

inline bool canManageUsers(const User* signedIn) { return isManager(signedIn); }
inline bool canEditStoreSettings(const User* signedIn) { return isManager(signedIn); }

inline bool isSelf(const User* signedIn, const QString& username) {
    return signedIn && signedIn->username == username;
}

// Adding an account, deleting one, or changing anyone's role.
inline bool canAddUser(const User* signedIn) { return canManageUsers(signedIn); }
inline bool canDeleteUser(const User* signedIn, const QString& username) {
    return canManageUsers(signedIn) && !isSelf(signedIn, username);
}

// Editing an account: a manager may edit any, everyone may edit their own.
inline bool canEditUser(const User* signedIn, const QString& username) {
    return canManageUsers(signedIn) || isSelf(signedIn, username);
}
// The role selector: a manager, for someone else's account.
inline bool canChangeRole(const User* signedIn, const QString& username) {
    return canManageUsers(signedIn) && !isSelf(signedIn, username);
}

}  // namespace Permissions
