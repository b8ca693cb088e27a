#pragma once

#include "core/data/sqlite/sqlite_connection.h"

// The five data operations over one connection. SqliteManager offers them on
// its open connection; a transaction hands the action the same operations, so
// every statement of the action runs inside the transaction.
class SqlOperations {
public:
    explicit SqlOperations(SqliteConnection& connection) : m_connection(&connection) {}

    SqlRows query(const QString& table, const QueryOptions& options = {}) const;
    // INSERT OR <policy>; returns the row id of the written row.
    qint64 insert(const QString& table, const SqlValues& values,
                  ConflictAlgorithm conflict = ConflictAlgorithm::Replace) const;
    int update(const QString& table, const SqlValues& values, const QString& where = {},
               const QVariantList& whereArgs = {}) const;
    // `delete` of the store; named so because `delete` is a C++ keyword.
    int deleteRows(const QString& table, const QString& where = {}, const QVariantList& whereArgs = {}) const;

    // Raw SQL for the repositories that need it; values are always bound.
    int execute(const QString& sql, const QVariantList& args = {}) const { return m_connection->execute(sql, args); }
    SqlRows select(const QString& sql, const QVariantList& args = {}) const { return m_connection->select(sql, args); }
    QVariant scalar(const QString& sql, const QVariantList& args = {}) const { return m_connection->scalar(sql, args); }
    void forEach(const QString& sql, const QVariantList& args,
                 const std::function<void(const SqliteStatement&)>& visit) const {
        m_connection->forEach(sql, args, visit);
    }

    // Hands each result row to `each` as it is read, for results too large
    // to be worth holding as a whole before they are turned into records.
    // `forEach` is the cheaper of the two when only a few columns are read.
    template <class Each>
    void eachRow(const QString& sql, const QVariantList& args, Each&& each) const {
        m_connection->forEach(sql, args, [&each](const SqliteStatement& statement) { each(statement.row()); });
    }

    SqliteConnection& connection() const { return *m_connection; }

    static QString conflictKeyword(ConflictAlgorithm conflict);

private:
    SqliteConnection* m_connection;
};

using SqlTransactionHandle = SqlOperations;
