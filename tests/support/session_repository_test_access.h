/*
 * Maps a database row to a session with the repository's own conversion.
 */
#pragma once

#include "shared/business_day/session_repository_impl.h"

class SessionRepositoryTestAccess {
public:
    static Session rowToSession(const SqlRow& row) { return SessionRepositoryImpl::_rowToSession(row); }
};
