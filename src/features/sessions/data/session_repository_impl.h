#pragma once

#include "core/data/sqlite/sqlite_types.h"
#include "core/auth/permissions.h"
#include "core/error/failure.h"
#include "features/sessions/data/daily_report.h"
#include "features/sessions/data/session.h"

#include <QMap>
#include <QVariantMap>

#include <mutex>
#include <optional>

// Reads and writes the business days in `sessions` and keeps the one that is
// open now. Reads log their own failures and give a plain value; the writes
// that the rest of the system must be able to trust (opening, closing,
// deleting a day) give their failure to the caller.
class SessionRepositoryImpl {
public:
    static inline const QString kLogSource = QStringLiteral("SessionRepo");
    static constexpr double kDefaultVatRate = 0.15;

    SessionRepositoryImpl() = default;
    SessionRepositoryImpl(const SessionRepositoryImpl&) = delete;
    SessionRepositoryImpl& operator=(const SessionRepositoryImpl&) = delete;

    // The cached open day; no database access.
    std::optional<Session> getCurrentSession() const;

    // Closes every open day and stores a new open one in one transaction;
    // the new day is cached only once it is stored.
    Result<Session> openSession(const QString& openerUsername, const QString& openerName, const QString& shiftName);
    // Caches the newest open day, or nothing.
    void loadCurrentSession();
    void setOpeningBalance(const QString& sessionId, double amount);
    // Marks the cached day closed and gives its report. When the close cannot
    // be written the day stays open and cached and the failure is given.
    Result<DailyReport> closeSessionWithReport(const QString& closingUsername, const QString& closingDisplayName,
                                               int invoiceCount, double netSales, double refundsTotal,
                                               double grossSales);
    QList<Session> getClosedSessions() const;
    // Days opened between the two instants, both included; newest first.
    QList<Session> getSessionsInRange(const QDateTime& start, const QDateTime& end) const;
    // The number of closed days.
    int getSessionsCount() const;
    // Unlinks the day's sales and deletes its row in one transaction; its
    // activity entries stay. Refused unless `actingRole` may delete days, and
    // for a day whose stored row is open.
    Result<void> deleteSession(const Session& session, Permissions::Role actingRole);

    // The day's figures; nothing when it has no sales or when they cannot be read.
    std::optional<DailyReport> generateDailyReport(const QString& sessionId) const;
    // Per payment method: {"total", "count", "discounts"} over the day's sales.
    QMap<QString, QVariantMap> getPaymentBreakdown(const QString& sessionId) const;

    // Throws std::runtime_error when the row's id is not text.
    static Session _rowToSession(const SqlRow& row);

private:
    void setCache(std::optional<Session> session);

    mutable std::mutex m_mutex;
    std::optional<Session> m_current;
};
