#include "app/user_activity.h"

#include "core/auth/permissions.h"
#include "core/di/service_locator.h"
#include "core/logging/file_logger.h"
#include "core/services/activity_logger.h"
#include "features/auth/state/user_cubit.h"
#include "shared/business_day/session_manager.h"

bool currentUserIsManager() {
    if (!getIt().isRegistered<UserCubit>()) return false;
    return Permissions::isManager(roleOf(getIt().get<UserCubit>().signedInUser()));
}

std::optional<User> signedInUser() {
    if (!getIt().isRegistered<UserCubit>()) return std::nullopt;
    const User* user = getIt().get<UserCubit>().signedInUser();
    return user ? std::optional<User>(*user) : std::nullopt;
}

bool recordUserActivity(ActivityType type, const QString& description, const std::optional<ActivityDetails>& details) {
    if (!getIt().isRegistered<UserCubit>()) return false;
    const User& user = getIt().get<UserCubit>().user();
    // A day this opens names its opener as every other opening does: by display name.
    const auto day = SessionManager::instance().ensureSessionId(user.name);
    if (!day) {
        FileLogger::warning(QStringLiteral("Activity not recorded: no business day"), QStringLiteral("Activity"),
                            day.error().message);
        return false;
    }
    return ActivityLogger::instance().logActivity(description, *day, type, user.name, details);
}
