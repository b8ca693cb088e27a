#pragma once

#include "shared/catalogue/product.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One line of the sales screen's cart: a text-keyed map, one per product,
// found by its "id". Held orders keep the lines as JSON text.
using CartLine = QVariantMap;

namespace CartLineKey {
inline const QString id = QStringLiteral("id");                          // text: the product's barcode
inline const QString name = QStringLiteral("name");                      // text: fixed when the line is added
inline const QString price = QStringLiteral("price");                    // double: unit price, VAT included
inline const QString qty = QStringLiteral("qty");                        // int, at least 1
inline const QString quantity = QStringLiteral("quantity");              // int: stock when the line was added
inline const QString wholesalePrice = QStringLiteral("wholesalePrice");  // double
inline const QString date = QStringLiteral("date");            // date-time; only on lines added at the counter
inline const QString minPrice = QStringLiteral("minPrice");    // double; absent counts as 0
inline const QString imagePath = QStringLiteral("imagePath");  // text or null
inline const QString itemNote = QStringLiteral("itemNote");    // text, optional
}  // namespace CartLineKey

// A new line of one unit of `product`, named in the screen's language.
CartLine makeCartLine(const Product& product, const QString& languageCode, const QDateTime& addedAt);

// Readers: none of them requires "date", and an absent number counts as 0. A
// quantity is read as a whole number within int's range (NaN as 0); whether a
// line may be sold at all is for the cart's checks to say.
double cartLinePrice(const CartLine& line);
int cartLineQty(const CartLine& line);
double cartLineMinPrice(const CartLine& line);
// Price × qty in exact cents; nothing when the price is no amount in the
// money range or the product passes it.
std::optional<qint64> cartLineCents(const CartLine& line);
// The lines' totals added up in cents; nothing when one of them, or the
// sum, lies beyond the money range.
std::optional<qint64> cartLinesCents(const QList<CartLine>& lines);

// JSON text of the lines. Numbers keep their kind: a double is always written
// with a fraction or exponent ("5.0") and reads back as a double, an integer
// reads back as an integer. A date-time is written as its stored text form.
QString encodeCartLines(const QList<CartLine>& lines);
// The lines of a JSON array of objects; nothing when the text is not valid
// JSON or not such an array.
std::optional<QList<CartLine>> decodeCartLines(const QString& json);
