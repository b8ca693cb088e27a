#include "support/test_db.h"

QStringList tableColumns(SqliteConnection& connection, const QString& table) {
    QStringList columns;
    const auto rows = connection.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    for (const auto& row : rows) columns << row.value(QStringLiteral("name")).toString();
    return columns;
}

QStringList tableNames(SqliteConnection& connection) {
    QStringList names;
    const auto rows = connection.select(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const auto& row : rows) names << row.value(QStringLiteral("name")).toString();
    return names;
}
