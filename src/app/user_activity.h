#pragma once

#include "core/services/activity_log.h"
#include "shared/account/user.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class UserCubit;

// Records an activity of the signed-in user of `users` in the open business
// day, opening one when none is open. Returns false (and logs why) when no day
// can be had or the entry could not be stored; the caller's own write stands.
// Nothing is recorded without a user holder.
bool recordUserActivity(const UserCubit* users, ActivityType type, const QString& description,
                        const std::optional<ActivityDetails>& details = std::nullopt);

// Whether the signed-in user is a manager (nobody before a login or without a holder).
bool currentUserIsManager(const UserCubit* users);

// The signed-in user; nothing before a login or without a holder.
std::optional<User> signedInUser(const UserCubit* users);
