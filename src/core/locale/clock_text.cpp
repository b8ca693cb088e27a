/*
 * Formats dates and times for English or Arabic pages without depending on the system locale. Both
 * format() overloads first produce US English text and, for Arabic, then exchange only the
 * day-period marker; dayMonthYear() instead assembles the Arabic date from its parts.
 */
#include "core/locale/clock_text.h"

#include <QLocale>

namespace ClockText {

namespace {

// The English marker, read where the pattern put it, in Arabic words.
QString arabicMarker(QString text) {
    // "3:05 PM" becomes "3:05 م". Upper and lower case are handled apart because replace() is
    // case-sensitive by default and the pattern decides which one appears.
    text.replace(QStringLiteral("AM"), QStringLiteral("ص")).replace(QStringLiteral("PM"), QStringLiteral("م"));
    text.replace(QStringLiteral("am"), QStringLiteral("ص")).replace(QStringLiteral("pm"), QStringLiteral("م"));
    return text;
}

}  // namespace

QString format(const QDateTime& at, const QString& pattern, bool arabic) {
    const QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(at, pattern);
    return arabic ? arabicMarker(text) : text;
}

QString format(const QTime& at, const QString& pattern, bool arabic) {
    const QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(at, pattern);
    return arabic ? arabicMarker(text) : text;
}

QLocale pageLocale(bool arabic) {
    // The Emirates' Arabic writes its numbers in Western digits.
    return arabic ? QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates)
                  : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString dayMonthYear(const QDate& day, bool arabic) {
    if (!arabic) return QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("MMM d, yyyy"));
    // Only the month name comes from the locale; QString::number() writes day and year in Western
    // digits whatever the locale.
    const QString month = pageLocale(true).monthName(day.month(), QLocale::LongFormat);
    return QString::number(day.day()) + QLatin1Char(' ') + month + QLatin1Char(' ') + QString::number(day.year());
}

}  // namespace ClockText
