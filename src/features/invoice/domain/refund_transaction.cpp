/*
 * Checks and stores one refund inside a single write transaction. The original sale is read first
 * and turned into a table of its lines with the units left; each requested item is checked against
 * that table and copied into a new refund sale, whose amount follows from the running totals. Only
 * then is a number drawn, the refund inserted, and refunded quantities and stock raised. Refusals
 * are thrown, not returned, so that they leave the transaction and nothing stays stored.
 */
#include "features/invoice/domain/refund_transaction.h"

#include "core/data/sqlite/sqlite_manager.h"
#include "core/utils/clock.h"
#include "core/utils/money.h"
#include "features/notes/data/debit_credit_note_repository_impl.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shared/sale_record/serial_generator.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kTakeAway = QStringLiteral("take_away");
const QString kCash = QStringLiteral("cash");

// An original line as stored, with what is left of it in this refund.
struct OriginalLine {
    SaleItem line;
    // Starts at the refundable count and falls with each item accepted.
    int left = 0;
};

RefundError lineNotInOriginal() {
    return RefundError(QStringLiteral("Item not found in original sale"),
                       QStringLiteral("المنتج غير موجود في الفاتورة الأصلية"));
}

// Throws when the sale is missing or is itself a refund, so the caller can work with a plain Sale.
Sale readOriginal(const SqlOperations& tx, const QString& originalId) {
    std::optional<Sale> original = SalesRepositoryImpl::readSale(tx, originalId);
    if (!original) throw RefundError(RefundCalculationService::kInvoiceNotFound, QStringLiteral("الفاتورة غير موجودة"));
    if (original->isRefund())
        throw RefundError(RefundCalculationService::kRefundOfRefund, QStringLiteral("لا يمكن استرجاع فاتورة استرجاع"));
    return *original;
}

}  // namespace

Sale commitRefund(SqliteManager& store, const QString& originalId, const QList<RefundItem>& items,
                  const RefundStamp& stamp) {
    if (items.isEmpty())
        throw RefundError(QStringLiteral("No items were chosen for the refund"),
                          QStringLiteral("لم يتم اختيار أي منتج للاسترجاع"));
    return store.transaction([&](SqlOperations& tx) {
        const Sale original = readOriginal(tx, originalId);

        // What credit notes took back cannot be refunded again.
        const QList<RefundableItem> refundable = RefundCalculationService::refundableItemsOf(
            original, DebitCreditNoteRepositoryImpl::creditedIn(tx, original.id));
        // Keyed by the sale line's id, not the product, since one product may stand on several
        // lines.
        QHash<QString, OriginalLine> lines;
        // Added up in cents, as the sale's own total was.
        qint64 fullValue = 0;
        qint64 refundedBefore = 0;
        // The index serves both lists: refundableItemsOf returns one item per sale line in the
        // same order.
        for (qsizetype i = 0; i < original.saleItems.size(); ++i) {
            const SaleItem& line = original.saleItems.at(i);
            // Keeps the stored count between 0 and the sold quantity, so that no line counts as
            // refunded beyond what was sold.
            const int refunded = std::clamp(line.refundedQuantity, 0, std::max(0, line.quantity));
            lines.insert(line.lineId, {line, refundable.at(i).remaining});
            fullValue += Money::lineCents(line.price, line.quantity).value_or(0);
            refundedBefore += Money::lineCents(line.price, refunded).value_or(0);
        }

        Sale refund;
        refund.refundOriginalInvoiceId = original.id;
        refund.invoiceTypeIndex = 1;
        refund.cashierName = stamp.cashierName;
        refund.cashierUsername = stamp.cashierUsername;
        refund.sessionId = stamp.sessionId;
        refund.orderType = kTakeAway;
        refund.tableNumber = 0;
        refund.guestsCount = 1;
        // Money goes back the way it came: a card sale is refunded to the card.
        // A sale stored with a method the till no longer takes is paid back in cash.
        refund.paymentMethod = Sale::isPaymentMethod(original.paymentMethod) ? original.paymentMethod : kCash;
        qint64 refundedNow = 0;
        for (const RefundItem& item : items) {
            auto found = lines.find(item.lineId);
            if (found == lines.end()) throw lineNotInOriginal();
            // Needed besides the test against what is left: a quantity of 0 or less would pass
            // that one, and a negative one would raise the units left.
            if (item.quantity < 1)
                throw RefundError(found->line.name + QStringLiteral(": the quantity must be at least 1"),
                                  found->line.name + QStringLiteral(": الكمية يجب ألا تقل عن 1"));
            if (item.quantity > found->left)
                throw RefundError(
                    found->line.name + QStringLiteral(": only %1 can still be refunded").arg(found->left),
                    found->line.name + QStringLiteral(": المتبقي القابل للاسترجاع %1 فقط").arg(found->left));
            // Lowered at once, so a line chosen twice is checked against the rest: with 3 left,
            // two items of 2 fail at the second, when 1 is left.
            found->left -= item.quantity;

            // The line as it was sold, whatever the screen showed.
            SaleItem back;
            back.productId = found->line.productId;
            back.name = found->line.name;
            back.price = found->line.price;
            back.quantity = item.quantity;
            const qint64 lineCents = Money::lineCents(back.price, back.quantity).value_or(0);
            back.total = Money::fromCents(lineCents);
            back.wholesalePrice = found->line.wholesalePrice;
            refund.saleItems.append(back);
            refund.items += item.quantity;
            refundedNow += lineCents;
        }
        // For a sale of two units at 50 with 90 paid, refunding one gives 45 here and a discount
        // share of 5 below.
        refund.total = RefundAmount::of(original.total, Money::fromCents(fullValue), Money::fromCents(refundedBefore),
                                        Money::fromCents(refundedNow));
        refund.discountAmount = RefundAmount::discountShare(Money::fromCents(refundedNow), refund.total);

        // Drawn inside the transaction that stores it, so no note or refund
        // made meanwhile can take the same number.
        const QDateTime at = Clock::now();
        const Result<QString> number = SerialGenerator::generateNextCreditNoteId(tx, at);
        // Thrown to end the transaction; this failure has a single message, used for both
        // languages.
        if (!number) throw RefundError(number.error().message, number.error().message);
        refund.id = *number;
        refund.date = Clock::now();
        SalesRepositoryImpl::insertSale(tx, refund);

        for (const RefundItem& item : items) {
            // Exactly one row must change; the throw also takes back the refund inserted above.
            // COALESCE lets a line whose count is NULL start from 0.
            if (tx.execute(
                    QStringLiteral("UPDATE sale_items SET refunded_quantity = COALESCE(refunded_quantity, 0) + ? "
                                   "WHERE id = ? AND sale_id = ?"),
                    {item.quantity, item.lineId, original.id}) != 1)
                throw lineNotInOriginal();
            // A product that left the catalogue takes nothing back.
            tx.execute(QStringLiteral("UPDATE products SET stock = stock + ? WHERE id = ?"),
                       {item.quantity, lines.value(item.lineId).line.productId});
        }
        return refund;
    });
}
