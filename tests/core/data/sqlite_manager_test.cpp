#include "core/error/storage_failure.h"
#include "shared/sale_record/serial_generator.h"
#include "support/test_db.h"
#include "support/sqlite_manager_test_access.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSemaphore>

#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Compared as a whole string, so a change to the store's wording has to be made here too. The
// disk-full test also uses it as an example of an error that has nothing to do with the disk.
const QString kNotInit = QStringLiteral("Database not initialized. Call initialize() first.");

// Runs the call and turns a DatabaseException into its message. An empty result means that none
// was thrown, which is why some tests check just that the result is not empty. An exception of
// another type is not caught here and fails the test that made the call.
template <class F>
QString errorOf(F&& call) {
    try {
        call();
    } catch (const DatabaseException& e) {
        return e.message();
    }
    return {};
}

// A file that cannot be opened gives an empty array rather than an error, so two hashes show that
// nothing changed only where the file is known to be there. The test for newer schemas opens the
// file again after comparing, which settles that.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Writes a file as an older build left it: the given tables and user_version.
void makeLegacyFile(const QString& path, int version, const QString& script) {
    auto connection = SqliteConnection::open(path);
    connection->executeScript(script);
    connection->execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// Three tables and one sale. The sales table has five columns, with no payment method or order
// type, and there is no categories or store_settings table, so an upgrade from here has to add
// columns to old tables and create whole new ones while the stored sale stays.
const QString kVersion1Tables = QStringLiteral(
    "CREATE TABLE users (id TEXT PRIMARY KEY, username TEXT UNIQUE NOT NULL, display_name TEXT NOT NULL, "
    "password_hash TEXT NOT NULL, role TEXT NOT NULL, is_active INTEGER DEFAULT 1, created_at TEXT NOT NULL);"
    "CREATE TABLE products (id TEXT PRIMARY KEY, name TEXT NOT NULL, barcode TEXT UNIQUE NOT NULL, category_id TEXT, "
    "price REAL NOT NULL, wholesale_price REAL DEFAULT 0.0, min_price REAL DEFAULT 0.0, stock INTEGER DEFAULT 0, "
    "min_stock INTEGER DEFAULT 5, is_active INTEGER DEFAULT 1, created_at TEXT NOT NULL);"
    "CREATE TABLE sales (id TEXT PRIMARY KEY, total REAL NOT NULL, created_at TEXT NOT NULL, user_id TEXT, "
    "is_refund INTEGER DEFAULT 0);"
    "INSERT INTO sales (id, total, created_at) VALUES ('SINV-240100001', 10.0, '2024-01-01T10:00:00.000');");

}  // namespace

class SqliteManagerTest : public TempDirTest {};

TEST_F(SqliteManagerTest, EveryOperationOnAClosedStoreFailsWithTheSameMessage) {
    // The store is built but initialize() is not called, which is the state that each call below
    // has to report.
    SqliteManager store(path(QStringLiteral("database.db")));
    EXPECT_EQ(errorOf([&] { store.query(QStringLiteral("users")); }), kNotInit);
    EXPECT_EQ(errorOf([&] { store.insert(QStringLiteral("users"), {{QStringLiteral("id"), 1}}); }), kNotInit);
    EXPECT_EQ(errorOf([&] { store.update(QStringLiteral("users"), {{QStringLiteral("id"), 1}}); }), kNotInit);
    EXPECT_EQ(errorOf([&] { store.deleteRows(QStringLiteral("users")); }), kNotInit);
    EXPECT_EQ(errorOf([&] { store.database(); }), kNotInit);
    // One flag serves both callbacks: if either transaction() or read() ran its callback before
    // finding the store closed, it would be set.
    bool ran = false;
    EXPECT_EQ(errorOf([&] { store.transaction([&](SqlOperations&) { ran = true; }); }), kNotInit);
    EXPECT_EQ(errorOf([&] { store.read([&](SqlOperations&) { ran = true; }); }), kNotInit);
    EXPECT_FALSE(ran);
    // SQLite creates a missing file when it opens one for writing, so a file here would mean that
    // one of the calls above had opened the database on its own.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("database.db"))));
}

TEST_F(SqliteManagerTest, NewFileHasElevenTablesAtVersionSix) {
    auto store = openStore();
    auto& db = store->database();
    // The list comes from the helper, which does not report every table: the marks table checked
    // just below has columns, yet its name is not among these eleven. The same holds for the
    // counts of 11 in later tests.
    EXPECT_EQ(tableNames(db),
              (QStringList{"activity_logs", "categories", "debit_credit_note_items", "debit_credit_notes", "products",
                           "sale_items", "sales", "saved_orders", "sessions", "store_settings", "users"}));
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 6);
    EXPECT_EQ(tableColumns(db, SqliteManager::kDocumentNumberMarks), (QStringList{"prefix_year", "highest_serial"}));
    EXPECT_EQ(tableColumns(db, QStringLiteral("products")).last(), QStringLiteral("name_ar"));
    EXPECT_TRUE(tableColumns(db, QStringLiteral("categories")).contains(QStringLiteral("image_path")));
    EXPECT_EQ(tableColumns(db, QStringLiteral("sessions")),
              (QStringList{"id", "open_time", "close_time", "user_id", "user_name", "opening_balance",
                           "closing_balance", "is_open", "invoice_ids", "shift_name", "closed_by_user_name",
                           "closed_by_user_id", "terminal_name", "notes"}));
    EXPECT_EQ(tableColumns(db, QStringLiteral("store_settings")),
              (QStringList{"id", "store_name", "store_address", "store_phone", "store_email", "tax_number", "logo_path",
                           "language", "created_at", "updated_at", "vat_rate", "invoice_language", "auto_print_receipt",
                           "auto_lock_minutes", "cashier_printer_name", "kitchen_printer_name"}));
    // A note carries the business day it was issued in, after the columns it always had.
    EXPECT_EQ(tableColumns(db, QStringLiteral("debit_credit_notes")).last(), QStringLiteral("shift_id"));
    // WAL mode is stored in the database file, while synchronous and foreign_keys belong to a
    // connection and have to be set at each open. Reading them through the store's own connection
    // is therefore what shows that initialize() set them.
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);  // FULL
    // With enforcement off, SQLite neither refuses a row whose parent is missing nor cascades a
    // delete. Turning it on would change what deleting a sale does to its lines, which a later
    // test pins down.
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 0);
    // The name filter leaves out the indexes SQLite makes by itself for UNIQUE and text PRIMARY
    // KEY columns, which are named sqlite_autoindex_ and so on. A new index needs the idx_ prefix
    // to be seen here and has to be added to the list in name order.
    QStringList indexes;
    for (const auto& row : db.select(
             QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name LIKE 'idx_%' ORDER BY name")))
        indexes << row.at(0).toString();
    EXPECT_EQ(indexes, (QStringList{"idx_activity_logs_login",
                                    "idx_activity_logs_session_id",
                                    "idx_activity_logs_session_time",
                                    "idx_activity_logs_timestamp",
                                    "idx_debit_credit_note_items_note_id",
                                    "idx_debit_credit_notes_created_at",
                                    "idx_debit_credit_notes_number",
                                    "idx_debit_credit_notes_original",
                                    "idx_debit_credit_notes_shift",
                                    "idx_products_barcode_end",
                                    "idx_products_barcode_last",
                                    "idx_products_category",
                                    "idx_products_name",
                                    "idx_products_name_ar_end",
                                    "idx_products_name_ar_last",
                                    "idx_products_name_end",
                                    "idx_products_name_last",
                                    "idx_products_short",
                                    "idx_products_stock",
                                    "idx_sale_items_product_id",
                                    "idx_sale_items_sale_id",
                                    "idx_sales_created_at",
                                    "idx_sales_date_lookup",
                                    "idx_sales_number",
                                    "idx_sales_shift_id",
                                    "idx_sessions_is_open"}));
}

TEST_F(SqliteManagerTest, ReopeningChangesNothing) {
    // Compares the stored CREATE statements, so a column, index or trigger that a second open
    // added or rewrote would show. Automatic indexes have no SQL text and come out as empty
    // strings, which still count in the comparison; sorting by name keeps the order the same
    // between the two opens.
    const auto schemaOf = [](SqliteManager& store) {
        QStringList statements;
        for (const auto& row : store.database().select(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")))
            statements << row.at(0).toString();
        return statements;
    };
    auto first = openStore();
    const QStringList before = schemaOf(*first);
    first->close();
    auto second = openStore();
    EXPECT_EQ(schemaOf(*second), before);
    // Equal schemas would also pass if both opens left out the same column, so the column counts
    // are fixed here as numbers of their own.
    EXPECT_EQ(tableColumns(second->database(), QStringLiteral("sales")).size(), 16);
    EXPECT_EQ(tableColumns(second->database(), QStringLiteral("sale_items")).size(), 10);
}

// Without a conflict algorithm, insert() replaces: SQLite deletes the row that clashes and adds a
// new one. The new row gets its own rowid, picked while the old row is still there, so the two
// returned ids differ and the last check finds just the second. A rowid kept from before such an
// insert no longer leads to the row.
TEST_F(SqliteManagerTest, InsertReplacesARowWithTheSameKey) {
    auto store = openStore();
    const SqlValues first{{"id", "c1"}, {"name", "Drinks"}, {"sort_order", 1}};
    const qint64 firstId = store->insert(QStringLiteral("categories"), first);
    const qint64 secondId =
        store->insert(QStringLiteral("categories"), {{"id", "c1"}, {"name", "Drinks"}, {"sort_order", 7}});
    EXPECT_NE(firstId, secondId);
    const auto rows = store->query(QStringLiteral("categories"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(QStringLiteral("sort_order")).toInt(), 7);
    EXPECT_EQ(store->database().scalar(QStringLiteral("SELECT rowid FROM categories")).toLongLong(), secondId);
}

// The second row has the same id but another name, so the clash is on the key alone. Abort has to
// raise the error and leave the first row as it was, where the default would have turned Drinks
// into Food.
TEST_F(SqliteManagerTest, InsertWithAbortRefusesADuplicateKey) {
    auto store = openStore();
    store->insert(QStringLiteral("categories"), {{"id", "c1"}, {"name", "Drinks"}}, ConflictAlgorithm::Abort);
    EXPECT_THROW(
        store->insert(QStringLiteral("categories"), {{"id", "c1"}, {"name", "Food"}}, ConflictAlgorithm::Abort),
        DatabaseException);
    EXPECT_EQ(store->query(QStringLiteral("categories")).first().value(QStringLiteral("name")).toString(),
              QStringLiteral("Drinks"));
}

TEST_F(SqliteManagerTest, QueryBuildsEveryClauseAndKeepsColumnOrder) {
    auto store = openStore();
    // Rows c0 to c4 get sort orders 0 to 4. The filter below 4 leaves 0 to 3, the descending order
    // makes that 3, 2, 1, 0, and the limit keeps 3 and 2, so the second row is n2.
    for (int i = 0; i < 5; ++i)
        store->insert(
            QStringLiteral("categories"),
            {{"id", QStringLiteral("c%1").arg(i)}, {"name", QStringLiteral("n%1").arg(i)}, {"sort_order", i}});
    // The columns are asked for in the reverse of their order in the table, to show that the
    // result follows the request. Designated initializers have to keep the order in which the
    // options struct declares its members, so these lines cannot be shuffled.
    const auto rows = store->query(QStringLiteral("categories"), {.columns = {"sort_order", "name"},
                                                                  .limit = 2,
                                                                  .orderBy = QStringLiteral("sort_order DESC"),
                                                                  .where = QStringLiteral("sort_order < ?"),
                                                                  .whereArgs = {4}});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].columns(), (QStringList{"sort_order", "name"}));
    EXPECT_EQ(rows[0].value(QStringLiteral("sort_order")).toInt(), 3);
    EXPECT_EQ(rows[1].value(QStringLiteral("name")).toString(), QStringLiteral("n2"));
}

TEST_F(SqliteManagerTest, UpdateAndDeleteReportRowsChanged) {
    auto store = openStore();
    store->insert(QStringLiteral("categories"), {{"id", "a"}, {"name", "a"}});
    store->insert(QStringLiteral("categories"), {{"id", "b"}, {"name", "b"}});
    // A filter that matches nothing gives 0 and no exception, so a caller who needs the row to
    // exist has to look at the count. Without a filter, as two lines down, both rows change.
    EXPECT_EQ(store->update(QStringLiteral("categories"), {{"sort_order", 9}}, QStringLiteral("id = ?"), {"zzz"}), 0);
    EXPECT_EQ(store->deleteRows(QStringLiteral("categories"), QStringLiteral("id = ?"), {"zzz"}), 0);
    EXPECT_EQ(store->update(QStringLiteral("categories"), {{"sort_order", 9}}), 2);
    EXPECT_EQ(store->deleteRows(QStringLiteral("categories"), QStringLiteral("id = ?"), {"a"}), 1);
}

TEST_F(SqliteManagerTest, QuotesInValuesAreDataNotSql) {
    auto store = openStore();
    // Pasted into the SQL text, this would end the string literal early and drop the sales table.
    // The text has to be stored and found again as it stands, and the table still has to be there.
    const QString hostile = QStringLiteral("x'); DROP TABLE sales; --");
    store->insert(QStringLiteral("categories"), {{"id", hostile}, {"name", hostile}});
    const auto rows =
        store->query(QStringLiteral("categories"), {.where = QStringLiteral("name = ?"), .whereArgs = {hostile}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(tableNames(store->database()).contains(QStringLiteral("sales")));
}

TEST_F(SqliteManagerTest, TextWithHalfASurrogatePairIsRefusedNeverStoredAsAQuestionMark) {
    auto store = openStore();
    // This row is the bait. If half a pair were turned into a question mark, the insert below
    // would replace this very row, since its id would be the same, and the lookup would find it.
    store->insert(QStringLiteral("categories"), {{"id", QStringLiteral("x?y")}, {"name", QStringLiteral("x?y")}});
    // 0xD800 is the first half of a surrogate pair and 0xDC00 the second; here each stands between
    // two ordinary letters without its partner, so neither string has a valid UTF-8 form.
    const QString high = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y");
    const QString low = QStringLiteral("x") + QChar(0xDC00) + QStringLiteral("y");
    for (const QString& broken : {high, low}) {
        // Written, it would read back as "x?y"; looked up, it would find "x?y".
        EXPECT_FALSE(errorOf([&] {
                         store->insert(QStringLiteral("categories"), {{"id", broken}, {"name", broken}});
                     }).isEmpty());
        EXPECT_FALSE(errorOf([&] {
                         store->query(QStringLiteral("categories"),
                                      {.where = QStringLiteral("name = ?"), .whereArgs = {broken}});
                     }).isEmpty());
    }
    // One row means that neither broken text was stored in some other form beside the bait. A
    // change into a question mark would have replaced the bait and left the count at 1, so that
    // case is caught by the two error checks in the loop.
    EXPECT_EQ(store->query(QStringLiteral("categories")).size(), 1);
    // A whole pair is an ordinary character.
    const QString pair = QStringLiteral("x") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("y");
    // The two halves together are the single code point U+1F600: 0x3D shifted left by ten bits,
    // plus 0x200, plus 0x10000. It has to be stored and found like other text, so the check for
    // broken pairs may not refuse surrogates as such.
    store->insert(QStringLiteral("categories"), {{"id", pair}, {"name", pair}});
    EXPECT_EQ(
        store->query(QStringLiteral("categories"), {.where = QStringLiteral("name = ?"), .whereArgs = {pair}}).size(),
        1);
}

TEST_F(SqliteManagerTest, AFullDiskIsNotedUntilAWriteReachesTheDiskAgain) {
    auto store = openStore();
    // The disk-full mark is static and outlives a store, so it is cleared first in case an earlier
    // test in this process left it set.
    StorageFailure::noteWriteSucceeded();
    SqliteConnection& db = store->database();
    // Caps the file at the number of pages it already has. The new table below needs a page of its
    // own, so SQLite reports a full database without the real disk having to fill up.
    db.scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(db.scalar(QStringLiteral("PRAGMA page_count")).toInt()));
    int code = 0;
    try {
        db.execute(QStringLiteral("CREATE TABLE grows (note TEXT)"));
    } catch (const DatabaseException& e) {
        code = e.code();
    }
    // SQLite may return an extended code, which keeps the primary one in its low byte; the mask
    // makes the comparison hold for both forms.
    EXPECT_EQ(code & 0xff, 13);  // SQLITE_FULL: "database or disk is full"
    EXPECT_TRUE(StorageFailure::isDiskFull());
    // While the mark stands, an error that says nothing useful about its cause is described as a
    // full disk. An error with a clear cause keeps its own text: 2067 is 19 + 8 * 256, the
    // constraint error in its form for a UNIQUE clash.
    EXPECT_EQ(StorageFailure::describe(DatabaseException(kNotInit), false), StorageFailure::diskFullText(false));
    EXPECT_EQ(StorageFailure::describe(DatabaseException(QStringLiteral("UNIQUE constraint failed"), 2067), false),
              QStringLiteral("UNIQUE constraint failed"));

    // Raising the cap makes room again, but the mark is expected to go with the write that
    // follows: once the transaction has returned, the same error as before is described by its own
    // message.
    db.scalar(QStringLiteral("PRAGMA max_page_count = 100000"));
    store->transaction([](SqlOperations& tx) { tx.execute(QStringLiteral("CREATE TABLE grows (note TEXT)")); });
    EXPECT_FALSE(StorageFailure::isDiskFull());
    EXPECT_EQ(StorageFailure::describe(DatabaseException(kNotInit), false), kNotInit);
}

TEST_F(SqliteManagerTest, TransactionThatThrowsLeavesNothingBehind) {
    auto store = openStore();
    // The callback throws something other than a DatabaseException after both inserts have
    // succeeded. The transaction has to roll back for that type too and pass the exception on
    // unchanged, or the sale would stay in the store although the caller saw a failure.
    EXPECT_THROW(store->transaction([](SqlOperations& tx) {
        tx.insert(QStringLiteral("sales"), {{"id", "S1"}, {"total", 10.0}, {"created_at", "2026-01-01T00:00:00.000"}});
        tx.insert(QStringLiteral("sale_items"), {{"id", "L1"},
                                                 {"sale_id", "S1"},
                                                 {"product_id", "p"},
                                                 {"product_name", "p"},
                                                 {"quantity", 1},
                                                 {"price", 10},
                                                 {"subtotal", 10}});
        throw std::runtime_error("printer on fire");
    }),
                 std::runtime_error);
    EXPECT_TRUE(store->query(QStringLiteral("sales")).isEmpty());
    EXPECT_TRUE(store->query(QStringLiteral("sale_items")).isEmpty());
    // The store is usable afterwards.
    const int value = store->transaction([](SqlOperations& tx) {
        // The transaction returns what its callback returns. That it can start and commit at all
        // shows that the one that failed did not leave the connection inside an open transaction.
        tx.insert(QStringLiteral("categories"), {{"id", "a"}, {"name", "a"}});
        return 42;
    });
    EXPECT_EQ(value, 42);
    EXPECT_EQ(store->query(QStringLiteral("categories")).size(), 1);
}

TEST_F(SqliteManagerTest, InitializeTwiceKeepsTheConnectionAndCloseIsIdempotent) {
    auto store = openStore();
    // The address is kept to show that a second initialize() leaves an open connection in place,
    // so a reference taken from database() before it still refers to the same object. It is
    // compared before close() and not used after it.
    SqliteConnection* first = &store->database();
    store->initialize();
    EXPECT_EQ(&store->database(), first);
    store->close();
    store->close();
    EXPECT_FALSE(store->isOpen());
    store->initialize();
    EXPECT_TRUE(store->isOpen());
    EXPECT_EQ(tableNames(store->database()).size(), 11);
}

// A long read in the background keeps one snapshot while the till writes
// and looks up on its own connection; neither waits for the other.
TEST_F(SqliteManagerTest, ABackgroundReadNeitherWaitsForTheTillNorHoldsItUp) {
    auto store = openStore();
    const auto sale = [](const char* id) {
        return SqlValues{{"id", id}, {"total", 10.0}, {"created_at", "2026-01-01T10:00:00.000"}};
    };
    store->insert(QStringLiteral("sales"), sale("SINV-1"));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM sales");
    // The semaphores fix the order of steps: the background read counts, the till writes and looks
    // up, then the read counts again. Without them the write could come before the first count or
    // after the second, and the test would pass without having shown anything.
    QSemaphore reading;
    QSemaphore written;
    int before = -1;
    int during = -1;
    bool tillWentOn = false;
    std::thread background([&] {
        store->read([&](SqlOperations& ops) {
            // This count has to come before the release below. In WAL mode a read transaction
            // takes its snapshot at its first actual read, so a signal given earlier would let the
            // till's sale slip into the snapshot.
            before = ops.scalar(count).toInt();
            reading.release();
            // A till held up by this read would leave this wait to run out.
            tillWentOn = written.tryAcquire(1, 30000);
            during = ops.scalar(count).toInt();
        });
    });
    // Waits until the reader holds its snapshot; from here to the next release, the till works
    // while that read is still open.
    reading.acquire();
    store->transaction(
        [&](SqlOperations& tx) { tx.insert(QStringLiteral("sales"), sale("SINV-2"), ConflictAlgorithm::Abort); });
    const QVariant found = store->database().scalar(QStringLiteral("SELECT id FROM sales WHERE id = 'SINV-2'"));
    written.release();
    // The two counts and the flag are plain variables written by the other thread, so they may be
    // read only after the join.
    background.join();

    EXPECT_TRUE(tillWentOn);
    EXPECT_EQ(found.toString(), QStringLiteral("SINV-2"));
    EXPECT_EQ(during, before) << "one snapshot for the whole read";
    // A new read takes a new snapshot and sees both sales, where the long read counted 1 both
    // times.
    EXPECT_EQ(store->read([&](SqlOperations& ops) { return ops.scalar(count).toInt(); }), 2);

    // Readers close with the store and open again with it.
    store->close();
    EXPECT_EQ(errorOf([&] { store->read([&](SqlOperations& ops) { return ops.scalar(count); }); }), kNotInit);
    store->initialize();
    EXPECT_EQ(store->read([&](SqlOperations& ops) { return ops.scalar(count).toInt(); }), 2);
}

// The writer is used by the till, the write thread and the pages' own
// writes at once, with SQLite's own lock left out: its lock alone must keep
// each statement and each transaction whole.
TEST_F(SqliteManagerTest, ThreadsSharingTheWriterEachKeepTheirStatementsAndTransactionsWhole) {
    auto store = openStore();
    constexpr int kThreads = 4;
    constexpr int kSales = 150;
    // Mismatches found in the threads are added up here and checked once after the joins; several
    // threads may add at the same time, hence the atomic.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop variable goes on changing while
        // the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kSales; ++i) {
                const QString id = QStringLiteral("SINV-%1-%2").arg(t).arg(i);
                SqliteConnection& db = store->database();
                // One sale in three goes through a transaction and the others through a single
                // statement, so for each thread 50 transactions and 100 plain inserts meet those
                // of the other threads on the same connection.
                if (i % 3 == 0) {
                    store->transaction([&](SqlOperations& tx) {
                        tx.insert(QStringLiteral("sales"),
                                  {{"id", id}, {"total", 1.0}, {"created_at", "2026-01-01T10:00:00.000"}},
                                  ConflictAlgorithm::Abort);
                        // Inside the transaction, only its own row of this thread is new.
                        if (tx.scalar(QStringLiteral("SELECT total FROM sales WHERE id = ?"), {id}).toDouble() != 1.0)
                            ++wrong;
                    });
                } else {
                    db.execute(QStringLiteral("INSERT INTO sales (id, total, created_at) VALUES (?, 1.0, ?)"),
                               {id, QStringLiteral("2026-01-01T10:00:00.000")});
                }
                int mine = 0;
                // The pattern takes in the dash after the thread number, so each thread counts its
                // own rows whatever the others are doing. After sale i it has stored i + 1 of
                // them: 1 after the first, 150 after the last. The lone percent sign at the end is
                // no placeholder to arg() and stays in the text as the wildcard.
                db.forEach(QStringLiteral("SELECT id FROM sales WHERE id LIKE ?"), {QStringLiteral("SINV-%1-%").arg(t)},
                           [&](const SqliteStatement& row) { mine += row.text(0).startsWith("SINV-") ? 1 : 0; });
                if (mine != i + 1) ++wrong;
                if (db.select(QStringLiteral("SELECT id FROM sales WHERE id = ?"), {id}).size() != 1) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(store->database().scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), kThreads * kSales);
}

// Counting the library's memory takes one lock shared by every connection of
// the process: a worker's long read holding it, while its thread waits for a
// core, would hold up the till's barcode lookups.
TEST_F(SqliteManagerTest, NoConnectionCountsItsMemoryUnderTheProcessWideLock) {
    auto store = openStore();
    store->insert(QStringLiteral("sales"),
                  SqlValues{{"id", "SINV-1"}, {"total", 10.0}, {"created_at", "2026-01-01T10:00:00.000"}});
    EXPECT_EQ(store->read([](SqlOperations& ops) { return ops.scalar(QStringLiteral("SELECT COUNT(*) FROM sales")); })
                  .toInt(),
              1);
    // The insert has used the writer and the count a read, so the library holds memory by now. A
    // figure of 0 means that its memory statistics are switched off. At run time that can be done
    // only before SQLite is initialized, so it has to come ahead of the first connection in the
    // process.
    EXPECT_EQ(sqlite3_memory_used(), 0);
}

TEST_F(SqliteManagerTest, DeletingASaleLeavesItsLinesSinceCascadesAreOff) {
    auto store = openStore();
    store->insert(QStringLiteral("sales"), {{"id", "S1"}, {"total", 10.0}, {"created_at", "2026-01-01T00:00:00.000"}});
    store->insert(QStringLiteral("sale_items"), {{"id", "L1"},
                                                 {"sale_id", "S1"},
                                                 {"product_id", "p"},
                                                 {"product_name", "p"},
                                                 {"quantity", 1},
                                                 {"price", 10},
                                                 {"subtotal", 10}});
    // The line stays behind without its sale, so code that deletes a sale has to delete the lines
    // itself.
    store->deleteRows(QStringLiteral("sales"), QStringLiteral("id = ?"), {"S1"});
    EXPECT_EQ(store->query(QStringLiteral("sale_items")).size(), 1);
}

TEST_F(SqliteManagerTest, VersionOneFileIsUpgradedWithItsDataKept) {
    makeLegacyFile(path(QStringLiteral("database.db")), 1, kVersion1Tables);
    auto store = openStore();
    auto& db = store->database();
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 6);
    // The old file had three tables, so eight are new. The checks below then look at columns
    // missing from the old tables and at columns of tables the upgrade had to create.
    EXPECT_EQ(tableNames(db).size(), 11);
    EXPECT_EQ(tableColumns(db, QStringLiteral("users")).last(), QStringLiteral("photo_path"));
    const QStringList sales = tableColumns(db, QStringLiteral("sales"));
    for (const auto* column : {"items_count", "cashier_name", "shift_id", "order_type", "payment_method",
                               "discount_amount", "session_id", "date", "table_number", "guests_count"})
        EXPECT_TRUE(sales.contains(QString::fromLatin1(column))) << column;
    EXPECT_TRUE(tableColumns(db, QStringLiteral("categories")).contains(QStringLiteral("image_path")));
    EXPECT_TRUE(tableColumns(db, QStringLiteral("store_settings")).contains(QStringLiteral("kitchen_printer_name")));
    const auto rows = store->query(QStringLiteral("sales"));
    ASSERT_EQ(rows.size(), 1);
    // The old sale was stored without these two columns, so the values come from the upgrade. Code
    // that reads sales can count on finding them in old rows too.
    EXPECT_EQ(rows.first().value(QStringLiteral("payment_method")).toString(), QStringLiteral("cash"));
    EXPECT_EQ(rows.first().value(QStringLiteral("order_type")).toString(), QStringLiteral("take_away"));
}

namespace {

// A version-six file with the tables alone, as a build before anything the
// store derives from them wrote it, holding the rows `script` inserts.
void writeVersionSixFile(const QString& file, const QString& script) {
    auto connection = SqliteConnection::open(file);
    SqliteManagerTestAccess::createTables(*connection, 6);
    // The file already bears the present version, so no step tied to a lower version number
    // applies to it. Whatever is missing has to be noticed by looking at the file itself.
    connection->execute(QStringLiteral("PRAGMA user_version = 6"));
    connection->executeScript(script);
}

// A version-six file as the till wrote it before the search index, the sold
// totals and the number index: two products, two sales and a refund.
void writeFileFromBeforeTheDerivedTables(const QString& file) {
    // The refunded unit is recorded twice: as one refunded unit on line L1 of the original sale,
    // and as line L3 of the credit note. Totals worked out from these rows must count it once.
    writeVersionSixFile(
        file,
        QStringLiteral(
            "INSERT INTO products (id, name, barcode, price, stock, created_at) VALUES "
            "('6281001', 'Saffron Rice', '6281001', 12, 40, '2025-01-01T08:00:00.000'),"
            "('6281002', 'Cumin', '6281002', 4, 9, '2025-01-01T08:00:00.000');"
            "INSERT INTO sales (id, total, created_at, is_refund) VALUES "
            "('SINV-250100041', 36, '2025-01-05T10:00:00.000', 0), ('SINV-250300007', 4, '2025-03-02T10:00:00.000', 0),"
            "('CN250300002', -12, '2025-03-03T10:00:00.000', 1);"
            "INSERT INTO sale_items (id, sale_id, product_id, product_name, quantity, price, subtotal, "
            "wholesale_price, "
            "refunded_quantity) VALUES "
            "('L1', 'SINV-250100041', '6281001', 'Saffron Rice', 3, 12, 36, 8, 1),"
            "('L2', 'SINV-250300007', '6281002', 'Cumin', 1, 4, 4, 2.5, 0),"
            "('L3', 'CN250300002', '6281001', 'Saffron Rice', 1, 12, 12, 8, 0);"));
}

}  // namespace

// A file the till wrote before the search index, the sold totals and the
// number index: its rows stay as they were, and what the store derives from
// them is there at the first open, ready for the search, the valuation and
// the next number.
TEST_F(SqliteManagerTest, AVersionSixFileFromBeforeTheDerivedTablesGainsThemWithItsRowsKept) {
    writeFileFromBeforeTheDerivedTables(path(QStringLiteral("database.db")));
    auto store = openStore();
    SqliteConnection& db = store->database();
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 6);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 3);
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM sale_items ORDER BY id)")).toString(),
        QStringLiteral("L1,L2,L3"));

    // The valuation's totals: the refund document counts through the refunded unit on its sale.
    QStringList totals;
    for (const SqlRow& row :
         db.select(QStringLiteral("SELECT product_id, sold_qty, refunded_qty, sold_cost, product_name "
                                  "FROM derived_product_sales ORDER BY product_id")))
        totals << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(row.at(0).toString())
                      .arg(row.at(1).toDouble())
                      .arg(row.at(2).toDouble())
                      .arg(row.at(3).toDouble())
                      .arg(row.at(4).toString());
    // For Saffron Rice, 3 sold and 1 returned leave 2 units at a cost of 8, hence 16; counting
    // line L3 as a sale too would give 4 sold. Cumin has 1 sold at 2.5 and nothing returned.
    EXPECT_EQ(totals,
              (QStringList{QStringLiteral("6281001 3 1 16 Saffron Rice"), QStringLiteral("6281002 1 0 2.5 Cumin")}));

    // Text inside a name finds its product through the index.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT p.id FROM derived_product_search f JOIN products p ON p.rowid = f.rowid "
                                       "WHERE derived_product_search MATCH '\"ffro\"'"))
                  .toString(),
              QStringLiteral("6281001"));

    // The next numbers follow the stored ones of the year.
    const SqlOperations ops(db);
    // The serial runs through the year, not the month: the highest sale of 2025 is 41, from
    // January, although the March sale ends in 7. The next is therefore 42 under the March prefix
    // 2503. Credit notes count in a series of their own, from 2 to 3.
    const QDateTime march(QDate(2025, 3, 20), QTime(9, 0));
    EXPECT_EQ(SerialGenerator::generateNextSalesInvoiceId(ops, march).value_or(QString()),
              QStringLiteral("SINV-250300042"));
    EXPECT_EQ(SerialGenerator::generateNextCreditNoteId(ops, march).value_or(QString()), QStringLiteral("CN250300003"));

    // A sale after the upgrade adds to the totals like any other.
    store->transaction([&](SqlOperations& tx) {
        tx.insert(QStringLiteral("sales"),
                  {{"id", "SINV-250300042"}, {"total", 8.0}, {"created_at", "2025-03-20T09:00:00.000"}},
                  ConflictAlgorithm::Abort);
        tx.insert(QStringLiteral("sale_items"),
                  {{"id", "L4"},
                   {"sale_id", "SINV-250300042"},
                   {"product_id", "6281002"},
                   {"product_name", "Cumin"},
                   {"quantity", 2},
                   {"price", 4},
                   {"subtotal", 8},
                   {"wholesale_price", 2.5}},
                  ConflictAlgorithm::Abort);
    });
    // The 1 from the old file plus the 2 just sold. The store has not been opened again in
    // between, so the total has to be kept up as lines are stored and not just at an open.
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT sold_qty FROM derived_product_sales WHERE product_id = '6281002'")).toDouble(),
        3);
}

// A file from before the marks of issued numbers: what it holds and what
// its refunds and notes name is taken as issued, so a sale deleted before
// the upgrade that a note still names keeps its number. Older builds keep
// opening and writing the file, and what they store raises the marks too.
TEST_F(SqliteManagerTest, AFileFromBeforeTheNumberMarksIsSeededFromWhatItHoldsAndNames) {
    const QString file = path(QStringLiteral("database.db"));
    // For sales of 2025 the file holds serial 7, while its refund names 11 and its note names 15,
    // so the next is 16. The sale with serial 30 belongs to 2024 and does not count. For credit
    // notes the refund has 2 and the note has 4, so the next is 5.
    writeVersionSixFile(
        file, QStringLiteral(
                  "INSERT INTO sales (id, total, created_at, is_refund, original_sale_id) VALUES "
                  "('SINV-250300007', 4, '2025-03-02T10:00:00.000', 0, NULL),"
                  "('CN250300002', 12, '2025-03-03T10:00:00.000', 1, 'SINV-250300011'),"
                  "('SINV-240900030', 4, '2024-09-02T10:00:00.000', 0, NULL);"
                  "INSERT INTO debit_credit_notes (id, type, original_invoice_id, original_invoice_date, "
                  "original_invoice_total, net_change, vat_change, grand_total_change, created_at, cashier_name, "
                  "cashier_username) VALUES ('CN250300004', 'credit', 'SINV-250300015', '2025-03-04T09:00:00.000', "
                  "10, 1, 0.15, 1.15, '2025-03-04T12:00:00.000', 'c', 'c');"));
    const QDateTime march(QDate(2025, 3, 20), QTime(9, 0));
    // Asks for both numbers without storing anything. Asking does not use a number up, so the same
    // pair can be expected twice in a row.
    const auto next = [&](SqliteManager& store) -> QString {
        const SqlOperations ops(store.database());
        return SerialGenerator::generateNextSalesInvoiceId(ops, march).value_or(QString()) + QLatin1Char(' ') +
               SerialGenerator::generateNextCreditNoteId(ops, march).value_or(QString());
    };
    {
        auto store = openStore();
        EXPECT_EQ(store->database().scalar(QStringLiteral("PRAGMA user_version")).toInt(), 6);
        EXPECT_EQ(next(*store), QStringLiteral("SINV-250300016 CN250300005"));
        // Deleting every document the marks were seeded from changes nothing.
        store->database().executeScript(QStringLiteral("DELETE FROM sales; DELETE FROM debit_credit_notes;"));
        // No rows are left to derive a number from, so the answer has to come from the marks.
        // Without them both series would start afresh and give out numbers already issued.
        EXPECT_EQ(next(*store), QStringLiteral("SINV-250300016 CN250300005"));
    }
    {
        // An older build opens the file as it always did, stores a sale with
        // the number it derives from the stored ones, and deletes it again.
        auto connection = SqliteConnection::open(file);
        SqliteManagerTestAccess::ensureSchema(*connection);
        SqliteManagerTestAccess::ensureIndexes(*connection);
        SqliteManagerTestAccess::ensureProductSearch(*connection);
        SqliteManagerTestAccess::ensureProductSales(*connection);
        connection->execute(
            QStringLiteral("INSERT OR REPLACE INTO sales (id, total, created_at) "
                           "VALUES ('SINV-250300020', 4, '2025-03-20T09:00:00.000')"));
        // The sale is gone before the store opens the file again, so the next open cannot learn of
        // serial 20 from the rows. The expected 21 shows that the mark was raised when the sale
        // was stored; the credit notes, untouched here, stay at 5.
        connection->execute(QStringLiteral("DELETE FROM sales WHERE id = 'SINV-250300020'"));
    }
    auto store = openStore();
    EXPECT_EQ(next(*store), QStringLiteral("SINV-250300021 CN250300005"));
}

// The first open of a big store builds for minutes; the window says so, and
// a till closed meanwhile stops the build. What was built is whole, the rest
// is built by the next open, and the rows are untouched.
TEST_F(SqliteManagerTest, AnOpenStoppedWhileBuildingLeavesTheFileWholeAndTheNextOpenFinishesIt) {
    const QString file = path(QStringLiteral("database.db"));
    writeFileFromBeforeTheDerivedTables(file);
    int notices = 0;
    // The notice is set for the class, not for one store, so it applies to each open that follows
    // until it is replaced. Stopping from inside it hits the open at a known point, when the build
    // has been announced but is not finished.
    SqliteManager::setBuildNotice([&] {
        ++notices;
        SqliteManager::interruptOpening();
    });
    {
        SqliteManager store(file);
        // To the caller, a stopped build looks like other failures to open: a DatabaseException.
        EXPECT_THROW(store.initialize(), DatabaseException);
    }
    EXPECT_EQ(notices, 1);
    {
        // A bare connection is used to look at the file, since opening it through the store would
        // build the missing parts and hide what the stopped open left. A scalar without a matching
        // row gives an invalid value, which here means that the table does not exist.
        auto connection = SqliteConnection::open(file);
        EXPECT_TRUE(SqliteManagerTestAccess::lacksDerived(*connection));
        EXPECT_FALSE(
            connection->scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'derived_product_sales'"))
                .isValid());
        EXPECT_EQ(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items")).toInt(), 3);
    }

    // Told again, and let through this time.
    SqliteManager::setBuildNotice([&] { ++notices; });
    {
        auto store = openStore();
        EXPECT_FALSE(SqliteManagerTestAccess::lacksDerived(store->database()));
        EXPECT_EQ(store->database()
                      .scalar(QStringLiteral("SELECT sold_qty FROM derived_product_sales WHERE product_id = '6281001'"))
                      .toDouble(),
                  3);
    }
    EXPECT_EQ(notices, 2);
    // Built once: a later open has nothing to build and says nothing.
    openStore();
    EXPECT_EQ(notices, 2);
    // The notice refers to a local counter of this test and would outlive it, so it has to be
    // cleared before the test returns; a later build in this process would otherwise write to a
    // variable that is gone.
    SqliteManager::setBuildNotice({});
    // With no open under way a stop is a no-op, not a trap for the next open.
    SqliteManager::interruptOpening();
    // An interrupt that was remembered instead of dropped would make this open fail.
    EXPECT_NO_THROW(openStore());
}

TEST_F(SqliteManagerTest, VersionThreeCategoriesGainImages) {
    makeLegacyFile(path(QStringLiteral("database.db")), 3,
                   QStringLiteral("CREATE TABLE categories (id TEXT PRIMARY KEY, name TEXT UNIQUE NOT NULL, "
                                  "sort_order INTEGER DEFAULT 0);"
                                  "INSERT INTO categories VALUES ('Drinks', 'Drinks', 1);"));
    auto store = openStore();
    // The new column comes last and the old ones keep their places, as SQLite adds columns at the
    // end. Code that reads this table by position still finds the first three where they were.
    EXPECT_EQ(tableColumns(store->database(), QStringLiteral("categories")),
              (QStringList{"id", "name", "sort_order", "image_path"}));
    EXPECT_EQ(store->query(QStringLiteral("categories")).size(), 1);
}

TEST_F(SqliteManagerTest, VersionSixCategoriesWithoutImagesAreRepaired) {
    // The version number claims that the file is up to date although the column is missing, so an
    // upgrade that trusted the number alone would skip it. The open has to look at the table's
    // columns as well.
    makeLegacyFile(path(QStringLiteral("database.db")), 6,
                   QStringLiteral("CREATE TABLE categories (id TEXT PRIMARY KEY, name TEXT UNIQUE NOT NULL, "
                                  "sort_order INTEGER DEFAULT 0);"));
    auto store = openStore();
    EXPECT_TRUE(tableColumns(store->database(), QStringLiteral("categories")).contains(QStringLiteral("image_path")));
    EXPECT_EQ(tableNames(store->database()).size(), 11);
}

TEST_F(SqliteManagerTest, NewerSchemaIsRefusedAndLeftUntouched) {
    const QString file = path(QStringLiteral("database.db"));
    // Version 7 is one above the highest this store knows, so the file has to be refused rather
    // than worked on with a schema it may not fit.
    makeLegacyFile(file, 7, QStringLiteral("CREATE TABLE future (id TEXT);"));
    const QByteArray before = fileHash(file);
    SqliteManager store(file);
    const QString error = errorOf([&] { store.initialize(); });
    EXPECT_TRUE(error.contains(QStringLiteral("newer version"))) << error.toStdString();
    EXPECT_FALSE(store.isOpen());
    // The same bytes as before: switching a file to WAL already changes its header, so the version
    // has to be read and refused before that setting and before any table is created.
    EXPECT_EQ(fileHash(file), before);
    // Opened read-only, so the check itself cannot alter the file. The version and the single
    // table show that no part of this store's own schema was added.
    auto check = SqliteConnection::open(file, SqliteConnection::Mode::ReadOnly);
    EXPECT_EQ(check->scalar(QStringLiteral("PRAGMA user_version")).toInt(), 7);
    EXPECT_EQ(tableNames(*check), QStringList{QStringLiteral("future")});
}

TEST_F(SqliteManagerTest, UnopenableFileFailsAndStaysClosed) {
    // SQLite creates a missing file but not the folders above it, so this path cannot be opened.
    // After the failure the store has to count as closed, not half open.
    SqliteManager store(path(QStringLiteral("missing/folder/database.db")));
    EXPECT_THROW(store.initialize(), DatabaseException);
    EXPECT_FALSE(store.isOpen());
}
