/*
 * Copies the loaded analytics summary into a daily report, then hands that report's PDF document
 * to the print dialog.
 */
#include "features/analytics/domain/arp_summary_report.h"

#include "core/services/printing/print_service.h"
#include "features/analytics/domain/arp_figures.h"
#include "features/sessions/domain/daily_report_pdf_service.h"

#include <exception>

namespace ArpSummaryReport {

DailyReport build(const ArpState& state, const ReportPeriod& period, const QDateTime& printedAt) {
    DailyReport report;
    report.date = printedAt;
    report.period = period;
    // get_if yields null for the loading and error states, and the report then keeps its default
    // figures beside the date and period.
    if (const auto* loaded = std::get_if<ArpLoaded>(&state)) {
        const ArpSummaryModel& summary = loaded->summary;
        // The report carries gross and net each in a sales and a revenue field, and both fields of
        // a pair must get the same figure.
        report.grossSales = summary.grossRevenue;
        report.grossRevenue = summary.grossRevenue;
        report.totalInvoices = summary.invoiceCount;
        report.totalRefunds = summary.totalRefunds;
        report.netSales = summary.netSales;
        report.netRevenue = report.netSales;
        report.netProfit = summary.netProfit;
        report.vatAmount = summary.vatAmount;
        report.totalDiscounts = summary.discountAmount;
        report.averageBill = ArpFigures::averageTicket(summary);
        report.topProducts = loaded->topProducts;
    }
    return report;
}

Result<bool> printWithDialog(PrintService& printer, const QString& jobName, const DailyReport& report,
                             const Result<StoreInfo>& store) {
    return attempt([&] {
        // The document is built inside the lambda, so a failure while building it passes through
        // attempt just like one from printing.
        return printer.printWithDialog(jobName, PrintDocument(DailyReportPdfService::document(report, store)));
    });
}

}  // namespace ArpSummaryReport
