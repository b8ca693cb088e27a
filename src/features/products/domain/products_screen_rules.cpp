/*
 * Turns stored filter words, stock counts and catalogue messages into the texts and colours of the
 * products page, and back again for the filters. Labels and stored words are matched through one
 * constant table, so a label has to be mapped back in the same language it was shown in. The order
 * of that table matters, because some functions reach its rows by position. The status text and
 * colour share one stock rule, while the card border has its own. Nothing here changes after the
 * table is built.
 */
#include "features/products/domain/products_screen_rules.h"

#include "core/locale/bilingual.h"
#include "shared/catalogue/product_repository_int.h"

namespace ProductsScreenRules {

namespace {

// Stored words and their labels, in the order the filter offers them.
struct AvailabilityEntry {
    // A reference, not a copy: it may only be bound to something that lives as long as the table,
    // such as the ProductFilter constants. A temporary would leave it dangling.
    const QString& word;
    TextPair label;
};

// Built once, on the first call. The row order is a contract: allLabel takes the first row, and
// statusText takes rows 1 (available), 2 (low) and 3 (out). Moving a row means changing those
// functions as well.
const QList<AvailabilityEntry>& availabilityTable() {
    static const QList<AvailabilityEntry> table = {
        {ProductFilter::kAll, {QStringLiteral("All"), QStringLiteral("الكل")}},
        {ProductFilter::kAvailable, {QStringLiteral("Available"), QStringLiteral("متوفر")}},
        {ProductFilter::kLow, {QStringLiteral("Low"), QStringLiteral("منخفض")}},
        {ProductFilter::kOut, {QStringLiteral("Out of Stock"), QStringLiteral("غير متوفر")}},
    };
    return table;
}

}  // namespace

QString allLabel(bool english) { return availabilityTable().first().label.pick(english); }

QStringList availabilityOptions(bool english) {
    QStringList options;
    for (const AvailabilityEntry& entry : availabilityTable()) options << entry.label.pick(english);
    return options;
}

// Compares with the labels of one language only. "Low" gives the stored low word when english is
// true; when it is false, "Low" matches no label and is returned as it came.
QString mapAvailabilityToDb(const QString& label, bool english) {
    for (const AvailabilityEntry& entry : availabilityTable())
        if (entry.label.pick(english) == label) return entry.word;
    return label;
}

std::optional<QString> mapAvailabilityFromDb(const std::optional<QString>& word, bool english) {
    // No value means nothing is chosen, which is not the same as the "all" word, so it is passed
    // on instead of being given a label.
    if (!word) return std::nullopt;
    for (const AvailabilityEntry& entry : availabilityTable())
        if (entry.word == *word) return entry.label.pick(english);
    return word;
}

// Only the "all" entry has a translation. Other names are the categories' own and are the same on
// the screen and in the store.
QString mapCategoryToDb(const QString& label, bool english) {
    return label == allLabel(english) ? ProductFilter::kAll : label;
}

std::optional<QString> mapCategoryFromDb(const std::optional<QString>& word, bool english) {
    if (!word) return std::nullopt;
    return *word == ProductFilter::kAll ? allLabel(english) : *word;
}

// Puts in the stored word, not its label, so the list does not depend on the language;
// categoryLabels translates it for display.
QStringList categoryList(const QStringList& loadedNames) { return QStringList{ProductFilter::kAll} + loadedNames; }

QStringList categoryLabels(const QStringList& list, bool english) {
    QStringList labels = list;
    // Only the first entry is translated and nothing is moved, so a position in the labels is the
    // same position in the list.
    if (!labels.isEmpty() && labels.first() == ProductFilter::kAll) labels.first() = allLabel(english);
    return labels;
}

std::optional<QString> followFilter(const std::optional<QString>& chosen, const QString& cubitFilter,
                                    bool listIsEmpty) {
    // An empty choice never equals a filter, so it goes on to the tests below. A choice that
    // already matches is kept even when the list is empty.
    if (chosen == cubitFilter) return chosen;
    // With nothing chosen and the "all" filter in force, a filled list gives the "all" word and an
    // empty one gives no choice. Any other filter is shown even if it matches no product, so the
    // user can see why the list is empty.
    if (!listIsEmpty || cubitFilter != ProductFilter::kAll) return cubitFilter;
    return std::nullopt;
}

StockStatus stockStatus(int stock, int minStock) {
    // Zero is tested before the minimum, so an empty stock is out whatever the minimum is. With a
    // minimum of 5, a stock of 6 is available, and 5, 1 and also -2 are low.
    if (stock == 0) return StockStatus::out;
    if (stock > minStock) return StockStatus::available;
    return StockStatus::low;
}

QString statusText(int stock, int minStock, bool english) {
    switch (stockStatus(stock, minStock)) {
        case StockStatus::out:
            // The numbers are row positions in availabilityTable, so the status reads the same as
            // the filter option for it.
            return availabilityTable()[3].label.pick(english);
        case StockStatus::available:
            return availabilityTable()[1].label.pick(english);
        case StockStatus::low:
            // Leaves the switch for the return at the end, which gives the function a result on
            // every path.
            break;
    }
    return availabilityTable()[2].label.pick(english);
}

QColor statusColor(int stock, int minStock) {
    // Uses the same decision as statusText, so the colour and the word cannot disagree.
    switch (stockStatus(stock, minStock)) {
        case StockStatus::out:
            return QColor::fromRgba(kRed);
        case StockStatus::available:
            return QColor::fromRgba(kGreen);
        case StockStatus::low:
            break;
    }
    return QColor::fromRgba(kAmber);
}

// Not built on stockStatus, because the two differ below zero: a stock of -2 with a minimum of 5
// is low there but gets a plain border here.
StockBorder cardBorder(int stock, int minStock) {
    if (stock == 0) return StockBorder::out;
    if (stock >= 1 && stock <= minStock) return StockBorder::low;
    return StockBorder::plain;
}

QString productMsgText(ProductMsg msg, const std::optional<Refusal>& reason, bool english) {
    const QString text = productMsgText(msg, english);
    // Refusal::pick takes the flag for Arabic, as Bilingual::pick does, while TextPair::pick takes
    // the flag for English. Mixing them up swaps the languages without a compile error.
    return reason ? text + QStringLiteral(": ") + reason->pick(!english) : text;
}

QString productMsgText(ProductMsg msg, bool english) {
    // There is no default case, so compilers that check switches over enums can warn when a new
    // message has no text here.
    switch (msg) {
        case ProductMsg::productSaved:
            return Bilingual::pick(!english, "تم حفظ المنتج بنجاح", "Product saved successfully");
        case ProductMsg::productDeleted:
            return Bilingual::pick(!english, "تم حذف المنتج بنجاح", "Product deleted successfully");
        case ProductMsg::categoryAdded:
            return Bilingual::pick(!english, "تمت الإضافة بنجاح", "Category added successfully");
        case ProductMsg::categoryUpdated:
            return Bilingual::pick(!english, "تم تعديل اسم الفئة بنجاح!", "Category updated successfully");
        case ProductMsg::categoryDeleted:
            return Bilingual::pick(!english, "تم الحذف بنجاح", "Category deleted successfully");
        case ProductMsg::loadProductsFailed:
            return Bilingual::pick(!english, "فشل تحميل المنتجات", "Failed to load products");
        case ProductMsg::saveProductFailed:
            return Bilingual::pick(!english, "فشل في حفظ البيانات", "Failed to save data");
        case ProductMsg::deleteProductFailed:
            return Bilingual::pick(!english, "فشل في حذف البيانات", "Failed to delete data");
        case ProductMsg::loadCategoriesFailed:
            return Bilingual::pick(!english, "فشل تحميل التصنيفات", "Failed to load categories");
        case ProductMsg::saveCategoryFailed:
            return Bilingual::pick(!english, "فشل في حفظ البيانات", "Failed to save data");
        case ProductMsg::deleteCategoryFailed:
            return Bilingual::pick(!english, "فشل في حذف البيانات", "Failed to delete data");
        case ProductMsg::categoryInUse:
            return Bilingual::pick(!english, "لا يمكن حذف التصنيف لاحتوائه على منتجات",
                                   "Cannot delete category: it contains products");
        case ProductMsg::demoProductsAdded:
            return Bilingual::pick(!english, "تمت إضافة المنتجات التجريبية غير الموجودة",
                                   "The missing sample products were added");
        case ProductMsg::demoProductsPresent:
            return Bilingual::pick(!english, "كل المنتجات التجريبية موجودة بالفعل",
                                   "Every sample product is already in the store");
    }
    // Reached only by a value outside the listed messages, which gives an empty text.
    return {};
}

// With a range of 1000 this is true from 900 on. A list that does not scroll has a range of 0, so
// it is true at once and further pages can fill the view; loadMoreProducts ignores calls it cannot
// use.
bool shouldLoadMore(double offset, double maxExtent) { return offset >= 0.9 * maxExtent; }

QStringList otherCategories(const QStringList& list, const QString& category) {
    QStringList others;
    // The "all" word is skipped because products cannot be moved into it. An empty result means
    // there is no category to move them to.
    for (const QString& name : list)
        if (name != category && name != ProductFilter::kAll) others << name;
    return others;
}

bool renameChangesSomething(const QString& oldName, const QString& newName, const std::optional<QString>& imagePath,
                            const std::optional<QString>& storedImagePath) {
    // Names are compared exactly, so a change of case or blanks counts. A new picture alone is
    // enough, and a missing path differs from an empty one.
    return newName != oldName || imagePath != storedImagePath;
}

namespace Texts {
// A macro because QStringLiteral needs the literals themselves and could not take them as function
// parameters. The English text comes first, matching the field order of TextPair.
#define TALLORA_PAIR(fn, en, ar) \
    TextPair fn() { return {QStringLiteral(en), QStringLiteral(ar)}; }

// Each name has to match a declaration in the header: a text declared there but not defined here
// fails at link time once it is used.
TALLORA_PAIR(title, "Products", "المنتجات")
TALLORA_PAIR(importDemoQuestionTitle, "Import Demo Data", "إستيراد البيانات التجريبية")
TALLORA_PAIR(importDemoQuestion,
             "The store already has products. Only the sample products and categories that are missing will be "
             "added; every existing product keeps its stock, prices and names.",
             "المتجر يحتوي على منتجات بالفعل. ستتم إضافة المنتجات والفئات التجريبية غير الموجودة فقط، وكل منتج موجود "
             "يحتفظ بمخزونه وأسعاره وأسمائه.")
TALLORA_PAIR(importDemoConfirm, "Add Missing Samples", "إضافة الناقص")
TALLORA_PAIR(subtitle, "Manage products and view details", "إدارة المنتجات وعرض التفاصيل")
TALLORA_PAIR(searchHint, "Search products by name, code, barcode, or price...",
             "ابحث عن منتج بالاسم، الكود، الباركود أو السعر...")
TALLORA_PAIR(addCategory, "Add New Category", "إضافة صنف جديد")
TALLORA_PAIR(addProduct, "Add New Product", "إضافة منتج جديد")
TALLORA_PAIR(byAvailability, "By Availability", "حسب التوفر")
TALLORA_PAIR(chooseAvailability, "Choose Availability", "اختر التوفر")
TALLORA_PAIR(byCategory, "By Category", "حسب الفئة")
TALLORA_PAIR(chooseCategory, "Choose Category", "اختر الفئة")
TALLORA_PAIR(products, "Products", "المنتجات")
TALLORA_PAIR(gridView, "Grid View", "عرض الشبكة")
TALLORA_PAIR(tableView, "Table View", "عرض الجدول")
TALLORA_PAIR(confirmDeleteCategory, "Confirm Delete Category", "تأكيد حذف الفئة")
TALLORA_PAIR(deleteCategoryQuestion, "Are you sure you want to delete this category?", "هل أنت متأكد من حذف هذه الفئة؟")
TALLORA_PAIR(cancel, "Cancel", "إلغاء")
TALLORA_PAIR(deleteLabel, "Delete", "حذف")
TALLORA_PAIR(edit, "Edit", "تعديل")
TALLORA_PAIR(confirm, "Confirm", "تأكيد")

TALLORA_PAIR(emptyTitle, "No products available", "لا توجد منتجات")
TALLORA_PAIR(emptyManagerText,
             "You need to add Product categories, then the products including images; or you can import sample "
             "product data with images to get started immediately.",
             "يلزم إضافة فئات المنتجات، ثم إضافة المنتجات شاملة الصور؛ أو يمكنك إستيراد بيانات المنتجات التجريبية مع "
             "الصور للبدء فوراً.")
TALLORA_PAIR(emptyOtherText, "Add new products to view them here", "قم بإضافة منتجات جديدة لعرضها هنا")
TALLORA_PAIR(importDemoData, "Import Demo Data", "إستيراد البيانات التجريبية")
TALLORA_PAIR(sellPrice, "Sell Price", "سعر البيع")
TALLORA_PAIR(quantity, "Quantity", "الكمية")

TALLORA_PAIR(columnName, "Product Name", "اسم المنتج")
TALLORA_PAIR(columnBarcode, "Barcode", "الباركود")
TALLORA_PAIR(columnCategory, "Category", "الفئة")
TALLORA_PAIR(columnPrice, "Price", "السعر")
TALLORA_PAIR(columnQuantity, "Quantity", "الكمية")
TALLORA_PAIR(columnStatus, "Status", "الحالة")
TALLORA_PAIR(columnActions, "Actions", "إجراءات")

TALLORA_PAIR(noOtherCategories, "There are no other categories to move products to.",
             "لا توجد فئات أخرى لنقل المنتجات إليها.")
TALLORA_PAIR(selectCategoryTitle, "Select category before execution", "تحديد الفئة قبل تنفيذ الإجراء")
TALLORA_PAIR(moveProducts, "Move Products", "نقل المنتجات")
TALLORA_PAIR(forceDelete, "Force Delete", "حذف نهائي")
TALLORA_PAIR(categoryRequired, "A category must be selected before proceeding", "يجب اختيار فئة قبل المتابعة")

TALLORA_PAIR(renameTitle, "Rename Category", "تعديل اسم الفئة")
TALLORA_PAIR(newCategoryName, "New Category Name", "الاسم الجديد للفئة")
TALLORA_PAIR(fieldRequired, "This field is required", "هذا الحقل مطلوب")
TALLORA_PAIR(addImage, "Add Image", "إضافة صورة")

TALLORA_PAIR(deleteProductTitle, "Delete Product", "حذف المنتج")
TALLORA_PAIR(deleteProductQuestion, "Are you sure you want to delete this product?", "هل أنت متأكد من حذف هذا المنتج؟")

#undef TALLORA_PAIR
}  // namespace Texts

}  // namespace ProductsScreenRules
