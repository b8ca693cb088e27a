/*
 * Answers who is signed in and writes that user's activities to the log, in two steps: the
 * business day is found or opened first, then the entry is stored under its id.
 */
#include "app/user_activity.h"

#include "core/auth/permissions.h"
#include "core/logging/file_logger.h"
#include "core/services/activity_logger.h"
#include "features/auth/state/user_cubit.h"
#include "shared/business_day/session_manager.h"

bool currentUserIsManager(const UserCubit* users) {
    if (!users) return false;
    return Permissions::isManager(roleOf(users->signedInUser()));
}

std::optional<User> signedInUser(const UserCubit* users) {
    if (!users) return std::nullopt;
    const User* user = users->signedInUser();
    // Returned as a copy, so the caller keeps no pointer into the holder.
    return user ? std::optional<User>(*user) : std::nullopt;
}

bool recordUserActivity(const UserCubit* users, ActivityType type, const QString& description,
                        const std::optional<ActivityDetails>& details) {
    // Checked before the day is asked for, so a call without a holder cannot open one.
    if (!users) return false;
    const User& user = users->user();
    // A day this opens names its opener as every other opening does: by display name.
    const auto day = SessionManager::instance().ensureSessionId(user.name);
    if (!day) {
        FileLogger::warning(QStringLiteral("Activity not recorded: no business day"), QStringLiteral("Activity"),
                            day.error().message);
        return false;
    }
    return ActivityLogger::instance().logActivity(description, *day, type, user.name, details);
}
