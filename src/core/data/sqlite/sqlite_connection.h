#pragma once

#include "core/data/sqlite/sqlite_types.h"

#include <QByteArrayView>

#include <functional>
#include <memory>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement; finalized when it goes out of scope.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bindAll(const QVariantList& args);
    void bind(int index, const QVariant& value);  // 1-based, as SQLite counts
    // Returns true while a row is available.
    bool step();
    SqlRow row() const;
    // The current row's values read in place, valid until the next step: for
    // reads that fold many rows into a few without copying each one. A NULL
    // reads as 0 or as empty text.
    bool isNull(int column) const;  // 0-based, as the result counts
    // Text as SQLite stores it (not a number, a blob or NULL read as text).
    bool isText(int column) const;
    double real(int column) const;
    QByteArrayView text(int column) const;  // UTF-8
    void reset();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    mutable QStringList m_columnNames;  // read once, shared by every row
};

// One open SQLite connection that any thread may use. Every call holds the
// connection's lock, and a transaction holds it until it ends, so another
// thread's statements never land inside someone else's transaction. SQLite's
// own lock is left out: this one does its work. Whoever steps a statement on
// the handle holds this lock (a commit hook runs inside a commit that holds
// it); an interrupt may come from any thread and takes no lock.
class SqliteConnection {
public:
    enum class Mode { ReadWriteCreate, ReadOnly };

    static std::unique_ptr<SqliteConnection> open(const QString& path, Mode mode = Mode::ReadWriteCreate);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs one statement; returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& args = {});
    // Runs several statements with no parameters (schema scripts, pragmas).
    void executeScript(const QString& sql);
    SqlRows select(const QString& sql, const QVariantList& args = {});
    // Steps through the rows of one query, handing the statement to `visit`
    // at each row instead of collecting them.
    void forEach(const QString& sql, const QVariantList& args,
                 const std::function<void(const SqliteStatement&)>& visit);
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& args = {});
    qint64 lastInsertRowId() const;

    bool inTransaction() const;
    std::recursive_mutex& mutex() { return m_mutex; }
    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }

private:
    SqliteConnection(sqlite3* db, QString path) : m_db(db), m_path(std::move(path)) {}
    sqlite3* m_db;
    QString m_path;
    mutable std::recursive_mutex m_mutex;
};

// BEGIN IMMEDIATE on construction; rolls back on destruction unless commit() ran.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();
    void rollback();

private:
    SqliteConnection& m_connection;
    std::unique_lock<std::recursive_mutex> m_lock;
    bool m_done = false;
};

[[noreturn]] void throwSqliteError(sqlite3* db, int code, const QString& context = {});
