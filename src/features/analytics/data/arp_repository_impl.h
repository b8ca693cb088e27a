#pragma once

#include "core/data/persistence/store_access.h"
#include "features/analytics/data/arp_repository.h"

#include <functional>
#include <future>
#include <vector>

class SqlOperations;
namespace ArpPeriodTotals {
struct SaleGroup;
}

// The analytics queries over the stored sales. Keeps nothing between calls;
// each operation reads on a connection of its own, so several may run at
// once on different threads.
class ArpRepositoryImpl final : public ArpRepository {
public:
    // Hands a connection to the action for the length of one read.
    using ReadRunner = std::function<void(const std::function<void(SqlOperations&)>&)>;

    struct Dependencies {
        StoreAccess store;
        // The store's connection for background reads when not given.
        ReadRunner read;
    };

    // Which sales a query covers. The conditions are fixed in the queries;
    // only their values are bound.
    enum class SaleScope { Period, Month, BusinessDay };

    // What the sales of a query are summed by (a day, an hour, a payment method).
    struct Grouping;

    static inline const QString kUncategorised = QStringLiteral("غير محدد");
    static inline const QString kGeneralCashier = QStringLiteral("كاشير عام");

    explicit ArpRepositoryImpl(Dependencies dependencies);
    explicit ArpRepositoryImpl(StoreAccess store) : ArpRepositoryImpl(Dependencies{.store = std::move(store)}) {}

    Result<ArpSummaryModel> getSummary(const QDateTime& start, const QDateTime& end) override;
    Result<Products> getTopProducts(const QDateTime& start, const QDateTime& end, int limit) override;
    Result<Products> getTopProductsForMonth(const QString& month) override;
    Result<Products> getSlowMovingProducts(const QDateTime& start, const QDateTime& end, int limit) override;
    Result<ArpAmounts<QString>> getDailySales(const QDateTime& start, const QDateTime& end) override;
    Result<ArpAmounts<int>> getHourlySales(const QDateTime& start, const QDateTime& end) override;
    Result<ArpAmounts<QString>> getMonthlySales(const QDateTime& start, const QDateTime& end) override;
    Result<ArpAmounts<QString>> getYearlySales(const QDateTime& start, const QDateTime& end) override;
    Result<ArpAmounts<QString>> getSalesByCategory(const QDateTime& start, const QDateTime& end) override;
    Result<ArpAmounts<QString>> getPaymentMethodSales(const QDateTime& start, const QDateTime& end) override;
    Result<QList<CashierPerformanceModel>> getCashierPerformance(const QDateTime& start, const QDateTime& end) override;
    Result<QList<ArpInventoryRow>> getInventoryDepletionReport() override;
    ArpPeriodFigures getPeriodFigures(const QDateTime& start, const QDateTime& end, int topLimit,
                                      int slowLimit) override;

    Result<Products> getTopProductsForSession(const QString& sessionId, int limit) override;
    Result<ArpAmounts<int>> getHourlySalesForSession(const QString& sessionId) override;
    Result<ArpAmounts<QString>> getCategorySalesForSession(const QString& sessionId) override;
    Result<std::optional<DailyReport>> getReportForSession(const QString& sessionId) override;

private:
    // The day's figures from the sales of `scope`, bound to `args`.
    Result<DailyReport> _buildReport(SaleScope scope, const QVariantList& args, const QDateTime& date);
    // How an operation reports its failure: the log line (none: not logged)
    // and the prefix of the message the caller gets.
    struct FailureText {
        QString log;
        QString prefix;
    };

    template <class T, class Read>
    Result<T> attempt(const FailureText& failure, Read&& read);
    using SalesOf = ArpAmounts<QString> (*)(const std::vector<ArpPeriodTotals::SaleGroup>&);
    Result<ArpAmounts<QString>> salesByText(SalesOf of, const FailureText& failure, const QDateTime& start,
                                            const QDateTime& end);

    // `read` on a reader of its own, on a thread of its own, while the
    // caller reads on another.
    template <class Value, class Read>
    std::future<Value> readBeside(Read read) const;

    ReadRunner m_read;
};
