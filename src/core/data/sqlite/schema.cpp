// The whole schema of the database file and the routines that create,
// repair and upgrade it. Column order matters: older files were built by
// these statements, and readers may rely on it.
#include "core/data/sqlite/sqlite_manager.h"

#include <sqlite3.h>

#include <optional>
#include <tuple>

namespace {

const QString kCreateUsers = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS users ("
    "id TEXT PRIMARY KEY, "
    "username TEXT UNIQUE NOT NULL, "
    "display_name TEXT NOT NULL, "
    "password_hash TEXT NOT NULL, "
    "role TEXT NOT NULL, "
    "is_active INTEGER DEFAULT 1, "
    "photo_path TEXT, "
    "created_at TEXT NOT NULL)");

const QString kCreateProducts = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS products ("
    "id TEXT PRIMARY KEY, "
    "name TEXT NOT NULL, "
    "barcode TEXT UNIQUE NOT NULL, "
    "category_id TEXT, "
    "price REAL NOT NULL, "
    "wholesale_price REAL DEFAULT 0.0, "
    "min_price REAL DEFAULT 0.0, "
    "stock INTEGER DEFAULT 0, "
    "min_stock INTEGER DEFAULT 5, "
    "is_active INTEGER DEFAULT 1, "
    "image_path TEXT, "
    "created_at TEXT NOT NULL)");

const QString kCreateSales = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS sales ("
    "id TEXT PRIMARY KEY, "
    "total REAL NOT NULL, "
    "items_count INTEGER DEFAULT 0, "
    "created_at TEXT NOT NULL, "
    "cashier_name TEXT, "
    "user_id TEXT, "
    "shift_id TEXT, "
    "is_refund INTEGER DEFAULT 0, "
    "original_sale_id TEXT, "
    "session_id TEXT, "
    "date TEXT, "
    "order_type TEXT DEFAULT 'take_away', "
    "table_number INTEGER DEFAULT 0, "
    "guests_count INTEGER DEFAULT 1, "
    "payment_method TEXT DEFAULT 'cash', "
    "discount_amount REAL DEFAULT 0.0)");

const QString kCreateSaleItems = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS sale_items ("
    "id TEXT PRIMARY KEY, "
    "sale_id TEXT NOT NULL, "
    "product_id TEXT NOT NULL, "
    "product_barcode TEXT, "
    "product_name TEXT NOT NULL, "
    "quantity REAL NOT NULL, "
    "price REAL NOT NULL, "
    "subtotal REAL NOT NULL, "
    "wholesale_price REAL DEFAULT 0.0, "
    "refunded_quantity REAL DEFAULT 0.0, "
    "FOREIGN KEY (sale_id) REFERENCES sales(id) ON DELETE CASCADE)");

const QString kCreateActivityLogs = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS activity_logs ("
    "id TEXT PRIMARY KEY, "
    "type TEXT NOT NULL, "
    "description TEXT NOT NULL, "
    "user_name TEXT NOT NULL, "
    "session_id TEXT, "
    "timestamp TEXT NOT NULL, "
    "details TEXT)");

const QString kCreateSessions = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS sessions ("
    "id TEXT PRIMARY KEY, "
    "open_time TEXT NOT NULL, "
    "close_time TEXT, "
    "user_id TEXT NOT NULL, "
    "user_name TEXT NOT NULL, "
    "opening_balance REAL DEFAULT 0.0, "
    "closing_balance REAL DEFAULT 0.0, "
    "is_open INTEGER DEFAULT 1, "
    "invoice_ids TEXT)");

const QString kCreateStoreSettings = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS store_settings ("
    "id TEXT PRIMARY KEY, "
    "store_name TEXT NOT NULL DEFAULT '', "
    "store_address TEXT DEFAULT '', "
    "store_phone TEXT DEFAULT '', "
    "store_email TEXT DEFAULT '', "
    "tax_number TEXT DEFAULT '', "
    "logo_path TEXT DEFAULT '', "
    "language TEXT DEFAULT 'ar', "
    "created_at TEXT, "
    "updated_at TEXT)");

const QString kCreateCategories = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS categories ("
    "id TEXT PRIMARY KEY, "
    "name TEXT UNIQUE NOT NULL, "
    "sort_order INTEGER DEFAULT 0, "
    "image_path TEXT)");

// What version 3 created: categories before they had images.
const QString kCreateCategoriesV3 = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS categories ("
    "id TEXT PRIMARY KEY, "
    "name TEXT UNIQUE NOT NULL, "
    "sort_order INTEGER DEFAULT 0)");

const QString kCreateNotes = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS debit_credit_notes ("
    "id TEXT PRIMARY KEY, "
    "type TEXT NOT NULL, "
    "original_invoice_id TEXT NOT NULL, "
    "original_invoice_date TEXT NOT NULL, "
    "original_invoice_total REAL NOT NULL, "
    "net_change REAL NOT NULL, "
    "vat_change REAL NOT NULL, "
    "grand_total_change REAL NOT NULL, "
    "created_at TEXT NOT NULL, "
    "cashier_name TEXT NOT NULL, "
    "cashier_username TEXT NOT NULL)");

const QString kCreateNoteItems = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS debit_credit_note_items ("
    "id TEXT PRIMARY KEY, "
    "note_id TEXT NOT NULL, "
    "description TEXT NOT NULL, "
    "quantity REAL NOT NULL, "
    "unit_price REAL NOT NULL, "
    "vat_rate REAL NOT NULL, "
    "line_total REAL NOT NULL, "
    "line_vat REAL NOT NULL, "
    "FOREIGN KEY (note_id) REFERENCES debit_credit_notes(id) ON DELETE CASCADE)");

const QString kCreateSavedOrders = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS saved_orders ("
    "id TEXT PRIMARY KEY, "
    "items_json TEXT NOT NULL, "
    "order_type TEXT DEFAULT 'take_away', "
    "table_number INTEGER DEFAULT 0, "
    "guests_count INTEGER DEFAULT 1, "
    "discount_amount REAL DEFAULT 0.0, "
    "note TEXT, "
    "cashier_name TEXT, "
    "session_id TEXT, "
    "created_at TEXT NOT NULL)");

const QStringList kStoreSettingsAdded = {
    QStringLiteral("vat_rate REAL DEFAULT 0.15"),           QStringLiteral("invoice_language TEXT DEFAULT 'follow'"),
    QStringLiteral("auto_print_receipt INTEGER DEFAULT 0"), QStringLiteral("auto_lock_minutes INTEGER DEFAULT 0"),
    QStringLiteral("cashier_printer_name TEXT DEFAULT ''"), QStringLiteral("kitchen_printer_name TEXT DEFAULT ''"),
};

// An ALTER fails as a rule because the column is already there; that is
// expected on every open after the first, so the error is dropped. Not when
// another till's writing kept it from running: the open tries it again.
void alterIgnoringError(SqliteConnection& connection, const QString& table, const QString& definition) {
    try {
        connection.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + definition);
    } catch (const DatabaseException& e) {
        if (const int primary = e.code() & 0xff; primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw;
    }
}

void alterAll(SqliteConnection& connection, const QString& table, const QStringList& definitions) {
    for (const auto& definition : definitions) alterIgnoringError(connection, table, definition);
}

}  // namespace

void SqliteManager::_ensureSchema(SqliteConnection& connection) {
    connection.execute(kCreateUsers);
    alterIgnoringError(connection, QStringLiteral("users"), QStringLiteral("photo_path TEXT"));

    connection.execute(kCreateProducts);
    alterIgnoringError(connection, QStringLiteral("products"), QStringLiteral("image_path TEXT"));
    alterIgnoringError(connection, QStringLiteral("products"), QStringLiteral("name_ar TEXT"));

    connection.execute(kCreateSales);
    alterAll(
        connection, QStringLiteral("sales"),
        {QStringLiteral("items_count INTEGER DEFAULT 0"), QStringLiteral("cashier_name TEXT"),
         QStringLiteral("shift_id TEXT"), QStringLiteral("original_sale_id TEXT"), QStringLiteral("session_id TEXT"),
         QStringLiteral("date TEXT"), QStringLiteral("order_type TEXT DEFAULT 'take_away'"),
         QStringLiteral("table_number INTEGER DEFAULT 0"), QStringLiteral("guests_count INTEGER DEFAULT 1"),
         QStringLiteral("payment_method TEXT DEFAULT 'cash'"), QStringLiteral("discount_amount REAL DEFAULT 0.0")});

    connection.execute(kCreateSaleItems);
    alterAll(connection, QStringLiteral("sale_items"),
             {QStringLiteral("product_barcode TEXT"), QStringLiteral("product_name TEXT DEFAULT \"\""),
              QStringLiteral("subtotal REAL DEFAULT 0.0"), QStringLiteral("refunded_quantity REAL DEFAULT 0.0")});

    connection.execute(kCreateActivityLogs);
    // The account (user name) that acted: display names are not unique, so a
    // cashier's own entries are found by this.
    alterIgnoringError(connection, QStringLiteral("activity_logs"), QStringLiteral("user_id TEXT"));

    connection.execute(kCreateSessions);
    alterAll(connection, QStringLiteral("sessions"),
             {QStringLiteral("shift_name TEXT DEFAULT ''"), QStringLiteral("closed_by_user_name TEXT DEFAULT ''"),
              QStringLiteral("closed_by_user_id TEXT DEFAULT ''"), QStringLiteral("terminal_name TEXT DEFAULT ''"),
              QStringLiteral("notes TEXT DEFAULT ''")});

    connection.execute(kCreateStoreSettings);
    alterAll(connection, QStringLiteral("store_settings"), kStoreSettingsAdded);

    connection.execute(kCreateCategories);
    // A version-6 file whose categories table predates images is repaired here.
    alterIgnoringError(connection, QStringLiteral("categories"), QStringLiteral("image_path TEXT"));

    connection.execute(kCreateNotes);
    // The business day a note was issued in, as sales carry theirs: the day's
    // figures are net of its notes. Empty on notes stored before it.
    alterIgnoringError(connection, QStringLiteral("debit_credit_notes"), QStringLiteral("shift_id TEXT"));
    connection.execute(kCreateNoteItems);
    connection.execute(kCreateSavedOrders);
}

void SqliteManager::_createTables(SqliteConnection& connection, int /*version*/) { _ensureSchema(connection); }

void SqliteManager::_onUpgrade(SqliteConnection& connection, int oldVersion, int /*newVersion*/) {
    if (oldVersion < 2) {
        connection.execute(kCreateStoreSettings);
        alterIgnoringError(connection, QStringLiteral("store_settings"), QStringLiteral("language TEXT DEFAULT 'ar'"));
    }
    if (oldVersion < 3) connection.execute(kCreateCategoriesV3);
    if (oldVersion < 4) alterIgnoringError(connection, QStringLiteral("products"), QStringLiteral("image_path TEXT"));
    if (oldVersion < 5) alterIgnoringError(connection, QStringLiteral("categories"), QStringLiteral("image_path TEXT"));
    if (oldVersion < 6) {
        alterAll(connection, QStringLiteral("store_settings"), kStoreSettingsAdded);
        alterAll(
            connection, QStringLiteral("sales"),
            {QStringLiteral("order_type TEXT DEFAULT 'take_away'"), QStringLiteral("table_number INTEGER DEFAULT 0"),
             QStringLiteral("guests_count INTEGER DEFAULT 1"), QStringLiteral("payment_method TEXT DEFAULT 'cash'"),
             QStringLiteral("discount_amount REAL DEFAULT 0.0")});
        connection.execute(kCreateSavedOrders);
    }
}

namespace {

// The sold lines that count for the stock: lines of sales that exist and are
// not refund documents (a refund counts through `refunded_quantity` on the
// line it refunds).
const QString kCounted = QStringLiteral("EXISTS (SELECT 1 FROM sales s WHERE s.id = %1 AND s.is_refund = 0)");

// Adds the lines of sale_items chosen by `where` (over alias si) to the totals.
QString addLines(const QString& where) {
    return QStringLiteral(
               "INSERT INTO derived_product_sales (product_id, line_count, sold_qty, refunded_qty, sold_cost, "
               "newest_line, product_name) "
               "SELECT si.product_id, COUNT(*), SUM(si.quantity), SUM(COALESCE(si.refunded_quantity, 0)), "
               "SUM((si.quantity - COALESCE(si.refunded_quantity, 0)) * COALESCE(si.wholesale_price, 0)), "
               "MAX(si.rowid), si.product_name FROM sale_items si WHERE %1 GROUP BY +si.product_id "
               "ON CONFLICT (product_id) DO UPDATE SET line_count = line_count + excluded.line_count, "
               "sold_qty = sold_qty + excluded.sold_qty, refunded_qty = refunded_qty + excluded.refunded_qty, "
               "sold_cost = sold_cost + excluded.sold_cost, "
               "product_name = CASE WHEN excluded.newest_line > newest_line THEN excluded.product_name "
               "ELSE product_name END, newest_line = MAX(newest_line, excluded.newest_line);")
        .arg(where);
}

// Takes lines off the totals: `gone` is a query of (product_id, n, qty,
// refunded, cost, newest) per product. A product left without lines goes;
// one whose newest line went takes the name of its newest remaining one.
QString removeLines(const QString& gone, const QString& products, const QString& lineIds) {
    return QStringLiteral(
               "UPDATE derived_product_sales SET line_count = line_count - gone.n, sold_qty = sold_qty - gone.qty, "
               "refunded_qty = refunded_qty - gone.refunded, sold_cost = sold_cost - gone.cost "
               "FROM (%1) AS gone WHERE derived_product_sales.product_id = gone.product_id;"
               "DELETE FROM derived_product_sales WHERE line_count <= 0 AND product_id IN (%2);"
               "UPDATE derived_product_sales SET (newest_line, product_name) = "
               "(SELECT si.rowid, si.product_name FROM sale_items si WHERE si.product_id = "
               "derived_product_sales.product_id AND %4 ORDER BY si.rowid DESC LIMIT 1) "
               "WHERE product_id IN (%2) AND newest_line IN (%3);")
        .arg(gone, products, lineIds, kCounted.arg(QStringLiteral("si.sale_id")));
}

QString lineValues(const QString& row) {
    return QStringLiteral(
               "SELECT %1.product_id AS product_id, 1 AS n, %1.quantity AS qty, "
               "COALESCE(%1.refunded_quantity, 0) AS refunded, "
               "(%1.quantity - COALESCE(%1.refunded_quantity, 0)) * COALESCE(%1.wholesale_price, 0) AS cost")
        .arg(row);
}

QString saleLines(const QString& saleId) {
    return QStringLiteral(
               "SELECT product_id, COUNT(*) AS n, SUM(quantity) AS qty, "
               "SUM(COALESCE(refunded_quantity, 0)) AS refunded, "
               "SUM((quantity - COALESCE(refunded_quantity, 0)) * COALESCE(wholesale_price, 0)) AS cost "
               "FROM sale_items WHERE sale_id = %1 GROUP BY product_id")
        .arg(saleId);
}

QString trigger(const QString& name, const QString& event, const QString& when, const QString& body) {
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS derived_product_sales_%1 %2 WHEN %3 BEGIN %4 END;")
        .arg(name, event, when, body);
}

}  // namespace

void SqliteManager::_ensureProductSales(SqliteConnection& connection) {
    // What the sold lines of each product add up to, kept up to date by
    // triggers as lines and sales are written, so the stock valuation reads
    // one row per product instead of every line ever sold.
    // Asked under the write lock: two tills opening an older file at once
    // would otherwise both add its lines up.
    SqliteTransaction transaction(connection);
    const bool existed =
        connection.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'derived_product_sales'")).isValid();
    const QString lineUpdate = QStringLiteral(
        "AFTER UPDATE OF product_id, sale_id, quantity, refunded_quantity, wholesale_price, product_name ON "
        "sale_items");
    const QString saleUpdate = QStringLiteral("AFTER UPDATE OF id, is_refund ON sales");
    const QString oldLine = removeLines(lineValues(QStringLiteral("OLD")), QStringLiteral("SELECT OLD.product_id"),
                                        QStringLiteral("SELECT OLD.rowid"));
    const QString oldSale = removeLines(saleLines(QStringLiteral("OLD.id")),
                                        QStringLiteral("SELECT product_id FROM sale_items WHERE sale_id = OLD.id"),
                                        QStringLiteral("SELECT rowid FROM sale_items WHERE sale_id = OLD.id"));
    connection.executeScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS derived_product_sales ("
                       "product_id TEXT PRIMARY KEY, line_count INTEGER NOT NULL, sold_qty REAL NOT NULL, "
                       "refunded_qty REAL NOT NULL, sold_cost REAL NOT NULL, newest_line INTEGER NOT NULL, "
                       "product_name TEXT) WITHOUT ROWID;") +
        trigger(QStringLiteral("line_insert"), QStringLiteral("AFTER INSERT ON sale_items"),
                kCounted.arg(QStringLiteral("NEW.sale_id")), addLines(QStringLiteral("si.rowid = NEW.rowid"))) +
        trigger(QStringLiteral("line_delete"), QStringLiteral("AFTER DELETE ON sale_items"),
                kCounted.arg(QStringLiteral("OLD.sale_id")), oldLine) +
        trigger(QStringLiteral("line_update_old"), lineUpdate, kCounted.arg(QStringLiteral("OLD.sale_id")), oldLine) +
        trigger(QStringLiteral("line_update_new"), lineUpdate, kCounted.arg(QStringLiteral("NEW.sale_id")),
                addLines(QStringLiteral("si.rowid = NEW.rowid"))) +
        trigger(QStringLiteral("sale_insert"), QStringLiteral("AFTER INSERT ON sales"),
                QStringLiteral("NEW.is_refund = 0"), addLines(QStringLiteral("si.sale_id = NEW.id"))) +
        trigger(QStringLiteral("sale_delete"), QStringLiteral("AFTER DELETE ON sales"),
                QStringLiteral("OLD.is_refund = 0"), oldSale) +
        trigger(QStringLiteral("sale_update_old"), saleUpdate,
                QStringLiteral("OLD.is_refund = 0 AND (OLD.id IS NOT NEW.id OR NEW.is_refund IS NOT 0)"), oldSale) +
        trigger(QStringLiteral("sale_update_new"), saleUpdate,
                QStringLiteral("NEW.is_refund = 0 AND (OLD.id IS NOT NEW.id OR OLD.is_refund IS NOT 0)"),
                addLines(QStringLiteral("si.sale_id = NEW.id"))));
    // A file from before the totals: added up once from its lines.
    if (!existed) connection.execute(addLines(kCounted.arg(QStringLiteral("si.sale_id"))).chopped(1));
    transaction.commit();
}

void SqliteManager::_ensureSalesTotals(SqliteConnection& connection) {
    // How many documents of each kind the store holds and what they add up
    // to, kept by triggers as sales and refunds are written, changed or
    // deleted, so the invoice list's and the home page's figures over the
    // whole store read three rows instead of counting a million. Kinds:
    // 0 a sale, 1 a refund, 2 anything else (counted with the sales' net, as
    // a count over the rows does).
    // Kept only while all three triggers stood: a file that lost one (or
    // never had the table) has its totals added up again from its documents.
    // Asked under the write lock: two tills opening such a file at once would
    // otherwise both add its documents up.
    SqliteTransaction transaction(connection);
    const bool existed =
        connection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('derived_sales_totals', "
                                   "'derived_sales_totals_insert', 'derived_sales_totals_delete', "
                                   "'derived_sales_totals_update')"))
            .toInt() == 4;
    const auto kind = [](const QString& row) {
        return QStringLiteral("(CASE WHEN %1.is_refund = 0 THEN 0 WHEN %1.is_refund = 1 THEN 1 ELSE 2 END)").arg(row);
    };
    const QString add = QStringLiteral(
                            "INSERT INTO derived_sales_totals (kind, documents, total) "
                            "VALUES (%1, 1, (SELECT TOTAL(NEW.total))) ON CONFLICT (kind) DO UPDATE SET "
                            "documents = documents + 1, total = total + excluded.total;")
                            .arg(kind(QStringLiteral("NEW")));
    const QString remove = QStringLiteral(
                               "UPDATE derived_sales_totals SET documents = documents - 1, "
                               "total = total - (SELECT TOTAL(OLD.total)) WHERE kind = %1;")
                               .arg(kind(QStringLiteral("OLD")));
    connection.executeScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS derived_sales_totals (kind INTEGER PRIMARY KEY, "
                       "documents INTEGER NOT NULL, total REAL NOT NULL);"
                       "CREATE TRIGGER IF NOT EXISTS derived_sales_totals_insert AFTER INSERT ON sales BEGIN %1 END;"
                       "CREATE TRIGGER IF NOT EXISTS derived_sales_totals_delete AFTER DELETE ON sales BEGIN %2 END;"
                       "CREATE TRIGGER IF NOT EXISTS derived_sales_totals_update AFTER UPDATE OF is_refund, total "
                       "ON sales BEGIN %2 %1 END;")
            .arg(add, remove));
    // A file from before the totals: added up once from its documents.
    if (!existed) connection.execute(QStringLiteral("DELETE FROM derived_sales_totals"));
    if (!existed)
        connection.execute(QStringLiteral("INSERT INTO derived_sales_totals (kind, documents, total) "
                                          "SELECT %1, COUNT(*), TOTAL(s.total) FROM sales s GROUP BY 1")
                               .arg(kind(QStringLiteral("s"))));
    transaction.commit();
}

namespace {

// Every run of one and of two characters of `value`, each written as the hex
// of its text with ASCII letters in lower case (as LIKE folds them), between
// spaces: the terms of the short-run index. The last character's run of two
// is itself again.
QString shortRuns(const QString& value) {
    return QStringLiteral(
               "COALESCE((SELECT group_concat(hex(lower(substr(%1, key + 1, 1))) || ' ' || "
               "hex(lower(substr(%1, key + 1, 2))), ' ') "
               "FROM json_each('[' || substr(replace(hex(zeroblob(length(%1))), '00', ',0'), 2) || ']')), '')")
        .arg(value);
}

QString productRuns(const QString& row) {
    return shortRuns(row + QStringLiteral(".name")) + QStringLiteral(" || ' ' || ") +
           shortRuns(row + QStringLiteral(".name_ar")) + QStringLiteral(" || ' ' || ") +
           shortRuns(row + QStringLiteral(".barcode"));
}

// The index is told the text it was given, which the row still gives.
QString removeRuns(const QString& row) {
    return QStringLiteral(
               "INSERT INTO derived_product_search_runs (derived_product_search_runs, rowid, runs) "
               "VALUES ('delete', %1.rowid, %2);")
        .arg(row, productRuns(row));
}

QString addRuns(const QString& row) {
    return QStringLiteral("INSERT INTO derived_product_search_runs (rowid, runs) VALUES (%1.rowid, %2);")
        .arg(row, productRuns(row));
}

}  // namespace

void SqliteManager::_ensureProductSearch(SqliteConnection& connection) {
    // Names (English and Arabic) and barcodes cut into every run of three
    // characters: a search for text anywhere in them looks the runs up
    // instead of reading every product. The table follows `products` row for
    // row (same rowid) through triggers; a replacing write fires the delete
    // trigger too, since our connections turn recursive triggers on. An older
    // file gets the table filled from its products, and so does one whose
    // rows no longer match: its rows emptied by hand, or the products
    // renumbered by VACUUM, which closes the gaps left by deleted rows. Either
    // shows at the highest rowid, which is read in a step; counting both
    // tables would read them whole at every start. A row the table holds in
    // excess only costs a look at a product that the search's own test then
    // turns down.
    const QString shape =
        connection.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'derived_product_search'"))
            .toString();
    bool existed = !shape.isEmpty();
    if (existed && !shape.contains(QStringLiteral("name_ar"))) {
        // A table from before the Arabic names were searched: made again,
        // with the triggers that fill it.
        SqliteTransaction rebuild(connection);
        connection.executeScript(
            QStringLiteral("DROP TRIGGER IF EXISTS derived_product_search_insert;"
                           "DROP TRIGGER IF EXISTS derived_product_search_update;"
                           "DROP TRIGGER IF EXISTS derived_product_search_delete;"
                           "DROP TABLE IF EXISTS derived_product_search_terms;"
                           "DROP TABLE derived_product_search;"));
        rebuild.commit();
        existed = false;
    }
    connection.executeScript(QStringLiteral(
        "CREATE VIRTUAL TABLE IF NOT EXISTS derived_product_search USING fts5(name, name_ar, barcode, "
        "tokenize = 'trigram');"
        "CREATE TRIGGER IF NOT EXISTS derived_product_search_insert AFTER INSERT ON products BEGIN "
        "INSERT OR REPLACE INTO derived_product_search (rowid, name, name_ar, barcode) "
        "VALUES (NEW.rowid, NEW.name, NEW.name_ar, NEW.barcode); END;"
        "CREATE TRIGGER IF NOT EXISTS derived_product_search_update AFTER UPDATE OF name, name_ar, barcode ON products "
        "BEGIN INSERT OR REPLACE INTO derived_product_search (rowid, name, name_ar, barcode) "
        "VALUES (NEW.rowid, NEW.name, NEW.name_ar, NEW.barcode); END;"
        "CREATE TRIGGER IF NOT EXISTS derived_product_search_delete AFTER DELETE ON products BEGIN "
        "DELETE FROM derived_product_search WHERE rowid = OLD.rowid; END;"));
    // Earlier builds found text of one or two characters as the start of the
    // runs (the index's terms, listed in order by this table) and in a name's
    // or barcode's last two characters through these indexes; they are kept
    // for a file such a build opens again.
    connection.executeScript(QStringLiteral(
        "CREATE VIRTUAL TABLE IF NOT EXISTS derived_product_search_terms "
        "USING fts5vocab(derived_product_search, instance);"
        "CREATE INDEX IF NOT EXISTS idx_products_name_end ON products(substr(name, -2) COLLATE NOCASE);"
        "CREATE INDEX IF NOT EXISTS idx_products_name_last ON products(substr(name, -1) COLLATE NOCASE);"
        "CREATE INDEX IF NOT EXISTS idx_products_name_ar_end ON products(substr(name_ar, -2) COLLATE NOCASE);"
        "CREATE INDEX IF NOT EXISTS idx_products_name_ar_last ON products(substr(name_ar, -1) COLLATE NOCASE);"
        "CREATE INDEX IF NOT EXISTS idx_products_barcode_end ON products(substr(barcode, -2) COLLATE NOCASE);"
        "CREATE INDEX IF NOT EXISTS idx_products_barcode_last ON products(substr(barcode, -1) COLLATE NOCASE);"));
    // The catalogue's order by name changes only when a product comes, goes,
    // or changes its name or code; a search that keeps that order in memory
    // reads this count to know whether it still holds. It starts at a random
    // number, so another file is never taken for this one.
    connection.executeScript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS derived_product_search_stamp (stamp INTEGER NOT NULL);"
        "INSERT INTO derived_product_search_stamp (stamp) SELECT random() >> 2 "
        "WHERE NOT EXISTS (SELECT 1 FROM derived_product_search_stamp);"
        "CREATE TRIGGER IF NOT EXISTS derived_product_search_stamp_insert AFTER INSERT ON products BEGIN "
        "UPDATE derived_product_search_stamp SET stamp = stamp + 1; END;"
        "CREATE TRIGGER IF NOT EXISTS derived_product_search_stamp_delete AFTER DELETE ON products BEGIN "
        "UPDATE derived_product_search_stamp SET stamp = stamp + 1; END;"
        "CREATE TRIGGER IF NOT EXISTS derived_product_search_stamp_update AFTER UPDATE OF name, id ON products "
        "BEGIN UPDATE derived_product_search_stamp SET stamp = stamp + 1; END;"));
    // Text of one or two characters is looked up as itself in a second
    // index, of every such run, which gives its hits in a step however many
    // or few they are. Made and filled in one step, so an open stopped
    // half-way leaves nothing half-made.
    const bool runsExisted =
        connection.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'derived_product_search_runs'"))
            .isValid();
    const QString row = QStringLiteral("p");
    std::optional<SqliteTransaction> build;
    if (!runsExisted) build.emplace(connection);
    connection.executeScript(
        QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS derived_product_search_runs USING fts5(runs, content = '', "
                       "detail = none, columnsize = 0, tokenize = 'ascii');"
                       "CREATE TRIGGER IF NOT EXISTS derived_product_search_runs_insert AFTER INSERT ON products "
                       "BEGIN %1 END;"
                       "CREATE TRIGGER IF NOT EXISTS derived_product_search_runs_delete AFTER DELETE ON products "
                       "BEGIN %2 END;"
                       "CREATE TRIGGER IF NOT EXISTS derived_product_search_runs_update AFTER UPDATE OF name, name_ar, "
                       "barcode ON products BEGIN %2 %1 END;")
            .arg(addRuns(QStringLiteral("NEW")), removeRuns(QStringLiteral("OLD"))));
    if (build) {
        connection.executeScript(
            QStringLiteral("INSERT INTO derived_product_search_runs (rowid, runs) SELECT p.rowid, %1 FROM products p;"
                           // One segment: a search reads a run's hits once instead of once per segment.
                           "INSERT INTO derived_product_search_runs (derived_product_search_runs) VALUES ('optimize');")
                .arg(productRuns(row)));
        build->commit();
    }
    const QString highest = QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid DESC LIMIT 1");
    if (existed && connection.scalar(highest.arg(QStringLiteral("products"))) ==
                       connection.scalar(highest.arg(QStringLiteral("derived_product_search"))))
        return;
    SqliteTransaction refill(connection);
    connection.executeScript(
        QStringLiteral("DELETE FROM derived_product_search;"
                       "INSERT INTO derived_product_search (rowid, name, name_ar, barcode) "
                       "SELECT rowid, name, name_ar, barcode FROM products;"
                       // Renumbered rows stand elsewhere in the order too.
                       "UPDATE derived_product_search_stamp SET stamp = stamp + 1;"));
    // The short runs too, unless they were just made from these rows.
    if (runsExisted)
        connection.executeScript(
            QStringLiteral(
                "INSERT INTO derived_product_search_runs (derived_product_search_runs) VALUES ('delete-all');"
                "INSERT INTO derived_product_search_runs (rowid, runs) SELECT p.rowid, %1 FROM products p;"
                "INSERT INTO derived_product_search_runs (derived_product_search_runs) VALUES ('optimize');")
                .arg(productRuns(row)));
    refill.commit();
}

namespace {

// Which kinds of number each column holds, as the numbering counts them:
// sales are numbered over `sales`, debit notes over the notes, refunds and
// credit notes over both. A refund names a sale; a note names a sale (or,
// written by an older build, a refund).
const QString kSaleOrRefund = QStringLiteral("'SINV-', 'CN'");
const QString kSale = QStringLiteral("'SINV-'");
const QString kNote = QStringLiteral("'CN', 'DN'");

// The prefix with the year and the serial of the number in `column`, as one
// row when the text has the shape of a number of one of `prefixes`: year,
// month and five digits, or more digits without a leading zero. `from`
// names the table, or is empty for a trigger's NEW row.
QString numberRow(const QString& column, const QString& prefixes, const QString& from) {
    const QString rest = QStringLiteral("rtrim(%1, '0123456789')").arg(column);
    const QString digits = QStringLiteral("(length(%1) - length(%2))").arg(column, rest);
    return QStringLiteral(
               "SELECT %1 AS prefix_year, %2 AS highest_serial %3 WHERE %4 IN (%5) "
               "AND (%6 = 9 OR (%6 > 9 AND substr(%7, length(%4) + 5, 1) <> '0'))")
        .arg(SqliteManager::documentNumberHead(column), SqliteManager::documentNumberSerial(column), from, rest,
             prefixes, digits, column);
}

QString raiseMark(const QString& column, const QString& prefixes) {
    return QStringLiteral(
               "INSERT INTO %1 (prefix_year, highest_serial) %2 "
               "ON CONFLICT (prefix_year) DO UPDATE SET "
               "highest_serial = MAX(highest_serial, excluded.highest_serial);")
        .arg(SqliteManager::kDocumentNumberMarks, numberRow(column, prefixes, QString()));
}

}  // namespace

void SqliteManager::_ensureDocumentNumberMarks(SqliteConnection& connection) {
    // The next number is drawn above both the highest stored one and the
    // mark, so deleting the newest sales of a year frees no number. The
    // triggers raise the mark in the write that stores the document, also
    // when an older build of the till stores it. Numbers a refund or a note
    // names count too: a deleted sale that a note still names keeps its
    // number to itself.
    // Asked under the write lock, as the sales totals are.
    SqliteTransaction transaction(connection);
    const bool existed =
        connection.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {kDocumentNumberMarks})
            .isValid();
    connection.executeScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (prefix_year TEXT PRIMARY KEY, "
                       "highest_serial INTEGER NOT NULL) WITHOUT ROWID;")
            .arg(kDocumentNumberMarks) +
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_sale AFTER INSERT ON sales BEGIN %2 %3 END;")
            .arg(kDocumentNumberMarks, raiseMark(QStringLiteral("NEW.id"), kSaleOrRefund),
                 raiseMark(QStringLiteral("NEW.original_sale_id"), kSale)) +
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_note AFTER INSERT ON debit_credit_notes BEGIN %2 %3 END;")
            .arg(kDocumentNumberMarks, raiseMark(QStringLiteral("NEW.id"), kNote),
                 raiseMark(QStringLiteral("NEW.original_invoice_id"), kSaleOrRefund)));
    // A file from before the marks: what it still holds or names is the
    // best that is known of what was issued.
    if (!existed) {
        connection.execute(
            QStringLiteral("INSERT INTO %1 (prefix_year, highest_serial) SELECT prefix_year, MAX(highest_serial) "
                           "FROM (%2 UNION ALL %3 UNION ALL %4 UNION ALL %5) GROUP BY prefix_year")
                .arg(kDocumentNumberMarks, numberRow(QStringLiteral("id"), kSaleOrRefund, QStringLiteral("FROM sales")),
                     numberRow(QStringLiteral("original_sale_id"), kSale, QStringLiteral("FROM sales")),
                     numberRow(QStringLiteral("id"), kNote, QStringLiteral("FROM debit_credit_notes")),
                     numberRow(QStringLiteral("original_invoice_id"), kSaleOrRefund,
                               QStringLiteral("FROM debit_credit_notes"))));
    }
    transaction.commit();
}

namespace {

// The day of a sale: the first ten characters of its time text, which the
// period bounds are compared with. A time that is not text is in no period.
QString saleDay(const QString& sale) {
    return QStringLiteral("CASE WHEN typeof(%1.created_at) = 'text' THEN substr(%1.created_at, 1, 10) ELSE '' END")
        .arg(sale);
}

// The groups of derived_sales_days: the keys the figures sum the sales by,
// as their queries work them out, and what a record adds.
const QString kSaleKeyNames = QStringLiteral("day, date, hour, kind, method, cashier");
QString saleKeys(const QString& sale) {
    return QStringLiteral(
               "%2, COALESCE(DATE(%1.created_at), ''), COALESCE(CAST(strftime('%H', %1.created_at) AS "
               "INTEGER), 0), CASE %1.is_refund WHEN 0 THEN 0 WHEN 1 THEN 1 ELSE 2 END, "
               "COALESCE(%1.payment_method, 'cash'), COALESCE(%1.cashier_name, %1.user_id, '%3')")
        .arg(sale, saleDay(sale), SqliteManager::kUnnamedCashier);
}
// A refund counts by its absolute amount, as older files stored some negative.
QString saleTotal(const QString& sale) {
    return QStringLiteral("CASE %1.is_refund WHEN 0 THEN %1.total WHEN 1 THEN abs(%1.total) ELSE 0 END").arg(sale);
}
QString saleDiscount(const QString& sale) {
    return QStringLiteral("CASE %1.is_refund WHEN 0 THEN COALESCE(%1.discount_amount, 0) ELSE 0 END").arg(sale);
}

QString addSale(const QString& sale) {
    return QStringLiteral(
               "INSERT INTO derived_sales_days (%1, records, total, discount) SELECT %2, 1, %3, %4 "
               "WHERE true ON CONFLICT (%1) DO UPDATE SET records = records + 1, "
               "total = total + excluded.total, discount = discount + excluded.discount;")
        .arg(kSaleKeyNames, saleKeys(sale), saleTotal(sale), saleDiscount(sale));
}
QString removeSale(const QString& sale) {
    return QStringLiteral(
               "UPDATE derived_sales_days SET records = records - 1, total = total - (%3), "
               "discount = discount - (%4) WHERE (%1) = (%2);"
               "DELETE FROM derived_sales_days WHERE (%1) = (%2) AND records <= 0;")
        .arg(kSaleKeyNames, saleKeys(sale), saleTotal(sale), saleDiscount(sale));
}

// The lines of sales and refunds per day (or month) and product name.
const QString kProductFigures = QStringLiteral(
    "sold_lines, sold_qty, sold_revenue, sold_cost, refunded_lines, refunded_qty, refunded_revenue, refunded_cost");
// Lines (`line`) of sales (`sale`) that `from` and `where` pick, summed per
// day and product name. Either alias may be a trigger's row.
QString productGroups(const QString& sale, const QString& line, const QString& from, const QString& where) {
    return QStringLiteral(
               "SELECT %5 AS day, n.key AS product_key, SUM(%1.is_refund = 0) AS sold_lines, "
               "TOTAL(CASE WHEN %1.is_refund = 0 THEN %2.quantity END) AS sold_qty, "
               "TOTAL(CASE WHEN %1.is_refund = 0 THEN %2.subtotal END) AS sold_revenue, "
               "TOTAL(CASE WHEN %1.is_refund = 0 THEN %2.quantity * COALESCE(%2.wholesale_price, 0) END) AS sold_cost, "
               "SUM(%1.is_refund = 1) AS refunded_lines, "
               "TOTAL(CASE WHEN %1.is_refund = 1 THEN abs(%2.quantity) END) AS refunded_qty, "
               "TOTAL(CASE WHEN %1.is_refund = 1 THEN abs(%2.subtotal) END) AS refunded_revenue, "
               "TOTAL(CASE WHEN %1.is_refund = 1 THEN abs(%2.quantity) * COALESCE(%2.wholesale_price, 0) END) "
               "AS refunded_cost FROM %3 JOIN derived_product_names n ON n.product_id = COALESCE(%2.product_id, '') "
               "AND n.product_name = COALESCE(%2.product_name, '') WHERE %1.is_refund IN (0, 1) AND %4 GROUP BY 1, 2")
        .arg(sale, line, from, where, saleDay(sale));
}
QString byMonth(const QString& groups) {
    QStringList sums;
    for (const QString& figure : kProductFigures.split(QStringLiteral(", ")))
        sums << QStringLiteral("%1(g.%2) AS %2")
                    .arg(figure.endsWith(QLatin1String("_lines")) ? QStringLiteral("SUM") : QStringLiteral("TOTAL"),
                         figure);
    return QStringLiteral(
               "SELECT substr(g.day, 1, 7) AS month, g.product_key AS product_key, %1 FROM (%2) g "
               "GROUP BY 1, 2")
        .arg(sums.join(QStringLiteral(", ")), groups);
}

// Adds `groups` to the day and month totals, or takes them off; a product
// left without lines on a day or in a month goes.
template <class Statement>
QString onDaysAndMonths(const QString& groups, Statement statement) {
    QString sql;
    for (const auto& [table, key, rows] :
         {std::tuple(QStringLiteral("derived_product_days"), QStringLiteral("day"), groups),
          std::tuple(QStringLiteral("derived_product_months"), QStringLiteral("month"), byMonth(groups))})
        sql += statement(table, key, rows);
    return sql;
}
QString sumsOf(const QString& pattern, const QString& table) {
    QStringList sums;
    for (const QString& figure : kProductFigures.split(QStringLiteral(", "))) sums << pattern.arg(figure, table);
    return sums.join(QStringLiteral(", "));
}
QString addProducts(const QString& groups) {
    return onDaysAndMonths(groups, [](const QString& table, const QString& key, const QString& rows) {
        return QStringLiteral("INSERT INTO %1 (%2, product_key, %3) %4 ON CONFLICT (%2, product_key) DO UPDATE SET %5;")
            .arg(table, key, kProductFigures, rows, sumsOf(QStringLiteral("%1 = %2.%1 + excluded.%1"), table));
    });
}
QString removeProducts(const QString& groups) {
    return onDaysAndMonths(groups, [](const QString& table, const QString& key, const QString& rows) {
        return QStringLiteral(
                   "UPDATE %1 SET %3 FROM (%4) AS g WHERE %1.%2 = g.%2 AND %1.product_key = g.product_key;"
                   "DELETE FROM %1 WHERE sold_lines + refunded_lines <= 0 AND (%2, product_key) IN "
                   "(SELECT %2, product_key FROM (%4));")
            .arg(table, key, sumsOf(QStringLiteral("%1 = %2.%1 - g.%1"), table), rows);
    });
}

QString totalsTrigger(const QString& name, const QString& event, const QString& when, const QString& body) {
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 %2%3 BEGIN %4 END;")
        .arg(name, event, when.isEmpty() ? QString() : QStringLiteral(" WHEN ") + when, body);
}

}  // namespace

QString SqliteManager::saleTotalsSql(const QString& where) {
    return QStringLiteral(
               "SELECT %1, COUNT(*) AS records, TOTAL(%2) AS total, TOTAL(%3) AS discount FROM sales s "
               "WHERE %4 GROUP BY 1, 2, 3, 4, 5, 6")
        .arg(saleKeys(QStringLiteral("s")), saleTotal(QStringLiteral("s")), saleDiscount(QStringLiteral("s")), where);
}

QString SqliteManager::productTotalsSql(const QString& where) {
    return productGroups(QStringLiteral("s"), QStringLiteral("l"),
                         QStringLiteral("sales s JOIN sale_items l ON l.sale_id = s.id"), where);
}

void SqliteManager::_ensureSalesDays(SqliteConnection& connection) {
    // The analytics of a period read a few rows per day (and a row per
    // product and day, or month) instead of every sale and line in it.
    // Asked under the write lock, so two tills opening an older file at once
    // do not both add its sales up.
    SqliteTransaction transaction(connection);
    const bool existed =
        connection.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'derived_sales_days'")).isValid();
    const QString productTable = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS %1 (%2 TEXT NOT NULL, product_key INTEGER NOT NULL, sold_lines INTEGER NOT NULL, "
        "sold_qty REAL NOT NULL, sold_revenue REAL NOT NULL, sold_cost REAL NOT NULL, refunded_lines INTEGER NOT NULL, "
        "refunded_qty REAL NOT NULL, refunded_revenue REAL NOT NULL, refunded_cost REAL NOT NULL, "
        "PRIMARY KEY (%2, product_key)) WITHOUT ROWID;");
    const QString s = QStringLiteral("s"), l = QStringLiteral("l");
    const QString ofLine = QStringLiteral("sales s");
    const QString ofSale = QStringLiteral("sale_items l");
    // An upsert, not OR IGNORE: a statement's own conflict clause (OR
    // ABORT, OR REPLACE) overrides a plain one in its triggers, and REPLACE
    // would renumber a name the totals already refer to.
    const QString name = QStringLiteral(
        "INSERT INTO derived_product_names (product_id, product_name) "
        "VALUES (COALESCE(NEW.product_id, ''), COALESCE(NEW.product_name, '')) ON CONFLICT DO NOTHING;");
    const QString newLine = productGroups(s, QStringLiteral("NEW"), ofLine, QStringLiteral("s.id = NEW.sale_id"));
    const QString oldLine = productGroups(s, QStringLiteral("OLD"), ofLine, QStringLiteral("s.id = OLD.sale_id"));
    const QString newSale = productGroups(QStringLiteral("NEW"), l, ofSale, QStringLiteral("l.sale_id = NEW.id"));
    const QString oldSale = productGroups(QStringLiteral("OLD"), l, ofSale, QStringLiteral("l.sale_id = OLD.id"));
    connection.executeScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS derived_sales_days (day TEXT NOT NULL, date TEXT NOT NULL, "
                       "hour INTEGER NOT NULL, kind INTEGER NOT NULL, method TEXT NOT NULL, cashier TEXT NOT NULL, "
                       "records INTEGER NOT NULL, total REAL NOT NULL, discount REAL NOT NULL, "
                       "PRIMARY KEY (day, date, hour, kind, method, cashier)) WITHOUT ROWID;"
                       "CREATE TABLE IF NOT EXISTS derived_product_names (key INTEGER PRIMARY KEY, "
                       "product_id TEXT NOT NULL, product_name TEXT NOT NULL, UNIQUE (product_id, product_name));") +
        productTable.arg(QStringLiteral("derived_product_days"), QStringLiteral("day")) +
        productTable.arg(QStringLiteral("derived_product_months"), QStringLiteral("month")) +
        totalsTrigger(QStringLiteral("derived_sales_days_insert"), QStringLiteral("AFTER INSERT ON sales"), {},
                      addSale(QStringLiteral("NEW"))) +
        totalsTrigger(QStringLiteral("derived_sales_days_delete"), QStringLiteral("AFTER DELETE ON sales"), {},
                      removeSale(QStringLiteral("OLD"))) +
        totalsTrigger(QStringLiteral("derived_sales_days_update"),
                      QStringLiteral("AFTER UPDATE OF created_at, is_refund, total, discount_amount, payment_method, "
                                     "cashier_name, user_id ON sales"),
                      {}, removeSale(QStringLiteral("OLD")) + addSale(QStringLiteral("NEW"))) +
        totalsTrigger(QStringLiteral("derived_product_days_line_insert"), QStringLiteral("AFTER INSERT ON sale_items"),
                      {}, name + addProducts(newLine)) +
        totalsTrigger(QStringLiteral("derived_product_days_line_delete"), QStringLiteral("AFTER DELETE ON sale_items"),
                      {}, removeProducts(oldLine)) +
        totalsTrigger(QStringLiteral("derived_product_days_line_update"),
                      QStringLiteral("AFTER UPDATE OF sale_id, product_id, product_name, quantity, subtotal, "
                                     "wholesale_price ON sale_items"),
                      {}, removeProducts(oldLine) + name + addProducts(newLine)) +
        totalsTrigger(QStringLiteral("derived_product_days_sale_insert"), QStringLiteral("AFTER INSERT ON sales"),
                      QStringLiteral("NEW.is_refund IN (0, 1)"), addProducts(newSale)) +
        totalsTrigger(QStringLiteral("derived_product_days_sale_delete"), QStringLiteral("AFTER DELETE ON sales"),
                      QStringLiteral("OLD.is_refund IN (0, 1)"), removeProducts(oldSale)) +
        totalsTrigger(QStringLiteral("derived_product_days_sale_update"),
                      QStringLiteral("AFTER UPDATE OF id, created_at, is_refund ON sales"),
                      QStringLiteral("OLD.id IS NOT NEW.id OR OLD.is_refund IS NOT NEW.is_refund OR %1 IS NOT %2")
                          .arg(saleDay(QStringLiteral("OLD")), saleDay(QStringLiteral("NEW"))),
                      removeProducts(oldSale) + addProducts(newSale)));
    // A file from before the totals: added up once from its sales and lines.
    if (!existed) {
        connection.executeScript(
            QStringLiteral("INSERT INTO derived_sales_days (%1, records, total, discount) %2;"
                           "INSERT OR IGNORE INTO derived_product_names (product_id, product_name) "
                           "SELECT COALESCE(product_id, ''), COALESCE(product_name, '') FROM sale_items;"
                           "INSERT INTO derived_product_days (day, product_key, %3) %4;"
                           "INSERT INTO derived_product_months (month, product_key, %3) %5;")
                .arg(
                    kSaleKeyNames, saleTotalsSql(QStringLiteral("true")), kProductFigures,
                    productTotalsSql(QStringLiteral("true")),
                    byMonth(
                        QStringLiteral("SELECT day, product_key, %1 FROM derived_product_days").arg(kProductFigures))));
    }
    transaction.commit();
}

bool SqliteManager::_lacksDerived(SqliteConnection& connection) {
    static const QVariantList built = {
        QStringLiteral("derived_product_sales"),
        QStringLiteral("derived_product_search"),
        QStringLiteral("idx_sales_created_at"),
        QStringLiteral("idx_sales_shift_id"),
        QStringLiteral("idx_sale_items_sale_id"),
        QStringLiteral("idx_activity_logs_session_id"),
        QStringLiteral("idx_activity_logs_timestamp"),
        QStringLiteral("idx_sessions_is_open"),
        QStringLiteral("idx_products_name"),
        QStringLiteral("idx_products_stock"),
        QStringLiteral("idx_products_category"),
        QStringLiteral("idx_sale_items_product_id"),
        QStringLiteral("idx_products_short"),
        QStringLiteral("derived_product_search_terms"),
        QStringLiteral("idx_products_name_end"),
        QStringLiteral("idx_products_name_last"),
        QStringLiteral("idx_products_barcode_end"),
        QStringLiteral("idx_products_barcode_last"),
        QStringLiteral("idx_sales_number"),
        QStringLiteral("idx_debit_credit_notes_number"),
        QStringLiteral("idx_products_name_ar_end"),
        QStringLiteral("idx_products_name_ar_last"),
        QStringLiteral("derived_sales_totals"),
        kDocumentNumberMarks,
        QStringLiteral("derived_sales_days"),
        QStringLiteral("derived_product_names"),
        QStringLiteral("derived_product_days"),
        QStringLiteral("derived_product_months"),
        kInvoiceNumbers,
        kInvoiceSearch,
        QStringLiteral("derived_invoice_search_terms"),
        QStringLiteral("derived_product_search_stamp"),
        QStringLiteral("derived_product_search_runs"),
    };
    QStringList marks;
    for (qsizetype i = 0; i < built.size(); ++i) marks << QStringLiteral("?");
    const QVariant found = connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN (%1)").arg(marks.join(QLatin1Char(','))),
        built);
    return found.toLongLong() < built.size();
}

void SqliteManager::_ensureIndexes(SqliteConnection& connection) {
    // Hot paths of the till: day reports, day close and the activity views.
    connection.executeScript(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_sales_created_at ON sales(created_at);"
        "CREATE INDEX IF NOT EXISTS idx_sales_shift_id ON sales(shift_id);"
        "CREATE INDEX IF NOT EXISTS idx_sale_items_sale_id ON sale_items(sale_id);"
        "CREATE INDEX IF NOT EXISTS idx_activity_logs_session_id ON activity_logs(session_id);"
        "CREATE INDEX IF NOT EXISTS idx_activity_logs_timestamp ON activity_logs(timestamp);"
        // A day's newest entry in one step, and its entries in time order.
        "CREATE INDEX IF NOT EXISTS idx_activity_logs_session_time ON activity_logs(session_id, timestamp);"
        // Each account's newest login, for the users list, without the rest of the log.
        "CREATE INDEX IF NOT EXISTS idx_activity_logs_login ON activity_logs(user_id, timestamp) "
        "WHERE type = 'login';"
        "CREATE INDEX IF NOT EXISTS idx_sessions_is_open ON sessions(is_open);"));
    // The product list is ordered by name, so a page is a short walk; the
    // search's own columns ride along, so rows that do not match are passed
    // over without being read.
    connection.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_products_name ON products(name, id, barcode, is_active)"));
    // The stock valuation: the stock figures summed per category from the
    // index alone, and each sold product's category found without reading
    // its row. The product's id comes before the figures, so a sale that
    // changes a stock rewrites the entry where it stands.
    connection.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_products_stock "
                       "ON products(is_active, category_id, id, stock, wholesale_price, price)"));
    connection.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_products_category ON products(id, category_id)"));
    // The stock alerts: the few products out of stock or at or below their
    // minimum, found without walking the catalogue.
    connection.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_products_short ON products(is_active, stock) "
                       "WHERE stock <= min_stock OR stock = 0"));
    // A product's newest sold line, when the one that was newest is deleted.
    connection.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sale_items_product_id ON sale_items(product_id)"));
    // The next document number is the highest of its kind and year plus one:
    // one step down these indexes instead of a read of the year's ids.
    // Invoice suggestions: the newest sales whose number holds the typed
    // text, read from the index alone, newest first, up to the few shown.
    connection.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_date_lookup ON sales(date, id, total, is_refund)"));
    // The notes of one sale, and the lines of one note.
    connection.execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_debit_credit_notes_original ON debit_credit_notes(original_invoice_id)"));
    connection.execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_debit_credit_note_items_note_id ON debit_credit_note_items(note_id)"));
    // The notes of a business day (those without a day by their time), and of a period.
    connection.execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_debit_credit_notes_shift ON debit_credit_notes(shift_id, created_at)"));
    connection.execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_debit_credit_notes_created_at ON debit_credit_notes(created_at)"));
    for (const QString& table : {QStringLiteral("sales"), QStringLiteral("debit_credit_notes")}) {
        connection.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_%1_number ON %1(%2, %3)")
                               .arg(table, kDocumentNumberHead, kDocumentNumberSerial));
    }
}

namespace {

// The hour of a sale's time text as a number that orders as the texts do:
// year, month and day, then the separator (a space before a 'T'), then the
// hour. A time of another shape, or not text, is 0: its sales are read at
// every search, wherever their time falls.
QString invoiceHour(const QString& sale) {
    return QStringLiteral(
               "(CASE WHEN typeof(%1.date) = 'text' AND %1.date GLOB "
               "'[12][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9][ T][0-9][0-9]*' THEN "
               "CAST(substr(%1.date, 1, 4) || substr(%1.date, 6, 2) || substr(%1.date, 9, 2) AS INTEGER) * 1000 + "
               "(substr(%1.date, 11, 1) = 'T') * 100 + CAST(substr(%1.date, 12, 2) AS INTEGER) ELSE 0 END)")
        .arg(sale);
}

// The indexed text of a number: LIKE folds ASCII letters alone, and so does
// upper(); two end marks make every character start a run of three.
QString invoiceSearchText(const QString& number) { return QStringLiteral("upper(%1) || char(1, 1)").arg(number); }

// The key range of `sale`'s hour, open at both ends: keys are numbered from one within it,
// the next read in a step down the range.
QString invoiceHourKeys(const QString& sale) {
    return QStringLiteral("key > (%1 << %2) AND key < ((%1 + 1) << %2)")
        .arg(invoiceHour(sale))
        .arg(SqliteManager::kInvoiceHourShift);
}

QString addInvoiceNumber(const QString& sale) {
    // Numbered after the hour's last; the index first, while the table still
    // gives the same next key.
    const QString next = QStringLiteral(
                             "(SELECT COALESCE((SELECT key FROM %3 WHERE %4 ORDER BY key DESC LIMIT 1), %1 << %2) + 1 "
                             "AS k)")
                             .arg(invoiceHour(sale))
                             .arg(SqliteManager::kInvoiceHourShift)
                             .arg(SqliteManager::kInvoiceNumbers, invoiceHourKeys(sale));
    const QString counted = QStringLiteral("typeof(%1.id) = 'text' AND %1.is_refund IS NOT 1").arg(sale);
    return QStringLiteral(
               "INSERT INTO %1 (rowid, number) SELECT k, %2 FROM %3 WHERE %4;"
               "INSERT INTO %5 (key, sale_id) SELECT k, %6.id FROM %3 WHERE %4;")
        .arg(SqliteManager::kInvoiceSearch, invoiceSearchText(sale + QStringLiteral(".id")), next, counted,
             SqliteManager::kInvoiceNumbers, sale);
}

QString removeInvoiceNumber(const QString& sale) {
    // The index is told the text it was given, which the kept number gives again.
    return QStringLiteral(
               "INSERT INTO %1 (%1, rowid, number) SELECT 'delete', key, %2 FROM %3 WHERE sale_id = %4.id;"
               "DELETE FROM %3 WHERE sale_id = %4.id;")
        .arg(SqliteManager::kInvoiceSearch, invoiceSearchText(QStringLiteral("sale_id")),
             SqliteManager::kInvoiceNumbers, sale);
}

}  // namespace

void SqliteManager::_ensureInvoiceSearch(SqliteConnection& connection) {
    // The note form's suggestions: the newest sales whose number holds the
    // typed text. Every sales invoice's number is cut into runs of three
    // characters, indexed under a key that starts with the hour of its time,
    // so the runs of the text give the matching sales newest hour first and
    // the few shown are read from the hours they fall in, instead of every
    // number of the store when few or none hold the text. The keys and the
    // index follow `sales` through triggers; asked under the write lock, as
    // the other derived tables are.
    SqliteTransaction transaction(connection);
    const bool existed = connection
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN (?, ?)"),
                                     {kInvoiceNumbers, kInvoiceSearch})
                             .toInt() == 2;
    if (!existed)
        connection.executeScript(QStringLiteral("DROP TABLE IF EXISTS %1_terms; DROP TABLE IF EXISTS %1;"
                                                "DROP TABLE IF EXISTS %2;")
                                     .arg(kInvoiceSearch, kInvoiceNumbers));
    const QString row = QStringLiteral("s");
    connection.executeScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (key INTEGER PRIMARY KEY, sale_id TEXT NOT NULL);"
                       // A sale's key, whatever hour it fell in, when it goes.
                       "CREATE INDEX IF NOT EXISTS %1_sale ON %1(sale_id);"
                       "CREATE VIRTUAL TABLE IF NOT EXISTS %2 USING fts5(number, content = '', columnsize = 0, "
                       "tokenize = 'trigram case_sensitive 1');"
                       "CREATE VIRTUAL TABLE IF NOT EXISTS %2_terms USING fts5vocab(%2, instance);")
            .arg(kInvoiceNumbers, kInvoiceSearch) +
        totalsTrigger(kInvoiceSearch + QStringLiteral("_insert"), QStringLiteral("AFTER INSERT ON sales"), {},
                      addInvoiceNumber(QStringLiteral("NEW"))) +
        totalsTrigger(kInvoiceSearch + QStringLiteral("_delete"), QStringLiteral("AFTER DELETE ON sales"), {},
                      removeInvoiceNumber(QStringLiteral("OLD"))) +
        totalsTrigger(kInvoiceSearch + QStringLiteral("_update"),
                      QStringLiteral("AFTER UPDATE OF id, date, is_refund ON sales"), {},
                      removeInvoiceNumber(QStringLiteral("OLD")) + addInvoiceNumber(QStringLiteral("NEW"))));
    if (!existed) {
        connection.executeScript(
            QStringLiteral("INSERT INTO %1 (key, sale_id) SELECT (hour << %2) + ROW_NUMBER() OVER "
                           "(PARTITION BY hour ORDER BY rowid), id FROM (SELECT s.rowid, s.id, %3 AS hour FROM sales s "
                           "WHERE typeof(s.id) = 'text' AND s.is_refund IS NOT 1);"
                           "INSERT INTO %4 (rowid, number) SELECT key, %5 FROM %1;"
                           // One segment: a search looks a run up once instead of once per segment.
                           "INSERT INTO %4 (%4) VALUES ('optimize');")
                .arg(kInvoiceNumbers)
                .arg(kInvoiceHourShift)
                .arg(invoiceHour(row), kInvoiceSearch, invoiceSearchText(QStringLiteral("sale_id"))));
    }
    transaction.commit();
}
