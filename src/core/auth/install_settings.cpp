#include "core/auth/install_settings.h"

#include "core/auth/password_policy.h"
#include "core/logging/file_logger.h"
#include "core/utils/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <exception>

QString InstallSettings::defaultFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(kFileName);
}

InstallSettings::InstallSettings(QString filePath) : m_filePath(std::move(filePath)) {}

std::optional<QString> InstallSettings::adminPasswordHash() const {
    if (!QFileInfo::exists(m_filePath)) return std::nullopt;
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QString value = settings.value(kAdminPasswordKey).toString().trimmed();
    if (value.isEmpty()) return std::nullopt;
    if (!PasswordHasher::isUsableHash(value)) {
        // The value itself is not logged: it may be a password typed in by hand.
        FileLogger::warning(QStringLiteral("The initial administrator password in ") + m_filePath +
                                QStringLiteral(" is not in the hash form and is ignored"),
                            QStringLiteral("InstallSettings"));
        return std::nullopt;
    }
    return value;
}

QString InstallSettings::setAdminPassword(const QString& password, const PasswordHasher& hasher) const {
    if (!PasswordPolicy::isAcceptable(password)) return PasswordPolicy::tooShortText(false);
    QString stored;
    try {
        stored = hasher.hash(PasswordPolicy::normalize(password));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    const QFileInfo info(m_filePath);
    // Owner-only, with any folder above it that this makes: the key is for this account alone.
    if (!PrivateFiles::makeFolder(info.absolutePath()))
        return QStringLiteral("Cannot create the folder ") + info.absolutePath();
    // Made owner-only before the key goes in; the settings writer keeps the
    // permissions of the file it replaces.
    if (!info.exists()) {
        QFile file(m_filePath);
        if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("Cannot write ") + m_filePath;
    }
    QFile::setPermissions(m_filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QSettings settings(m_filePath, QSettings::IniFormat);
        settings.setValue(kAdminPasswordKey, stored);
        settings.sync();
        if (settings.status() != QSettings::NoError) return QStringLiteral("Cannot write ") + m_filePath;
    }
    QFile::setPermissions(m_filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {};
}
