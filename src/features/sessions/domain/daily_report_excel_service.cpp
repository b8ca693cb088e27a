/*
 * Turns one day's report into the bytes of an .xlsx workbook. generateDailyReportExcel creates the
 * workbook on a file in a temporary folder, lets the two sheet builders fill it through Sheet,
 * closes it, which is when libxlsxwriter writes the file, and reads the bytes back. Sheet keeps
 * the next row to write, so the order of its calls is the order of the rows. Errors inside the
 * builders travel as exceptions and leave the entry point as a CacheFailure; the workbook is
 * closed on that path too, since closing also frees it.
 */
#include "features/sessions/domain/daily_report_excel_service.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <memory>
#include <stdexcept>

namespace {

// libxlsxwriter reports a failure once, when the workbook is closed; what
// comes before only fails on a bad argument, which is checked here all the same.
class Sheet {
public:
    // The worksheet belongs to the workbook, so a Sheet must not be used once workbook_close has
    // run.
    explicit Sheet(lxw_worksheet* sheet) : m_sheet(sheet) {
        if (!m_sheet) throw std::runtime_error("the sheet could not be added");
    }

    // libxlsxwriter skips an empty string that has no format, so text(QString()) writes nothing
    // and just moves one row down, which gives the blank lines of the summary.
    void text(const QString& a) {
        cell(0, a);
        ++m_row;
    }
    void text(const QString& a, const QString& b) {
        cell(0, a);
        cell(1, b);
        ++m_row;
    }
    void number(const QString& a, double b) {
        cell(0, a);
        numberCell(1, b);
        ++m_row;
    }
    void cells(const QString& text, const QList<double>& numbers) {
        cell(0, text);
        // Column 0 holds the text, so the numbers start one further: four numbers fill columns 1
        // to 4.
        for (qsizetype i = 0; i < numbers.size(); ++i) numberCell(static_cast<lxw_col_t>(i + 1), numbers.at(i));
        ++m_row;
    }
    void texts(const QStringList& row) {
        for (qsizetype i = 0; i < row.size(); ++i) cell(static_cast<lxw_col_t>(i), row.at(i));
        ++m_row;
    }

private:
    void cell(lxw_col_t column, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        check(worksheet_write_string(m_sheet, m_row, column, utf8.constData(), nullptr));
    }
    void numberCell(lxw_col_t column, double value) {
        check(worksheet_write_number(m_sheet, m_row, column, value, nullptr));
    }
    static void check(lxw_error error) {
        if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
    }

    lxw_worksheet* m_sheet;
    lxw_row_t m_row = 0;
};

void buildSummarySheet(lxw_workbook* workbook, const DailyReport& report, const StoreInfo& store,
                       const std::optional<Session>& session) {
    Sheet sheet(workbook_add_worksheet(workbook, "Summary"));
    sheet.text(QStringLiteral("Daily Sales Report - ") + store.name);
    sheet.text(QString());
    sheet.text(QStringLiteral("Date:"), DailyReportExcelService::dateText(report.date));
    // Without a session both rows are left out and the rows below move up.
    if (session) {
        sheet.text(QStringLiteral("Shift:"), session->shiftName.isEmpty() ? QStringLiteral("N/A") : session->shiftName);
        sheet.text(QStringLiteral("Cashier:"),
                   session->userName.isEmpty() ? QStringLiteral("Unknown") : session->userName);
    }
    sheet.text(QString());
    sheet.text(QStringLiteral("Financial Summary"));
    sheet.number(QStringLiteral("Total Sales"), report.grossSales);
    sheet.number(QStringLiteral("Total Refunds"), report.totalRefunds);
    sheet.number(QStringLiteral("Total Invoices"), report.totalInvoices);
    sheet.number(QStringLiteral("Gross Revenue"), report.grossRevenue);
    sheet.number(QStringLiteral("Net Revenue"), report.netRevenue);
    sheet.number(QStringLiteral("VAT Collected"), report.vatAmount);
    sheet.number(QStringLiteral("Total Discounts"), report.totalDiscounts);
    sheet.text(QString());
    sheet.text(QStringLiteral("Additional Stats"));
    sheet.number(QStringLiteral("Average Bill"), report.averageBill);
    sheet.number(QStringLiteral("Largest Bill"), report.largestBill);
}

void buildProductsSheet(lxw_workbook* workbook, const DailyReport& report) {
    // Leaves before the sheet is added, so a day without products gives a workbook with the
    // summary alone.
    if (report.topProducts.isEmpty()) return;
    Sheet sheet(workbook_add_worksheet(workbook, "Top Products"));
    sheet.texts({QStringLiteral("Product Name"), QStringLiteral("Quantity Sold"), QStringLiteral("Total Revenue"),
                 QStringLiteral("Profit"), QStringLiteral("Margin (%)")});
    for (const ProductPerformanceModel& product : report.topProducts)
        sheet.cells(product.productName,
                    {static_cast<double>(product.quantitySold), product.revenue, product.profit, product.profitMargin});
}

}  // namespace

QString DailyReportExcelService::dateText(const QDateTime& date) {
    // The C locale keeps AM and PM in English whatever the system language is. With AP in the
    // pattern hh counts to 12, so 15:05 reads "03:05 PM".
    return QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd hh:mm AP"));
}

Result<QByteArray> DailyReportExcelService::generateDailyReportExcel(const DailyReport& report,
                                                                     const std::optional<Session>& session,
                                                                     const Result<StoreInfo>& store) {
    StoreInfo shown;
    if (store) shown = *store;
    else shown.name = QStringLiteral("Store");

    // The writer needs a file; a private folder holds it until it is read back.
    QTemporaryDir folder;
    if (!folder.isValid()) return fail(CacheFailure(QStringLiteral("No temporary folder: ") + folder.errorString()));
    const QByteArray path = folder.filePath(QStringLiteral("report.xlsx")).toLocal8Bit();
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook) return fail(CacheFailure(QStringLiteral("The workbook could not be created")));
    try {
        buildSummarySheet(workbook, report, shown, session);
        buildProductsSheet(workbook, report);
    } catch (const std::exception& error) {
        // Frees the workbook. The result of this close is dropped so that the caller gets the
        // error that came first.
        workbook_close(workbook);
        return fail(CacheFailure(QString::fromUtf8(error.what())));
    }
    if (const lxw_error error = workbook_close(workbook); error != LXW_NO_ERROR)
        return fail(CacheFailure(QString::fromUtf8(lxw_strerror(error))));
    // Decodes the path the way it was encoded for the library above. The file is declared after
    // the folder, so it is closed before the folder is removed.
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) return fail(CacheFailure(file.errorString()));
    return file.readAll();
}
