#include "core/data/sqlite/sqlite_manager.h"

#include <sqlite3.h>

#include <mutex>

namespace {

// The open under way, for a thread that wants it stopped. There is one store
// per process, so one slot.
std::mutex g_openingLock;
SqliteConnection* g_opening = nullptr;
bool g_stopOpening = false;
std::function<void()> g_buildNotice;

// Marks `connection` as the open under way for as long as it lives.
class OpeningSlot {
public:
    explicit OpeningSlot(SqliteConnection& connection) {
        const std::lock_guard lock(g_openingLock);
        g_opening = &connection;
        g_stopOpening = false;
    }
    ~OpeningSlot() {
        const std::lock_guard lock(g_openingLock);
        g_opening = nullptr;
        g_stopOpening = false;
    }
    OpeningSlot(const OpeningSlot&) = delete;
    OpeningSlot& operator=(const OpeningSlot&) = delete;

    // Between two steps: a stop asked while no statement ran is kept here.
    static void check() {
        const std::lock_guard lock(g_openingLock);
        if (g_stopOpening) throw DatabaseException(QStringLiteral("The store's open was stopped"));
    }
};

}  // namespace

void SqliteManager::setBuildNotice(std::function<void()> notice) {
    const std::lock_guard lock(g_openingLock);
    g_buildNotice = std::move(notice);
}

void SqliteManager::interruptOpening() {
    const std::lock_guard lock(g_openingLock);
    if (!g_opening) return;
    g_stopOpening = true;
    sqlite3_interrupt(g_opening->handle());
}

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
    const OpeningSlot opening(*connection);
    _ensureSchema(*connection);
    if (_lacksDerived(*connection)) {
        std::function<void()> notice;
        {
            const std::lock_guard lock(g_openingLock);
            notice = g_buildNotice;
        }
        if (notice) notice();
    }
    // Each step is whole or not there: an index is one statement, a derived
    // table is filled in the transaction that creates it. A stopped open
    // leaves the steps not taken to the next one.
    OpeningSlot::check();
    _ensureIndexes(*connection);
    OpeningSlot::check();
    _ensureProductSearch(*connection);
    OpeningSlot::check();
    _ensureProductSales(*connection);
    OpeningSlot::check();
    _ensureSalesTotals(*connection);
    OpeningSlot::check();
    _ensureDocumentNumberMarks(*connection);
}

void SqliteManager::close() {
    m_readers->close();
    m_connection.store(nullptr);
    m_owned.reset();
}
