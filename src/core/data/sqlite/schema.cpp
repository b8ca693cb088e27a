// The whole schema of the database file and the routines that create,
// repair and upgrade it. Column order matters: older files were built by
// these statements, and readers may rely on it.
#include "core/data/sqlite/sqlite_manager.h"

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
    QStringLiteral("vat_rate REAL DEFAULT 0.15"),
    QStringLiteral("invoice_language TEXT DEFAULT 'follow'"),
    QStringLiteral("auto_print_receipt INTEGER DEFAULT 0"),
    QStringLiteral("auto_lock_minutes INTEGER DEFAULT 0"),
    QStringLiteral("cashier_printer_name TEXT DEFAULT ''"),
    QStringLiteral("kitchen_printer_name TEXT DEFAULT ''"),
};

// An ALTER fails as a rule because the column is already there; that is
// expected on every open after the first, so the error is dropped.
void alterIgnoringError(SqliteConnection& connection, const QString& table, const QString& definition) {
    try {
        connection.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + definition);
    } catch (const DatabaseException&) {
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
    alterAll(connection, QStringLiteral("sales"),
             {QStringLiteral("items_count INTEGER DEFAULT 0"), QStringLiteral("cashier_name TEXT"),
              QStringLiteral("shift_id TEXT"), QStringLiteral("original_sale_id TEXT"),
              QStringLiteral("session_id TEXT"), QStringLiteral("date TEXT"),
              QStringLiteral("order_type TEXT DEFAULT 'take_away'"), QStringLiteral("table_number INTEGER DEFAULT 0"),
              QStringLiteral("guests_count INTEGER DEFAULT 1"), QStringLiteral("payment_method TEXT DEFAULT 'cash'"),
              QStringLiteral("discount_amount REAL DEFAULT 0.0")});

    connection.execute(kCreateSaleItems);
    alterAll(connection, QStringLiteral("sale_items"),
             {QStringLiteral("product_barcode TEXT"), QStringLiteral("product_name TEXT DEFAULT \"\""),
              QStringLiteral("subtotal REAL DEFAULT 0.0"), QStringLiteral("refunded_quantity REAL DEFAULT 0.0")});

    connection.execute(kCreateActivityLogs);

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
        alterAll(connection, QStringLiteral("sales"),
                 {QStringLiteral("order_type TEXT DEFAULT 'take_away'"),
                  QStringLiteral("table_number INTEGER DEFAULT 0"), QStringLiteral("guests_count INTEGER DEFAULT 1"),
                  QStringLiteral("payment_method TEXT DEFAULT 'cash'"),
                  QStringLiteral("discount_amount REAL DEFAULT 0.0")});
        connection.execute(kCreateSavedOrders);
    }
}

void SqliteManager::_ensureIndexes(SqliteConnection& connection) {
    // Hot paths of the till: day reports, day close and the activity views.
    connection.executeScript(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_sales_created_at ON sales(created_at);"
        "CREATE INDEX IF NOT EXISTS idx_sales_shift_id ON sales(shift_id);"
        "CREATE INDEX IF NOT EXISTS idx_sale_items_sale_id ON sale_items(sale_id);"
        "CREATE INDEX IF NOT EXISTS idx_activity_logs_session_id ON activity_logs(session_id);"
        "CREATE INDEX IF NOT EXISTS idx_activity_logs_timestamp ON activity_logs(timestamp);"
        "CREATE INDEX IF NOT EXISTS idx_sessions_is_open ON sessions(is_open);"));
}
