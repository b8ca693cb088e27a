#include "core/locale/clock_text.h"

#include <QLocale>

namespace ClockText {

namespace {

QString arabicPattern(const QString& pattern, const QTime& time) {
    QString out = pattern;
    const QString marker = time.hour() < 12 ? QStringLiteral("'ص'") : QStringLiteral("'م'");
    out.replace(QStringLiteral("AP"), marker, Qt::CaseInsensitive);
    return out;
}

}  // namespace

QString format(const QDateTime& at, const QString& pattern, bool arabic) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (!arabic) return english.toString(at, pattern);
    return english.toString(at, arabicPattern(pattern, at.time()));
}

QString format(const QTime& at, const QString& pattern, bool arabic) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (!arabic) return english.toString(at, pattern);
    return english.toString(at, arabicPattern(pattern, at));
}

QLocale pageLocale(bool arabic) {
    // The Emirates' Arabic writes its numbers in Western digits.
    return arabic ? QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates) : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString dayMonthYear(const QDate& day, bool arabic) {
    if (!arabic) return QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("MMM d, yyyy"));
    const QString month = pageLocale(true).monthName(day.month(), QLocale::LongFormat);
    return QString::number(day.day()) + QLatin1Char(' ') + month + QLatin1Char(' ') + QString::number(day.year());
}

}  // namespace ClockText
