/*
 * Checks a cart's lines, works out the sale's total in whole cents and writes the sale to the
 * database. saleItemsOf and saleTotalOf touch no storage, so a caller can run them first and
 * refuse a cart before anything is written. commitSale then does all the writing inside one
 * transaction, where a thrown CheckoutError undoes the steps before it. It needs the sale's date
 * to be set already.
 */
#include "features/sales/domain/checkout_transaction.h"

#include "core/data/sqlite/sqlite_manager.h"
#include "core/utils/money.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shared/sale_record/serial_generator.h"
#include "features/sales/domain/cart.h"

#include <cmath>

QList<SaleItem> saleItemsOf(const QList<CartLine>& lines) {
    if (const std::optional<LocalizedText> problem = cartLinesProblem(lines))
        throw CheckoutError(problem->en, problem->ar);
    QList<SaleItem> items;
    items.reserve(lines.size());
    for (const CartLine& line : lines) {
        SaleItem item;
        item.productId = line.value(CartLineKey::id).toString();
        item.name = line.value(CartLineKey::name).toString();
        item.price = cartLinePrice(line);
        item.quantity = cartLineQty(line);
        // The optional is read without a test, relying on cartLinesProblem having refused
        // unsuitable lines above. Going through cents keeps the total exact: 3 × 0.10 in doubles
        // is 0.30000000000000004, in cents it is 30.
        item.total = Money::fromCents(*cartLineCents(line));
        item.wholesalePrice = line.value(CartLineKey::wholesalePrice).toDouble();
        items.append(item);
    }
    return items;
}

double saleTotalOf(const QList<SaleItem>& items, double discount, double confirmedTotal) {
    // In cents: added up as doubles, 2000 lines of 0.10 come to 199.99999999999292.
    qint64 sum = 0;
    for (const SaleItem& item : items) {
        const std::optional<qint64> line = Money::isAmount(item.total) ? Money::toCents(item.total) : std::nullopt;
        // The limit is compared by subtraction, so a sum above kMaxCents is never formed.
        if (!line || *line > Money::kMaxCents - sum) {
            const Refusal range = Money::outOfRange();
            throw CheckoutError(range.en, range.ar);
        }
        sum += *line;
    }
    const std::optional<qint64> off = Money::isAmount(discount) ? Money::toCents(discount) : std::nullopt;
    if (!off || *off > sum)
        throw CheckoutError(QStringLiteral("the discount must be an amount from 0 up to the order total"),
                            QStringLiteral("الخصم يجب أن يكون مبلغاً من 0 حتى إجمالي الطلب"));
    // Lines of 12.50 and 7.25 give 1250 + 725 = 1975; a discount of 1.75 leaves 1800, which a
    // confirmed 18.00 matches and 18.01 does not. A confirmed amount that toCents cannot convert
    // comes back empty, which compares unequal and is refused too.
    const qint64 total = sum - *off;
    // The cashier took the confirmed amount: a sale that recorded another one
    // would leave the drawer and the books apart.
    if (Money::toCents(confirmedTotal) != total)
        throw CheckoutError(QStringLiteral("the amount confirmed does not match the order's lines"),
                            QStringLiteral("المبلغ المؤكد لا يطابق أسطر الطلب"));
    return Money::fromCents(total);
}

Sale commitSale(SqliteManager& store, Sale sale, const std::optional<QString>& heldOrderId) {
    if (const std::optional<Refusal> problem = sale.problem()) throw CheckoutError(problem->en, problem->ar);
    return store.transaction([&](SqlOperations& tx) {
        // Drawn inside the transaction that stores it: no other sale can take
        // the number between drawing and storing.
        const Result<QString> number = SerialGenerator::generateNextSalesInvoiceId(tx, sale.date);
        if (!number) throw CheckoutError(number.error().message);
        sale.id = *number;

        // From the stock stored now, not the value the cart read when the
        // line was added: a sale or restock since then stays counted.
        for (const SaleItem& item : sale.saleItems) {
            // A negative quantity would raise the stock in the statement below: 5 - (-2) is 7.
            if (item.quantity < 1)
                throw CheckoutError(item.name + QStringLiteral(": the quantity must be a whole number of at least 1"),
                                    item.name + QStringLiteral(": الكمية يجب أن تكون عدداً صحيحاً لا يقل عن 1"));
            // Selling 5 from a stock of 3 stores 0. Two lines of the same product are taken off
            // one after the other, so 10 less 2 and then 3 leaves 5. The row counts as updated
            // even if its stock was 0 already, so a result of 0 means that no product has this id.
            if (tx.execute(QStringLiteral("UPDATE products SET stock = MAX(stock - ?, 0) WHERE id = ?"),
                           {item.quantity, item.productId}) == 0)
                throw CheckoutError(item.name + QStringLiteral(": this product is no longer in the catalogue"),
                                    item.name + QStringLiteral(": هذا المنتج لم يعد موجوداً في قائمة المنتجات"));
        }
        SalesRepositoryImpl::insertSale(tx, sale);

        if (heldOrderId &&
            tx.deleteRows(QStringLiteral("saved_orders"), QStringLiteral("id = ?"), {*heldOrderId}) == 0) {
            // Thrown last, yet it still takes back the number, the stock changes and the inserted
            // sale, since all of them belong to this transaction.
            throw CheckoutError(QStringLiteral("this held order has already been settled or deleted"),
                                QStringLiteral("هذا الطلب المعلق تمت تسويته أو حذفه من قبل"));
        }
        return sale;
    });
}
