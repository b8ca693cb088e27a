#include "core/data/persistence/backup_manager.h"

BackupManager::BackupManager(QString dataRoot) : m_dataRoot(std::move(dataRoot)) {}
