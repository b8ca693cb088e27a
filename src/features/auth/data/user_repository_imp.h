/*
 * Declares the SQLite implementation of the user repository, which combines access to the store
 * with the hasher that turns clear passwords into their stored form.
 */
#pragma once

#include "core/auth/password_hasher.h"
#include "core/data/persistence/store_access.h"
#include "features/auth/data/user_repository_int.h"

#include <optional>

class SqlRow;

class UserRepositoryImp final : public UserRepositoryInt {
public:
    explicit UserRepositoryImp(StoreAccess store, PasswordHasher hasher = PasswordHasher());

    Result<User> getUser(const QString& username) override;
    Result<void> saveUser(const User& user) override;
    Result<QList<User>> getAllUsers() override;
    Result<void> updateUser(const User& user) override;
    Result<void> deleteUser(const QString& username) override;

    Result<void> addUser(const User& user) override;
    Result<void> seedUser(const User& user, const QString& storedPassword) override;
    Result<void> rehashPassword(const QString& username, const QString& password) override;

    const PasswordHasher& hasher() const { return m_hasher; }

    // Without `withPassword` the password stays empty, as lists need it; getUser asks for the
    // stored value.
    static User userFromRow(const SqlRow& row, bool withPassword);

private:
    // Upsert writes in any case, Create refuses a username held by an active account, and Update
    // requires such an account.
    enum class WriteMode { Upsert, Create, Update };

    // `clearPassword` is hashed; `storedPassword` is written as it is.
    Result<void> write(const User& user, const std::optional<QString>& clearPassword,
                       const std::optional<QString>& storedPassword, WriteMode mode, const QString& operation);

    StoreAccess m_store;
    PasswordHasher m_hasher;
};
