#include "core/data/persistence/persistence_manager.h"

#include "core/logging/file_logger.h"
#include "core/utils/private_files.h"

#include <QDir>
#include <QStandardPaths>

#include <atomic>
#include <mutex>

namespace {
std::mutex g_mutex;
std::unique_ptr<PersistenceManager> g_owned;
std::atomic<PersistenceManager*> g_manager{nullptr};
}  // namespace

PersistenceManager::PersistenceManager(QString dataRoot) : m_dataRoot(std::move(dataRoot)) {}

PersistenceManager::~PersistenceManager() = default;

QString PersistenceManager::databasePath() const { return QDir(m_dataRoot).filePath(QStringLiteral("database.db")); }

void PersistenceManager::initialize() {
    // Made once: the store and its backups are referenced for the rest of the process.
    if (!m_ownedBackupManager) {
        m_ownedBackupManager = std::make_unique<BackupManager>(m_dataRoot);
        m_backupManager.store(m_ownedBackupManager.get());
    }
    if (!m_ownedSqliteManager) {
        m_ownedSqliteManager = std::make_unique<SqliteManager>(databasePath());
        m_sqliteManager.store(m_ownedSqliteManager.get());
    }
    m_ownedSqliteManager->initialize();
}

BackupManager& PersistenceManager::backupManager() const {
    BackupManager* manager = m_backupManager.load();
    if (!manager) throw std::logic_error("PersistenceManager.backupManager read before initialize()");
    return *manager;
}

SqliteManager& PersistenceManager::sqliteManager() const {
    SqliteManager* manager = m_sqliteManager.load();
    if (!manager) throw DatabaseException(SqliteManager::kNotInitialized);
    return *manager;
}

PersistenceManager* globalPersistenceManager() { return g_manager.load(); }

SqliteManager& globalSqliteManager() {
    PersistenceManager* manager = g_manager.load();
    if (!manager) throw DatabaseException(SqliteManager::kNotInitialized);
    return manager->sqliteManager();
}

StoreAccess globalStoreAccess() {
    return StoreAccess([]() -> SqliteManager* {
        PersistenceManager* manager = g_manager.load();
        return manager && manager->hasSqliteManager() ? &manager->sqliteManager() : nullptr;
    });
}

std::unique_ptr<PersistenceManager> setGlobalPersistenceManager(std::unique_ptr<PersistenceManager> manager) {
    std::lock_guard lock(g_mutex);
    g_manager.store(manager.get());
    std::swap(g_owned, manager);
    return manager;
}

QString PersistenceInitializer::_getDataRootPath() {
    const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (support.isEmpty()) throw std::runtime_error("The application-support directory is not available");
    const QString root = QDir(support).filePath(QStringLiteral("merko_data"));
    if (!PrivateFiles::makeFolder(root)) throw std::runtime_error("Cannot create the data folder " + root.toStdString());
    return root;
}

bool PersistenceInitializer::initialize() {
    try {
        const QString root = _getDataRootPath();
        auto owned = std::make_unique<PersistenceManager>(root);
        PersistenceManager* manager = owned.get();
        setGlobalPersistenceManager(std::move(owned));
        manager->initialize();
        return true;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to initialize persistence system"), QString::fromUtf8(e.what()),
                          QStringLiteral("PersistenceInitializer"));
        return false;
    } catch (...) {
        FileLogger::error(QStringLiteral("Failed to initialize persistence system"), QStringLiteral("unknown error"),
                          QStringLiteral("PersistenceInitializer"));
        return false;
    }
}

void PersistenceInitializer::closeDatabase() {
    if (auto* manager = globalPersistenceManager(); manager && manager->hasSqliteManager())
        manager->sqliteManager().close();
}

void PersistenceInitializer::reopenDatabase() {
    if (auto* manager = globalPersistenceManager(); manager && manager->hasSqliteManager())
        manager->sqliteManager().initialize();
}
