/*
 * Checks the texts typed into the product and category forms and turns them into a Product.
 * validateField and buildProduct read numbers through the same two helpers, so a text that passes
 * the check gives the same number when the record is built. buildProduct refuses nothing and turns
 * an unreadable number into 0, so the fields have to be validated before it is called. No state is
 * kept; the language is passed in with each call that needs it.
 */
#include "features/products/domain/product_form.h"

#include "core/locale/bilingual.h"
#include "shared/catalogue/product_repository_int.h"

#include <QLocale>

#include <algorithm>

#include <cmath>

namespace ProductForm {

namespace {

// Reads a decimal number the way a person types it; "nan" and "inf" would
// reach the stored prices as nonsense, so they count as not a number.
std::optional<double> readNumber(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Refuses fractions and anything outside the range of int: "12" gives 12, while "12.0" and
// "3000000000" give nothing. A sign is accepted.
std::optional<int> readWhole(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

std::optional<QString> validateField(const QString& text, FieldKind kind, bool english) {
    const QString trimmed = text.trimmed();
    // Tested before the kind, so a number field holding only blanks is reported as required, not
    // as an invalid number.
    if (trimmed.isEmpty()) return Bilingual::pick(!english, "هذا الحقل مطلوب", "This field is required");
    const bool valid = kind == FieldKind::text     ? true
                       : kind == FieldKind::number ? readNumber(trimmed).has_value()
                                                   : readWhole(trimmed).has_value();
    if (!valid) return Bilingual::pick(!english, "يجب إدخال رقم صالح", "Please enter a valid number");
    return std::nullopt;
}

std::optional<QString> validateCategory(const QString& category, bool english) {
    // The "all" word stands for no category filter in the product list, so it cannot name a
    // product's category.
    if (category.isEmpty() || category == ProductFilter::kAll)
        return Bilingual::pick(!english, "يجب اختيار فئة صالحة", "Valid category must be selected");
    return std::nullopt;
}

QStringList offeredCategories(const QStringList& given) {
    QStringList offered;
    for (const QString& name : given)
        if (name != ProductFilter::kAll) offered << name;
    return offered;
}

QString initialCategory(const QStringList& offered, const std::optional<Product>& editing) {
    // The "all" word is tested here too, so the result holds even for a list that did not go
    // through offeredCategories.
    if (editing && editing->category != ProductFilter::kAll && offered.contains(editing->category))
        return editing->category;
    return offered.isEmpty() ? QString() : offered.first();
}

QString decimalText(double value) {
    // Infinity and nan have no fractional part to complete; without this they would come out as
    // "inf.0" or "nan.0".
    if (!std::isfinite(value)) return QString::number(value);
    // The 'f' format keeps exponents out of the field. 12.5 stays "12.5", while 12 comes out as
    // "12" and gets its ".0" below.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
    return text;
}

double hiddenAmount(const QString& text) { return readNumber(text.trimmed()).value_or(0); }

Product buildProduct(const ProductInput& input) {
    Product product;
    product.name = input.name.trimmed();
    product.barcode = input.barcode.trimmed();
    product.price = readNumber(input.price.trimmed()).value_or(0);
    product.quantity = readWhole(input.quantity.trimmed()).value_or(0);
    product.minQuantity = readWhole(input.minQuantity.trimmed()).value_or(0);
    // Not trimmed, unlike the typed texts: category names are compared exactly.
    product.category = input.category;
    // Only a first value, capped by the price below: a floor of "10.0" with a price of "8" ends as
    // 8, with a price of "12" it stays 10.
    product.minPrice = hiddenAmount(input.minPrice);
    product.wholesalePrice = hiddenAmount(input.wholesalePrice);
    // The form has no field for the floor: a price lowered below it takes
    // the floor down with it, or the product could not be sold at its price.
    product.minPrice = std::min(product.minPrice, product.price);
    // An empty path counts as no picture, so imagePath is left as Product sets it.
    if (input.imagePath && !input.imagePath->isEmpty()) product.imagePath = input.imagePath;
    return product;
}

QString barcodeErrorTitle(bool english) { return Bilingual::pick(!english, "خطأ في الباركود", "Barcode Error"); }

namespace {
// One barcode alert: the quoted code inside its first line, the advice on the second.
QString barcodeAlert(const QString& barcode, const char* before, const char* after, const char* advice) {
    // Joined piece by piece instead of with arg(), so a barcode containing "%1" is shown as it is.
    return QString::fromUtf8(before) + QLatin1Char('"') + barcode + QLatin1Char('"') + QString::fromUtf8(after) +
           QLatin1Char('\n') + QString::fromUtf8(advice);
}
}  // namespace

QString barcodeExistsMessage(const QString& barcode, bool english) {
    if (english)
        return barcodeAlert(barcode, "Product with barcode ", " already exists.",
                            "Please use a different barcode or edit the existing product.");
    return barcodeAlert(barcode, "المنتج ذو الباركود ", " موجود بالفعل.",
                        "الرجاء استخدام باركود مختلف أو تعديل المنتج الموجود.");
}

QString barcodeUncheckedMessage(const QString& barcode, bool english) {
    if (english)
        return barcodeAlert(barcode, "Could not check whether barcode ", " is already used.",
                            "Nothing was saved. Please try again.");
    return barcodeAlert(barcode, "تعذر التحقق من الباركود ", ".", "لم يتم حفظ أي شيء. الرجاء المحاولة مرة أخرى.");
}

// The minimum itself counts as short: 5 left with a minimum of 5 is short, 6 is not.
bool isShort(const Product& product) { return product.quantity <= product.minQuantity; }

}  // namespace ProductForm
