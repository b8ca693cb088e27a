#include "support/test_db.h"

QStringList tableColumns(SqliteConnection& connection, const QString& table) {
    QStringList columns;
    const auto rows = connection.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    for (const auto& row : rows) columns << row.value(QStringLiteral("name")).toString();
    return columns;
}

// The data model's tables: those the store derives from them and keeps in
// step by triggers (the product search, the sold totals) are indexes in all
// but name, and their names say so; the marks of the numbers issued are the
// store's own bookkeeping.
QStringList tableNames(SqliteConnection& connection) {
    QStringList names;
    const auto rows = connection.select(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                       "AND name NOT LIKE 'derived\\_%' ESCAPE '\\' AND name <> ? ORDER BY name"),
        {SqliteManager::kDocumentNumberMarks});
    for (const auto& row : rows) names << row.value(QStringLiteral("name")).toString();
    return names;
}
