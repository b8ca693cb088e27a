#include "core/data/sqlite/sqlite_manager.h"

SqliteManager::SqliteManager(QString path) : m_path(std::move(path)), m_readers(ReaderPool::create(m_path)) {}

SqliteManager::~SqliteManager() = default;

SqliteConnection& SqliteManager::database() const {
    SqliteConnection* connection = m_connection.load();
    if (!connection) throw DatabaseException(kNotInitialized);
    return *connection;
}

void SqliteManager::initialize() {
    if (m_connection.load()) return;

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

    // A failed schema check after a good open still leaves the store open.
    struct Publish {
        SqliteManager* self;
        std::unique_ptr<SqliteConnection>& connection;
        ~Publish() {
            self->m_owned = std::move(connection);
            self->m_connection.store(self->m_owned.get());
            self->m_readers->open();
        }
    } publish{this, connection};
    _ensureSchema(*connection);
    _ensureIndexes(*connection);
    _ensureProductSearch(*connection);
    _ensureProductSales(*connection);
}

void SqliteManager::close() {
    m_readers->close();
    m_connection.store(nullptr);
    m_owned.reset();
}
