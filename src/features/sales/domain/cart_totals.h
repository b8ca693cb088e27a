#pragma once

// The amounts of a cart as the summary block shows them. Doubles, never
// rounded here; Money::format writes them.
struct CartTotals {
    double totalAmount = 0;  // Σ price × qty
    double discount = 0;
    double grandTotal = 0;  // totalAmount − discount, not below 0
    double vatRate = 0;
    double taxAmount = 0;       // the VAT inside grandTotal
    double subtotalAmount = 0;  // grandTotal − taxAmount

    static CartTotals compute(double totalAmount, double discount, double vatRate);
};
