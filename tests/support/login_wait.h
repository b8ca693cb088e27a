#pragma once

#include "features/auth/state/user_cubit.h"

#include <QTest>

#include <variant>

// The password check of a login runs on a worker; this waits for its outcome.
inline bool waitForLogin(const UserCubit& cubit, int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return !std::holds_alternative<UserLoading>(cubit.state()); }, timeoutMs);
}

// Closing the business day runs on a worker; this waits for its outcome.
inline bool waitForDayClose(const UserCubit& cubit, int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return !std::holds_alternative<CloseSessionLoading>(cubit.state()); }, timeoutMs);
}
