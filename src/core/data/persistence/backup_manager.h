#pragma once

#include <QString>

// Backups of the database file under <data root>/backups.
class BackupManager {
public:
    explicit BackupManager(QString dataRoot);
    const QString& dataRoot() const { return m_dataRoot; }

private:
    QString m_dataRoot;
};
