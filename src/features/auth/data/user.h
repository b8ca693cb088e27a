#pragma once

#include <QString>

#include <optional>

// The role of a staff account. Stored as "manager" or "cashier"; rows written
// by older versions may say "admin", which is a manager too.
enum class UserType { manager, cashier };

QString userTypeRoleText(UserType type);
UserType userTypeFromRole(const QString& role);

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

    bool isManager() const { return userType == UserType::manager; }
    bool operator==(const User&) const = default;
};
