#pragma once

#include "shared/catalogue/product.h"

#include <QStringList>

#include <functional>
#include <optional>

class ProductCubit;
class QWidget;

// The catalogue's form dialogs. Each opens modal over the window of `parent`
// and returns at once; it saves through the given product state holder
// itself and has no result.

// Adds a product (no `product`) or edits the given one. `categories` are the
// names the products screen holds: the all-categories word first, then the
// stored category names.
void showAddEditProductDialog(QWidget* parent, ProductCubit& cubit, const QStringList& categories,
                              const std::optional<Product>& product = std::nullopt);

// Adds a category with an optional picture.
void showAddCategoryDialog(QWidget* parent, ProductCubit& cubit);

// Every product the product form has saved is handed here, so the stock
// alerts can replace that product's alert. Until one is set, nobody is told.
using SavedProductStockReporter = std::function<void(const Product&)>;
void setSavedProductStockReporter(SavedProductStockReporter reporter);

// Called by the product form right after a save: hands the product to the
// reporter, whose stock alerts raise the main window's warning when it is at
// or below its minimum stock.
void reportSavedProductStock(const Product& product);
