#pragma once

#include "features/analytics/ui/arp_screen.h"
#include "features/analytics/ui/printable_reports_library.h"

class ArpScreenTestAccess {
public:
    static void handleReportPrint(ArpScreen& screen, const QString& title) { screen._handleReportPrint(title); }
};

class PrintableReportsLibraryTestAccess {
public:
    static QList<PrintableReportsLibrary::Category> reportCategories(bool isArabic) {
        return PrintableReportsLibrary::_getReportCategories(isArabic);
    }
};
