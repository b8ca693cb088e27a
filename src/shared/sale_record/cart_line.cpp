/*
 * Builds cart lines as text-keyed maps, reads figures back out of them, totals them in whole cents
 * and turns lists of them into JSON text and back. A total runs from the map through the readers
 * to Money::lineCents, one line at a time, and one line without a valid amount leaves the whole
 * sum empty. Decoding checks only the shape, an array of objects, and leaves missing or odd values
 * for the readers to deal with.
 */
#include "shared/sale_record/cart_line.h"

#include "core/utils/money.h"
#include "core/utils/typed_json.h"
#include "core/utils/whole_number.h"

#include <stdexcept>

CartLine makeCartLine(const Product& product, const QString& languageCode, const QDateTime& addedAt) {
    CartLine line;
    line.insert(CartLineKey::id, product.barcode);
    line.insert(CartLineKey::name, product.getNameForLocale(languageCode));
    line.insert(CartLineKey::price, product.price);
    line.insert(CartLineKey::qty, 1);
    line.insert(CartLineKey::quantity, product.quantity);
    line.insert(CartLineKey::wholesalePrice, product.wholesalePrice);
    line.insert(CartLineKey::date, addedAt);
    line.insert(CartLineKey::minPrice, product.minPrice);
    // The key is present even without a picture; it then holds an invalid QVariant.
    line.insert(CartLineKey::imagePath, product.imagePath ? QVariant(*product.imagePath) : QVariant());
    return line;
}

double cartLinePrice(const CartLine& line) { return line.value(CartLineKey::price).toDouble(); }
int cartLineQty(const CartLine& line) { return truncateToInt(line.value(CartLineKey::qty).toDouble()); }
double cartLineMinPrice(const CartLine& line) { return line.value(CartLineKey::minPrice).toDouble(); }

std::optional<qint64> cartLineCents(const CartLine& line) {
    return Money::lineCents(cartLinePrice(line), cartLineQty(line));
}

std::optional<qint64> cartLinesCents(const QList<CartLine>& lines) {
    qint64 sum = 0;
    for (const CartLine& line : lines) {
        const std::optional<qint64> cents = cartLineCents(line);
        // Compares with the room left before adding, so the sum cannot pass the limit: were it
        // 1000 with 900 summed, a line of 150 fails because 150 > 100.
        if (!cents || *cents > Money::kMaxCents - sum) return std::nullopt;
        sum += *cents;
    }
    return sum;
}

namespace {

constexpr TypedJson::WriteStyle kWriteStyle{TypedJson::RealForm::shortest, TypedJson::DateTimeForm::storedStamp};

}  // namespace

QString encodeCartLines(const QList<CartLine>& lines) {
    QString out;
    out += QLatin1Char('[');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) out += QLatin1Char(',');
        TypedJson::appendObject(out, lines.at(i), kWriteStyle);
    }
    out += QLatin1Char(']');
    return out;
}

std::optional<QList<CartLine>> decodeCartLines(const QString& json) {
    QVariant document;
    try {
        document = TypedJson::read(json, {TypedJson::Grammar::strict, QVariant()});
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    if (document.typeId() != QMetaType::QVariantList) return std::nullopt;
    QList<CartLine> lines;
    const QVariantList list = document.toList();
    lines.reserve(list.size());
    for (const QVariant& entry : list) {
        // One entry of another kind rejects the whole text, so a caller never receives a partial
        // list.
        if (entry.typeId() != QMetaType::QVariantMap) return std::nullopt;
        lines.append(entry.toMap());
    }
    return lines;
}
