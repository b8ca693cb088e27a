/*
 * Static calls that pass straight through to the arp screen and the printable reports library, so
 * a test can print a report, pick a range or list the report categories without working the
 * widgets.
 */
#pragma once

#include "features/analytics/ui/arp_screen.h"
#include "features/analytics/ui/printable_reports_library.h"

class ArpScreenTestAccess {
public:
    static void handleReportPrint(ArpScreen& screen, const QString& title) { screen._handleReportPrint(title); }
    // As if the range were picked on the page's date range picker.
    static void applyPickedRange(ArpScreen& screen, const QDate& first, const QDate& last) {
        screen.applyPickedRange(first, last);
    }
};

class PrintableReportsLibraryTestAccess {
public:
    static QList<PrintableReportsLibrary::Category> reportCategories(bool isArabic) {
        return PrintableReportsLibrary::_getReportCategories(isArabic);
    }
};
