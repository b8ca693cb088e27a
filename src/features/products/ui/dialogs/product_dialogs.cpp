#include "features/products/ui/dialogs/product_dialogs.h"

#include "features/products/ui/dialogs/add_categories.h"
#include "features/products/ui/dialogs/enhanced_add_edit_product_dialog.h"

#include <QDialog>
#include <QWidget>

namespace {
SavedProductStockReporter& reporter() {
    static SavedProductStockReporter instance;
    return instance;
}

QWidget* hostOf(QWidget* parent) { return parent ? parent->window() : nullptr; }

// Window-modal over the host, without waiting in place; the dialog goes once
// closed, or with its host while it is open (a logout, an idle lock).
void runModal(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
}  // namespace

void showAddEditProductDialog(QWidget* parent, ProductCubit& cubit, const QStringList& categories,
                              const std::optional<Product>& product) {
    runModal(new EnhancedAddEditProductDialog(cubit, categories, product, hostOf(parent)));
}

void showAddCategoryDialog(QWidget* parent, ProductCubit& cubit) { runModal(new AddCategories(cubit, hostOf(parent))); }

void setSavedProductStockReporter(SavedProductStockReporter reporter) { ::reporter() = std::move(reporter); }

void reportSavedProductStock(const Product& product) {
    // The stock alerts raise the warning themselves when the product is short.
    if (reporter()) reporter()(product);
}
