#pragma once

#include "core/auth/password_hasher.h"

#include <QString>

#include <optional>

// Settings of the installation that live outside the database, in the
// application's config file. The only one is the initial administrator
// password, kept in the hash form and written by the install step
// (tallora-set-admin-password); it has no default.
class InstallSettings {
public:
    static inline const QString kFileName = QStringLiteral("tallora-pos.conf");
    static inline const QString kAdminPasswordKey = QStringLiteral("install/adminPasswordHash");

    // <AppConfigLocation>/tallora-pos.conf
    static QString defaultFilePath();

    explicit InstallSettings(QString filePath = defaultFilePath());

    const QString& filePath() const { return m_filePath; }

    // The stored key of the initial administrator password; nothing when the
    // installation set none, or when the file holds anything but a valid key
    // (a clear password put there by hand is never used).
    std::optional<QString> adminPasswordHash() const;

    // Hashes `password` (trimmed, at least the policy's length) and writes it,
    // readable by the owner only. Returns the error text, empty on success.
    QString setAdminPassword(const QString& password, const PasswordHasher& hasher = PasswordHasher()) const;

private:
    QString m_filePath;
};
