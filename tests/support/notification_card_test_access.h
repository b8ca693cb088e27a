/*
 * Exposes the card's colours for a priority; both lookups are static, so a test needs no card.
 */
#pragma once

#include "features/notifications/ui/notifications_screen.h"

class NotificationCardTestAccess {
public:
    static QColor priorityTint(NotifyPriority priority) { return NotificationCard::_priorityTint(priority); }
    static QColor priorityBorder(NotifyPriority priority) { return NotificationCard::_priorityBorder(priority); }
};
