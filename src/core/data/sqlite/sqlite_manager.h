#pragma once

#include "core/data/sqlite/reader_pool.h"
#include "core/data/sqlite/sql_operations.h"
#include "core/data/sqlite/store_lock.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// A file written by a newer version of the system: refused before anything
// is written to it.
class NewerStoreException : public DatabaseException {
public:
    NewerStoreException(const QString& message, int version) : DatabaseException(message), m_version(version) {}
    int version() const { return m_version; }

private:
    int m_version;
};

// Owns the one database of the system: opens or creates the file, brings its
// schema to the current version, and offers the data operations. SQLite's
// errors reach the caller as DatabaseException; only the open's own steps
// are tried again when another till's writing keeps them waiting.
//
// While open it holds the store's lock shared (StoreLock), so no other
// process replaces the file under it, and it refuses to commit anything once
// the file at its path is no longer the file it opened.
class SqliteManager {
public:
    static constexpr int kSchemaVersion = 6;
    // A document number (`id` of sales and notes) is a prefix, two year
    // digits, two month digits and the serial. These split it for the number
    // index: the prefix with the year, and the serial's value, so numbers of
    // one kind and year are in numeric order whatever their width.
    static QString documentNumberHead(const QString& column) {
        return QStringLiteral("substr(%1, 1, length(rtrim(%1, '0123456789')) + 2)").arg(column);
    }
    static QString documentNumberSerial(const QString& column) {
        return QStringLiteral("CAST(substr(%1, length(rtrim(%1, '0123456789')) + 5) AS INTEGER)").arg(column);
    }
    static inline const QString kDocumentNumberHead = documentNumberHead(QStringLiteral("id"));
    static inline const QString kDocumentNumberSerial = documentNumberSerial(QStringLiteral("id"));
    // The highest serial ever issued per prefix and year ("SINV-25", "CN25"):
    // raised by triggers whenever a sale, refund or note is stored, never
    // lowered, so a number freed by a deletion is not issued again.
    static inline const QString kDocumentNumberMarks = QStringLiteral("document_number_marks");
    static inline const QString kNotInitialized = kStoreNotInitialized;
    // How long an open waits for a restore in another window to finish.
    static constexpr std::chrono::seconds kLockWait{120};
    // A step of the open that needs the write lock waits for it as a sale
    // does (the busy timeout), this many times before the open gives up.
    static constexpr int kOpenAttempts = 6;
    // What the sales come to per calendar day, kept by triggers as sales and
    // lines are written: `derived_sales_days` groups the records of a day
    // by date, hour, kind (0 sale, 1 refund, 2 neither), payment method and
    // cashier; `derived_product_days` and `derived_product_months` sum the
    // lines of sales and refunds per product and name, which
    // `derived_product_names` numbers. A day is the first ten characters of
    // the sale's time text, so a period whose bounds leave none of a day's
    // times out takes the day whole.
    static inline const QString kUnnamedCashier = QStringLiteral("كاشير عام");
    // The same rows as those tables hold, worked out afresh from the sales
    // (`s`) that `where` picks: for the part of a day a period holds.
    static QString saleTotalsSql(const QString& where);
    static QString productTotalsSql(const QString& where);
    // The numbers of the sales invoices (not refunds), for the search by a
    // part of one: `derived_invoice_search` holds each number in capitals
    // with two end marks (U+0001) cut into runs of three characters, under a
    // key that `derived_invoice_numbers` gives the sale's number by. The key
    // is the hour of the sale's time shifted up by kInvoiceHourShift bits
    // plus a count within the hour (room for 2^28 sales an hour), so a later
    // hour has larger keys; keys below 1 << kInvoiceHourShift hold the sales
    // whose time has another shape. `derived_invoice_search_terms` lists the
    // runs in order.
    static inline const QString kInvoiceSearch = QStringLiteral("derived_invoice_search");
    static inline const QString kInvoiceNumbers = QStringLiteral("derived_invoice_numbers");
    static constexpr int kInvoiceHourShift = 28;

    explicit SqliteManager(QString path);
    ~SqliteManager();
    SqliteManager(const SqliteManager&) = delete;
    SqliteManager& operator=(const SqliteManager&) = delete;

    // Opens the file when no connection is open; does nothing otherwise.
    void initialize();
    // Told on the opening thread when an open starts building the tables and
    // indexes its file lacks: once per file, a minute or more on a big store.
    static void setBuildNotice(std::function<void()> notice);
    // Stops an open under way in this process: its running statement fails,
    // what it was building rolls back, and the open throws. The next open
    // builds it again from the start. Any thread; nothing when no open runs.
    static void interruptOpening();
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

    // Reads that grow with the store (lists, reports, the valuation) run on a
    // read-only connection of their own, inside one read transaction, so the
    // whole action sees one snapshot. The till's lookups and checkout go on
    // on the main connection meanwhile, neither waiting for the other.
    template <class Read>
    auto read(Read&& action) const -> std::invoke_result_t<Read, SqlOperations&> {
        if (!isOpen()) throw DatabaseException(kNotInitialized);
        const ReaderPool::Lease lease = m_readers->take();
        const SqliteReadTransaction snapshot(lease.connection());
        SqlOperations handle(lease.connection());
        return std::forward<Read>(action)(handle);
    }

    // The file the store opened (defined with the open).
    struct FileIdentity;

private:
    friend class SqliteManagerTestAccess;
    // Schema routines; the schema tests and the scale store drive them on files of their own.
    static void _ensureSchema(SqliteConnection& connection);
    static void _createTables(SqliteConnection& connection, int version);
    static void _onUpgrade(SqliteConnection& connection, int oldVersion, int newVersion);
    static void _ensureIndexes(SqliteConnection& connection);
    static void _ensureProductSearch(SqliteConnection& connection);
    static void _ensureProductSales(SqliteConnection& connection);
    static void _ensureSalesTotals(SqliteConnection& connection);
    static void _ensureDocumentNumberMarks(SqliteConnection& connection);
    static void _ensureSalesDays(SqliteConnection& connection);
    static void _ensureInvoiceSearch(SqliteConnection& connection);
    // Whether the file lacks a table or index that these routines build.
    static bool _lacksDerived(SqliteConnection& connection);

    SqlOperations ops() const { return SqlOperations(database()); }

    QString m_path;
    // The open may run on a worker thread while the UI thread already asks
    // for data; the connection is published only once it is ready.
    std::optional<StoreLock> m_lock;
    std::unique_ptr<FileIdentity> m_identity;  // what the commit check compares with
    std::unique_ptr<SqliteConnection> m_owned;
    std::atomic<SqliteConnection*> m_connection{nullptr};
    std::shared_ptr<ReaderPool> m_readers;
};
