/*
 * Turns a sale record into the data that the printed documents read. Checkout hands in its
 * discount and total and has the VAT worked out at once, while a stored sale is given a VAT of 0,
 * which leaves the split to the documents. Both build their lines through the same helper.
 */
#include "shared/documents/invoice_data.h"

#include <algorithm>

namespace {

QList<InvoiceLine> linesOf(const Sale& sale) {
    QList<InvoiceLine> lines;
    lines.reserve(sale.saleItems.size());
    for (const SaleItem& item : sale.saleItems) lines.append(InvoiceLine::fromSaleItem(item));
    return lines;
}

}  // namespace

InvoiceData InvoiceData::forCheckout(const Sale& sale, const QString& cashierName, double discount, double total,
                                     double vatRate) {
    // Takes the VAT out of a total that includes it: 115 at a rate of 0.15 gives 15, which leaves
    // 100 before VAT.
    const double vat = total * vatRate / (vatRate + 1);
    return InvoiceData{sale.id, sale.date, cashierName, linesOf(sale), total - vat, discount, vat, total, std::nullopt};
}

InvoiceData InvoiceData::fromStoredSale(const Sale& sale, bool uiIsArabic, const std::optional<Sale>& original) {
    double storedLines = 0;
    for (const SaleItem& item : sale.saleItems) storedLines += item.total;
    QString cashier = sale.cashierName.value_or(QString());
    if (cashier.isEmpty()) cashier = uiIsArabic ? QStringLiteral("الكاشير") : QStringLiteral("Cashier");
    // The lines print at list price; without the discount given at checkout
    // they would not add up to the total the customer paid.
    const double discount = std::max(0.0, sale.discountAmount);
    std::optional<RefundedInvoice> refundOf;
    if (sale.isRefund()) {
        refundOf = RefundedInvoice{sale.refundOriginalInvoiceId.value_or(QString()), std::nullopt, std::nullopt};
        // Another sale's date and total are never cited; without a match the refund names only the
        // number.
        if (original && original->id == refundOf->number) {
            refundOf->date = original->date;
            refundOf->total = original->total;
        }
    }
    return InvoiceData{sale.id, sale.date, cashier, linesOf(sale), storedLines, discount, 0, sale.total, refundOf};
}
