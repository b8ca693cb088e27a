#pragma once

#include "core/error/failure.h"
#include "core/services/pdf/pdf_document.h"
#include "shared/business_day/daily_report.h"
#include "shared/store/store_info.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The printable daily report of one business day: an A4 document with the
// store's header and a footer on every page, the day's details, its
// figures, and the payment, product, hourly and cashier breakdowns. Labels
// follow the store's invoice language: Arabic, English, or both.
//
// A document that cannot be built (a font or the logo missing or
// unreadable) throws; the caller reports it.
class DailyReportPdfService {
public:
    DailyReportPdfService() = delete;

    static constexpr int kMaxProductRows = 15;

    // The PDF file. A store that could not be read prints as the default store.
    static QByteArray generateDailyReportPDF(const DailyReport& report, const Result<StoreInfo>& store);
    // The page description, for the screen preview and the printer.
    static pdf::Document document(const DailyReport& report, const Result<StoreInfo>& store);
    static pdf::Document document(const DailyReport& report, const StoreInfo& store, const QDateTime& generatedAt);

    // The store the document prints: the one read, or the default store.
    static StoreInfo storeOrDefault(const Result<StoreInfo>& store);

    // "DSR-" and the business date as yyyyMMdd.
    static QString reportNumber(const QDateTime& date);
    static QString formatDate(const QDateTime& date);      // dd/MM/yyyy
    static QString formatDateTime(const QDateTime& date);  // dd/MM/yyyy HH:mm

    // The logo printed when the store has none (empty: the shipped one); a
    // source like the store's own, so an installation or a test can point it elsewhere.
    static void setDefaultLogo(const QString& path);
};
