#pragma once

#include "core/error/failure.h"
#include "features/analytics/data/arp_models.h"
#include "shared/business_day/daily_report.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Every figure of a period, as the analytics page loads them together; each
// is a value or its own failure. The lowest stocks are not the period's and
// are read on their own, beside these.
struct ArpPeriodFigures {
    Result<ArpSummaryModel> summary;
    Result<QList<ProductPerformanceModel>> topProducts;
    Result<ArpAmounts<QString>> dailySales;
    Result<ArpAmounts<int>> hourlySales;
    Result<ArpAmounts<QString>> categorySales;
    Result<ArpAmounts<QString>> monthlySales;
    Result<ArpAmounts<QString>> yearlySales;
    Result<ArpAmounts<QString>> paymentMethodSales;
    Result<QList<ProductPerformanceModel>> slowMovingProducts;
    Result<QList<CashierPerformanceModel>> cashierPerformance;
};

// The analytics of the store over a period or one business day. Read-only;
// every operation blocks while it reads, so callers run it off the UI
// thread. A period is inclusive at both ends, to the millisecond.
class ArpRepository {
public:
    using Products = QList<ProductPerformanceModel>;

    virtual ~ArpRepository() = default;

    virtual Result<ArpSummaryModel> getSummary(const QDateTime& start, const QDateTime& end) = 0;
    virtual Result<Products> getTopProducts(const QDateTime& start, const QDateTime& end, int limit) = 0;
    // `month` as "yyyy-MM"; the ten products with the most units.
    virtual Result<Products> getTopProductsForMonth(const QString& month) = 0;
    virtual Result<Products> getSlowMovingProducts(const QDateTime& start, const QDateTime& end, int limit) = 0;
    virtual Result<ArpAmounts<QString>> getDailySales(const QDateTime& start, const QDateTime& end) = 0;
    virtual Result<ArpAmounts<int>> getHourlySales(const QDateTime& start, const QDateTime& end) = 0;
    virtual Result<ArpAmounts<QString>> getMonthlySales(const QDateTime& start, const QDateTime& end) = 0;
    virtual Result<ArpAmounts<QString>> getYearlySales(const QDateTime& start, const QDateTime& end) = 0;
    virtual Result<ArpAmounts<QString>> getSalesByCategory(const QDateTime& start, const QDateTime& end) = 0;
    virtual Result<ArpAmounts<QString>> getPaymentMethodSales(const QDateTime& start, const QDateTime& end) = 0;
    virtual Result<QList<CashierPerformanceModel>> getCashierPerformance(const QDateTime& start,
                                                                         const QDateTime& end) = 0;
    // The five lowest stocks of the whole catalogue, whatever the period.
    virtual Result<QList<ArpInventoryRow>> getInventoryDepletionReport() = 0;
    // All of the above over one period but the lowest stocks, the best
    // sellers up to `topLimit` and the slow movers up to `slowLimit`. Asks each operation in turn
    // unless a store reads the period once for all of them.
    virtual ArpPeriodFigures getPeriodFigures(const QDateTime& start, const QDateTime& end, int topLimit,
                                              int slowLimit);

    // One business day, chosen by its id whatever the times of its sales.
    virtual Result<Products> getTopProductsForSession(const QString& sessionId, int limit) = 0;
    virtual Result<ArpAmounts<int>> getHourlySalesForSession(const QString& sessionId) = 0;
    virtual Result<ArpAmounts<QString>> getCategorySalesForSession(const QString& sessionId) = 0;
    // Always a report when the reads succeed; the optional is for callers
    // that treat "no report" as a day without data.
    virtual Result<std::optional<DailyReport>> getReportForSession(const QString& sessionId) = 0;
};
