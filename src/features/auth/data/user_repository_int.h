#pragma once

#include "core/error/failure.h"
#include "shared/account/user.h"

#include <QList>

// The one way to the `users` table. No operation lets an exception out.
class UserRepositoryInt {
public:
    // Failure texts the state holder tells apart from a plain storage error.
    static inline const QString kUserNotFound = QStringLiteral("المستخدم غير موجود");
    static inline const QString kSaveFailed = QStringLiteral("فشل في حفظ المستخدم");
    static inline const QString kUsernameTaken = QStringLiteral("اسم المستخدم مستخدم بالفعل");
    static inline const QString kUsernameRequired = QStringLiteral("اسم المستخدم مطلوب");
    static inline const QString kPasswordTooShort = QStringLiteral("كلمة المرور قصيرة جداً (4 أحرف على الأقل)");
    static inline const QString kLastManager = QStringLiteral("لا يمكن حذف آخر حساب مدير");

    virtual ~UserRepositoryInt() = default;

    // The active account with that username; its `password` is the stored value.
    virtual Result<User> getUser(const QString& username) = 0;
    // Writes the account whether or not the username exists (the setup wizard
    // sets the administrator's password this way). `password` is in clear.
    virtual Result<void> saveUser(const User& user) = 0;
    // Every active account, without passwords.
    virtual Result<QList<User>> getAllUsers() = 0;
    // Changes an existing active account; fails when there is none.
    virtual Result<void> updateUser(const User& user) = 0;
    // Removes the account; refused when it is the last active manager.
    virtual Result<void> deleteUser(const QString& username) = 0;

    // A new account; fails with kUsernameTaken when an active account
    // already has the username, instead of replacing it.
    virtual Result<void> addUser(const User& user) = 0;
    // A new account whose password is already in its stored form (the
    // installation's administrator key, or the unset marker).
    virtual Result<void> seedUser(const User& user, const QString& storedPassword) = 0;
    // Replaces the stored password of an active account by a fresh key of
    // `password` (used after logging in with an old clear or weaker value).
    virtual Result<void> rehashPassword(const QString& username, const QString& password) = 0;
};
