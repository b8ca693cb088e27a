#pragma once

#include "core/error/refusal.h"
#include "shared/catalogue/product.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>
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
    demoProductsAdded,
    demoProductsPresent,
};

struct ProductInitialState {};
struct ProductLoadingState {};
struct ProductLoadedState {
    QList<Product> products;
};
struct ProductErrorState {
    ProductMsg msg;
    // Why a value was turned away, when it was.
    std::optional<Refusal> reason = std::nullopt;
};
struct ProductSuccessState {
    ProductMsg msg;
};
struct CategoryLoadedState {
    QStringList categories;
};
struct CategoryErrorState {
    ProductMsg msg;
    std::optional<Refusal> reason = std::nullopt;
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
