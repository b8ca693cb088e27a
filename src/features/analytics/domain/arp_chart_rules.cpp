/*
 * Turns sales totals into what the analytics charts draw: axis tops, bar sizes, ring slices,
 * colours and short labels. The functions work from their arguments and fixed tables and keep no
 * changing state, so they can be called in any order. Whole-number texts go through integerText
 * after the caller has cut or rounded the value, and month labels share monthOf for reading the
 * key and localeOf for the language. Where nothing was sold, the axis functions put a fixed amount
 * in place of the maximum, so a chart keeps a height to draw against.
 */
#include "features/analytics/domain/arp_chart_rules.h"

#include "shared/sale_record/payment_methods.h"
#include "core/theme/responsive_helper.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace ArpChartRules {

namespace {

// The locale is fixed by language and country, so labels do not follow the settings of the
// machine.
QLocale localeOf(bool arabic) {
    return arabic ? QLocale(QLocale::Arabic, QLocale::Egypt) : QLocale(QLocale::English, QLocale::UnitedStates);
}

// The cast cuts toward zero, so a caller that wants rounding must round first, as noDecimals does.
// The value must be finite and fit 64 bits.
QString integerText(double value) {
    // Through an integer so that -0.3 never reads "-0".
    return QString::number(static_cast<qlonglong>(value));
}

// The month of a "yyyy-MM" key, 0 when the key is not one; `year` is set
// when the year part is a number too.
int monthOf(const QString& key, int* year = nullptr) {
    const QStringList parts = key.split(QLatin1Char('-'));
    // A full date such as "2025-03-14" splits into three parts and is not taken for a month.
    if (parts.size() != 2) return 0;
    bool monthOk = false;
    const int month = parts[1].toInt(&monthOk);
    if (!monthOk || month < 1 || month > 12) return 0;
    if (year) {
        bool yearOk = false;
        *year = parts[0].toInt(&yearOk);
        // The month still counts when the year cannot be read: monthLabel can name it, while
        // monthYearLabel sees a year below 1 and returns the key.
        if (!yearOk) *year = -1;
    }
    return month;
}

}  // namespace

// The widest limit is tested first, and a width exactly on a limit belongs to the wider class.
WidthClass widthClass(double windowWidth) {
    if (windowWidth >= Breakpoints::kWide) return WidthClass::wide;
    if (windowWidth >= Breakpoints::kMedium) return WidthClass::medium;
    return WidthClass::narrow;
}

int sideMargin(WidthClass width) {
    switch (width) {
        case WidthClass::wide:
            return 32;
        case WidthClass::medium:
            return 24;
        case WidthClass::narrow:
            return 16;
    }
    // Reached only by a value outside the three classes, which gets the narrow margin.
    return 16;
}

QString riyal(const QString& amountText) { return QString(QChar(0x20C1)) + QLatin1Char(' ') + amountText; }

QString riyalWhole(double amount) { return riyal(integerText(std::trunc(amount))); }

// Halves go away from zero: 2.5 reads "3" and -2.5 reads "-3".
QString noDecimals(double amount) { return integerText(std::round(amount)); }

// Expects 0 to 23. Midnight and noon need their own cases, since the general branches would print
// 0 for both.
QString formatHour(int hour) {
    if (hour == 0) return QStringLiteral("12 AM");
    if (hour < 12) return QString::number(hour) + QStringLiteral(" AM");
    if (hour == 12) return QStringLiteral("12 PM");
    return QString::number(hour - 12) + QStringLiteral(" PM");
}

QString formatHourLabel(int hour, bool arabic, bool withMinutes) {
    return localeOf(arabic).toString(QTime(hour, 0), withMinutes ? QStringLiteral("h:mm AP") : QStringLiteral("h AP"));
}

double trendAxisTop(const ArpAmounts<QString>& dailySales) {
    double largest = 0;
    // Starting from 0 keeps days with a negative total from lowering the axis. A largest day of
    // 2000 gives a top of 2300.
    for (const auto& [key, amount] : dailySales) largest = std::max(largest, amount);
    if (largest <= 0) largest = 1000;
    return largest * 1.15;
}

QString trendValueLabel(double value) {
    // The form is chosen before any rounding, so 999.9 reads "999" and 1000 reads "1.0k".
    if (value >= 1000) return QString::number(value / 1000, 'f', 1) + QLatin1Char('k');
    return integerText(std::trunc(value));
}

QString trendDayLabel(const QString& key) { return key.size() > 5 ? key.right(5) : key; }

PeakHours peakHours(const ArpAmounts<int>& hourlySales) {
    PeakHours out;
    for (int hour = 0; hour < 24; ++hour) {
        // Asking for each of the 24 hours fills the missing ones with 0 and keeps the array index
        // in range whatever keys the map holds.
        const double amount = hourlySales.value(hour, 0);
        out.amounts[static_cast<size_t>(hour)] = amount;
        if (amount > out.peakAmount) {
            out.peakAmount = amount;
            out.peakHour = hour;
        }
    }
    out.axisTop = (out.peakAmount > 0 ? out.peakAmount : 100) * 1.2;
    return out;
}

bool isAmberHour(int hour) { return (hour >= 12 && hour <= 15) || (hour >= 19 && hour <= 22); }

QString peakTooltip(int hour, double amount) {
    return formatHour(hour) + QLatin1Char('\n') + QString::number(amount, 'f', 2) + QStringLiteral(" SAR");
}

QList<PaymentShare> paymentShares(const ArpAmounts<QString>& paymentMethodSales, bool arabic) {
    double total = 0;
    // Amounts under keys that match no listed method count here too, so the percentages need not
    // add up to 100.
    for (const auto& [key, amount] : paymentMethodSales) total += amount;
    const double divisor = total > 0 ? total : 1;

    QList<PaymentShare> out;
    for (const PaymentMethod::Info& method : PaymentMethod::reportMethods()) {
        // A method's total may be stored under its key or its Arabic key. The first wins whenever
        // it is present, even at 0, and the two are not added.
        const double amount = paymentMethodSales.contains(method.key) ? paymentMethodSales.value(method.key)
                                                                      : paymentMethodSales.value(method.arabicKey, 0);
        PaymentShare share;
        share.method = method.key;
        share.label = method.legendLabel.pick(arabic);
        share.colour = method.chartColour;
        share.amount = amount;
        share.percentText = noDecimals(amount / divisor * 100) + QLatin1Char('%');
        // Placeholder slices appear only when the total is exactly 0. Once there are sales, a
        // method without any gets no slice.
        share.sliceValue = amount > 0 ? amount : (total == 0 ? method.placeholderShare : 0);
        out.append(share);
    }
    return out;
}

QList<CategoryBar> topCategories(const ArpAmounts<QString>& categorySales) {
    QList<ArpAmounts<QString>::Entry> entries = categorySales.entries();
    // The stable sort is what keeps equal amounts in map order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (entries.size() > 4) entries.resize(4);
    // A scale of at least 1 rules out dividing by zero. Amounts of 400, 100 and 10 fill 1, 0.25
    // and 0.05, the last lifted from 0.025 so that the bar stays visible.
    double scale = 1;
    for (const auto& [name, amount] : entries) scale = std::max(scale, amount);
    QList<CategoryBar> out;
    for (const auto& [name, amount] : entries) out.append({name, amount, std::clamp(amount / scale, 0.05, 1.0)});
    return out;
}

QString dailyDayLabel(const QString& key) { return key.section(QLatin1Char('-'), -1); }

QRgb categoryColour(int index) {
    static const QRgb palette[] = {0xFF0E4D3A, 0xFF0E4D3A, 0xFF10B981, 0xFF8B5CF6, 0xFF2563EB, 0xFF8B5CF6};
    // The second modulo brings negative indexes into range: -1 gives -1, then 5, the last colour.
    return palette[((index % 6) + 6) % 6];
}

QString wholePercent(double part, double whole) {
    const double percent = whole != 0 ? part / whole * 100 : 0;
    // Cutting instead of rounding means 99.9% never reads as 100%.
    return integerText(std::trunc(percent)) + QLatin1Char('%');
}

double revenueShare(double revenue, double reference) {
    // Written as a negation so that a NaN reference gives 0 as well; `reference <= 0` would let it
    // through.
    if (!(reference > 0)) return 0;
    return std::clamp(revenue / reference, 0.0, 1.0);
}

double monthlyMaxY(const ArpAmounts<QString>& monthlySales) {
    double greatest = 0;
    for (const auto& [key, amount] : monthlySales) greatest = std::max(greatest, amount);
    // A year without sales still needs a scale to draw empty bars against.
    if (greatest <= 0) greatest = 100;
    return greatest * 1.25;
}

// Negative amounts fall through to the last line and are written whole: -2500 reads "-2500".
QString compactAmount(double amount) {
    if (amount >= 1000000) return QString::number(amount / 1000000, 'f', 1) + QLatin1Char('M');
    if (amount >= 1000) return QString::number(amount / 1000, 'f', 1) + QLatin1Char('K');
    return noDecimals(amount);
}

QString monthLabel(const QString& key, bool arabic, bool shortName) {
    const int month = monthOf(key);
    if (month == 0) return key;
    return localeOf(arabic).monthName(month, shortName ? QLocale::ShortFormat : QLocale::LongFormat);
}

QString monthYearLabel(const QString& key, bool arabic) {
    int year = -1;
    const int month = monthOf(key, &year);
    // A year below 1 covers both the -1 of an unreadable year and year 0, which QDate does not
    // have.
    if (month == 0 || year < 1) return key;
    return localeOf(arabic).toString(QDate(year, month, 1), QStringLiteral("MMMM yyyy"));
}

// The medium class shares the narrow widths: twelve months give 24 on a wide page and 14 on the
// others.
int monthlyBarWidth(qsizetype months, WidthClass width) {
    const bool wide = width == WidthClass::wide;
    if (months <= 6) return wide ? 40 : 24;
    return wide ? 24 : 14;
}

}  // namespace ArpChartRules
