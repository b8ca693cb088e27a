/*
 * Builds SQL text for the common reads and writes and runs it on the connection the object points
 * to. Table names, column names and the WHERE and ORDER BY parts enter the text as they stand,
 * while row values and WHERE arguments are bound. The connection throws when the count of ? marks
 * differs from the count of arguments, so both must stay in step.
 */
#include "core/data/sqlite/sql_operations.h"

#include <QStringBuilder>

QString SqlOperations::conflictKeyword(ConflictAlgorithm conflict) {
    switch (conflict) {
        case ConflictAlgorithm::Rollback:
            return QStringLiteral("ROLLBACK");
        case ConflictAlgorithm::Abort:
            return QStringLiteral("ABORT");
        case ConflictAlgorithm::Fail:
            return QStringLiteral("FAIL");
        case ConflictAlgorithm::Ignore:
            return QStringLiteral("IGNORE");
        case ConflictAlgorithm::Replace:
            break;
    }
    return QStringLiteral("REPLACE");
}

SqlRows SqlOperations::query(const QString& table, const QueryOptions& options) const {
    QString sql = QStringLiteral("SELECT ") %
                  (options.columns.isEmpty() ? QStringLiteral("*") : options.columns.join(QStringLiteral(", "))) %
                  QStringLiteral(" FROM ") % table;
    if (!options.where.isEmpty()) sql += QStringLiteral(" WHERE ") % options.where;
    if (!options.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") % options.orderBy;
    // A limit of 0 still writes LIMIT 0, which returns no rows; only an unset limit drops the
    // clause.
    if (options.limit) sql += QStringLiteral(" LIMIT ") % QString::number(*options.limit);
    return m_connection->select(sql, options.whereArgs);
}

qint64 SqlOperations::insert(const QString& table, const SqlValues& values, ConflictAlgorithm conflict) const {
    QStringList columns;
    QStringList marks;
    QVariantList args;
    for (const auto& [column, value] : values) {
        columns << column;
        marks << QStringLiteral("?");
        args << value;
    }
    const QString sql = QStringLiteral("INSERT OR ") % conflictKeyword(conflict) % QStringLiteral(" INTO ") % table %
                        QStringLiteral(" (") % columns.join(QStringLiteral(", ")) % QStringLiteral(") VALUES (") %
                        marks.join(QStringLiteral(", ")) % QStringLiteral(")");
    // Held across both calls so that no other thread's insert here can change the last row id in
    // between. Both calls lock this mutex again, so it must be recursive.
    std::lock_guard lock(m_connection->mutex());
    m_connection->execute(sql, args);
    return m_connection->lastInsertRowId();
}

int SqlOperations::update(const QString& table, const SqlValues& values, const QString& where,
                          const QVariantList& whereArgs) const {
    QStringList assignments;
    QVariantList args;
    for (const auto& [column, value] : values) {
        assignments << column % QStringLiteral(" = ?");
        args << value;
    }
    QString sql = QStringLiteral("UPDATE ") % table % QStringLiteral(" SET ") % assignments.join(QStringLiteral(", "));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") % where;
    // The SET marks come first in the text, so WHERE arguments go last: `qty = ?` with 5 and `id =
    // ?` with 7 bind as 5, 7.
    args += whereArgs;
    return m_connection->execute(sql, args);
}

int SqlOperations::deleteRows(const QString& table, const QString& where, const QVariantList& whereArgs) const {
    QString sql = QStringLiteral("DELETE FROM ") % table;
    // An empty condition deletes every row of the table.
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") % where;
    return m_connection->execute(sql, whereArgs);
}
