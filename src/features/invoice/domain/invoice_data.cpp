#include "features/invoice/domain/invoice_data.h"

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
    const double vat = total * vatRate / (vatRate + 1);
    return InvoiceData{sale.id, sale.date, cashierName, linesOf(sale), total - vat, discount, vat, total};
}

InvoiceData InvoiceData::fromStoredSale(const Sale& sale, bool uiIsArabic) {
    double storedLines = 0;
    for (const SaleItem& item : sale.saleItems) storedLines += item.total;
    QString cashier = sale.cashierName.value_or(QString());
    if (cashier.isEmpty()) cashier = uiIsArabic ? QStringLiteral("الكاشير") : QStringLiteral("Cashier");
    // The lines print at list price; without the discount given at checkout
    // they would not add up to the total the customer paid.
    const double discount = std::max(0.0, sale.discountAmount);
    return InvoiceData{sale.id, sale.date, cashier, linesOf(sale), storedLines, discount, 0, sale.total};
}
