/*
 * Turns the answer to one product lookup into at most one change to the cart, plus the toast to
 * show for it. The refusals run in a fixed order, so the cart is reached only with a product that
 * has at least one unit in stock.
 */
#include "features/sales/domain/barcode_lookup.h"

#include "features/sales/domain/sales_messages.h"

LookupOutcome applyLookup(Cart& cart, const QString& code, const Result<std::optional<Product>>& answer,
                          const QString& languageCode, const QDateTime& now) {
    using Kind = LookupOutcome::Kind;
    if (code.isEmpty()) return {Kind::EmptyCode, std::nullopt, false};
    // The outer Result is tested before the optional inside it; the double dereference below
    // relies on both tests.
    if (!answer) return {Kind::SearchError, SalesMessages::searchError(answer.error().message), false};
    if (!answer->has_value()) return {Kind::NotFound, SalesMessages::productNotFound(code), true};
    const Product& product = **answer;
    if (product.quantity < 1) return {Kind::OutOfStock, SalesMessages::outOfStock(), true};
    switch (cart.addProduct(product, languageCode, now)) {
        case Cart::AddResult::Added:
            return {Kind::Added, std::nullopt, true};
        case Cart::AddResult::Increased:
            return {Kind::Increased, std::nullopt, true};
        case Cart::AddResult::AtMaximum:
            return {Kind::AtMaximum, SalesMessages::reachedMaximum(product.quantity), true};
    }
    return {};
}
