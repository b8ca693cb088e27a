#pragma once

#include "features/sales/data/saved_order.h"

#include <QList>
#include <QString>

#include <optional>

// Held orders. Returns plain values and logs its own failures; the caller
// learns of a failed hold by the missing id.
class SavedOrdersRepository {
public:
    virtual ~SavedOrdersRepository() = default;

    // Every held order, newest first; empty on failure.
    virtual QList<SavedOrder> getPendingOrders();
    // The order's id, or nothing when it could not be stored.
    virtual std::optional<QString> saveOrder(const SavedOrder& order);
    // Removes the held order (resumed, settled or deleted); an unknown id is no error.
    virtual void completeOrder(const QString& id);
};
