#pragma once

#include "shared/account/user.h"
#include "features/auth/state/user_msg.h"
#include "shared/business_day/daily_report.h"

#include <QList>

#include <variant>

struct UserInitial {};
struct UserLoading {};
struct UsersLoaded {
    QList<User> users;  // managers first
};
struct UserFailure {
    UserMsg message;
};
struct LoginSuccess {
    UserMsg message;
    bool dayWasOpen = false;  // the login continued a day that was already open
};
struct UserSuccess {
    UserMsg message;
};
struct CloseSessionLoading {};
struct UserSuccessWithReport {
    DailyReport report;
};
// A failed close is a user failure too: listeners of failures see both.
struct CloseSessionFailure : UserFailure {};

using UserState = std::variant<UserInitial, UserLoading, UsersLoaded, UserFailure, LoginSuccess, UserSuccess,
                               CloseSessionLoading, UserSuccessWithReport, CloseSessionFailure>;

// The failure a state carries, for UserFailure and CloseSessionFailure alike; null otherwise.
inline const UserFailure* asUserFailure(const UserState& state) {
    if (const auto* failure = std::get_if<UserFailure>(&state)) return failure;
    if (const auto* failure = std::get_if<CloseSessionFailure>(&state)) return failure;
    return nullptr;
}
