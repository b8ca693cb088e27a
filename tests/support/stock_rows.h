/*
 * Inserts catalogue and sales rows with plain SQL, without going through a repository. The rows
 * are tied together only by the ids the caller passes: a line names its sale and its product, and
 * a refund may name the sale it reverses.
 */
#pragma once

#include "core/data/sqlite/sqlite_connection.h"

#include <QString>
#include <QVariant>

// Catalogue and sales rows written straight into the tables, for tests that
// read the tables back with their own queries.
namespace StockRows {

struct ProductRow {
    QString barcode;
    QString name;
    QVariant category;  // null for a product without category
    double price = 0;
    double wholesale = 0;
    int stock = 0;
    bool active = true;
};

// The barcode is also stored as the id, so pass the same text to line() as productId.
inline void product(SqliteConnection& db, const ProductRow& p) {
    db.execute(QStringLiteral("INSERT INTO products (id, name, barcode, category_id, price, wholesale_price, "
                              "min_price, stock, min_stock, is_active, created_at) "
                              "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 5, ?, '2025-01-01T00:00:00.000')"),
               {p.barcode, p.name, p.barcode, p.category, p.price, p.wholesale, p.stock, p.active ? 1 : 0});
}

// An empty originalId is stored as NULL, not as an empty string. The total is written as 0, and
// line() does not update it.
inline void sale(SqliteConnection& db, const QString& id, bool isRefund = false, const QString& originalId = {}) {
    db.execute(QStringLiteral("INSERT INTO sales (id, total, created_at, is_refund, original_sale_id) "
                              "VALUES (?, 0, '2025-03-01T10:00:00.000', ?, ?)"),
               {id, isRefund ? 1 : 0, originalId.isEmpty() ? QVariant() : QVariant(originalId)});
}

inline void line(SqliteConnection& db, const QString& saleId, const QString& productId, const QString& name,
                 double quantity, double wholesale, double refunded = 0, double price = 10) {
    // Keeps line ids apart when a product is on one sale twice: "s1_p1_1", then "s1_p1_2". It runs
    // on for the whole process, so a test should not expect a fixed id.
    static int counter = 0;
    db.execute(QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, product_barcode, product_name, "
                              "quantity, price, subtotal, wholesale_price, refunded_quantity) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("%1_%2_%3").arg(saleId, productId).arg(++counter), saleId, productId, productId, name,
                quantity, price, price * quantity, wholesale, refunded});
}

}  // namespace StockRows
