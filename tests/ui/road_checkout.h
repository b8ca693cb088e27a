#pragma once

// Sales rung up the way the till does, over the application's services and
// store, for the tests that walk a day through several pages.

#include "app/checkout_wiring.h"
#include "features/auth/state/user_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/sales/domain/checkout_service.h"
#include "support/app_services_access.h"

// A cart line of a product in stock, its cost half its price.
inline CartLine roadCartLine(const QString& id, const QString& name, double price, int qty) {
    CartLine l;
    l.insert(CartLineKey::id, id);
    l.insert(CartLineKey::name, name);
    l.insert(CartLineKey::price, price);
    l.insert(CartLineKey::qty, qty);
    l.insert(CartLineKey::quantity, 50);
    l.insert(CartLineKey::wholesalePrice, price / 2);
    return l;
}

// Checks the cart out as the signed-in user and gives the sale as stored
// (its lines with their ids); an empty sale when the checkout failed.
inline Sale roadSell(const QString& method, QList<CartLine> lines, double total) {
    CheckoutRequest request;
    request.lines = std::move(lines);
    request.paymentMethod = method;
    request.total = total;
    request.cashier = *appServices().users->signedInUser();
    const CheckoutOutcome sold = CheckoutService(checkoutEnvironment(appServices())).checkout(request);
    if (!sold.completed()) return {};
    const auto stored = appServices().sales->getSaleById(sold.sale->id);
    return stored && *stored ? **stored : Sale{};
}
