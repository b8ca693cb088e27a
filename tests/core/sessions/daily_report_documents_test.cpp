/*
 * Renders daily reports as PDF and as Excel workbooks, then reads the results back and compares
 * their text, page layout and cells. A sample report and store supply the base data, and each test
 * changes just the fields it is about before rendering. PDF bytes become text whose lines are
 * searched for labels and figures; workbooks become JSON addressed by sheet, row and column. The
 * generation time is a constant, so the PDF footer is predictable. Font paths are shared by all
 * PDF rendering, so the test that changes them has to put them back.
 */
#include "core/invoice/document_tools.h"
#include "core/sessions/workbook_reader.h"
#include "core/services/pdf/pdf_fonts.h"
#include "features/sessions/domain/daily_report_excel_service.h"
#include "features/sessions/domain/daily_report_pdf_service.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace doctest_tools;

namespace {

const QDateTime kGenerated(QDate(2026, 3, 5), QTime(22, 10));

// The invoice language decides the labels of the PDF; the second argument matters there when the
// first is "follow".
StoreInfo store(const QString& invoiceLanguage, const QString& language = QStringLiteral("ar")) {
    StoreInfo s;
    s.name = QStringLiteral("Tallora Cafe");
    s.address = QStringLiteral("Olaya Street");
    s.vat = QStringLiteral("300000000000003");
    s.language = language;
    s.invoiceLanguage = invoiceLanguage;
    return s;
}

// The figures agree with each other: 300 gross less 25 refunds is 275 net, 300 over 12 invoices
// averages 25, and 300 × 15 / 115 gives the VAT of 39.13. Payments, hours and the two default
// cashiers also add up to 300. A test that overrides one field breaks this agreement on purpose,
// to show which value gets printed.
DailyReport busyDay(int products = 3, int cashiers = 2) {
    DailyReport r;
    r.date = QDateTime(QDate(2026, 3, 5), QTime(8, 0));
    r.openTime = r.date;
    r.closeTime = QDateTime(QDate(2026, 3, 5), QTime(22, 5));
    r.grossSales = 300;
    r.totalInvoices = 12;
    r.totalRefunds = 25;
    r.netSales = 275;
    r.vatAmount = 39.13;
    r.netProfit = 120;
    r.totalDiscounts = 5;
    r.averageBill = 25;
    r.largestBill = 80;
    r.shiftName = QStringLiteral("Morning");
    r.userName = QStringLiteral("Sara");
    r.closedByUserName = QStringLiteral("Omar");
    r.terminalName = QStringLiteral("POS-07");
    r.paymentTotals = {{QStringLiteral("cash"), 200}, {QStringLiteral("mada"), 100}};
    r.paymentCounts = {{QStringLiteral("cash"), 8}, {QStringLiteral("mada"), 4}};
    // Both ends count: 15 hours of 20 make 300.
    for (int h = 8; h <= 22; ++h) r.hourlySales.insert(h, 20);
    // Figures grow with the number, so a row is recognisable by its amounts: product 15 sells 15
    // pieces for 150 with a profit of 60. With products = 0 the list stays empty.
    for (int i = 1; i <= products; ++i)
        r.topProducts.append({QString::number(i), QStringLiteral("Product %1").arg(i), i, 10.0 * i, 4.0 * i, 40});
    for (int i = 1; i <= cashiers; ++i) r.cashierPerformance.append({QStringLiteral("Cashier %1").arg(i), 6, 150, 25});
    return r;
}

QByteArray pdfOf(const DailyReport& report, const StoreInfo& s) {
    return DailyReportPdfService::document(report, s, kGenerated).toPdf();
}

// Gives the zero-based index of the first matching line, or -1 when there is none. Lines run from
// top to bottom, so comparing two indexes tells which text stands higher on the page.
int lineOf(const QString& text, const QString& needle) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(needle)) return i;
    return -1;
}

// Runs of blanks are collapsed before the search, so column widths do not matter, but the needle
// must use single blanks. The first match is returned in collapsed form, and an empty string means
// no match.
QString lineWith(const QString& text, const QString& needle) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (line.simplified().contains(needle)) return line.simplified();
    return {};
}

}  // namespace

TEST(DailyReportPdf, LanguageModeSetsLabelsAndPageDirection) {
    struct Case {
        QString invoiceLanguage;
        QString language;
        bool english;
        bool arabic;
    };
    const QString arTitle = QStringLiteral("تقرير المبيعات اليومية");
    // "en", "ar" and "both" are each paired with the other or an arbitrary store language to show
    // that it is ignored; "follow" appears with both languages because there the store language
    // decides.
    for (const Case& c : {Case{"en", "ar", true, false}, Case{"ar", "en", false, true}, Case{"both", "en", true, true},
                          Case{"follow", "ar", false, true}, Case{"follow", "en", true, false}}) {
        const QString text = pdfToText(pdfOf(busyDay(), store(c.invoiceLanguage, c.language)), 0, true, true);
        const std::string where = c.invoiceLanguage.toStdString() + "/" + c.language.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("DAILY SALES REPORT")), c.english) << where;
        EXPECT_EQ(text.contains(QStringLiteral("Payment Breakdown")), c.english) << where;
        EXPECT_EQ(text.contains(arTitle), c.arabic) << where;
        EXPECT_EQ(text.contains(QStringLiteral("أداء المنتجات")), c.arabic) << where;
        // Right to left the store name stands at the right, the title at the left.
        const QString titleLine = lineWith(text, QStringLiteral("Tallora Cafe"));
        // With "both" the English title is searched for. For Arabic a single word of the title is
        // enough to find its place in the line.
        const QString title = c.english ? QStringLiteral("DAILY SALES REPORT") : QStringLiteral("المبيعات");
        // Only "both" may have the title missing from the store name's line, so the skip below
        // cannot hide a failure in the other modes.
        ASSERT_TRUE(titleLine.contains(title) || c.invoiceLanguage == QStringLiteral("both")) << where;
        if (!titleLine.contains(title)) continue;  // the two-line title may sit beside either line
        // In Arabic the title must come first in the line, in English the store name.
        EXPECT_EQ(titleLine.indexOf(title) < titleLine.indexOf(QStringLiteral("Tallora Cafe")), c.arabic) << where;
    }
}

TEST(DailyReportPdf, DetailsAndSummaryPrintTheReportsOwnFigures) {
    DailyReport report = busyDay();
    // The cleared fields have to print placeholders instead of blanks. The sample terminal is
    // POS-07, so the POS-01 expected below cannot come from the report.
    report.shiftName.clear();
    report.terminalName.clear();
    report.closedByUserName.reset();
    report.closeTime.reset();
    report.totalInvoices = 0;
    // Not 15 % of the gross: the report's VAT is printed, never worked out again.
    report.vatAmount = 12.34;
    const QString text = pdfToText(pdfOf(report, store(QStringLiteral("en"))), 0, true, true);
    EXPECT_TRUE(text.contains(QStringLiteral("N/A")));
    EXPECT_TRUE(text.contains(QStringLiteral("POS-01")));
    EXPECT_TRUE(text.contains(QStringLiteral("Open")));
    EXPECT_TRUE(text.contains(QStringLiteral("--")));
    EXPECT_TRUE(text.contains(QStringLiteral("05/03/2026")));
    // The report number is built from the report's date: 5 March 2026 becomes 20260305.
    EXPECT_TRUE(text.contains(QStringLiteral("Report #: DSR-20260305")));
    EXPECT_TRUE(text.contains(QStringLiteral("VAT Number: 300000000000003")));
    EXPECT_TRUE(text.contains(QStringLiteral("12.34")));
    // 39.13 is both the sample's value and the VAT contained in 300, so finding it would mean that
    // the changed amount was not used.
    EXPECT_FALSE(text.contains(QStringLiteral("39.13")));
    EXPECT_TRUE(text.contains(QStringLiteral("275.00")));  // the report's net sales
    // Total Orders is a count: no riyal sign before it.
    const QString orders = lineWith(text, QStringLiteral("Total Orders"));
    ASSERT_FALSE(orders.isEmpty());
    // Labels stand in one line and their values in the next, hence the + 1. The assertion above
    // ensures the label exists; otherwise -1 + 1 would pick the first line of the document. A
    // position past the end yields an empty string.
    const QString values =
        text.split(QLatin1Char('\n')).value(lineOf(text, QStringLiteral("Total Orders")) + 1).simplified();
    // The blank before the 0 matters: an amount such as 300.00 also ends in 0, and a currency sign
    // attached to the count would take the blank's place.
    EXPECT_TRUE(values.endsWith(QStringLiteral(" 0")) || values == QStringLiteral("0")) << values.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Generated: 05/03/2026 22:10 | Tallora POS")));
}

TEST(DailyReportPdf, PaymentSharesHaveOneDecimalAndTheTotalRowAlwaysSaysHundred) {
    DailyReport report = busyDay();
    const QString text = pdfToText(pdfOf(report, store(QStringLiteral("en"))), 0, true, true);
    // Each row reads count, amount, share: 200 of 300 is 66.7 % and 100 of 300 is 33.3 %. The
    // total row adds the counts, 8 + 4 = 12.
    EXPECT_TRUE(lineWith(text, QStringLiteral("CASH")).contains(QStringLiteral("8 200.00 66.7%")));
    EXPECT_TRUE(lineWith(text, QStringLiteral("MADA")).contains(QStringLiteral("4 100.00 33.3%")));
    EXPECT_TRUE(lineWith(text, QStringLiteral("Total 12")).contains(QStringLiteral("300.00 100%")));

    // With a sum of 0 there is nothing to divide by: the shares must print as 0.0 %, while the
    // total row keeps its 100 %.
    report.paymentTotals = {{QStringLiteral("cash"), 0}, {QStringLiteral("card"), 0}};
    report.paymentCounts = {{QStringLiteral("cash"), 2}};
    const QString zero = pdfToText(pdfOf(report, store(QStringLiteral("en"))), 0, true, true);
    EXPECT_TRUE(lineWith(zero, QStringLiteral("CASH")).contains(QStringLiteral("2 0.00 0.0%")));
    // A method missing from the counts counts 0.
    EXPECT_TRUE(lineWith(zero, QStringLiteral("CARD")).contains(QStringLiteral("0 0.00 0.0%")));
    EXPECT_TRUE(lineWith(zero, QStringLiteral("Total 2")).contains(QStringLiteral("0.00 100%")));
}

TEST(DailyReportPdf, OnlyTheFirstFifteenProductsPrint) {
    const QString text = pdfToText(pdfOf(busyDay(20), store(QStringLiteral("en"))), 0, true, true);
    // The row reads rank, name, quantity, sales, cost, profit and margin. Cost is not in the
    // sample data; it is the difference 150 - 60 = 90.
    EXPECT_TRUE(lineWith(text, QStringLiteral("Product 15"))
                    .startsWith(QStringLiteral("15 Product 15 15 150.00 90.00 60.00 40.0%")))
        << lineWith(text, QStringLiteral("Product 15")).toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Product 16")));
}

TEST(DailyReportPdf, EmptyReportHasHeaderDetailsSummaryAndFooterOnly) {
    // Apart from the date the report keeps its defaults, so the lists and maps behind the four
    // optional sections are empty. That differs from payments of amount 0, which still print their
    // section.
    DailyReport report;
    report.date = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
    const QByteArray bytes = pdfOf(report, store(QStringLiteral("en")));
    EXPECT_EQ(pdfInfo(bytes).pages, 1);
    const QString text = pdfToText(bytes, 0, true, true);
    EXPECT_TRUE(text.contains(QStringLiteral("Performance Summary")));
    for (const char* absent : {"Payment Breakdown", "Top Products", "Sales by Hour", "Employee Performance"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(absent))) << absent;
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 / 1")));
}

TEST(DailyReportPdf, LongReportRepeatsHeaderAndFooterOnEveryPage) {
    struct Case {
        QString language;
        int products;
        int cashiers;
    };
    // Two-line labels take more room: less fills two pages.
    for (const Case& c : {Case{QStringLiteral("en"), 15, 2}, Case{QStringLiteral("both"), 10, 0}}) {
        const std::string where = c.language.toStdString();
        const QByteArray bytes = pdfOf(busyDay(c.products, c.cashiers), store(c.language));
        const PdfInfo info = pdfInfo(bytes);
        // Has to hold before the loop below asks for page 2.
        ASSERT_EQ(info.pages, 2) << where;
        // A4 in points, 210 by 297 mm at 72 points to the inch.
        EXPECT_NEAR(info.width, 595.28, 0.5);
        EXPECT_NEAR(info.height, 841.89, 0.5);
        for (int page = 1; page <= 2; ++page) {
            const QString text = pdfToText(bytes, page, true, true);
            EXPECT_TRUE(text.contains(QStringLiteral("DAILY SALES REPORT"))) << where << page;
            EXPECT_TRUE(text.contains(QStringLiteral("Tallora Cafe"))) << where << page;
            EXPECT_TRUE(text.contains(QStringLiteral("Page %1 / 2").arg(page))) << where << page;
            // The footer stands below the body.
            EXPECT_GT(lineOf(text, QStringLiteral("Page %1 / 2").arg(page)), lineOf(text, QStringLiteral("Product")))
                << where << page;
        }
        // The product table goes on under its repeated headings.
        const QString last = QStringLiteral("Product %1").arg(c.products);
        const QString second = pdfToText(bytes, 2, true, true);
        // Checked first because a missing product gives -1, which would make the comparison of
        // positions below meaningless.
        EXPECT_GE(lineOf(second, last), 0) << where;
        EXPECT_LT(lineOf(second, QStringLiteral("Margin")), lineOf(second, last)) << where;
        // The last product is absent from page 1, so the page break really falls before the end of
        // the table.
        EXPECT_FALSE(pdfToText(bytes, 1, true, true).contains(last)) << where;
    }
}

TEST(DailyReportPdf, MissingFontFailsAndALostLogoFallsBackToTheApplications) {
    StoreInfo s = store(QStringLiteral("en"));
    s.logoPath = QStringLiteral("/nonexistent/logo.png");
    // A path to a file that does not exist is tolerated; a file that exists but holds no image, as
    // written below, makes rendering throw.
    EXPECT_NO_THROW(pdfOf(busyDay(), s));

    QTemporaryDir dir;
    const QString broken = QDir(dir.path()).filePath(QStringLiteral("logo.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    // Closing writes the buffered bytes out, so the renderer finds them when it opens the path.
    file.close();
    s.logoPath = broken;
    EXPECT_THROW(pdfOf(busyDay(), s), std::exception);

    // Replaces the font paths for the whole process, not for one document.
    PdfFonts::setAssets(QString(), QStringLiteral("/nonexistent/bold.ttf"), QString());
    EXPECT_THROW(pdfOf(busyDay(), store(QStringLiteral("en"))), PdfFontError);
    // Empty paths make rendering work again. The expectation above does not end the test when it
    // fails, so this line is still reached and later tests get usable fonts.
    PdfFonts::setAssets({}, {}, {});
    EXPECT_NO_THROW(pdfOf(busyDay(), store(QStringLiteral("en"))));
}

// ---------------------------------------------------------------------------

TEST(DailyReportExcel, SummarySheetWithAndWithoutSession) {
    // Without products the workbook has no second sheet, which the list of names confirms.
    DailyReport report = busyDay(0);
    // Two thirds has no finite decimal form, so any rounding on the way into the cell would show.
    report.grossSales = 2.0 / 3.0;
    report.date = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
    // A session that is present but has no names still gets its two rows, filled with "N/A" and
    // "Unknown".
    Session session;
    const QJsonObject withSession =
        readWorkbook(*DailyReportExcelService::generateDailyReportExcel(report, session, store(QStringLiteral("en"))));
    ASSERT_EQ(withSession[QStringLiteral("names")].toArray(), QJsonArray({QStringLiteral("Summary")}));
    // Rows and columns count from 0, so the last of the 18 rows is row 17, Largest Bill.
    EXPECT_EQ(rowCount(withSession, QStringLiteral("Summary")), 18);
    EXPECT_EQ(cell(withSession, QStringLiteral("Summary"), 0, 0), QStringLiteral("Daily Sales Report - Tallora Cafe"));
    // The sheet uses a twelve-hour clock: 14:07 becomes 02:07 PM.
    EXPECT_EQ(cell(withSession, QStringLiteral("Summary"), 2, 1), QStringLiteral("2026-03-05 02:07 PM"));
    EXPECT_EQ(cell(withSession, QStringLiteral("Summary"), 3, 1), QStringLiteral("N/A"));
    EXPECT_EQ(cell(withSession, QStringLiteral("Summary"), 4, 1), QStringLiteral("Unknown"));
    EXPECT_EQ(cell(withSession, QStringLiteral("Summary"), 7, 0), QStringLiteral("Total Sales"));
    // Full precision, not two decimals.
    EXPECT_TRUE(cell(withSession, QStringLiteral("Summary"), 7, 1).startsWith(QStringLiteral("0.666666666666")));
    EXPECT_EQ(cell(withSession, QStringLiteral("Summary"), 9, 1), QStringLiteral("12"));
    EXPECT_EQ(cell(withSession, QStringLiteral("Summary"), 12, 1), QStringLiteral("39.13"));
    EXPECT_EQ(cell(withSession, QStringLiteral("Summary"), 17, 0), QStringLiteral("Largest Bill"));

    session.shiftName = QStringLiteral("Evening");
    session.userName = QStringLiteral("Sara");
    const QJsonObject named =
        readWorkbook(*DailyReportExcelService::generateDailyReportExcel(report, session, store(QStringLiteral("en"))));
    EXPECT_EQ(cell(named, QStringLiteral("Summary"), 3, 1), QStringLiteral("Evening"));
    EXPECT_EQ(cell(named, QStringLiteral("Summary"), 4, 1), QStringLiteral("Sara"));

    // Without a session the shift and cashier rows are left out; a store that
    // cannot be read is called "Store".
    const QJsonObject bare = readWorkbook(*DailyReportExcelService::generateDailyReportExcel(
        report, std::nullopt, fail(CacheFailure(QStringLiteral("no settings")))));
    // Two rows fewer than the 18 above. What follows them moves up by two, so the financial
    // heading stands in row 4.
    EXPECT_EQ(rowCount(bare, QStringLiteral("Summary")), 16);
    EXPECT_EQ(cell(bare, QStringLiteral("Summary"), 0, 0), QStringLiteral("Daily Sales Report - Store"));
    EXPECT_EQ(cell(bare, QStringLiteral("Summary"), 4, 0), QStringLiteral("Financial Summary"));
}

TEST(DailyReportExcel, TopProductsListsEveryProductAfterTheSummary) {
    // More than the fifteen products the PDF prints, to show that the workbook has no such limit.
    DailyReport report = busyDay(20);
    report.topProducts[0].profitMargin = 100.0 / 3.0;
    // The store is set to Arabic, yet sheet names and headings are expected in English.
    const QJsonObject book = readWorkbook(
        *DailyReportExcelService::generateDailyReportExcel(report, std::nullopt, store(QStringLiteral("ar"))));
    EXPECT_EQ(book[QStringLiteral("names")].toArray(),
              QJsonArray({QStringLiteral("Summary"), QStringLiteral("Top Products")}));
    // One heading row and twenty products. Row 0 holds the headings, so the row index equals the
    // product's number.
    EXPECT_EQ(rowCount(book, QStringLiteral("Top Products")), 21);
    EXPECT_EQ(cell(book, QStringLiteral("Top Products"), 0, 4), QStringLiteral("Margin (%)"));
    EXPECT_EQ(cell(book, QStringLiteral("Top Products"), 1, 0), QStringLiteral("Product 1"));
    EXPECT_EQ(cell(book, QStringLiteral("Top Products"), 1, 1), QStringLiteral("1"));
    EXPECT_TRUE(cell(book, QStringLiteral("Top Products"), 1, 4).startsWith(QStringLiteral("33.33333333333")));
    EXPECT_EQ(cell(book, QStringLiteral("Top Products"), 20, 0), QStringLiteral("Product 20"));
}
