#include "features/sales/data/saved_orders_repository.h"

#include "core/data/persistence/persistence_manager.h"
#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"

namespace {
const QString kTable = QStringLiteral("saved_orders");
}  // namespace

QList<SavedOrder> SavedOrdersRepository::getPendingOrders() {
    if (!globalPersistenceManager()) return {};
    try {
        const SqlRows rows = globalSqliteManager().query(kTable, {.orderBy = QStringLiteral("created_at DESC")});
        QList<SavedOrder> orders;
        orders.reserve(rows.size());
        for (const SqlRow& row : rows) orders.append(SavedOrder::fromRow(row));
        return orders;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("SavedOrdersRepo.getPendingOrders failed"), exceptionText(e));
        return {};
    }
}

std::optional<QString> SavedOrdersRepository::saveOrder(const SavedOrder& order) {
    if (!globalPersistenceManager()) return std::nullopt;
    try {
        globalSqliteManager().insert(kTable, order.toRow());
        return order.id;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("SavedOrdersRepo.saveOrder failed"), exceptionText(e));
        return std::nullopt;
    }
}

void SavedOrdersRepository::completeOrder(const QString& id) {
    if (!globalPersistenceManager()) return;
    try {
        globalSqliteManager().deleteRows(kTable, QStringLiteral("id = ?"), {id});
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("SavedOrdersRepo.completeOrder failed"), exceptionText(e));
    }
}
