/*
 * Words the loaded figures for the analytics views and works out the date windows behind the
 * period presets. Results depend on the arguments alone, and the current time is passed in as
 * `now`, so the same input gives the same output. The insight sentences are built from the smaller
 * functions here: averageTicket, peakHour, formatHour and the fixed-decimal formatter. Product and
 * cashier lists are expected to arrive already ranked, because their first entry is the one that
 * gets named. The period functions count in days of 86400 seconds.
 */
#include "features/analytics/domain/arp_figures.h"

#include <algorithm>

#include <cmath>

namespace ArpFigures {

namespace {

QString fixed(double value, int decimals) {
    // 'f' rounds half away from zero on the printed digits, so 99.999 reads 100.00.
    return QString::number(value, 'f', decimals);
}

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QString dayMonthYear(const QDateTime& at) { return at.toString(QStringLiteral("d/M/yyyy")); }

}  // namespace

QString sar(double amount) { return fixed(amount, 2) + QStringLiteral(" SAR"); }

// The unit is picked before rounding, so 999.6 becomes "1000" without a K. Negative amounts pass
// both tests and are written whole.
QString compactAmount(double amount) {
    if (amount >= 1000000) return fixed(amount / 1000000, 1) + QLatin1Char('M');
    if (amount >= 1000) return fixed(amount / 1000, 1) + QLatin1Char('K');
    return fixed(std::round(amount), 0);
}

// Expects 0 to 23. Hours 0 and 12 stand apart because the other two branches would print them as
// 0.
QString formatHour(int hour) {
    if (hour == 0) return QStringLiteral("12 AM");
    if (hour < 12) return QString::number(hour) + QStringLiteral(" AM");
    if (hour == 12) return QStringLiteral("12 PM");
    return QString::number(hour - 12) + QStringLiteral(" PM");
}

// The sign is dropped, so a rise and a fall of the same size read alike and the caller has to show
// the direction itself.
QString growthText(double growth) { return fixed(std::abs(growth), 1) + QLatin1Char('%'); }

// The count is checked before dividing; 1000 over 4 sales gives 250.
double averageTicket(const ArpSummaryModel& summary) {
    return summary.invoiceCount >= 1 ? summary.grossRevenue / summary.invoiceCount : 0;
}

int peakHour(const ArpAmounts<int>& hourlySales) {
    int hour = 13;
    double best = 0;
    for (const auto& [h, amount] : hourlySales) {
        // The strict comparison keeps the first of equal hours, which is the earliest as long as
        // the map runs in hour order. Because `best` starts at 0, an hour with a zero or negative
        // amount is never chosen.
        if (amount > best) {
            best = amount;
            hour = h;
        }
    }
    return hour;
}

// Sentences are appended in a fixed order: revenue, best seller, peak hour, slow mover, cashier.
// Each list contributes its first entry, so the caller must pass the lists with the best, or for
// slow movers the slowest, in front.
QList<Insight> insights(const ArpSummaryModel& summary, const QList<ProductPerformanceModel>& topProducts,
                        const QList<ProductPerformanceModel>& slowMovingProducts, const ArpAmounts<int>& hourlySales,
                        const QList<CashierPerformanceModel>& cashierPerformance, bool arabic) {
    // Both language versions are built before this picks one, so the values put into them must be
    // valid in either language.
    const auto pick = [arabic](const QString& ar, const QString& en) { return arabic ? ar : en; };
    QList<Insight> out;
    const QString revenue = fixed(summary.grossRevenue, 2);
    // Growth of 0 or less takes the other branch, which states the totals and does not mention a
    // fall.
    if (summary.revenueGrowth > 0) {
        const QString growth = fixed(summary.revenueGrowth, 1);
        out.append(
            {Insight::Kind::revenueGrowth,
             pick(QStringLiteral("ارتفعت المبيعات الإجمالية بنسبة ") + growth +
                      QStringLiteral("% مقارنة بالفترة السابقة، بإجمالي إيراد ") + revenue + QStringLiteral(" ريال."),
                  QStringLiteral("Gross sales grew by ") + growth +
                      QStringLiteral("% compared to the previous period, reaching ") + revenue +
                      QStringLiteral(" SAR."))});
    } else {
        const QString orders = QString::number(summary.invoiceCount);
        // averageTicket handles a period without sales, so the sentence then reads 0.00 and
        // nothing is divided by zero.
        const QString average = fixed(averageTicket(summary), 2);
        out.append(
            {Insight::Kind::revenue,
             pick(QStringLiteral("بلغ إجمالي المبيعات ") + revenue + QStringLiteral(" ريال عبر ") + orders +
                      QStringLiteral(" فاتورة بمتوسط طلب ") + average + QStringLiteral(" ريال."),
                  QStringLiteral("Total revenue stands at ") + revenue + QStringLiteral(" SAR across ") + orders +
                      QStringLiteral(" orders with an average ticket size of ") + average + QStringLiteral(" SAR."))});
    }
    if (!topProducts.isEmpty()) {
        // first() requires a non-empty list, which the check above guarantees; the same holds for
        // the slow movers and cashiers below.
        const ProductPerformanceModel& best = topProducts.first();
        const QString units = QString::number(best.quantitySold);
        const QString amount = fixed(best.revenue, 2);
        out.append(
            {Insight::Kind::bestSeller,
             pick(QStringLiteral("المنتج الأكثر طلباً هو ") + quoted(best.productName) +
                      QStringLiteral(" حيث حقق مبيعات ") + units + QStringLiteral(" قطعة بإجمالي ") + amount +
                      QStringLiteral(" ريال."),
                  QStringLiteral("Top performing menu item is ") + quoted(best.productName) + QStringLiteral(" with ") +
                      units + QStringLiteral(" units sold generating ") + amount + QStringLiteral(" SAR."))});
    }
    // This sentence has no condition. Without hourly sales peakHour returns 13, and the text names
    // 1 PM.
    const QString hour = formatHour(peakHour(hourlySales));
    out.append({Insight::Kind::peakHour,
                pick(QStringLiteral("ساعة الذروة الكبرى للمبيعات كانت الساعة ") + hour +
                         QStringLiteral(". يُنصح بتركيز طاقم الكاشير والتجهيز في هذا التوقيت تقليلاً لزمن الانتظار."),
                     QStringLiteral("Peak sales volume concentrated around ") + hour +
                         QStringLiteral(". Aligning kitchen prep and cashier staffing to this window will optimize "
                                        "throughput."))});
    if (!slowMovingProducts.isEmpty()) {
        const ProductPerformanceModel& slow = slowMovingProducts.first();
        const QString units = QString::number(slow.quantitySold);
        out.append(
            {Insight::Kind::slowMover, pick(QStringLiteral("تنبيه مخزون: الصنف ") + quoted(slow.productName) +
                                                QStringLiteral(" يسجل حركة مبيعات منخفضة (تم بيع ") + units +
                                                QStringLiteral(" قطعة). يُقترح عمل عرض ترويجي عليه."),
                                            QStringLiteral("Stock Velocity Alert: Item ") + quoted(slow.productName) +
                                                QStringLiteral(" recorded low velocity (") + units +
                                                QStringLiteral(" pcs sold). Creating a combo deal is advised."))});
    }
    if (!cashierPerformance.isEmpty()) {
        const CashierPerformanceModel& top = cashierPerformance.first();
        const QString orders = QString::number(top.orderCount);
        const QString sales = fixed(top.totalSales, 2);
        out.append({Insight::Kind::bestCashier,
                    pick(QStringLiteral("أعلى كاشير أداءً هو ") + quoted(top.cashierName) + QStringLiteral(" بإنجاز ") +
                             orders + QStringLiteral(" طلب وإجمالي مبيعات ") + sales + QStringLiteral(" ريال."),
                         QStringLiteral("Top performing cashier is ") + quoted(top.cashierName) +
                             QStringLiteral(" processing ") + orders + QStringLiteral(" orders totaling ") + sales +
                             QStringLiteral(" SAR."))});
    }
    return out;
}

StockLevel stockLevel(const ArpInventoryRow& row) {
    StockLevel level;
    // A product stored without a name still needs a line of its own.
    level.name = row.name.isEmpty() ? QStringLiteral("منتج") : row.name;
    level.stock = row.quantity;
    level.threshold = row.minQuantity;
    // Strictly above: a stock of 5 with a threshold of 5 is not healthy, while 6 is.
    level.healthy = level.stock > level.threshold;
    // Without a threshold there is nothing to divide by, so the bar gets a fixed fill by whether
    // there is stock. Otherwise 4 in stock against a threshold of 10 fills 0.4, 25 fills the whole
    // bar and a negative stock fills none. The cast to double matters, as whole-number division
    // would turn 4 / 10 into 0.
    if (level.threshold <= 0) level.fill = level.stock > 0 ? 0.8 : 0.1;
    else level.fill = std::clamp(static_cast<double>(level.stock) / level.threshold, 0.0, 1.0);
    return level;
}

// The result stays within 0 to 1 only if `amount` is not negative and is part of `total`. A total
// of 0 or less gives 0.
double share(double amount, double total) { return total > 0 ? amount / total : 0; }

double total(const ArpAmounts<QString>& amounts) {
    // An empty map sums to 0, which share() then turns into 0 for whatever amount it is given.
    double sum = 0;
    for (const auto& [key, amount] : amounts) sum += amount;
    return sum;
}

// The language changes only the words around the dates; both versions write the dates through
// dayMonthYear.
QString periodText(const QDateTime& start, const QDateTime& end, bool arabic) {
    return arabic ? QStringLiteral("من ") + dayMonthYear(start) + QStringLiteral(" إلى ") + dayMonthYear(end)
                  : QStringLiteral("From ") + dayMonthYear(start) + QStringLiteral(" to ") + dayMonthYear(end);
}

QString shortPeriodText(const QDateTime& start, const QDateTime& end) {
    return start.toString(QStringLiteral("d/M")) + QStringLiteral(" - ") + end.toString(QStringLiteral("d/M"));
}

}  // namespace ArpFigures

namespace ArpPeriods {

// Seen from 15 March 10:00, thisWeek runs from 8 March 10:00 to now and lastWeek from 1 March
// 10:00 to 8 March 10:00, so the two meet at one instant.
std::pair<QDateTime, QDateTime> presetPeriod(DatePreset preset, const QDateTime& now) {
    switch (preset) {
        case DatePreset::today:
            // startOfDay gives the first moment the date has, which matters where a clock change
            // skips midnight.
            return {now.date().startOfDay(), now};
        case DatePreset::yesterday: {
            const QDate day = now.addSecs(-kDaySeconds).date();
            // The window ends on the last whole second of the day, so both bounds carry the same
            // date.
            return {day.startOfDay(), QDateTime(day, QTime(23, 59, 59))};
        }
        case DatePreset::thisWeek:
            return {now.addSecs(-7 * kDaySeconds), now};
        case DatePreset::lastWeek:
            return {now.addSecs(-14 * kDaySeconds), now.addSecs(-7 * kDaySeconds)};
        case DatePreset::thisMonth:
        // A custom period has no window of its own here, so it shares the 30 days returned below.
        case DatePreset::custom:
            break;
    }
    return {now.addSecs(-30 * kDaySeconds), now};
}

bool movedFromDefault(const QDateTime& start, const QDateTime& end, const QDateTime& defaultStart,
                      const QDateTime& defaultEnd) {
    // Whole days, cut toward zero: a bound 23 hours off has not moved.
    const auto wholeDays = [](const QDateTime& a, const QDateTime& b) { return b.secsTo(a) / kDaySeconds; };
    // Moving either bound is enough, in either direction: a start 25 hours earlier is -90000
    // seconds, which divides to -1 and counts as moved.
    return wholeDays(start, defaultStart) != 0 || wholeDays(end, defaultEnd) != 0;
}

}  // namespace ArpPeriods
