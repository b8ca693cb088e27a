#pragma once

#include "shared/catalogue/product.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <variant>

// The state a new holder starts in, and the one a page listing every product
// sees until the catalogue is read; reloads keep the last list on screen.
struct StockLoadingState {};
// A load or a filter change finished; `products` passed the current filter.
struct StockSucssesState {
    QList<Product> products;
};
// The load failed; the repository's message.
struct StockErrorState {
    QString message;
};

using StockStates = std::variant<StockLoadingState, StockSucssesState, StockErrorState>;
Q_DECLARE_METATYPE(StockStates)
