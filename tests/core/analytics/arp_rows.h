/*
 * Gives tests one insert helper per kind of row, each binding its values into a single statement
 * on the connection passed in. Nothing is cross-checked: a sale's total is stored as given and
 * need not match its lines, and ids come from the caller except for sale lines.
 */
#pragma once

#include "core/data/sqlite/sqlite_connection.h"

#include <QString>
#include <QVariant>

// Sales, lines, products and days written straight into the tables, the way
// the till stores them, for the analytics tests.
namespace ArpRows {

// Callers name the fields in designated initializers, which C++ accepts only in declaration order,
// so moving a field breaks them.
struct SaleRow {
    QString id;
    double total = 0;
    QString createdAt;
    bool refund = false;
    QVariant cashier = QStringLiteral("Sara");
    QVariant userId = QStringLiteral("sara");
    QVariant day;  // shift_id
    QVariant method = QStringLiteral("cash");
    double discount = 0;
};

// One time fills both created_at and date, and one day id both shift_id and session_id, so the
// paired columns cannot differ.
inline void sale(SqliteConnection& db, const SaleRow& s) {
    db.execute(QStringLiteral("INSERT INTO sales (id, total, created_at, date, cashier_name, user_id, shift_id, "
                              "session_id, is_refund, payment_method, discount_amount) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {s.id, s.total, s.createdAt, s.createdAt, s.cashier, s.userId, s.day, s.day, s.refund ? 1 : 0, s.method,
                s.discount});
}

inline void line(SqliteConnection& db, const QString& saleId, const QString& productId, const QString& name,
                 double quantity, double subtotal, double wholesale) {
    // Keeps line ids apart when a sale holds the same product twice, as with one product under two
    // names.
    static int counter = 0;
    db.execute(QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, product_barcode, product_name, "
                              "quantity, price, subtotal, wholesale_price) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("%1_%2_%3").arg(saleId, productId).arg(++counter), saleId, productId, productId, name,
                quantity, quantity > 0 ? subtotal / quantity : 0, subtotal, wholesale});
}

// The id doubles as the barcode, and the price is fixed at 1.
inline void product(SqliteConnection& db, const QString& id, const QString& name, const QVariant& category,
                    int stock = 10, int minStock = 5, bool active = true) {
    db.execute(QStringLiteral("INSERT INTO products (id, name, barcode, category_id, price, stock, min_stock, "
                              "is_active, created_at) VALUES (?, ?, ?, ?, 1, ?, ?, ?, '2025-01-01T00:00:00.000')"),
               {id, name, id, category, stock, minStock, active ? 1 : 0});
}

// Takes any value as opening time, so a test can store text that is no date.
inline void day(SqliteConnection& db, const QString& id, const QVariant& openTime) {
    db.execute(QStringLiteral("INSERT INTO sessions (id, open_time, user_id, user_name, is_open) "
                              "VALUES (?, ?, 'Ali', 'Ali', 0)"),
               {id, openTime});
}

// A debit or credit note; `day` is the business day it carries, none on
// notes stored before notes carried one.
struct NoteRow {
    QString id;
    QString type = QStringLiteral("credit");
    QString invoice;
    double net = 0;
    double vat = 0;
    QString createdAt;
    QVariant day;
};

// Amounts are passed as positive numbers for both types; the type alone tells the direction. The
// grand total is net plus VAT, such as 20 + 3 = 23.
inline void note(SqliteConnection& db, const NoteRow& n) {
    db.execute(QStringLiteral("INSERT INTO debit_credit_notes (id, type, original_invoice_id, original_invoice_date, "
                              "original_invoice_total, net_change, vat_change, grand_total_change, created_at, "
                              "cashier_name, cashier_username, shift_id) "
                              "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, 'Sara', 'sara', ?)"),
               {n.id, n.type, n.invoice, n.createdAt, n.net, n.vat, n.net + n.vat, n.createdAt, n.day});
}

// REPLACE deletes a row with the same key first, so settings columns not named here fall back to
// their defaults.
inline void vatRate(SqliteConnection& db, double rate) {
    db.execute(QStringLiteral("INSERT OR REPLACE INTO store_settings (id, store_name, vat_rate) "
                              "VALUES ('store_settings_singleton', 'Store', ?)"),
               {rate});
}

}  // namespace ArpRows
