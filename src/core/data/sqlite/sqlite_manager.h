#pragma once

#include "core/data/sqlite/sql_operations.h"

#include <atomic>
#include <memory>
#include <type_traits>

// Owns the one database of the system: opens or creates the file, brings its
// schema to the current version, and offers the data operations. Adds no
// logging or retry: SQLite's errors reach the caller as DatabaseException.
class SqliteManager {
public:
    static constexpr int kSchemaVersion = 6;
    static inline const QString kNotInitialized = QStringLiteral("Database not initialized. Call initialize() first.");

    explicit SqliteManager(QString path);
    ~SqliteManager();
    SqliteManager(const SqliteManager&) = delete;
    SqliteManager& operator=(const SqliteManager&) = delete;

    // Opens the file when no connection is open; does nothing otherwise.
    void initialize();
    void close();
    bool isOpen() const { return m_connection.load() != nullptr; }
    const QString& path() const { return m_path; }

    // The open connection, for repositories that run raw SQL.
    SqliteConnection& database() const;

    SqlRows query(const QString& table, const QueryOptions& options = {}) const { return ops().query(table, options); }
    qint64 insert(const QString& table, const SqlValues& values,
                  ConflictAlgorithm conflict = ConflictAlgorithm::Replace) const {
        return ops().insert(table, values, conflict);
    }
    int update(const QString& table, const SqlValues& values, const QString& where = {},
               const QVariantList& whereArgs = {}) const {
        return ops().update(table, values, where, whereArgs);
    }
    int deleteRows(const QString& table, const QString& where = {}, const QVariantList& whereArgs = {}) const {
        return ops().deleteRows(table, where, whereArgs);
    }

    // BEGIN IMMEDIATE, run the action with the transaction's operations,
    // COMMIT; any exception rolls back and goes on to the caller.
    template <class Action>
    auto transaction(Action&& action) const -> std::invoke_result_t<Action, SqlOperations&> {
        SqliteConnection& connection = database();
        SqliteTransaction transaction(connection);
        SqlOperations handle(connection);
        if constexpr (std::is_void_v<std::invoke_result_t<Action, SqlOperations&>>) {
            std::forward<Action>(action)(handle);
            transaction.commit();
        } else {
            auto result = std::forward<Action>(action)(handle);
            transaction.commit();
            return result;
        }
    }

    // Schema routines; public so the schema tests can drive them on their own files.
    static void _ensureSchema(SqliteConnection& connection);
    static void _createTables(SqliteConnection& connection, int version);
    static void _onUpgrade(SqliteConnection& connection, int oldVersion, int newVersion);
    static void _ensureIndexes(SqliteConnection& connection);

private:
    SqlOperations ops() const { return SqlOperations(database()); }

    QString m_path;
    // The open may run on a worker thread while the UI thread already asks
    // for data; the connection is published only once it is ready.
    std::unique_ptr<SqliteConnection> m_owned;
    std::atomic<SqliteConnection*> m_connection{nullptr};
};
