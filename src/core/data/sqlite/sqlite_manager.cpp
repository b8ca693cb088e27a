#include "core/data/sqlite/sqlite_manager.h"

#include "core/error/storage_failure.h"
#include "core/logging/file_logger.h"

#include <QFile>

#include <sqlite3.h>

#include <mutex>

#include <sys/stat.h>

// The file the store opened, as the file system knows it.
struct SqliteManager::FileIdentity {
    QByteArray path;
    dev_t device = 0;
    ino_t inode = 0;
};

namespace {

// The open under way, for a thread that wants it stopped. There is one store
// per process, so one slot.
std::mutex g_openingLock;
bool g_openUnderWay = false;
SqliteConnection* g_opening = nullptr;
bool g_stopOpening = false;
std::function<void()> g_buildNotice;

// Marks an open as under way for as long as it lives, and its connection
// once there is one.
class OpeningSlot {
public:
    OpeningSlot() {
        const std::lock_guard lock(g_openingLock);
        g_openUnderWay = true;
        g_opening = nullptr;
        g_stopOpening = false;
    }
    ~OpeningSlot() {
        const std::lock_guard lock(g_openingLock);
        g_openUnderWay = false;
        g_opening = nullptr;
        g_stopOpening = false;
    }
    OpeningSlot(const OpeningSlot&) = delete;
    OpeningSlot& operator=(const OpeningSlot&) = delete;

    static void setConnection(SqliteConnection* connection) {
        const std::lock_guard lock(g_openingLock);
        g_opening = connection;
    }
    static bool stopped() {
        const std::lock_guard lock(g_openingLock);
        return g_stopOpening;
    }
    // Between two steps: a stop asked while no statement ran is kept here.
    static void check() {
        if (stopped()) throw DatabaseException(QStringLiteral("The store's open was stopped"));
    }
};

bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A step of the open that needs the write lock waits for a till's sale to
// finish through the busy timeout, as the sale itself would. A till that
// sells without pause may take the lock back each time, so the step is
// tried again a few times before the open gives up. Every step can be run
// again: each is whole or not done at all.
template <class Step>
void retryWhileBusy(Step&& step) {
    for (int attempt = 1;; ++attempt) {
        try {
            step();
            return;
        } catch (const DatabaseException& e) {
            if (!isBusy(e.code()) || attempt >= SqliteManager::kOpenAttempts) throw;
            OpeningSlot::check();
            FileLogger::warning(QStringLiteral("The store is busy in another window; opening waits for it"),
                                QStringLiteral("SqliteManager"));
        }
    }
}

// Refuses the commit (SQLite rolls it back) once the file at the store's path
// is no longer the file this connection writes to: a restore in another
// window, or a copy by hand, put another one there. What this connection
// would write goes to a file nobody reads again.
int refuseCommitToAReplacedFile(void* context) {
    const auto* identity = static_cast<const SqliteManager::FileIdentity*>(context);
    struct stat now {};
    if (::stat(identity->path.constData(), &now) == 0 && now.st_dev == identity->device &&
        now.st_ino == identity->inode)
        return 0;
    if (!StorageFailure::isStoreReplaced())
        FileLogger::critical(QStringLiteral("The store's file was replaced under this window; nothing more is saved"),
                             QFile::decodeName(identity->path), QStringLiteral("SqliteManager"));
    StorageFailure::noteStoreReplaced();
    return 1;
}

bool isFilePath(const QString& path) { return !path.isEmpty() && !path.startsWith(QLatin1Char(':')); }

}  // namespace

void SqliteManager::setBuildNotice(std::function<void()> notice) {
    const std::lock_guard lock(g_openingLock);
    g_buildNotice = std::move(notice);
}

void SqliteManager::interruptOpening() {
    const std::lock_guard lock(g_openingLock);
    if (!g_openUnderWay) return;
    g_stopOpening = true;
    if (g_opening) sqlite3_interrupt(g_opening->handle());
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
    const OpeningSlot opening;

    // Held from before the file is opened: a restore in another window either
    // finishes first (this open then reads the restored file) or finds the
    // store open and leaves it alone.
    std::optional<StoreLock> lock;
    if (isFilePath(m_path)) lock.emplace(StoreLock::shared(m_path, kLockWait, &OpeningSlot::stopped));

    auto connection = SqliteConnection::open(m_path);
    OpeningSlot::setConnection(connection.get());

    // Read the version before anything writes to the file: a file from a
    // newer build must stay exactly as it is.
    const int version = connection->scalar(QStringLiteral("PRAGMA user_version")).toInt();
    if (version > kSchemaVersion) {
        throw NewerStoreException(
            QStringLiteral("The database file was written by a newer version of Tallora POS (schema version %1; this "
                           "version reads up to %2). It was left untouched.")
                .arg(version)
                .arg(kSchemaVersion),
            version);
    }

    // An acknowledged sale must survive a power cut: WAL with full syncs.
    retryWhileBusy([&] { connection->scalar(QStringLiteral("PRAGMA journal_mode=WAL")); });
    connection->execute(QStringLiteral("PRAGMA synchronous=FULL"));

    // A file at the current version needs no write here, so an open next to
    // a till that sells takes no write lock for it.
    if (version != kSchemaVersion) {
        retryWhileBusy([&] {
            SqliteTransaction transaction(*connection);
            // Read again under the write lock: another till may have brought
            // the file up meanwhile.
            const int current = connection->scalar(QStringLiteral("PRAGMA user_version")).toInt();
            if (current == 0) {
                _createTables(*connection, kSchemaVersion);
            } else if (current < kSchemaVersion) {
                _onUpgrade(*connection, current, kSchemaVersion);
            }
            if (current != kSchemaVersion)
                connection->execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            transaction.commit();
        });
    }

    if (isFilePath(m_path)) {
        // Under the lock no cooperating process swaps the file, so the file
        // at the path now is the one this connection has open.
        auto identity = std::make_unique<FileIdentity>();
        identity->path = QFile::encodeName(m_path);
        struct stat opened {};
        if (::stat(identity->path.constData(), &opened) != 0)
            throw DatabaseException(
                QStringLiteral("The store's file vanished while it was opened (") + m_path + QStringLiteral(")"),
                SQLITE_CANTOPEN);
        identity->device = opened.st_dev;
        identity->inode = opened.st_ino;
        sqlite3_commit_hook(connection->handle(), &refuseCommitToAReplacedFile, identity.get());
        m_identity = std::move(identity);
    }

    // A failed schema check after a good open still leaves the store open.
    struct Publish {
        SqliteManager* self;
        std::unique_ptr<SqliteConnection>& connection;
        std::optional<StoreLock>& lock;
        ~Publish() {
            self->m_lock = std::move(lock);
            self->m_owned = std::move(connection);
            self->m_connection.store(self->m_owned.get());
            self->m_readers->open();
        }
    } publish{this, connection, lock};
    retryWhileBusy([&] { _ensureSchema(*connection); });
    if (_lacksDerived(*connection)) {
        std::function<void()> notice;
        {
            const std::lock_guard guard(g_openingLock);
            notice = g_buildNotice;
        }
        if (notice) notice();
    }
    // Each step is whole or not there: an index is one statement, a derived
    // table is filled in the transaction that creates it. A stopped open
    // leaves the steps not taken to the next one.
    OpeningSlot::check();
    retryWhileBusy([&] { _ensureIndexes(*connection); });
    OpeningSlot::check();
    retryWhileBusy([&] { _ensureProductSearch(*connection); });
    OpeningSlot::check();
    retryWhileBusy([&] { _ensureProductSales(*connection); });
    OpeningSlot::check();
    retryWhileBusy([&] { _ensureSalesTotals(*connection); });
    OpeningSlot::check();
    retryWhileBusy([&] { _ensureDocumentNumberMarks(*connection); });
    OpeningSlot::check();
    retryWhileBusy([&] { _ensureSalesDays(*connection); });
    OpeningSlot::check();
    retryWhileBusy([&] { _ensureInvoiceSearch(*connection); });
}

void SqliteManager::close() {
    m_readers->close();
    m_connection.store(nullptr);
    m_owned.reset();
    m_identity.reset();
    // Last: the file is closed (and its log folded in) before a restore may
    // take the lock.
    m_lock.reset();
}
