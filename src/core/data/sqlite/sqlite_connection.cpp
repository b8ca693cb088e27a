#include "core/data/sqlite/sqlite_connection.h"

#include "core/error/storage_failure.h"
#include "core/utils/private_files.h"
#include "core/utils/variant_kind.h"

#include <sqlite3.h>

namespace {

// A disk that refuses writes shows up on whichever statement hits it first;
// the screens say so in the user's words.
int noteDiskFull(sqlite3* db, int extended) {
    if (StorageFailure::isDiskFullCode(extended, db ? sqlite3_system_errno(db) : 0)) StorageFailure::noteDiskFull();
    return extended;
}

// With its memory statistics on, the library counts every allocation of
// every connection under one lock for the whole process. A long read on a
// worker (the page check, the stock valuation) takes it thousands of times a
// second, and whenever the worker loses its core while holding it, a
// barcode lookup on the UI thread waits until the worker runs again: up to
// hundreds of milliseconds on a busy machine. Nothing here reads those
// statistics. Set as the library loads, before any connection initializes it.
[[maybe_unused]] const bool kLibraryConfigured = [] {
    return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
}();

}  // namespace

void throwSqliteError(sqlite3* db, int code, const QString& context) {
    QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    const int extended = noteDiskFull(db, db ? sqlite3_extended_errcode(db) : code);
    // The store's own check refused the commit; SQLite only says "constraint failed".
    if (extended == SQLITE_CONSTRAINT_COMMITHOOK && StorageFailure::isStoreReplaced())
        message = QStringLiteral("The store's file was replaced under this window; the write was refused");
    if (!context.isEmpty()) message = message + QStringLiteral(" (") + context + QStringLiteral(")");
    throw DatabaseException(message, extended);
}

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throwSqliteError(db, rc, sql);
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

void SqliteStatement::bindAll(const QVariantList& args) {
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (expected != args.size())
        throw DatabaseException(QStringLiteral("Expected %1 bound values but got %2").arg(expected).arg(args.size()),
                                SQLITE_RANGE);
    for (int i = 0; i < args.size(); ++i) bind(i + 1, args.at(i));
}

void SqliteStatement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (VariantKind::isNull(value)) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (value.typeId() == QMetaType::Bool) {
        rc = sqlite3_bind_int64(m_stmt, index, value.toBool() ? 1 : 0);
    } else if (VariantKind::isWhole(value)) {
        rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
    } else if (VariantKind::isReal(value)) {
        rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                 SQLITE_TRANSIENT);
    } else {
        const QString string = value.toString();
        // Half of a surrogate pair has no UTF-8 form and would be stored as
        // "?", matching a different text; such text is refused, never altered.
        if (!string.isValidUtf16())
            throw DatabaseException(QStringLiteral("The text holds a broken character (an unpaired surrogate)"),
                                    SQLITE_MISMATCH);
        const QByteArray text = string.toUtf8();
        rc = sqlite3_bind_text64(m_stmt, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK) throwSqliteError(m_db, rc);
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        // A write outside a transaction is committed when its step is done.
        if (!sqlite3_stmt_readonly(m_stmt) && sqlite3_get_autocommit(m_db)) StorageFailure::noteWriteSucceeded();
        return false;
    }
    throwSqliteError(m_db, rc);
}

SqlRow SqliteStatement::row() const {
    const int count = sqlite3_column_count(m_stmt);
    if (m_columnNames.size() != count) {
        m_columnNames.clear();
        m_columnNames.reserve(count);
        for (int i = 0; i < count; ++i) m_columnNames.append(QString::fromUtf8(sqlite3_column_name(m_stmt, i)));
    }
    QVariantList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i) {
        switch (sqlite3_column_type(m_stmt, i)) {
            case SQLITE_INTEGER:
                values.append(QVariant::fromValue<qint64>(sqlite3_column_int64(m_stmt, i)));
                break;
            case SQLITE_FLOAT:
                values.append(sqlite3_column_double(m_stmt, i));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
                values.append(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i)));
                break;
            }
            case SQLITE_BLOB: {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
                values.append(QByteArray(data, sqlite3_column_bytes(m_stmt, i)));
                break;
            }
            default:
                values.append(QVariant());
                break;
        }
    }
    return SqlRow(m_columnNames, std::move(values));
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

bool SqliteStatement::isText(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT; }

double SqliteStatement::real(int column) const { return sqlite3_column_double(m_stmt, column); }

QByteArrayView SqliteStatement::text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(m_stmt, column) : 0);
}

void SqliteStatement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path, Mode mode) {
    sqlite3* db = nullptr;
    // A connection is used by one thread at a time and always under its own
    // lock, so SQLite's lock on top of it only adds a lock and an unlock to
    // every value read: a year of analytics reads millions of them, a close
    // of day every line of the day. What is done with the handle without the
    // lock (an interrupt) needs none.
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // SQLite would create a missing file readable by everyone; its -wal and
    // -shm files take the database file's rights.
    if (mode == Mode::ReadWriteCreate && !path.isEmpty() && !path.startsWith(QLatin1Char(':')))
        PrivateFiles::createIfMissing(path);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseException(message + QStringLiteral(" (") + path + QStringLiteral(")"), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    // A write that replaces a row (INSERT OR REPLACE) then fires the delete
    // triggers of the row it removes, which keep the search table in step.
    if (mode == Mode::ReadWriteCreate) sqlite3_exec(db, "PRAGMA recursive_triggers = ON", nullptr, nullptr, nullptr);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db, path));
}

SqliteConnection::~SqliteConnection() { sqlite3_close_v2(m_db); }

int SqliteConnection::execute(const QString& sql, const QVariantList& args) {
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, sql);
    statement.bindAll(args);
    while (statement.step()) {}
    return sqlite3_changes(m_db);
}

void SqliteConnection::executeScript(const QString& sql) {
    std::lock_guard lock(m_mutex);
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseException(message, noteDiskFull(m_db, sqlite3_extended_errcode(m_db)));
    }
}

SqlRows SqliteConnection::select(const QString& sql, const QVariantList& args) {
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, sql);
    statement.bindAll(args);
    SqlRows rows;
    while (statement.step()) rows.append(statement.row());
    return rows;
}

void SqliteConnection::forEach(const QString& sql, const QVariantList& args,
                               const std::function<void(const SqliteStatement&)>& visit) {
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, sql);
    statement.bindAll(args);
    while (statement.step()) visit(statement);
}

QVariant SqliteConnection::scalar(const QString& sql, const QVariantList& args) {
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, sql);
    statement.bindAll(args);
    if (!statement.step()) return {};
    const SqlRow row = statement.row();
    return row.size() > 0 ? row.at(0) : QVariant();
}

qint64 SqliteConnection::lastInsertRowId() const {
    std::lock_guard lock(m_mutex);
    return sqlite3_last_insert_rowid(m_db);
}

bool SqliteConnection::inTransaction() const {
    std::lock_guard lock(m_mutex);
    return sqlite3_get_autocommit(m_db) == 0;
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection)
    : m_connection(connection), m_lock(connection.mutex()) {
    m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

SqliteTransaction::~SqliteTransaction() {
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
            // Nothing more can be done here; SQLite rolls back an unfinished
            // transaction by itself when the connection closes.
        }
    }
}

void SqliteTransaction::commit() {
    m_connection.execute(QStringLiteral("COMMIT"));
    m_done = true;
    StorageFailure::noteWriteSucceeded();
}

void SqliteTransaction::rollback() {
    m_done = true;
    if (m_connection.inTransaction()) m_connection.execute(QStringLiteral("ROLLBACK"));
}
