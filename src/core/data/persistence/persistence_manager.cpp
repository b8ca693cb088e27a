/*
 * Sets up the storage of one data root and publishes it to the whole process.
 * PersistenceInitializer finds or creates the folder, installs a PersistenceManager as the global
 * one, then has it create its backup and SQLite managers and open the database. Ownership sits in
 * unique_ptrs, while readers on other threads go through atomic raw pointers that stay null until
 * the object exists. A failed start is logged and kept as a StoreOpenFailure, so callers get false
 * instead of an exception.
 */
#include "core/data/persistence/persistence_manager.h"

#include "core/logging/file_logger.h"
#include "core/utils/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace {
std::mutex g_mutex;
std::unique_ptr<PersistenceManager> g_owned;
// Mirrors g_owned so that readers need no lock; g_mutex only orders the writers that replace both.
std::atomic<PersistenceManager*> g_manager{nullptr};
std::mutex g_failureLock;
std::optional<StoreOpenFailure> g_lastFailure;

void setLastFailure(std::optional<StoreOpenFailure> failure) {
    const std::lock_guard lock(g_failureLock);
    g_lastFailure = std::move(failure);
}
}  // namespace

PersistenceManager::PersistenceManager(QString dataRoot) : m_dataRoot(std::move(dataRoot)) {}

PersistenceManager::~PersistenceManager() = default;

QString PersistenceManager::databasePath() const { return QDir(m_dataRoot).filePath(QStringLiteral("database.db")); }

// A repeated call creates nothing new and only runs the SqliteManager's initialize() again. The
// pointers are published before the database opens, so if opening throws, both managers stay
// reachable: hasSqliteManager() means the object exists, not that its store is open.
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
    // Captures nothing and reads g_manager at every use, so a StoreAccess made early finds the
    // store later and follows a replaced manager. It gives null also while a manager is installed
    // but has not yet created its SqliteManager.
    return StoreAccess([]() -> SqliteManager* {
        PersistenceManager* manager = g_manager.load();
        return manager && manager->hasSqliteManager() ? &manager->sqliteManager() : nullptr;
    });
}

std::unique_ptr<PersistenceManager> setGlobalPersistenceManager(std::unique_ptr<PersistenceManager> manager) {
    std::lock_guard lock(g_mutex);
    g_manager.store(manager.get());
    // After the swap the parameter holds the previous owner: with A installed, passing B leaves B
    // in g_owned and returns A. A caller that drops the result destroys A, so no reference taken
    // from A may still be in use.
    std::swap(g_owned, manager);
    return manager;
}

std::optional<StoreOpenFailure> PersistenceInitializer::lastFailure() {
    const std::lock_guard lock(g_failureLock);
    return g_lastFailure;
}

QString PersistenceInitializer::dataRootLocation() {
    const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (support.isEmpty()) return {};
    return QDir(support).filePath(QStringLiteral("merko_data"));
}

QString PersistenceInitializer::_getDataRootPath() {
    const QString root = dataRootLocation();
    if (root.isEmpty()) throw std::runtime_error("The application-support directory is not available");
    int error = 0;
    if (PrivateFiles::makeFolder(root, &error)) return root;
    // Copied at once, because a later strerror() call may overwrite the text it points to.
    const std::string reason = std::strerror(error);
    if (!QFileInfo(root).isDir())
        throw std::runtime_error("Cannot create the data folder " + root.toStdString() + ": " + reason);
    // It is there but could not be made owner-only: another account's folder,
    // or a disk mounted read-only. It serves as long as this account may write in it.
    if (::access(QFile::encodeName(root).constData(), W_OK | X_OK) != 0)
        throw std::runtime_error("Cannot write to the data folder " + root.toStdString() + ": " + std::strerror(errno));
    FileLogger::warning(QStringLiteral("The data folder could not be made private"),
                        root + QStringLiteral(": ") + QString::fromLocal8Bit(reason.c_str()),
                        QStringLiteral("PersistenceInitializer"));
    return root;
}

bool PersistenceInitializer::initialize() {
    setLastFailure(std::nullopt);
    const QString root = dataRootLocation();
    const auto failed = [&root](const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to initialize persistence system"), QString::fromUtf8(e.what()),
                          QStringLiteral("PersistenceInitializer"));
        // An empty root must stay empty here, since QDir takes an empty path as the current
        // directory.
        const QString database = root.isEmpty() ? QString() : QDir(root).filePath(QStringLiteral("database.db"));
        setLastFailure(StoreOpenFailure::classify(e, root, database));
        return false;
    };
    try {
        const QString created = _getDataRootPath();
        auto owned = std::make_unique<PersistenceManager>(created);
        PersistenceManager* manager = owned.get();
        // Discarding the result destroys any previous manager before the new one opens its
        // database. The raw pointer was taken first because the move empties `owned`. The new
        // manager stays installed even if initialize() then throws.
        setGlobalPersistenceManager(std::move(owned));
        manager->initialize();
        return true;
    } catch (const std::exception& e) {
        return failed(e);
    } catch (...) {
        return failed(std::runtime_error("unknown error"));
    }
}

// Closes the store but keeps its SqliteManager, so references to it stay valid and
// reopenDatabase() opens the same object again. BackupManager::restore() needs the store closed in
// this way first.
void PersistenceInitializer::closeDatabase() {
    if (auto* manager = globalPersistenceManager(); manager && manager->hasSqliteManager())
        manager->sqliteManager().close();
}

// Does nothing without a SqliteManager. An error while opening passes to the caller and is not
// recorded for lastFailure().
void PersistenceInitializer::reopenDatabase() {
    if (auto* manager = globalPersistenceManager(); manager && manager->hasSqliteManager())
        manager->sqliteManager().initialize();
}
