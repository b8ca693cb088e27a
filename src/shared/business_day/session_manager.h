#pragma once

#include "core/error/failure.h"
#include "shared/business_day/daily_report.h"
#include "shared/business_day/session.h"
#include "shared/business_day/session_repository_impl.h"

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>

class ActivityLogger;

// Raised by every member but initialize() while no repository is set.
class SessionManagerStateError : public std::logic_error {
public:
    SessionManagerStateError();
};

// The single gate to the business day. Every recorded action asks it for the
// open day's id; when none is open the first caller opens one and every
// caller arriving meanwhile waits for that same opening.
class SessionManager final {
public:
    static inline const QString kNotInitialized =
        QStringLiteral("SessionManager not initialized. Call initialize() first.");

    static SessionManager& instance();

    SessionManager() = default;
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    // The repository and the audit trail (where a day's opening is recorded)
    // must outlive their use here; the application owns them.
    void initialize(SessionRepositoryImpl& repository, ActivityLogger& activityLog);

    std::optional<Session> currentSession() const;
    std::optional<QString> currentSessionId() const;
    // Reloads the newest open day into the repository's cache; a failed
    // read leaves nothing cached.
    Result<void> loadSession();
    // The open day, opening one when none is open. A day that cannot be
    // stored is a failure: nothing may be stamped with a day that exists nowhere.
    Result<Session> getOrCreateSession(const QString& userName);
    Result<QString> ensureSessionId(const QString& userName);
    // Closes the cached day and gives its report; a close that cannot be
    // written is a failure and the day stays open. The product lines and the
    // sales are accepted from the close flow; the report is rebuilt from the
    // stored sales.
    Result<DailyReport> closeCurrentSession(const QString& closingUsername, const QString& closingDisplayName,
                                            const QList<ProductPerformanceModel>& refundedProducts,
                                            const QList<ProductPerformanceModel>& soldProducts, int invoiceCount,
                                            double netSales, double refundsTotal, double grossSales,
                                            const QList<Sale>& sales);
    // Closes the cached day in one transaction that `step` begins (see
    // SessionRepositoryImpl::closeSessionWithReport) and gives its report; a
    // close that fails leaves the store as it was and the day open.
    Result<DailyReport> closeCurrentSession(const QString& closingUsername, const QString& closingDisplayName,
                                            const SessionRepositoryImpl::CloseStep& step,
                                            SessionRepositoryImpl::SalesList list);
    // Open for 24 hours or more.
    bool isSessionStale() const;
    std::optional<std::chrono::milliseconds> sessionAge() const;

private:
    friend class SessionManagerTestAccess;
    static QString _shiftNameFor(const QDateTime& at);
    // Tests only: forget the repository and any opening.
    void _reset();
    SessionRepositoryImpl& _repo() const;
    ActivityLogger* _activityLog() const;
    Result<Session> _createSession(SessionRepositoryImpl& repository, const QString& userName);
    // Runs a close with the repository and forgets the opening it ended.
    Result<DailyReport> _closed(const std::function<Result<DailyReport>(SessionRepositoryImpl&)>& close);

    mutable std::mutex m_mutex;
    SessionRepositoryImpl* m_repository = nullptr;
    ActivityLogger* m_activityLog = nullptr;
    std::shared_future<Result<Session>> m_pending;
};
