#pragma once

#include "core/error/failure.h"
#include "shared/sale_record/sale.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class SalesRepository;

// One line of a sale as the refund dialog sees it. Lines, not products, are
// refunded: a product sold on two lines is two rows.
struct RefundableItem {
    QString lineId;  // the sale line's own id
    QString productId;
    QString name;
    int soldQty = 0;
    int refundedQty = 0;
    int remaining = 0;  // soldQty − refundedQty, never below 0
    double price = 0;   // unit price as sold, VAT included
    double wholesalePrice = 0;
};

// One chosen refund line: `quantity` units (at least 1) of the sale line `lineId`.
struct RefundItem {
    QString lineId;
    QString productId;
    QString name;
    int quantity = 0;
    double price = 0;
    double wholesalePrice = 0;
};

// What a refund pays back. A sale's discount is shared over its lines in
// proportion, so refunding every unit of a sale pays back exactly what was
// paid, never the prices before the discount. Each refund is rounded to the
// cent as the difference of two running totals: however a sale is refunded
// in parts, the parts add up to what was paid.
namespace RefundAmount {

// `paid`: the sale's stored total. `fullValue`: Σ quantity × price over its
// lines. `refundedBefore`: Σ refunded quantity × price before this refund;
// `refundedNow`: Σ quantity × price of this refund's units.
double of(double paid, double fullValue, double refundedBefore, double refundedNow);

// This refund's share of the sale's discount: its units at full price less what it pays back.
double discountShare(double refundedNow, double amount);

}  // namespace RefundAmount

// How much of each line of a stored sale can still be refunded.
class RefundCalculationService {
public:
    // What credit notes took back from a sale, by line name.
    using CreditedQuantities = std::function<Result<QHash<QString, double>>(const QString& saleId)>;

    // Without `credited` only refunds count against what was sold.
    explicit RefundCalculationService(std::shared_ptr<SalesRepository> repository, CreditedQuantities credited = {});

    // One item per line of the sale, in the sale's line order. Fails with
    // "Invoice not found" when no sale has this id and with "Cannot refund a
    // refund invoice" for a refund.
    Result<QList<RefundableItem>> getRefundableItems(const QString& saleId) const;

    // What is left of each line after refunds and after the quantities credit
    // notes took back; a name's credited quantity is taken from its lines in
    // the sale's order, so a product on two lines is never counted twice.
    static QList<RefundableItem> refundableItemsOf(const Sale& sale, const QHash<QString, double>& credited = {});

    static inline const QString kInvoiceNotFound = QStringLiteral("Invoice not found");
    static inline const QString kRefundOfRefund = QStringLiteral("Cannot refund a refund invoice");

private:
    std::shared_ptr<SalesRepository> m_repository;
    CreditedQuantities m_credited;
};
