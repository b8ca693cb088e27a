#include "features/products/ui/dialogs/product_dialogs.h"

// Placeholders until the forms are built; they open nothing.
void showAddEditProductDialog(QWidget*, const QStringList&, const std::optional<Product>&) {}

void showAddCategoryDialog(QWidget*) {}
