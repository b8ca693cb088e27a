#pragma once

#include "features/analytics/data/arp_models.h"
#include "shared/business_day/daily_report.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

// How the analytics views word and weigh the loaded figures. The views only
// lay these out, so the rules can be checked without a window.
namespace ArpFigures {

// "1250.50 SAR" in both languages: the tables and cards write amounts so.
QString sar(double amount);
// 1.2M, 250.0K, or a whole number below a thousand.
QString compactAmount(double amount);
// "12 AM", "1 AM" ... "12 PM", "11 PM"; the same in Arabic.
QString formatHour(int hour);
// The absolute change with one decimal and "%": −12.345 gives "12.3%".
QString growthText(double growth);
// Gross revenue per sale; 0 without sales.
double averageTicket(const ArpSummaryModel& summary);

// One sentence of the insight card, with what it is about (the view picks
// its icon and colour from the kind).
struct Insight {
    enum class Kind { revenueGrowth, revenue, bestSeller, peakHour, slowMover, bestCashier };
    Kind kind;
    QString text;
};

// The hour with the largest amount; the earliest of equals wins, and 13
// stands when no hour sold anything.
int peakHour(const ArpAmounts<int>& hourlySales);
// Two to five sentences, always about revenue and the peak hour, and about
// the best seller, the slowest mover and the best cashier when there are any.
QList<Insight> insights(const ArpSummaryModel& summary, const QList<ProductPerformanceModel>& topProducts,
                        const QList<ProductPerformanceModel>& slowMovingProducts, const ArpAmounts<int>& hourlySales,
                        const QList<CashierPerformanceModel>& cashierPerformance, bool arabic);

// One of the lowest-stock products as the inventory card shows it.
struct StockLevel {
    QString name;
    int stock = 0;
    int threshold = 0;
    bool healthy = false;  // above its threshold; at it is already an alert
    double fill = 0;       // of the bar, 0 to 1
};
StockLevel stockLevel(const ArpInventoryRow& row);

// A year's part of the whole, 0 to 1; 0 when nothing sold at all.
double share(double amount, double total);
double total(const ArpAmounts<QString>& amounts);

// "From 1/11/2026 to 30/11/2026" / "من 1/11/2026 إلى 30/11/2026".
QString periodText(const QDateTime& start, const QDateTime& end, bool arabic);
// "28/12 - 3/1": the custom period on its chip, without years.
QString shortPeriodText(const QDateTime& start, const QDateTime& end);

}  // namespace ArpFigures

// The period presets of the analytics page's filter toolbar.
enum class DatePreset { today, yesterday, thisWeek, lastWeek, thisMonth, custom };

namespace ArpPeriods {

constexpr qint64 kDaySeconds = 24 * 60 * 60;

// The window a preset stands for, seen from `now`. Weeks and the month
// are windows that end now, not calendar weeks; `custom` has none.
std::pair<QDateTime, QDateTime> presetPeriod(DatePreset preset, const QDateTime& now);
// A bound moved by a whole day or more from where it stood when the page opened.
bool movedFromDefault(const QDateTime& start, const QDateTime& end, const QDateTime& defaultStart,
                      const QDateTime& defaultEnd);

}  // namespace ArpPeriods
