#pragma once

#include "shared/account/user.h"

#include <QColor>
#include <QDate>
#include <QString>

// One line of the users table, made from an account.
struct UserRow {
    QString displayName;
    QString username;
    QString roleLabel;
    QColor roleBackground;
    QColor roleText;
    bool active = true;  // the list holds active accounts only
    QString lastLogin;   // "Never", "Today" or the day of the newest login

    static UserRow fromUser(const User& user, bool isArabic, const QDate& today);
};
