#pragma once

#include "shared/account/user.h"

#include <QColor>
#include <QString>

// One line of the users table, made from an account.
struct UserRow {
    QString displayName;
    QString username;
    QString roleLabel;
    QColor roleBackground;
    QColor roleText;
    bool active = true;  // the list holds active accounts only
    QString lastLogin;   // no login time is stored: always "Today"

    static UserRow fromUser(const User& user, bool isArabic);
};
