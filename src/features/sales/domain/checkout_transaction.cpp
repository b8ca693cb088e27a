#include "features/sales/domain/checkout_transaction.h"

#include "core/data/persistence/persistence_manager.h"
#include "features/sales/data/sales_repository_impl.h"
#include "features/sales/data/serial_generator.h"

Sale commitSale(Sale sale, const std::optional<QString>& heldOrderId) {
    return globalSqliteManager().transaction([&](SqlOperations& tx) {
        // Drawn inside the transaction that stores it: no other sale can take
        // the number between drawing and storing.
        const Result<QString> number = SerialGenerator::generateNextSalesInvoiceId(tx, sale.date);
        if (!number) throw CheckoutError(number.error().message);
        sale.id = *number;

        // From the stock stored now, not the value the cart read when the
        // line was added: a sale or restock since then stays counted.
        for (const SaleItem& item : sale.saleItems) {
            tx.execute(QStringLiteral("UPDATE products SET stock = MAX(stock - ?, 0) WHERE id = ?"),
                       {item.quantity, item.productId});
        }
        SalesRepositoryImpl::insertSale(tx, sale);

        if (heldOrderId &&
            tx.deleteRows(QStringLiteral("saved_orders"), QStringLiteral("id = ?"), {*heldOrderId}) == 0) {
            throw CheckoutError(QStringLiteral("this held order has already been settled or deleted"),
                                QStringLiteral("هذا الطلب المعلق تمت تسويته أو حذفه من قبل"));
        }
        return sale;
    });
}
