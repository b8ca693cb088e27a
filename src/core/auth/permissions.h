#pragma once

#include "core/auth/user_role.h"

#include <optional>

// Who may do what. Every check takes the role of the signed-in account, or
// nothing when nobody has logged in: before the first login the current user
// is only a placeholder, and nobody is a manager then. The checks about an
// account also take whether it is the signed-in one. The screens use these
// to show or hide their controls and the state holders use the same ones to
// refuse the work itself.
namespace Permissions {

using Role = std::optional<UserType>;

inline bool isManager(Role signedIn) { return signedIn == UserType::manager; }

inline bool canManageUsers(Role signedIn) { return isManager(signedIn); }
inline bool canEditStoreSettings(Role signedIn) { return isManager(signedIn); }

// Deleting a closed business day from the history.
inline bool canDeleteDay(Role signedIn) { return isManager(signedIn); }

// Adding an account, deleting one, or changing anyone's role.
inline bool canAddUser(Role signedIn) { return canManageUsers(signedIn); }
inline bool canDeleteUser(Role signedIn, bool ownAccount) { return canManageUsers(signedIn) && !ownAccount; }

// Editing an account: a manager may edit any, everyone may edit their own.
inline bool canEditUser(Role signedIn, bool ownAccount) {
    return canManageUsers(signedIn) || (signedIn.has_value() && ownAccount);
}
// The role selector: a manager, for someone else's account.
inline bool canChangeRole(Role signedIn, bool ownAccount) { return canManageUsers(signedIn) && !ownAccount; }

}  // namespace Permissions
