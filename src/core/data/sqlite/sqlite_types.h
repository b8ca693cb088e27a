#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

// What every data operation of a closed store fails with.
inline const QString kStoreNotInitialized = QStringLiteral("Database not initialized. Call initialize() first.");

// A failure reported by SQLite (or by the store itself, such as using it
// while closed). The message is SQLite's own text, unchanged.
class DatabaseException : public std::runtime_error {
public:
    explicit DatabaseException(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}
    const QString& message() const { return m_message; }
    // SQLite's extended result code, 0 when the failure is not SQLite's.
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

// Column → value pairs in the order they are written.
using SqlValues = QList<QPair<QString, QVariant>>;

// One result row: values in the column order of the result, looked up by name.
class SqlRow {
public:
    SqlRow() = default;
    // A row whose column names are shared with the other rows of its result.
    SqlRow(QStringList columns, QVariantList values) : m_columns(std::move(columns)), m_values(std::move(values)) {}

    void append(const QString& column, const QVariant& value) {
        m_columns.append(column);
        m_values.append(value);
    }
    int size() const { return static_cast<int>(m_values.size()); }
    bool contains(const QString& column) const { return m_columns.contains(column); }
    const QStringList& columns() const { return m_columns; }
    const QVariant& at(int index) const { return m_values.at(index); }
    QVariant value(const QString& column, const QVariant& fallback = {}) const {
        const auto index = m_columns.indexOf(column);
        return index < 0 ? fallback : m_values.at(index);
    }
    QVariant operator[](const QString& column) const { return value(column); }
    QVariantMap toMap() const {
        QVariantMap map;
        for (int i = 0; i < m_columns.size(); ++i) map.insert(m_columns.at(i), m_values.at(i));
        return map;
    }

private:
    QStringList m_columns;
    QVariantList m_values;
};

using SqlRows = QList<SqlRow>;

enum class ConflictAlgorithm { Rollback, Abort, Fail, Ignore, Replace };

// Options of SqliteManager::query; every part is left out when not given.
struct QueryOptions {
    QStringList columns;
    std::optional<int> limit;
    QString orderBy;
    QString where;
    QVariantList whereArgs;
};
