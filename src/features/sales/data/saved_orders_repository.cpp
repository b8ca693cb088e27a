#include "features/sales/data/saved_orders_repository.h"

#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"

namespace {
const QString kTable = QStringLiteral("saved_orders");
const QString kNoStore = QStringLiteral("The database is not open");
}  // namespace

Result<QList<SavedOrder>> SavedOrdersRepository::getPendingOrders() {
    if (!m_store.available()) return fail(CacheFailure(kNoStore));
    try {
        // On a reader connection of its own: the list is read off the till's
        // thread, and must neither wait for nor see a write under way.
        const SqlRows rows = m_store.get().read(
            [](SqlOperations& ops) { return ops.query(kTable, {.orderBy = QStringLiteral("created_at DESC")}); });
        QList<SavedOrder> orders;
        orders.reserve(rows.size());
        for (const SqlRow& row : rows) orders.append(SavedOrder::fromRow(row));
        return orders;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("SavedOrdersRepo.getPendingOrders failed"), exceptionText(e));
        return fail(CacheFailure(QStringLiteral("Failed to load the held orders: ") + exceptionText(e)));
    }
}

Result<QString> SavedOrdersRepository::saveOrder(const SavedOrder& order) {
    if (!m_store.available()) return fail(CacheFailure(kNoStore));
    if (const std::optional<Refusal> problem = order.problem()) {
        FileLogger::error(QStringLiteral("SavedOrdersRepo.saveOrder refused"), problem->en);
        return fail(CacheFailure(QStringLiteral("Failed to hold the order: ") + problem->en));
    }
    try {
        // An id already held (another till's hold in the same millisecond)
        // fails the hold rather than replacing that order.
        m_store.get().insert(kTable, order.toRow(), ConflictAlgorithm::Abort);
        return order.id;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("SavedOrdersRepo.saveOrder failed"), exceptionText(e));
        return fail(CacheFailure(QStringLiteral("Failed to hold the order: ") + exceptionText(e)));
    }
}

Result<void> SavedOrdersRepository::completeOrder(const QString& id) {
    if (!m_store.available()) return fail(CacheFailure(kNoStore));
    try {
        m_store.get().deleteRows(kTable, QStringLiteral("id = ?"), {id});
        return {};
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("SavedOrdersRepo.completeOrder failed"), exceptionText(e));
        return fail(CacheFailure(QStringLiteral("Failed to remove the held order: ") + exceptionText(e)));
    }
}
