#include "core/data/sqlite/reader_pool.h"

std::shared_ptr<ReaderPool> ReaderPool::create(QString path) {
    return std::shared_ptr<ReaderPool>(new ReaderPool(std::move(path)));
}

ReaderPool::Lease::~Lease() {
    if (m_pool && m_connection) m_pool->giveBack(std::move(m_connection), m_generation);
}

ReaderPool::Lease ReaderPool::take() {
    quint64 generation = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_open) throw DatabaseException(kStoreNotInitialized);
        generation = m_generation;
        if (!m_idle.empty()) {
            auto connection = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(shared_from_this(), std::move(connection), generation);
        }
    }
    // Opened outside the lock: other readers need not wait for the file.
    // Each keeps SQLite's own small page cache: a reader's cache is dropped
    // whenever the till commits, so a larger one would hold memory without
    // sparing reads of a busy store.
    return Lease(shared_from_this(), SqliteConnection::open(m_path, SqliteConnection::Mode::ReadOnly), generation);
}

void ReaderPool::open() {
    std::lock_guard lock(m_mutex);
    m_open = true;
}

void ReaderPool::close() {
    std::vector<std::unique_ptr<SqliteConnection>> closing;
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
        ++m_generation;
        closing.swap(m_idle);
    }
}

void ReaderPool::giveBack(std::unique_ptr<SqliteConnection> connection, quint64 generation) {
    std::lock_guard lock(m_mutex);
    // A connection of a store that was closed meanwhile may point at a file
    // that a restore has replaced: it is not read again.
    // A burst of reads at once leaves no more connections behind than a
    // few, each with its cache.
    if (m_open && generation == m_generation && m_idle.size() < kKeptIdle) m_idle.push_back(std::move(connection));
}

SqliteReadTransaction::SqliteReadTransaction(SqliteConnection& connection)
    : m_connection(connection), m_lock(connection.mutex()) {
    m_connection.execute(QStringLiteral("BEGIN"));
}

SqliteReadTransaction::~SqliteReadTransaction() {
    try {
        m_connection.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // An error may already have ended the transaction; nothing was written.
    }
}
