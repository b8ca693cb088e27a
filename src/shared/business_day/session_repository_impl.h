#pragma once

#include "core/data/persistence/store_access.h"
#include "core/data/sqlite/sqlite_types.h"
#include "core/auth/permissions.h"
#include "core/error/failure.h"
#include "shared/business_day/daily_report.h"
#include "shared/business_day/session.h"

#include <QMap>
#include <QVariantMap>

#include <mutex>
#include <optional>

// Reads and writes the business days in `sessions` and keeps the one that is
// open now. Every read and write logs its failure and gives it to the caller.
class SessionRepositoryImpl {
public:
    static inline const QString kLogSource = QStringLiteral("SessionRepo");

    explicit SessionRepositoryImpl(StoreAccess store) : m_store(std::move(store)) {}
    SessionRepositoryImpl(const SessionRepositoryImpl&) = delete;
    SessionRepositoryImpl& operator=(const SessionRepositoryImpl&) = delete;

    // The cached open day; no database access.
    std::optional<Session> getCurrentSession() const;

    // Closes every open day and stores a new open one in one transaction;
    // the new day is cached only once it is stored.
    Result<Session> openSession(const QString& openerUsername, const QString& openerName, const QString& shiftName);
    // Caches the newest open day, or nothing, and gives it. A failed read
    // leaves nothing cached.
    Result<std::optional<Session>> loadCurrentSession();
    // Stores the day's opening cash, and caches it when that day is the open one.
    Result<void> setOpeningBalance(const QString& sessionId, double amount);
    // Marks the cached day closed and gives its report. When the close cannot
    // be written the day stays open and cached and the failure is given.
    Result<DailyReport> closeSessionWithReport(const QString& closingUsername, const QString& closingDisplayName,
                                               int invoiceCount, double netSales, double refundsTotal,
                                               double grossSales);
    Result<QList<Session>> getClosedSessions() const;
    // Days opened between the two instants, both included; newest first.
    Result<QList<Session>> getSessionsInRange(const QDateTime& start, const QDateTime& end) const;
    // The number of closed days.
    Result<int> getSessionsCount() const;
    // Unlinks the day's sales and notes and deletes its row in one transaction; its
    // activity entries stay. Refused unless `actingRole` may delete days, and
    // for a day whose stored row is open.
    Result<void> deleteSession(const Session& session, Permissions::Role actingRole);

    // The day's figures; nothing when it has no sales.
    Result<std::optional<DailyReport>> generateDailyReport(const QString& sessionId) const;
    // Per payment method: {"total", "count", "discounts"} over the day's sales.
    Result<QMap<QString, QVariantMap>> getPaymentBreakdown(const QString& sessionId) const;

private:
    friend class SessionRepositoryTestAccess;
    // Throws std::runtime_error when the row's id is not text.
    static Session _rowToSession(const SqlRow& row);
    void setCache(std::optional<Session> session);

    StoreAccess m_store;
    mutable std::mutex m_mutex;
    std::optional<Session> m_current;
};
