#pragma once

#include "features/notifications/state/notify_item.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <variant>

// Only the state a new holder starts in.
struct NotificationsLoading {};
// The alerts that pass the current filter, in list order.
struct NotificationsLoaded {
    QList<NotifyItem> items;
};
// A product just saved is at or below its minimum; emitted once, right
// before the list that shows its alert.
struct NotificationsError {
    QString productName;
    int quantity = 0;
    bool isOutOfStock = false;
};

using NotificationsStates = std::variant<NotificationsLoading, NotificationsLoaded, NotificationsError>;
Q_DECLARE_METATYPE(NotificationsStates)
