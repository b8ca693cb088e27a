/*
 * Derives a cart's tax and subtotal from the discounted total: 100 less a discount of 120 gives a
 * grandTotal of 0, not -20.
 */
#include "features/sales/domain/cart_totals.h"

#include "features/sales/domain/vat.h"

#include <algorithm>

CartTotals CartTotals::compute(double totalAmount, double discount, double vatRate) {
    CartTotals t;
    t.totalAmount = totalAmount;
    t.discount = discount;
    t.vatRate = vatRate;
    t.grandTotal = std::max(0.0, totalAmount - discount);
    t.taxAmount = Vat::contained(t.grandTotal, vatRate);
    t.subtotalAmount = t.grandTotal - t.taxAmount;
    return t;
}
