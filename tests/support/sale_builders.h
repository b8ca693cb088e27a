/*
 * Builds sales in memory, so a test states only prices and quantities and the totals follow.
 */
#pragma once

#include "shared/sale_record/sale.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Sales and lines as a test writes them, totals worked out.
namespace SaleBuilders {

inline SaleItem line(const QString& productId, const QString& name, int quantity, double price, int refunded = 0) {
    SaleItem item;
    item.productId = productId;
    item.name = name;
    item.price = price;
    item.quantity = quantity;
    // Refunded units do not lower the total: 3 at 10 with 1 refunded still gives 30.
    item.total = price * quantity;
    item.refundedQuantity = refunded;
    return item;
}

inline Sale sale(const QString& id, QList<SaleItem> lines, const QDateTime& at, bool refund = false) {
    Sale s;
    s.id = id;
    s.date = at;
    s.saleItems = std::move(lines);
    // Counts lines, not units: two lines of quantity 3 give 2.
    s.items = static_cast<int>(s.saleItems.size());
    for (const SaleItem& item : s.saleItems) s.total += item.total;
    s.invoiceTypeIndex = refund ? 1 : 0;
    return s;
}

}  // namespace SaleBuilders
