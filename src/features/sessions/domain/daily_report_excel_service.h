#pragma once

#include "core/error/failure.h"
#include "shared/business_day/daily_report.h"
#include "shared/business_day/session.h"
#include "shared/store/store_info.h"

#include <QByteArray>

#include <optional>

// The day's figures as a plain .xlsx workbook: a "Summary" sheet, and a
// "Top Products" sheet listing every product when the day sold any. Texts
// and numbers only, numbers at full precision.
class DailyReportExcelService {
public:
    DailyReportExcelService() = delete;

    // The file's bytes, or the failure that stopped them. A store that
    // could not be read gives the title the name "Store".
    static Result<QByteArray> generateDailyReportExcel(const DailyReport& report, const std::optional<Session>& session,
                                                       const Result<StoreInfo>& store);

    // "yyyy-MM-dd hh:mm AM" of the business date.
    static QString dateText(const QDateTime& date);
};
