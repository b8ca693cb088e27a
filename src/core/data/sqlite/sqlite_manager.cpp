#include "core/data/sqlite/sqlite_manager.h"

SqliteManager::SqliteManager(QString path) : m_path(std::move(path)) {}

SqliteManager::~SqliteManager() = default;

SqliteConnection& SqliteManager::database() const {
    if (!m_connection) throw DatabaseException(kNotInitialized);
    return *m_connection;
}

void SqliteManager::initialize() {
    if (m_connection) return;

    auto connection = SqliteConnection::open(m_path);

    // Read the version before anything writes to the file: a file from a
    // newer build must stay exactly as it is.
    const int version = connection->scalar(QStringLiteral("PRAGMA user_version")).toInt();
    if (version > kSchemaVersion) {
        throw DatabaseException(
            QStringLiteral("The database file was written by a newer version of Tallora POS (schema version %1; this "
                           "version reads up to %2). It was left untouched.")
                .arg(version)
                .arg(kSchemaVersion));
    }

    // An acknowledged sale must survive a power cut: WAL with full syncs.
    connection->scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
    connection->execute(QStringLiteral("PRAGMA synchronous=FULL"));

    {
        SqliteTransaction transaction(*connection);
        if (version == 0) {
            _createTables(*connection, kSchemaVersion);
        } else if (version < kSchemaVersion) {
            _onUpgrade(*connection, version, kSchemaVersion);
        }
        if (version != kSchemaVersion)
            connection->execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        transaction.commit();
    }

    m_connection = std::move(connection);
    _ensureSchema(*m_connection);
    _ensureIndexes(*m_connection);
}

void SqliteManager::close() { m_connection.reset(); }
