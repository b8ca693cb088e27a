#pragma once

#include "core/theme/palette.h"
#include "features/products/state/product_states.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// The products page's words and decisions that need no widget: the labels of
// the stored filter words in each language, the stock status of a product,
// the message texts of the catalogue state holder, and when to load more.
namespace ProductsScreenRules {

struct TextPair {
    QString en;
    QString ar;
    QString pick(bool english) const { return english ? en : ar; }
};

using Palette::kAmber;
using Palette::kBrand;
using Palette::kGreen;
using Palette::kRed;

// --- Filters -----------------------------------------------------------

// The label of "all" in the language of the screens.
QString allLabel(bool english);
// The availability labels All, Available, Low, Out of Stock, in this order.
QStringList availabilityOptions(bool english);
// Label → stored word; a text that is no label comes back unchanged.
QString mapAvailabilityToDb(const QString& label, bool english);
// Stored word → label; an unknown word comes back unchanged.
std::optional<QString> mapAvailabilityFromDb(const std::optional<QString>& word, bool english);
// The all-categories label stands for the stored "all" word, whatever
// category may carry the same name.
QString mapCategoryToDb(const QString& label, bool english);
std::optional<QString> mapCategoryFromDb(const std::optional<QString>& word, bool english);
// The page's category list ("all" word first) as the header shows it.
QStringList categoryLabels(const QStringList& categoryList, bool english);
// The page's category list: the "all" word, then the loaded names.
QStringList categoryList(const QStringList& loadedNames);

// After a new product list: what the page's chosen filter value becomes,
// given the state holder's filter in force. Nothing stays chosen while the
// list is empty and no filter is set.
std::optional<QString> followFilter(const std::optional<QString>& chosen, const QString& cubitFilter, bool listIsEmpty);

// --- Stock status ------------------------------------------------------

enum class StockStatus { out, available, low };
StockStatus stockStatus(int stock, int minStock);
QString statusText(int stock, int minStock, bool english);
QColor statusColor(int stock, int minStock);

// The card border: red when nothing is left, amber from 1 up to the
// minimum, plain otherwise (negative stock included).
enum class StockBorder { out, low, plain };
StockBorder cardBorder(int stock, int minStock);

// --- Messages ----------------------------------------------------------

QString productMsgText(ProductMsg msg, bool english);
// The same followed by why a value was turned away, when it was.
QString productMsgText(ProductMsg msg, const std::optional<Refusal>& reason, bool english);

// --- Paging ------------------------------------------------------------

// The next page is asked for once the list is scrolled to 90 % of its range.
bool shouldLoadMore(double offset, double maxExtent);

// --- Category dialogs --------------------------------------------------

// The categories the products of `category` may move to, in list order.
QStringList otherCategories(const QStringList& categoryList, const QString& category);
// Whether a confirmed rename has anything to store.
bool renameChangesSomething(const QString& oldName, const QString& newName, const std::optional<QString>& imagePath,
                            const std::optional<QString>& storedImagePath);

// --- Texts -------------------------------------------------------------

namespace Texts {
TextPair title();
TextPair subtitle();
TextPair searchHint();
TextPair addCategory();
TextPair addProduct();
TextPair byAvailability();
TextPair chooseAvailability();
TextPair byCategory();
TextPair chooseCategory();
TextPair products();
TextPair gridView();
TextPair tableView();
TextPair confirmDeleteCategory();
TextPair deleteCategoryQuestion();
TextPair cancel();
TextPair deleteLabel();
TextPair edit();
TextPair confirm();

TextPair emptyTitle();
TextPair emptyManagerText();
TextPair emptyOtherText();
TextPair importDemoData();
TextPair importDemoQuestionTitle();
TextPair importDemoQuestion();
TextPair importDemoConfirm();
TextPair sellPrice();
TextPair quantity();

TextPair columnName();
TextPair columnBarcode();
TextPair columnCategory();
TextPair columnPrice();
TextPair columnQuantity();
TextPair columnStatus();
TextPair columnActions();

TextPair noOtherCategories();
TextPair selectCategoryTitle();
TextPair moveProducts();
TextPair forceDelete();
TextPair categoryRequired();

TextPair renameTitle();
TextPair newCategoryName();
TextPair fieldRequired();
TextPair addImage();

TextPair deleteProductTitle();
TextPair deleteProductQuestion();
}  // namespace Texts

}  // namespace ProductsScreenRules
