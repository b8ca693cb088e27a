// Planted for the check's own test: a state holder that fetches the day and the log.
#include "features/a/state/a_cubit.h"

void ACubit::record() {
    // SessionManager::instance() in a comment is no call.
    const auto day = SessionManager::instance().ensureSessionId(m_name);
    ActivityLogger::instance().logActivity(m_name, *day, ActivityType::sale, m_name);
    if (Localization::instance().isAr()) m_sessions.ensureSessionId(m_name);
}
