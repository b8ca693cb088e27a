#include "core/auth/permissions.h"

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
        bool manage, deleteOther, deleteSelf, editOther, editSelf, roleOther, roleSelf;
    };
    const Case cases[] = {
        {"nobody signed in", nullptr, false, false, false, false, false, false, false},
        {"manager", &manager, true, true, false, true, true, true, false},
        {"cashier", &cashier, false, false, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        const QString self = c.signedIn ? c.signedIn->username : QStringLiteral("admin");
        const QString other = QStringLiteral("someone");
        EXPECT_EQ(Permissions::canManageUsers(c.signedIn), c.manage) << c.who;
        EXPECT_EQ(Permissions::canAddUser(c.signedIn), c.manage) << c.who;
        EXPECT_EQ(Permissions::canEditStoreSettings(c.signedIn), c.manage) << c.who;
        EXPECT_EQ(Permissions::canDeleteUser(c.signedIn, other), c.deleteOther) << c.who;
        EXPECT_EQ(Permissions::canDeleteUser(c.signedIn, self), c.deleteSelf) << c.who;
        EXPECT_EQ(Permissions::canEditUser(c.signedIn, other), c.editOther) << c.who;
        EXPECT_EQ(Permissions::canEditUser(c.signedIn, self), c.editSelf) << c.who;
        EXPECT_EQ(Permissions::canChangeRole(c.signedIn, other), c.roleOther) << c.who;
        EXPECT_EQ(Permissions::canChangeRole(c.signedIn, self), c.roleSelf) << c.who;
    }
}

}  // namespace
