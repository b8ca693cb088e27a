#pragma once

#include "core/data/persistence/store_access.h"
#include "core/error/failure.h"
#include "shared/sale_record/saved_order.h"

#include <QList>
#include <QString>

// Held orders. Every failure is logged here and given to the caller.
class SavedOrdersRepository {
public:
    explicit SavedOrdersRepository(StoreAccess store) : m_store(std::move(store)) {}
    virtual ~SavedOrdersRepository() = default;

    // Every held order, newest first; one unreadable row fails the whole list.
    // Any thread.
    virtual Result<QList<SavedOrder>> getPendingOrders();
    // The order's id once it is stored.
    virtual Result<QString> saveOrder(const SavedOrder& order);
    // Removes the held order (resumed, settled or deleted); an unknown id is no error.
    virtual Result<void> completeOrder(const QString& id);

private:
    StoreAccess m_store;
};
