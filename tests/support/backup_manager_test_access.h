#pragma once

#include "core/data/persistence/backup_manager.h"

#include <functional>

class BackupManagerTestAccess {
public:
    // Runs after the restored copy is staged and flushed, just before it is
    // renamed over the live file; an exception from it fails the restore.
    static void setBeforeRestoreRenameHook(BackupManager& manager, std::function<void()> hook) {
        manager.setBeforeRestoreRenameHook(std::move(hook));
    }
};
