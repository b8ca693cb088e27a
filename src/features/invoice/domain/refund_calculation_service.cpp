/*
 * Works out how many units of each sale line can still be refunded and how much money a refund
 * pays back. Quantities come from the stored sale, less earlier refunds and credited units; the
 * amounts are plain arithmetic on values the caller supplies.
 */
#include "features/invoice/domain/refund_calculation_service.h"

#include "shared/sale_record/sales_repository.h"

#include <algorithm>
#include <cmath>

namespace RefundAmount {

namespace {
double cents(double amount) { return std::round(amount * 100) / 100; }
}  // namespace

double of(double paid, double fullValue, double refundedBefore, double refundedNow) {
    // Written as negations so that a NaN in either value also ends here with 0, as zero and
    // negative values do; the division below needs a full value above 0.
    if (!(fullValue > 0) || !(refundedNow > 0)) return 0;
    const double share = paid / fullValue;
    // With 100 paid for three units of 40, refunds of one unit each give 33.33, 66.67 − 33.33 =
    // 33.34 and 100 − 66.67 = 33.33, together 100.
    return std::max(0.0, cents(share * (refundedBefore + refundedNow)) - cents(share * refundedBefore));
}

double discountShare(double refundedNow, double amount) { return std::max(0.0, cents(refundedNow - amount)); }

}  // namespace RefundAmount

RefundCalculationService::RefundCalculationService(std::shared_ptr<SalesRepository> repository,
                                                   CreditedQuantities credited)
    : m_repository(std::move(repository)), m_credited(std::move(credited)) {}

QList<RefundableItem> RefundCalculationService::refundableItemsOf(const Sale& sale,
                                                                  const QHash<QString, double>& credited) {
    QHash<QString, double> creditLeft = credited;
    QList<RefundableItem> items;
    items.reserve(sale.saleItems.size());
    for (const SaleItem& line : sale.saleItems) {
        const int afterRefunds = std::max(0, line.quantity - line.refundedQuantity);
        // A reference, so what this line takes is gone for the next line of the same name: 3
        // credited against lines of 2 and 4 leaves 0 and 3. A name without credit starts at 0.
        double& credit = creditLeft[line.name];
        const double taken = std::clamp(credit, 0.0, static_cast<double>(afterRefunds));
        credit -= taken;
        RefundableItem item;
        item.lineId = line.lineId;
        item.productId = line.productId;
        item.name = line.name;
        item.soldQty = line.quantity;
        item.refundedQty = line.refundedQuantity;
        // A part unit credited leaves no whole unit to refund.
        item.remaining = std::max(0, static_cast<int>(std::floor(afterRefunds - taken + 1e-9)));
        item.price = line.price;
        item.wholesalePrice = line.wholesalePrice;
        items.append(item);
    }
    return items;
}

Result<QList<RefundableItem>> RefundCalculationService::getRefundableItems(const QString& saleId) const {
    const Result<std::optional<Sale>> sale = m_repository->getSaleById(saleId);
    if (!sale) return fail(sale.error());
    if (!*sale) return fail(Failure(kInvoiceNotFound));
    if ((*sale)->isRefund()) return fail(CacheFailure(kRefundOfRefund));
    if (!m_credited) return refundableItemsOf(**sale);
    const Result<QHash<QString, double>> credited = m_credited(saleId);
    // Failing here keeps credited units from being offered as refundable.
    if (!credited) return fail(credited.error());
    return refundableItemsOf(**sale, *credited);
}
