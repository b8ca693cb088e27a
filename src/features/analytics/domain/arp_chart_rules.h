#pragma once

#include "features/analytics/data/arp_models.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>

// The numbers and labels behind the analytics charts, kept apart from the
// drawing so each rule can be checked on its own.
namespace ArpChartRules {

// Width classes of the analytics page, from the window's width.
enum class WidthClass { narrow, medium, wide };
WidthClass widthClass(double windowWidth);
// How far a card stands in from the page's sides: 32, 24 or 16.
int sideMargin(WidthClass width);

// The riyal sign and a space before a text.
QString riyal(const QString& amountText);
// The sign and the whole part of the amount (999.99 reads 999).
QString riyalWhole(double amount);
// The amount rounded to no decimals, as text.
QString noDecimals(double amount);

// "12 AM", "9 AM", "12 PM", "3 PM": English in both languages.
QString formatHour(int hour);
// hour:00 in the language's own digits and day-period words, with or
// without the minutes ("3 PM", "3:00 PM").
QString formatHourLabel(int hour, bool arabic, bool withMinutes);

// --- The sales trend line of the interactive section ---
// 1.15 × the largest day, counting 1000 when no day is above 0.
double trendAxisTop(const ArpAmounts<QString>& dailySales);
// 2500 reads "2.5k", 750.9 reads "750".
QString trendValueLabel(double value);
// A key longer than five characters keeps its last five (2025-03-14 → 03-14).
QString trendDayLabel(const QString& key);

// --- The peak hours card ---
struct PeakHours {
    std::array<double, 24> amounts{};
    int peakHour = 12;  // the earliest of equal maxima; 12 when no hour sold
    double peakAmount = 0;
    double axisTop = 120;  // 1.2 × the peak, or 1.2 × 100 when nothing sold
};
PeakHours peakHours(const ArpAmounts<int>& hourlySales);
// The lunch and evening rush, drawn amber whatever the figures say.
bool isAmberHour(int hour);
// "3 PM" over "1250.00 SAR".
QString peakTooltip(int hour, double amount);

// --- The payment ring ---
struct PaymentShare {
    QString method;  // "cash", "card", "mada", "online"
    QString label;
    QRgb colour = 0;
    double amount = 0;
    QString percentText;  // "60%"
    double sliceValue = 0;
};
// Cash, card, mada and online in that order. With no sales at all the ring
// still shows its four slices in fixed placeholder shares, each at 0%.
QList<PaymentShare> paymentShares(const ArpAmounts<QString>& paymentMethodSales, bool arabic);

// --- The top categories card ---
struct CategoryBar {
    QString name;
    double amount = 0;
    double fill = 0;  // 0.05 to 1 of the track
};
// The four biggest categories, ties in map order.
QList<CategoryBar> topCategories(const ArpAmounts<QString>& categorySales);

// --- The daily sales chart ---
// The part of the key after its last "-" (2025-03-14 → 14; "اليوم" whole).
QString dailyDayLabel(const QString& key);

// --- The category and refund rings ---
QRgb categoryColour(int index);
// The whole part of part ÷ whole × 100, then "%" (2/3 → 66%).
QString wholePercent(double part, double whole);

// --- The top products lists ---
// revenue ÷ reference, 0 when the reference is not above 0, at most 1.
double revenueShare(double revenue, double reference);

// --- The monthly chart and the monthly products ---
// 1.25 × the greatest month; a positive scale when no month is above 0.
double monthlyMaxY(const ArpAmounts<QString>& monthlySales);
// 999.6 → "1000", 1000 → "1.0K", 1234567 → "1.2M".
QString compactAmount(double amount);
// A "yyyy-MM" key as the month's full or short name in the language; any
// other key unchanged.
QString monthLabel(const QString& key, bool arabic, bool shortName = false);
// A "yyyy-MM" key as "March 2025" in the language; any other key unchanged.
QString monthYearLabel(const QString& key, bool arabic);
// The width of a month's bar by the number of months and the width class.
int monthlyBarWidth(qsizetype months, WidthClass width);

}  // namespace ArpChartRules
