#pragma once

#include "core/data/sqlite/sqlite_types.h"
#include "core/error/refusal.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// A catalogue item; identified by its barcode (the row's id is the barcode).
struct Product {
    // A category needs a name that is not blank.
    static std::optional<Refusal> categoryNameProblem(const QString& name);

    static inline const QString kDefaultCategory = QStringLiteral("عام");

    QString name;
    std::optional<QString> name_ar;
    QString barcode;
    double price = 0;
    double minPrice = 0;
    double wholesalePrice = 0;
    int quantity = 0;
    int minQuantity = 0;
    QString category;
    std::optional<QString> imagePath;

    // The name to show: Arabic first under "ar", the other name as fallback.
    QString getNameForLocale(const QString& languageCode) const;
    QString getNameForLocale(bool isArabic) const {
        return getNameForLocale(isArabic ? QStringLiteral("ar") : QStringLiteral("en"));
    }

    // Why the product may not be stored, or nothing when it may: a barcode
    // and a name that are not blank, prices within the money range with
    // the minimum selling price not above the price, and no negative stock.
    std::optional<Refusal> problem() const;

    // Keys in this order: name, name_ar, barcode, price, minPrice,
    // wholesalePrice, quantity, minQuantity, category, imagePath.
    SqlValues toMap() const;
    // A `products` row. Throws DatabaseException when name, barcode, price
    // or min_price is NULL.
    static Product fromRow(const SqlRow& row);
};
