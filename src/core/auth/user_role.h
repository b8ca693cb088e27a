#pragma once

#include <QString>

// The role of a staff account. Stored as "manager" or "cashier"; rows written
// by older versions may say "admin", which is a manager too.
enum class UserType { manager, cashier };

QString userTypeRoleText(UserType type);
UserType userTypeFromRole(const QString& role);
