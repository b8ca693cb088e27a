#pragma once

#include "core/error/failure.h"
#include "shared/catalogue/product.h"
#include "features/sales/domain/cart.h"
#include "features/sales/domain/localized_text.h"

#include <optional>

// What one looked-up code did to the cart.
struct LookupOutcome {
    enum class Kind { EmptyCode, SearchError, NotFound, OutOfStock, Added, Increased, AtMaximum };

    Kind kind = Kind::EmptyCode;
    std::optional<SalesToast> toast;
    // Every answer but a failed lookup clears the search text and puts the
    // focus back in the search field.
    bool resetsSearch = false;
};

// Applies the store's answer for `code` to the cart. The product's
// `quantity` in the answer is its stock at this moment.
LookupOutcome applyLookup(Cart& cart, const QString& code, const Result<std::optional<Product>>& answer,
                          const QString& languageCode, const QDateTime& now);
