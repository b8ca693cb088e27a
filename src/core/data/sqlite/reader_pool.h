#pragma once

#include "core/data/sqlite/sqlite_connection.h"

#include <memory>
#include <mutex>
#include <vector>

// Read-only connections to one database file, kept between reads. Reads
// that grow with the store take one of their own, so they never queue
// behind the till's connection nor hold it up: in WAL mode a reader keeps
// its snapshot while the till writes and commits.
class ReaderPool : public std::enable_shared_from_this<ReaderPool> {
public:
    // One connection, for one thread at a time; given back when it ends.
    class Lease {
    public:
        Lease(std::shared_ptr<ReaderPool> pool, std::unique_ptr<SqliteConnection> connection, quint64 generation)
            : m_pool(std::move(pool)), m_connection(std::move(connection)), m_generation(generation) {}
        ~Lease();
        Lease(Lease&&) = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqliteConnection& connection() const { return *m_connection; }

    private:
        std::shared_ptr<ReaderPool> m_pool;
        std::unique_ptr<SqliteConnection> m_connection;
        quint64 m_generation;
    };

    static std::shared_ptr<ReaderPool> create(QString path);

    // Throws DatabaseException when the pool is closed or the file cannot be opened.
    Lease take();
    void open();
    // Closes the idle connections; those in use close when they come back.
    void close();

private:
    static constexpr std::size_t kKeptIdle = 2;

    explicit ReaderPool(QString path) : m_path(std::move(path)) {}
    void giveBack(std::unique_ptr<SqliteConnection> connection, quint64 generation);

    QString m_path;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<SqliteConnection>> m_idle;
    quint64 m_generation = 0;
    bool m_open = false;
};

// One snapshot for several reads: everything read between construction and
// destruction sees the store as it was at the first read.
class SqliteReadTransaction {
public:
    explicit SqliteReadTransaction(SqliteConnection& connection);
    ~SqliteReadTransaction();
    SqliteReadTransaction(const SqliteReadTransaction&) = delete;
    SqliteReadTransaction& operator=(const SqliteReadTransaction&) = delete;

private:
    SqliteConnection& m_connection;
    std::unique_lock<std::recursive_mutex> m_lock;
};
