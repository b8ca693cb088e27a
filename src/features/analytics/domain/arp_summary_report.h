#pragma once

#include "core/error/failure.h"
#include "features/analytics/state/arp_state.h"
#include "shared/business_day/daily_report.h"
#include "shared/store/store_info.h"

#include <QDateTime>
#include <QString>

class PrintService;

// The report the analytics page prints: the loaded figures of the period
// (or the business day) in the daily report's document.
namespace ArpSummaryReport {

// The summary's own figures and products when `state` is loaded; zero
// figures otherwise. It is dated `printedAt` and names `period`.
DailyReport build(const ArpState& state, const ReportPeriod& period, const QDateTime& printedAt);

// Opens the print dialog on the document under `jobName`: true once
// printed, false when the dialog was cancelled, the failure when the
// document could not be built or the print system refused it.
Result<bool> printWithDialog(PrintService& printer, const QString& jobName, const DailyReport& report,
                             const Result<StoreInfo>& store);

}  // namespace ArpSummaryReport
