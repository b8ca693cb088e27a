#pragma once

#include "shared/catalogue/product.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rules and the record-building of the product and category forms,
// apart from their widgets. Texts come in the language asked for: English
// when `english`, Arabic otherwise.
namespace ProductForm {

enum class FieldKind {
    text,    // anything but blanks
    number,  // a decimal number (sign, fraction and exponent allowed)
    whole,   // a whole number: stock counts
};

// The message under a field, or nothing when the text passes.
std::optional<QString> validateField(const QString& text, FieldKind kind, bool english);
// The message under the category list, or nothing for a real category.
std::optional<QString> validateCategory(const QString& category, bool english);

// The names a product may be filed under: the given list without the
// all-categories word, in order.
QStringList offeredCategories(const QStringList& given);
// The category chosen when the form opens: the edited product's when it is
// still offered, else the first offered name, else empty.
QString initialCategory(const QStringList& offered, const std::optional<Product>& editing);

// A price as the form shows it: the shortest text that reads back as the same
// value, always with a fractional part ("12.0").
QString decimalText(double value);
// A hidden amount carried through the form: 0 when empty or not a number.
double hiddenAmount(const QString& text);

// What the product form holds when it is saved.
struct ProductInput {
    QString name;
    QString barcode;
    QString price;
    QString quantity;
    QString minQuantity;
    QString category;
    QString minPrice;        // not shown; the edited product's value or empty
    QString wholesalePrice;  // not shown; the edited product's value or empty
    std::optional<QString> imagePath;
};

// The product the form saves. Texts are trimmed; the form has no Arabic-name
// field, so none is set here.
Product buildProduct(const ProductInput& input);

// The alert shown when a new product's barcode is already stored.
QString barcodeErrorTitle(bool english);
QString barcodeExistsMessage(const QString& barcode, bool english);
// The same alert when the store could not say whether the barcode is taken.
QString barcodeUncheckedMessage(const QString& barcode, bool english);

// A saved product at or below its minimum stock raises a stock alert.
bool isShort(const Product& product);

}  // namespace ProductForm
