/*
 * Keeps the process on one open business day, however many threads ask for it. A request is
 * answered from the repository's cached day, else from an opening already under way, else by
 * resuming the stored open day or storing a new one. The mutex guards the pointers and the shared
 * future only; store work runs with it released. Closes pass through one helper that drops the
 * future once the day has ended. A repository must be set before the other calls are of use.
 */
#include "shared/business_day/session_manager.h"

#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"
#include "core/services/activity_logger.h"
#include "core/utils/clock.h"
#include "shared/business_day/session_repository_impl.h"

SessionManagerStateError::SessionManagerStateError()
    : std::logic_error(SessionManager::kNotInitialized.toStdString()) {}

SessionManager& SessionManager::instance() {
    static SessionManager manager;
    return manager;
}

void SessionManager::initialize(SessionRepositoryImpl& repository, ActivityLogger& activityLog) {
    std::lock_guard lock(m_mutex);
    m_repository = &repository;
    m_activityLog = &activityLog;
}

// Locks the mutex itself, and std::mutex is not recursive: calling this with m_mutex held would
// deadlock.
SessionRepositoryImpl& SessionManager::_repo() const {
    std::lock_guard lock(m_mutex);
    if (!m_repository) throw SessionManagerStateError();
    return *m_repository;
}

ActivityLogger* SessionManager::_activityLog() const {
    std::lock_guard lock(m_mutex);
    return m_activityLog;
}

std::optional<Session> SessionManager::currentSession() const { return _repo().getCurrentSession(); }

std::optional<QString> SessionManager::currentSessionId() const {
    const auto session = currentSession();
    return session ? std::optional<QString>(session->id) : std::nullopt;
}

// The repository lookup is not caught here, so without a repository this throws instead of
// returning a failure.
Result<void> SessionManager::loadSession() {
    if (auto loaded = _repo().loadCurrentSession(); !loaded) return fail(loaded.error());
    return {};
}

Result<Session> SessionManager::getOrCreateSession(const QString& userName) {
    FileLogger::debug(QStringLiteral("DEBUG_SESSION: SessionManager.getOrCreateSession called"));
    SessionRepositoryImpl* repository = nullptr;
    try {
        // Fetched before the lock below, since _repo() takes the same mutex.
        repository = &_repo();
    } catch (const SessionManagerStateError&) {
        return fail(Failure(kNotInitialized));
    }

    std::promise<Result<Session>> creation;
    {
        std::unique_lock lock(m_mutex);
        // Checked under the lock that also guards m_pending, so two callers cannot both find no
        // day and both start an opening.
        if (auto cached = repository->getCurrentSession(); cached && cached->isOpen) return *cached;
        // valid() comes first because waiting on an empty future is undefined. The zero wait only
        // asks whether the opening is still running; a finished one is replaced below.
        if (m_pending.valid() && m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            auto pending = m_pending;
            // Waiting with the lock held would block the opener, which needs it to read the
            // activity log and to clear a failed opening.
            lock.unlock();
            return pending.get();
        }
        m_pending = creation.get_future().share();
    }

    Result<Session> result = _createSession(*repository, userName);
    // After a failure the next caller tries afresh. Those already waiting hold their own copy of
    // the future and still receive this failure.
    if (!result) {
        std::lock_guard lock(m_mutex);
        m_pending = {};
    }
    creation.set_value(result);
    return result;
}

Result<Session> SessionManager::_createSession(SessionRepositoryImpl& repository, const QString& userName) {
    try {
        // An unreadable open day is no open day: a new one is opened below.
        (void)repository.loadCurrentSession();
        // A day left open by an earlier run is resumed whatever its age.
        if (auto resumed = repository.getCurrentSession(); resumed && resumed->isOpen) return *resumed;

        Result<Session> opened = repository.openSession(userName, userName, _shiftNameFor(Clock::now()));
        if (!opened) return opened;

        // The day is already stored here. Without this inner catch, a failed log entry would reach
        // the outer one and report an open day as not opened.
        try {
            if (ActivityLogger* log = _activityLog())
                log->logActivity(QStringLiteral("فتح يوم جديد — ") + userName, opened->id, ActivityType::sessionOpen,
                                 userName);
        } catch (const std::exception& e) {
            FileLogger::error(QStringLiteral("Warning: Failed to log auto-session creation: ") + exceptionText(e));
        }
        return opened;
    } catch (const std::exception& e) {
        return fail(Failure(QStringLiteral("فشل في فتح يوم عمل جديد: ") + exceptionText(e)));
    }
}

Result<QString> SessionManager::ensureSessionId(const QString& userName) {
    Result<Session> session = getOrCreateSession(userName);
    if (!session) return fail(session.error());
    return session->id;
}

Result<DailyReport> SessionManager::closeCurrentSession(const QString& closingUsername,
                                                        const QString& closingDisplayName,
                                                        const QList<ProductPerformanceModel>& /*refundedProducts*/,
                                                        const QList<ProductPerformanceModel>& /*soldProducts*/,
                                                        int invoiceCount, double netSales, double refundsTotal,
                                                        double grossSales, const QList<Sale>& /*sales*/) {
    // The net sales given are stored as the closing balance; the other figures reach the report
    // only when the day has no stored sales.
    return _closed([&](SessionRepositoryImpl& repository) {
        return repository.closeSessionWithReport(closingUsername, closingDisplayName, invoiceCount, netSales,
                                                 refundsTotal, grossSales);
    });
}

Result<DailyReport> SessionManager::closeCurrentSession(const QString& closingUsername,
                                                        const QString& closingDisplayName,
                                                        const SessionRepositoryImpl::CloseStep& step,
                                                        SessionRepositoryImpl::SalesList list) {
    return _closed([&](SessionRepositoryImpl& repository) {
        return repository.closeSessionWithReport(closingUsername, closingDisplayName, step, list);
    });
}

Result<DailyReport> SessionManager::_closed(const std::function<Result<DailyReport>(SessionRepositoryImpl&)>& close) {
    SessionRepositoryImpl* repository = nullptr;
    try {
        repository = &_repo();
    } catch (const SessionManagerStateError&) {
        return fail(Failure(kNotInitialized));
    }
    // Runs unlocked. On failure m_pending is left as it was, as the day is still open.
    Result<DailyReport> report = close(*repository);
    if (report) {
        std::lock_guard lock(m_mutex);
        m_pending = {};
    }
    return report;
}

bool SessionManager::isSessionStale() const {
    const auto session = currentSession();
    if (!session || !session->isOpen) return false;
    // Whole hours, rounded down: 23 h 59 min gives 23 and is not stale, 24 h gives 24 and is.
    return session->openTime.msecsTo(Clock::now()) / (3600 * 1000) > 23;
}

// Empty when no day is open, which keeps that apart from a day opened just now, whose age is 0.
std::optional<std::chrono::milliseconds> SessionManager::sessionAge() const {
    const auto session = currentSession();
    if (!session || !session->isOpen) return std::nullopt;
    return std::chrono::milliseconds(session->openTime.msecsTo(Clock::now()));
}

// Goes by the hour alone: 11:59 is hour 11 and still in the first range, 12:00 starts the second.
// Hours 22 to 4 match no range and take the last name.
QString SessionManager::_shiftNameFor(const QDateTime& at) {
    const int hour = at.time().hour();
    if (hour >= 5 && hour <= 11) return QStringLiteral("الوردية الصباحية");
    if (hour >= 12 && hour <= 16) return QStringLiteral("الوردية المسائية");
    if (hour >= 17 && hour <= 21) return QStringLiteral("الوردية الليلية");
    return QStringLiteral("وردية آخر الليل");
}

void SessionManager::_reset() {
    std::lock_guard lock(m_mutex);
    m_repository = nullptr;
    m_activityLog = nullptr;
    m_pending = {};
}
