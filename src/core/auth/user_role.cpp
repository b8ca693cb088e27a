/*
 * Maps roles to their stored text and back.
 */
#include "core/auth/user_role.h"

QString userTypeRoleText(UserType type) {
    return type == UserType::manager ? QStringLiteral("manager") : QStringLiteral("cashier");
}

UserType userTypeFromRole(const QString& role) {
    if (role == QLatin1String("manager") || role == QLatin1String("admin")) return UserType::manager;
    // Unknown, empty or differently cased text, such as "Manager", gets the lesser role.
    return UserType::cashier;
}
