/*
 * Converts catalogue items between `products` rows, keyed value lists and the Product struct, and
 * holds the checks on what may be stored. The two directions use different names: fromRow reads
 * columns such as min_price, stock and category_id, while toMap writes minPrice, quantity and
 * category, so a toMap result cannot be fed back to fromRow. Reading does not call problem(), so a
 * row that breaks those rules still loads as long as its required columns are filled.
 */
#include "shared/catalogue/product.h"

#include "core/utils/money.h"

namespace {
QVariant optionalValue(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }
// Only NULL or a missing column gives nothing; an empty text stays a present, empty value.
std::optional<QString> optionalText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}
// A product without these cannot be sold or shown; the read fails rather
// than inventing a name or a price of 0.
QVariant required(const SqlRow& row, const QString& column) {
    QVariant value = row.value(column);
    if (!value.isValid() || value.isNull()) throw DatabaseException(QStringLiteral("products row without ") + column);
    return value;
}
}  // namespace

std::optional<Refusal> Product::problem() const {
    if (barcode.trimmed().isEmpty())
        return Refusal{QStringLiteral("A product needs a barcode"), QStringLiteral("المنتج يحتاج إلى باركود")};
    if (name.trimmed().isEmpty())
        return Refusal{QStringLiteral("A product needs a name"), QStringLiteral("المنتج يحتاج إلى اسم")};
    // Must come before the comparison below, which dereferences both toCents results without
    // checking them.
    if (!Money::isAmount(price) || !Money::isAmount(minPrice) || !Money::isAmount(wholesalePrice))
        return Money::outOfRange();
    // Compared in cents, not as doubles; a minimum equal to the price passes.
    if (*Money::toCents(minPrice) > *Money::toCents(price))
        return Refusal{QStringLiteral("The minimum selling price cannot be above the price"),
                       QStringLiteral("أقل سعر للبيع لا يمكن أن يزيد عن سعر البيع")};
    if (quantity < 0 || minQuantity < 0)
        return Refusal{QStringLiteral("Stock cannot be negative"), QStringLiteral("المخزون لا يمكن أن يكون سالباً")};
    return std::nullopt;
}

std::optional<Refusal> Product::categoryNameProblem(const QString& name) {
    if (name.trimmed().isEmpty())
        return Refusal{QStringLiteral("A category needs a name"), QStringLiteral("الفئة تحتاج إلى اسم")};
    return std::nullopt;
}

QString Product::getNameForLocale(const QString& languageCode) const {
    // A prefix test, so "ar_EG" counts as Arabic too; it is case-sensitive, so "AR" does not.
    if (languageCode.startsWith(QStringLiteral("ar"))) {
        if (name_ar && !name_ar->isEmpty()) return *name_ar;
        return name;
    }
    // Outside Arabic the roles swap: name_ar is used only when name is empty, and the result is
    // empty when both are missing.
    if (!name.isEmpty()) return name;
    return name_ar.value_or(QString());
}

SqlValues Product::toMap() const {
    return {{QStringLiteral("name"), name},         {QStringLiteral("name_ar"), optionalValue(name_ar)},
            {QStringLiteral("barcode"), barcode},   {QStringLiteral("price"), price},
            {QStringLiteral("minPrice"), minPrice}, {QStringLiteral("wholesalePrice"), wholesalePrice},
            {QStringLiteral("quantity"), quantity}, {QStringLiteral("minQuantity"), minQuantity},
            {QStringLiteral("category"), category}, {QStringLiteral("imagePath"), optionalValue(imagePath)}};
}

Product Product::fromRow(const SqlRow& row) {
    Product product;
    product.name = required(row, QStringLiteral("name")).toString();
    product.name_ar = optionalText(row.value(QStringLiteral("name_ar")));
    product.barcode = required(row, QStringLiteral("barcode")).toString();
    product.price = required(row, QStringLiteral("price")).toDouble();
    product.minPrice = required(row, QStringLiteral("min_price")).toDouble();
    product.wholesalePrice = row.value(QStringLiteral("wholesale_price")).toDouble();  // NULL reads as 0
    // Stock may have been stored as a real; the fraction is dropped.
    product.quantity = static_cast<int>(row.value(QStringLiteral("stock")).toDouble());
    // Truncates toward zero like the stock above: 2.9 gives 2, and NULL gives 0.
    product.minQuantity = static_cast<int>(row.value(QStringLiteral("min_stock")).toDouble());
    const QVariant category = row.value(QStringLiteral("category_id"));
    // Only NULL falls back to the default category; an empty text is kept as it is.
    product.category = category.isNull() ? kDefaultCategory : category.toString();
    product.imagePath = optionalText(row.value(QStringLiteral("image_path")));
    return product;
}
