#pragma once

#include "core/data/persistence/backup_manager.h"
#include "core/data/persistence/store_access.h"
#include "core/data/persistence/store_open_failure.h"
#include "core/data/sqlite/sqlite_manager.h"

#include <atomic>
#include <memory>
#include <optional>

// Holds the data-root path and nothing else.
struct PathResolver {
    QString dataRoot;
};

// The storage of one data root: its SqliteManager and BackupManager.
class PersistenceManager {
public:
    explicit PersistenceManager(QString dataRoot);
    ~PersistenceManager();

    // Creates the two managers and opens the database.
    void initialize();

    PathResolver pathResolver() const { return PathResolver{m_dataRoot}; }
    const QString& dataRoot() const { return m_dataRoot; }
    QString databasePath() const;
    // Both throw when initialize() has not set them yet.
    BackupManager& backupManager() const;
    SqliteManager& sqliteManager() const;
    bool hasSqliteManager() const { return m_sqliteManager.load() != nullptr; }

private:
    QString m_dataRoot;
    // initialize() may run on the storage-start worker while the UI thread
    // already asks for the store: the managers are published atomically.
    std::unique_ptr<BackupManager> m_ownedBackupManager;
    std::unique_ptr<SqliteManager> m_ownedSqliteManager;
    std::atomic<BackupManager*> m_backupManager{nullptr};
    std::atomic<SqliteManager*> m_sqliteManager{nullptr};
};

// The global persistence manager: null until the storage start has made it.
PersistenceManager* globalPersistenceManager();
// The store of the global persistence manager; throws the store's
// "not initialized" error when there is none yet.
SqliteManager& globalSqliteManager();
// The store of whichever global persistence manager is installed when asked:
// what the application hands to its repositories, made before the store opens.
StoreAccess globalStoreAccess();
// Installs a manager (the storage start, and tests). Returns the previous one.
std::unique_ptr<PersistenceManager> setGlobalPersistenceManager(std::unique_ptr<PersistenceManager> manager);

class PersistenceInitializer {
public:
    static bool initialize();
    // Why the last initialize() gave false, in the user's terms; none after a
    // success. Read on the thread that ran it, or after it finished.
    static std::optional<StoreOpenFailure> lastFailure();
    // <application support>/merko_data, whether it exists or not.
    static QString dataRootLocation();
    static void closeDatabase();
    static void reopenDatabase();
    // Nothing to ask on this platform: the data root is fixed.
    static bool promptForDataPath() { return true; }

private:
    // The same, the folder created (owner-only) when missing.
    static QString _getDataRootPath();
};
