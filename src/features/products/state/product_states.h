#pragma once

#include "shared/catalogue/product.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <variant>

// What happened, for the products screen to put into words.
enum class ProductMsg {
    productSaved,
    productDeleted,
    categoryAdded,
    categoryUpdated,
    categoryDeleted,
    loadProductsFailed,
    saveProductFailed,
    deleteProductFailed,
    loadCategoriesFailed,
    saveCategoryFailed,
    deleteCategoryFailed,
    categoryInUse,
};

struct ProductInitialState {};
struct ProductLoadingState {};
struct ProductLoadedState {
    QList<Product> products;
};
struct ProductErrorState {
    ProductMsg msg;
};
struct ProductSuccessState {
    ProductMsg msg;
};
struct CategoryLoadedState {
    QStringList categories;
};
struct CategoryErrorState {
    ProductMsg msg;
};
struct CategorySuccessState {
    ProductMsg msg;
};
// The category to delete still holds products: the screen offers to move
// them or to delete them with it.
struct CategoryErrorDeleteState {
    QString category;
    ProductMsg msg;
};

using ProductStates =
    std::variant<ProductInitialState, ProductLoadingState, ProductLoadedState, ProductErrorState, ProductSuccessState,
                 CategoryLoadedState, CategoryErrorState, CategorySuccessState, CategoryErrorDeleteState>;
Q_DECLARE_METATYPE(ProductStates)
