/*
 * Runs the permission rules as a table over nobody, a manager and a cashier, asking each about
 * their own account and about someone else's. Role and ownership both come from the same nullable
 * user pointer through roleOf and isSignedInAs, so those two helpers are tested along with the
 * rules.
 */
#include "core/auth/permissions.h"
#include "shared/account/user.h"

#include <gtest/gtest.h>

namespace {

TEST(PermissionsTest, OnlyASignedInManagerManagesOthers) {
    User manager;
    manager.username = QStringLiteral("boss");
    manager.userType = UserType::manager;
    User cashier;
    cashier.username = QStringLiteral("till");
    cashier.userType = UserType::cashier;

    struct Case {
        const char* who;
        const User* signedIn;
        // The manage column is the expected answer for three rules at once: managing users, adding
        // one and editing the store settings.
        bool manage, deleteOther, deleteSelf, editOther, editSelf, roleOther, roleSelf;
    };
    const Case cases[] = {
        {"nobody signed in", nullptr, false, false, false, false, false, false, false},
        {"manager", &manager, true, true, false, true, true, true, false},
        {"cashier", &cashier, false, false, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        // The row without a user needs some concrete name to ask about, since there is no username
        // to read through a null pointer.
        const QString self = c.signedIn ? c.signedIn->username : QStringLiteral("admin");
        const QString other = QStringLiteral("someone");
        const Permissions::Role role = roleOf(c.signedIn);
        const bool isSelf = isSignedInAs(c.signedIn, self);
        const bool isOther = isSignedInAs(c.signedIn, other);
        EXPECT_EQ(Permissions::canManageUsers(role), c.manage) << c.who;
        EXPECT_EQ(Permissions::canAddUser(role), c.manage) << c.who;
        EXPECT_EQ(Permissions::canEditStoreSettings(role), c.manage) << c.who;
        // A manager gets true here for "someone" and false on the next line for "boss": being a
        // manager does not extend to deleting one's own account.
        EXPECT_EQ(Permissions::canDeleteUser(role, isOther), c.deleteOther) << c.who;
        EXPECT_EQ(Permissions::canDeleteUser(role, isSelf), c.deleteSelf) << c.who;
        EXPECT_EQ(Permissions::canEditUser(role, isOther), c.editOther) << c.who;
        EXPECT_EQ(Permissions::canEditUser(role, isSelf), c.editSelf) << c.who;
        EXPECT_EQ(Permissions::canChangeRole(role, isOther), c.roleOther) << c.who;
        EXPECT_EQ(Permissions::canChangeRole(role, isSelf), c.roleSelf) << c.who;
    }
}

// Nobody is never anybody's own account, whatever a caller claims.
TEST(PermissionsTest, NobodyEditsNoAccount) { EXPECT_FALSE(Permissions::canEditUser(std::nullopt, true)); }

}  // namespace
