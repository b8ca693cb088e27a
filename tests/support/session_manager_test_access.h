#pragma once

#include "shared/business_day/session_manager.h"

class SessionManagerTestAccess {
public:
    // Forgets the repository and any opening, as a restart does.
    static void reset(SessionManager& manager = SessionManager::instance()) { manager._reset(); }
    static QString shiftNameFor(const QDateTime& at) { return SessionManager::_shiftNameFor(at); }
};
