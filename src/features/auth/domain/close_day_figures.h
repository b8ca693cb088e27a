#pragma once

// The totals of one business day as the close hands them on: sales and
// refunds of the day together, refunds counted by their absolute amount.
struct CloseDayFigures {
    int invoiceCount = 0;
    double grossSales = 0;    // sales that are not refunds
    double refundsTotal = 0;  // |total| of the refunds
    double netSales = 0;      // gross − refunds − credit notes + debit notes
};
