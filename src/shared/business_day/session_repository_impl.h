#pragma once

#include "core/data/persistence/store_access.h"
#include "core/data/sqlite/sqlite_types.h"
#include "core/auth/permissions.h"
#include "core/error/failure.h"
#include "shared/business_day/daily_report.h"
#include "shared/business_day/sales_figures.h"
#include "shared/business_day/session.h"

#include <QMap>
#include <QVariantMap>

#include <functional>
#include <mutex>
#include <optional>

class SqlOperations;

// What a close stores with the day (its net sales as the closing balance)
// and reports when the day sold nothing.
struct ClosingFigures {
    int invoiceCount = 0;  // sales and refunds together
    double netSales = 0;
    double refundsTotal = 0;
    double grossSales = 0;
    // The day's own figures as the close's transaction added them up, when
    // they were: the report then takes its sales' totals from them instead
    // of adding the day's sales up a second time. Their costs are the
    // report's to add up, as it walks the day's lines.
    std::optional<SalesFigures> day;
};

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
    // Runs first in the close's transaction: it may stamp the day's records
    // and gives the figures the close stores. It gets the day's id and the
    // close's time.
    using CloseStep =
        std::function<ClosingFigures(SqlOperations& tx, const QString& dayId, const QDateTime& closeTime)>;
    // Whether the report of a close lists the day's sales one by one.
    enum class SalesList { listed, leftOut };

    // Closes the cached day in one transaction: `step`, the day marked closed
    // and its report read from what the transaction holds. Anything that
    // fails on the way leaves the store as it was and the day open and
    // cached, and the failure is given: no day is closed without its report.
    Result<DailyReport> closeSessionWithReport(const QString& closingUsername, const QString& closingDisplayName,
                                               const CloseStep& step, SalesList list);
    // The same with figures the caller already has; its report lists the sales.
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
