/*
 * Shared fixtures for the product tests: sample products, rows written directly to the products
 * table, and a record of the change notices sent out. A test can put a product together with
 * makeProduct, store it with insertProductRow, and then compare what NoticeRecorder gathered with
 * values from notice. The list helpers reduce products to barcodes or names, so one comparison
 * covers both content and order.
 */
#pragma once

#include "core/data/sqlite/sqlite_manager.h"
#include "core/state/state_synchronizer.h"
#include "shared/catalogue/product.h"

#include <QList>
#include <QObject>

#include <memory>

// A product with the given code, name and stock; the rest takes plain values.
inline Product makeProduct(const QString& barcode, const QString& name, int quantity = 10, int minQuantity = 5,
                           const QString& category = QStringLiteral("Drinks")) {
    // The defaults form a consistent product: wholesale 8 is below the minimum price 10, which is
    // below the price 12.5, and stock 10 is above the minimum of 5.
    Product product;
    product.name = name;
    product.barcode = barcode;
    product.price = 12.5;
    product.minPrice = 10;
    product.wholesalePrice = 8;
    product.quantity = quantity;
    product.minQuantity = minQuantity;
    product.category = category;
    return product;
}

// Writes product rows straight into the table, bypassing the repository.
inline void insertProductRow(const SqlOperations& tx, const Product& product,
                             const QString& createdAt = QStringLiteral("2026-01-01T08:00:00.000")) {
    // The barcode doubles as the row id, so products inserted here need distinct barcodes to get
    // distinct ids. An unset picture or Arabic name is passed as an invalid QVariant, not as an
    // empty string.
    tx.insert(QStringLiteral("products"),
              {{QStringLiteral("id"), product.barcode},
               {QStringLiteral("name"), product.name},
               {QStringLiteral("barcode"), product.barcode},
               {QStringLiteral("category_id"), product.category},
               {QStringLiteral("price"), product.price},
               {QStringLiteral("wholesale_price"), product.wholesalePrice},
               {QStringLiteral("min_price"), product.minPrice},
               {QStringLiteral("stock"), product.quantity},
               {QStringLiteral("min_stock"), product.minQuantity},
               {QStringLiteral("is_active"), 1},
               {QStringLiteral("image_path"), product.imagePath ? QVariant(*product.imagePath) : QVariant()},
               {QStringLiteral("name_ar"), product.name_ar ? QVariant(*product.name_ar) : QVariant()},
               {QStringLiteral("created_at"), createdAt}},
              ConflictAlgorithm::Abort);
}

// With no id given, the event carries an empty QString.
inline DataChangeEvent notice(const QString& entity, const QString& action, const QString& id = {}) {
    return DataChangeEvent{entity, action, id};
}

// Collects the change notices sent while it lives, as they are sent.
class NoticeRecorder {
public:
    NoticeRecorder() {
        // The direct connection runs the lambda inside the emit, on the emitting thread, so an
        // event is already in the list when the emit returns, with no event loop needed.
        QObject::connect(
            &StateSynchronizer::instance(), &StateSynchronizer::stream, m_context.get(),
            [this](const DataChangeEvent& event) { m_events.append(event); }, Qt::DirectConnection);
    }
    const QList<DataChangeEvent>& events() const { return m_events; }
    void clear() { m_events.clear(); }

private:
    // Receiver of the connection: destroying it disconnects the lambda, which holds a raw this
    // pointer. Being a unique_ptr, it also keeps the recorder from being copied.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    QList<DataChangeEvent> m_events;
};

// Keeps the order and any duplicates of the given list.
inline QStringList barcodesOf(const QList<Product>& products) {
    QStringList codes;
    for (const auto& product : products) codes << product.barcode;
    return codes;
}

inline QStringList namesOf(const QList<Product>& products) {
    QStringList names;
    for (const auto& product : products) names << product.name;
    return names;
}
