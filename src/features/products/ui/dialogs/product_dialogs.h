#pragma once

#include "features/products/data/product.h"

#include <QStringList>

#include <optional>

class QWidget;

// The catalogue's form dialogs. Each is modal over the window of `parent`,
// saves through the product state holder itself, and returns once it is
// closed, with no result.

// Adds a product (no `product`) or edits the given one. `categories` are the
// names the products screen holds: the all-categories word first, then the
// stored category names.
void showAddEditProductDialog(QWidget* parent, const QStringList& categories,
                              const std::optional<Product>& product = std::nullopt);

// Adds a category with an optional picture.
void showAddCategoryDialog(QWidget* parent);
