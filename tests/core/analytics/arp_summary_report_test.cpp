/*
 * Checks how a loaded analytics summary becomes a DailyReport for a period, and how that report is
 * turned into a document and printed. november() supplies the figures, ArpSummaryReport::build
 * copies or derives the report from them, and the later tests pass the result to the PDF service
 * or to a fake printer. The period field decides the document's kind: set, it is a sales report
 * over that span; unset, a business day's report.
 */
#include "features/analytics/domain/arp_summary_report.h"

#include "core/invoice/document_tools.h"
#include "core/printing/fake_print_service.h"
#include "features/sessions/domain/daily_report_pdf_service.h"

#include <gtest/gtest.h>

using namespace doctest_tools;

namespace {

const QDateTime kPrintedAt(QDate(2026, 12, 15), QTime(9, 30));
// Runs to the last millisecond of 30 November. The printing time lies in December, so a mix-up of
// the two dates would show.
const ReportPeriod kNovember{QDateTime(QDate(2026, 11, 1), QTime(0, 0)),
                             QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59, 999))};

ArpLoaded november() {
    ArpLoaded loaded;
    loaded.summary.grossRevenue = 5750;
    loaded.summary.invoiceCount = 230;
    loaded.summary.totalRefunds = 120;
    loaded.summary.refundAmount = 120;
    loaded.summary.netProfit = 2100;
    loaded.summary.vatAmount = 750;
    loaded.summary.discountAmount = 86.5;
    // Less 120 of refunds and 30 of credit notes, plus 30.5 of debit notes.
    loaded.summary.netSales = 5630.5;
    loaded.topProducts = {{"1", "Latte", 310, 4650, 0, 0}};
    return loaded;
}

// Both languages are set to English because the document test looks for English titles and labels.
StoreInfo englishStore() {
    StoreInfo store;
    store.name = QStringLiteral("Tallora Cafe");
    store.invoiceLanguage = QStringLiteral("en");
    store.language = QStringLiteral("en");
    return store;
}

}  // namespace

TEST(ArpSummaryReport, CarriesTheSummarysFiguresAndItsPeriod) {
    const DailyReport report = ArpSummaryReport::build(ArpState(november()), kNovember, kPrintedAt);
    EXPECT_EQ(report.date, kPrintedAt);
    ASSERT_TRUE(report.period.has_value());
    EXPECT_EQ(*report.period, kNovember);
    EXPECT_DOUBLE_EQ(report.grossSales, 5750);
    EXPECT_EQ(report.totalInvoices, 230);
    EXPECT_DOUBLE_EQ(report.totalRefunds, 120);
    EXPECT_DOUBLE_EQ(report.netSales, 5630.5);
    EXPECT_DOUBLE_EQ(report.netProfit, 2100);
    EXPECT_DOUBLE_EQ(report.vatAmount, 750);
    EXPECT_DOUBLE_EQ(report.totalDiscounts, 86.5);
    // Derived and not copied: 5750 / 230 = 25, gross sales over invoices.
    EXPECT_DOUBLE_EQ(report.averageBill, 25);
    ASSERT_EQ(report.topProducts.size(), 1);
    EXPECT_EQ(report.topProducts[0].productName, QStringLiteral("Latte"));
}

TEST(ArpSummaryReport, WithoutLoadedFiguresEverythingIsZeroButThePeriodStands) {
    // The states other than loaded carry no figures, and building from them must still work.
    for (const ArpState& state : {ArpState(ArpInitial{}), ArpState(ArpLoading{}), ArpState(ArpError{})}) {
        const DailyReport report = ArpSummaryReport::build(state, kNovember, kPrintedAt);
        EXPECT_DOUBLE_EQ(report.grossSales, 0);
        EXPECT_EQ(report.totalInvoices, 0);
        EXPECT_DOUBLE_EQ(report.vatAmount, 0);
        // With no invoices the average has to be 0; a plain 0 / 0 would give NaN and fail here.
        EXPECT_DOUBLE_EQ(report.averageBill, 0);
        EXPECT_TRUE(report.topProducts.isEmpty());
        EXPECT_EQ(report.period, kNovember);
    }
}

TEST(ArpSummaryReport, ThePrintedDocumentNamesThePeriodAndShowsTheSummarysFigures) {
    const DailyReport report = ArpSummaryReport::build(ArpState(november()), kNovember, kPrintedAt);
    const QString text =
        pdfToText(DailyReportPdfService::document(report, englishStore(), kPrintedAt).toPdf(), 0, true, true);
    EXPECT_TRUE(text.contains(QStringLiteral("SALES REPORT")));
    // Needed beside the check above, since "DAILY SALES REPORT" contains "SALES REPORT" and would
    // satisfy it too.
    EXPECT_FALSE(text.contains(QStringLiteral("DAILY SALES REPORT")));
    EXPECT_FALSE(text.contains(QStringLiteral("Business Date")));
    EXPECT_TRUE(text.contains(QStringLiteral("01/11/2026 00:00")));
    EXPECT_TRUE(text.contains(QStringLiteral("30/11/2026 23:59")));
    EXPECT_TRUE(text.contains(QStringLiteral("30"))) << "days covered";
    // A figure may be printed with or without the thousands separator: 5,750.00 and 5750.00 both
    // pass.
    for (const char* figure : {"750.00", "86.50", "25.00", "5,750.00", "5,630.50"})
        EXPECT_TRUE(text.contains(QLatin1String(figure)) || text.contains(QString(QLatin1String(figure)).remove(',')))
            << figure;

    // A business day's own report keeps its daily title and date.
    DailyReport day = report;
    // Clearing the period is the sole change, so the different title and date label follow from it
    // alone.
    day.period.reset();
    const QString dayText =
        pdfToText(DailyReportPdfService::document(day, englishStore(), kPrintedAt).toPdf(), 0, true, true);
    EXPECT_TRUE(dayText.contains(QStringLiteral("DAILY SALES REPORT")));
    EXPECT_TRUE(dayText.contains(QStringLiteral("Business Date")));
}

// The result has three outcomes: true for printed, false for a cancelled dialog, and an error for
// a failure. A caller that tests only for success would take a cancelled dialog for a printed
// report.
TEST(ArpSummaryReport, PrintingTellsPrintedCancelledAndFailedApart) {
    const DailyReport report = ArpSummaryReport::build(ArpState(november()), kNovember, kPrintedAt);
    FakePrintService printer;
    const Result<bool> printed =
        ArpSummaryReport::printWithDialog(printer, QStringLiteral("VAT Summary Report"), report, englishStore());
    ASSERT_TRUE(printed.has_value());
    EXPECT_TRUE(*printed);
    // Checked after a single call, so it shows that one dialog was opened and that it got the
    // given title.
    EXPECT_EQ(printer.dialogs, QList<QString>{QStringLiteral("VAT Summary Report")});
    ASSERT_TRUE(printer.dialogDocument.has_value());
    EXPECT_TRUE(printer.dialogDocument->layout != nullptr);

    printer.dialogPrints = false;
    const Result<bool> cancelled =
        ArpSummaryReport::printWithDialog(printer, QStringLiteral("x"), report, englishStore());
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_FALSE(*cancelled);

    // dialogPrints is still false here, so this also shows that a failure is reported as an error
    // and not as a cancellation.
    printer.failDialog = true;
    const Result<bool> failed = ArpSummaryReport::printWithDialog(printer, QStringLiteral("x"), report, englishStore());
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message, QStringLiteral("dialog failed"));
}
