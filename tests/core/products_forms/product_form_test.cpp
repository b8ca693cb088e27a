/*
 * Checks the rules behind the product form: field and category validation, the category
 * preselected at opening, price text, and the product built from the typed input. The functions
 * are called directly with plain values, so no window, database or event loop is involved.
 * Validators return an optional message where no value means valid, and a flag picks English when
 * true and Arabic when false. Tables of cases cover the inputs near each limit.
 */
#include "features/products/domain/product_form.h"

#include "shared/catalogue/product_repository_int.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using ProductForm::FieldKind;

namespace {

// Turns a missing message into a visible marker, so a failed comparison prints readable text and
// "valid" can't be confused with an empty message.
std::string show(const std::optional<QString>& message) {
    return message ? message->toStdString() : std::string("<valid>");
}

// One input with the outcome expected in each language. The two message pointers are either both
// set or both null, since validity doesn't depend on the language.
struct FieldCase {
    const char* text;
    FieldKind kind;
    const char* english;  // nullptr: valid
    const char* arabic;
};

}  // namespace

TEST(ProductFormFields, MessagesInBothLanguages) {
    // Surrounding blanks are ignored for each kind. Text that parses but doesn't fit is refused,
    // not clamped: 1e400 is beyond the range of a double and 99999999999 beyond that of a 32-bit
    // int. Negative values pass for both number kinds, so a sign alone is no error.
    const FieldCase cases[] = {
        {"", FieldKind::text, "This field is required", "هذا الحقل مطلوب"},
        {"   ", FieldKind::text, "This field is required", "هذا الحقل مطلوب"},
        {" Tea ", FieldKind::text, nullptr, nullptr},
        // An empty number field names the missing value, not the format.
        {"", FieldKind::number, "This field is required", "هذا الحقل مطلوب"},
        {" \t", FieldKind::whole, "This field is required", "هذا الحقل مطلوب"},
        {"abc", FieldKind::number, "Please enter a valid number", "يجب إدخال رقم صالح"},
        {"12,5", FieldKind::number, "Please enter a valid number", "يجب إدخال رقم صالح"},
        {"nan", FieldKind::number, "Please enter a valid number", "يجب إدخال رقم صالح"},
        {"inf", FieldKind::number, "Please enter a valid number", "يجب إدخال رقم صالح"},
        {"1e400", FieldKind::number, "Please enter a valid number", "يجب إدخال رقم صالح"},
        {" 12.5 ", FieldKind::number, nullptr, nullptr},
        {"-5", FieldKind::number, nullptr, nullptr},
        {"+3.", FieldKind::number, nullptr, nullptr},
        {".5", FieldKind::number, nullptr, nullptr},
        {"1.5e2", FieldKind::number, nullptr, nullptr},
        // Stock counts are whole: a fraction would otherwise be stored as 0.
        {"2.5", FieldKind::whole, "Please enter a valid number", "يجب إدخال رقم صالح"},
        {"1e3", FieldKind::whole, "Please enter a valid number", "يجب إدخال رقم صالح"},
        {"99999999999", FieldKind::whole, "Please enter a valid number", "يجب إدخال رقم صالح"},
        {"-5", FieldKind::whole, nullptr, nullptr},
        {" 40 ", FieldKind::whole, nullptr, nullptr},
    };
    for (const FieldCase& c : cases) {
        // The literals are UTF-8 bytes, so they are decoded explicitly.
        const QString text = QString::fromUtf8(c.text);
        const auto english = ProductForm::validateField(text, c.kind, true);
        const auto arabic = ProductForm::validateField(text, c.kind, false);
        const std::string expectedEn = c.english ? c.english : "<valid>";
        const std::string expectedAr = c.arabic ? c.arabic : "<valid>";
        // The input and kind are printed because the same text occurs under several kinds, such as
        // "-5", and one loop runs all the cases.
        EXPECT_EQ(show(english), expectedEn) << "text '" << c.text << "' kind " << static_cast<int>(c.kind);
        EXPECT_EQ(show(arabic), expectedAr) << "text '" << c.text << "' kind " << static_cast<int>(c.kind);
    }
}

TEST(ProductFormFields, CategoryMustBeARealName) {
    // Both the empty string and the filter's entry for all products are refused: neither is a
    // category a product can be stored under.
    for (const QString& bad : {QString(), ProductFilter::kAll}) {
        EXPECT_EQ(show(ProductForm::validateCategory(bad, true)), "Valid category must be selected");
        EXPECT_EQ(show(ProductForm::validateCategory(bad, false)), "يجب اختيار فئة صالحة");
    }
    EXPECT_EQ(show(ProductForm::validateCategory(QStringLiteral("Drinks"), true)), "<valid>");
}

TEST(ProductFormCategories, OfferedNamesAndTheOneChosenAtOpening) {
    // The entry for all products is dropped and the remaining names keep their order, which
    // matters because the first of them is the fallback below.
    const QStringList given{ProductFilter::kAll, QStringLiteral("Drinks"), QStringLiteral("Cakes")};
    const QStringList offered = ProductForm::offeredCategories(given);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Drinks"), QStringLiteral("Cakes")}));
    // When that entry is the only one given, nothing is left to offer.
    EXPECT_TRUE(ProductForm::offeredCategories({ProductFilter::kAll}).isEmpty());

    Product cake;
    cake.category = QStringLiteral("Cakes");
    // Without a product to edit, the first offered name is preselected.
    EXPECT_EQ(ProductForm::initialCategory(offered, std::nullopt), QStringLiteral("Drinks"));
    EXPECT_EQ(ProductForm::initialCategory(offered, cake), QStringLiteral("Cakes"));
    // A category renamed or deleted since: the first offered one, silently.
    cake.category = QStringLiteral("Old name");
    EXPECT_EQ(ProductForm::initialCategory(offered, cake), QStringLiteral("Drinks"));
    // A product holding the filter's own entry is treated like one with an unknown category, since
    // that entry is never among the offered names.
    cake.category = ProductFilter::kAll;
    EXPECT_EQ(ProductForm::initialCategory(offered, cake), QStringLiteral("Drinks"));
    // With nothing on offer the result is empty even though a product is given, and
    // validateCategory refuses an empty name, so such a form can't pass validation.
    EXPECT_EQ(ProductForm::initialCategory({}, cake), QString());
}

TEST(ProductFormPrices, ShownWithAFractionAndReadBackUnchanged) {
    // A whole amount still gets one decimal place, so 12 is shown as 12.0.
    EXPECT_EQ(ProductForm::decimalText(12), QStringLiteral("12.0"));
    EXPECT_EQ(ProductForm::decimalText(0), QStringLiteral("0.0"));
    EXPECT_EQ(ProductForm::decimalText(-5), QStringLiteral("-5.0"));
    EXPECT_EQ(ProductForm::decimalText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(ProductForm::decimalText(0.1), QStringLiteral("0.1"));
    // Exact equality is intended: the text must carry enough digits to restore the same double.
    // For example, 0.1 + 0.2 is not quite 0.3 and would be changed by rounding to a few decimals.
    // The list also covers very small and very large amounts.
    for (const double v : {0.1 + 0.2, 1234567.891, 1e-7, 123456789012.25, 9.99})
        EXPECT_EQ(ProductForm::decimalText(v).toDouble(), v) << ProductForm::decimalText(v).toStdString();

    // Empty or unreadable text counts as 0 instead of giving an error, while readable text is
    // trimmed first, so " 7.25 " gives 7.25.
    EXPECT_EQ(ProductForm::hiddenAmount(QString()), 0);
    EXPECT_EQ(ProductForm::hiddenAmount(QStringLiteral("x")), 0);
    EXPECT_EQ(ProductForm::hiddenAmount(QStringLiteral(" 7.25 ")), 7.25);
}

TEST(ProductFormBuild, TrimsTextsAndReadsNumbers) {
    // The blanks and the tab around the values are deliberate: texts and numbers alike have to
    // come out without them.
    ProductForm::ProductInput input;
    input.name = QStringLiteral("  Mint Tea ");
    input.barcode = QStringLiteral(" 6281000000017\t");
    input.price = QStringLiteral(" 12.5");
    input.quantity = QStringLiteral("-3 ");
    input.minQuantity = QStringLiteral("5");
    input.category = QStringLiteral("Drinks");
    input.minPrice = QStringLiteral("10.0");
    input.wholesalePrice = QStringLiteral("6.75");
    input.imagePath = QStringLiteral("/pictures/tea.png");

    const Product p = ProductForm::buildProduct(input);
    EXPECT_EQ(p.name, QStringLiteral("Mint Tea"));
    EXPECT_EQ(p.barcode, QStringLiteral("6281000000017"));
    EXPECT_EQ(p.price, 12.5);
    // Negative stock is kept as typed and not raised to 0.
    EXPECT_EQ(p.quantity, -3);
    EXPECT_EQ(p.minQuantity, 5);
    EXPECT_EQ(p.category, QStringLiteral("Drinks"));
    EXPECT_EQ(p.minPrice, 10.0);
    EXPECT_EQ(p.wholesalePrice, 6.75);
    EXPECT_EQ(p.imagePath, std::optional<QString>(QStringLiteral("/pictures/tea.png")));
    // Nothing in this input supplies an Arabic name, so the field stays unset and doesn't become
    // an empty string.
    EXPECT_FALSE(p.name_ar.has_value());

    // A new product: nothing hidden carried, no picture.
    input.minPrice.clear();
    input.wholesalePrice.clear();
    input.imagePath.reset();
    const Product fresh = ProductForm::buildProduct(input);
    EXPECT_EQ(fresh.minPrice, 0);
    EXPECT_EQ(fresh.wholesalePrice, 0);
    EXPECT_FALSE(fresh.imagePath.has_value());
}

TEST(ProductFormBuild, ShortStockIsAtOrBelowTheMinimum) {
    // The limit itself counts as short: 5 of 5 is short, 6 of 5 is not. A minimum of 0 doesn't
    // switch the rule off, so stock 0 is short there as well, and only 1 or more is enough.
    const struct {
        int quantity, minimum;
        bool isShort;
    } cases[] = {{0, 5, true}, {5, 5, true}, {6, 5, false}, {-2, 0, true}, {0, 0, true}, {1, 0, false}};
    for (const auto& c : cases) {
        Product p;
        p.quantity = c.quantity;
        p.minQuantity = c.minimum;
        EXPECT_EQ(ProductForm::isShort(p), c.isShort) << c.quantity << " / " << c.minimum;
    }
}

TEST(ProductFormBuild, BarcodeAlertNamesTheCodeInQuotes) {
    // The full text is compared, including the line break between the two sentences and the quotes
    // around the code, so any change of wording has to be made here too.
    EXPECT_EQ(ProductForm::barcodeExistsMessage(QStringLiteral("123"), true).toStdString(),
              "Product with barcode \"123\" already exists.\n"
              "Please use a different barcode or edit the existing product.");
    EXPECT_EQ(ProductForm::barcodeExistsMessage(QStringLiteral("123"), false).toStdString(),
              "المنتج ذو الباركود \"123\" موجود بالفعل.\n"
              "الرجاء استخدام باركود مختلف أو تعديل المنتج الموجود.");
    EXPECT_EQ(ProductForm::barcodeErrorTitle(true), QStringLiteral("Barcode Error"));
    EXPECT_EQ(ProductForm::barcodeErrorTitle(false), QStringLiteral("خطأ في الباركود"));
}
