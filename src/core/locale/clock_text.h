#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Times on screen in the page's language: Western digits on every page, the
// day-period marker in the page's own words ("AM"/"PM", or "ص"/"م" on
// Arabic pages, where the English marker would stand before the time once
// the line runs right to left).
namespace ClockText {

// `pattern` is a QDateTime pattern; its "AP"/"ap" marker is given in the
// page's language.
QString format(const QDateTime& at, const QString& pattern, bool arabic);
QString format(const QTime& at, const QString& pattern, bool arabic);
// The locale of the pickers and date names of a page: Arabic names, order and
// day-period marker with Western digits, or US English.
QLocale pageLocale(bool arabic);
// A day as "Dec 15, 2026", or "15 ديسمبر 2026" on Arabic pages (the month by
// its Arabic name, the numbers in Western digits).
QString dayMonthYear(const QDate& day, bool arabic);

}  // namespace ClockText
