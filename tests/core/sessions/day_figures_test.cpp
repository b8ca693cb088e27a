#include "core/analytics/arp_rows.h"
#include "core/invoice/document_tools.h"
#include "core/sessions/workbook_reader.h"
#include "features/analytics/data/arp_repository_impl.h"
#include "features/analytics/domain/arp_summary_report.h"
#include "features/analytics/state/arp_cubit.h"
#include "features/auth/data/day_sales_reader.h"
#include "shared/business_day/session_repository_impl.h"
#include "features/sessions/domain/daily_report_excel_service.h"
#include "features/sessions/domain/daily_report_pdf_service.h"
#include "core/utils/money.h"
#include "support/event_wait.h"
#include "support/test_persistence.h"

using namespace ArpRows;
using namespace doctest_tools;

namespace {

const QString kDay = QStringLiteral("1772341200000");
const QString kOtherDay = QStringLiteral("1772300000000");

QString at(int hour, int minute = 0) {
    return QStringLiteral("2026-03-01T%1:%2:00.000")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

// The VAT a total at the default 15 % holds.
double vatIn(double total) { return total * 0.15 / 1.15; }

// One business day as a store has it: a cash sale and a discounted card
// sale, a card refund of one unit, a credit note and a debit note. Around it,
// records that are not the day's: another day's sale and note stored within
// its hours, and a note issued after it closed.
class DayFiguresTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        Clock::setFixed(parseIsoTimestamp(at(21)));
        storeDay(kDay, at(8), at(20));
        product(db(), "P1", "Tea", QVariant());
        product(db(), "P2", "Cake", QVariant());

        sale(db(), {.id = "SINV-1", .total = 60, .createdAt = at(9), .day = kDay, .method = "cash"});
        line(db(), "SINV-1", "P1", "Tea", 2, 60, 20);
        sale(db(), {.id = "SINV-2", .total = 46, .createdAt = at(10), .day = kDay, .method = "card", .discount = 4});
        line(db(), "SINV-2", "P2", "Cake", 2, 46, 15);
        sale(db(), {.id = "CN-1", .total = 23, .createdAt = at(11), .refund = true, .day = kDay, .method = "card"});
        line(db(), "CN-1", "P2", "Cake", 1, 23, 15);
        // Issued before notes carried their day: the day's by its hours.
        note(db(), {.id = "CN-2", .invoice = "SINV-1", .net = 10, .vat = 1.5, .createdAt = at(12)});
        note(db(), {.id = "DN-1",
                    .type = "debit",
                    .invoice = "SINV-2",
                    .net = 5,
                    .vat = 0.75,
                    .createdAt = at(13),
                    .day = kDay});

        sale(db(), {.id = "SINV-X", .total = 1000, .createdAt = at(10, 30), .day = kOtherDay, .method = "cash"});
        line(db(), "SINV-X", "P1", "Tea", 10, 1000, 20);
        note(db(), {.id = "CN-X", .invoice = "SINV-X", .net = 40, .vat = 6, .createdAt = at(12, 30), .day = kOtherDay});
        note(db(), {.id = "CN-Y", .invoice = "SINV-1", .net = 20, .vat = 3, .createdAt = at(20, 30)});
    }

    void storeDay(const QString& id, const QString& open, const QVariant& close) {
        db().execute(QStringLiteral("INSERT INTO sessions (id, open_time, close_time, user_id, user_name, is_open, "
                                    "shift_name) VALUES (?, ?, ?, 'Sara', 'Sara', ?, 'Morning')"),
                     {id, open, close, close.isNull() ? 1 : 0});
    }

    DailyReport closeReport() {
        SessionRepositoryImpl days(storeAccess());
        const auto report = days.generateDailyReport(kDay);
        EXPECT_TRUE(report.has_value() && report->has_value());
        return report && *report ? **report : DailyReport{};
    }

    // The close as the till runs it: the day's records linked and added up in its transaction.
    static Result<DailyReport> closeAsTheTillDoes(SessionRepositoryImpl& days) {
        return days.closeSessionWithReport(
            QStringLiteral("omar"), QStringLiteral("Omar"),
            [](SqlOperations& tx, const QString& day, const QDateTime& closeTime) {
                return DaySalesReader::linkAndAddUp(tx, day, parseIsoTimestamp(at(8)), closeTime);
            },
            SessionRepositoryImpl::SalesList::leftOut);
    }

    ArpState analyticsDay() {
        ArpCubit cubit(ArpCubit::Dependencies{std::make_shared<ArpRepositoryImpl>(storeAccess())});
        const QFuture<void> load = cubit.loadAnalytics(parseIsoTimestamp(at(0)), parseIsoTimestamp(at(23)), kDay);
        EXPECT_TRUE(waitFor([&] { return load.isFinished(); }));
        return cubit.state();
    }

    // Sales less refunds less credit notes plus debit notes.
    static constexpr double kNetSales = 106 - 23 - 11.5 + 5.75;
    // The sales' VAT less the refund's, less the credit note's, plus the debit note's.
    const double m_vat = vatIn(106) - vatIn(23) - 1.5 + 0.75;
    // Four units sold at cost 70, one of them back on the shelf.
    const double m_profit = kNetSales - m_vat - (70 - 15);
};

QStringList products(const QList<ProductPerformanceModel>& list) {
    QStringList out;
    for (const auto& p : list) out << QStringLiteral("%1 %2 %3").arg(p.productId).arg(p.quantitySold).arg(p.revenue);
    return out;
}

}  // namespace

// The daily report, the analytics page's view of the day and the summary it
// prints give each figure of the day as the store holds it.
TEST_F(DayFiguresTest, EveryPageGivesTheDaysFiguresNetOfItsRefundAndNotes) {
    const DailyReport report = closeReport();
    const ArpState state = analyticsDay();
    const auto* loaded = std::get_if<ArpLoaded>(&state);
    ASSERT_NE(loaded, nullptr);
    const ArpSummaryModel& view = loaded->summary;
    const DailyReport printed = ArpSummaryReport::build(state, {}, parseIsoTimestamp(at(21)));

    struct Figure {
        const char* name;
        double expected;
        double report;
        double view;
        double printed;
    };
    const Figure figures[] = {
        {"gross sales", 106, report.grossSales, view.grossRevenue, printed.grossSales},
        {"refunds", 23, report.totalRefunds, view.refundAmount, printed.totalRefunds},
        {"net sales", kNetSales, report.netSales, view.netSales, printed.netSales},
        {"VAT", m_vat, report.vatAmount, view.vatAmount, printed.vatAmount},
        {"net profit", m_profit, report.netProfit, view.netProfit, printed.netProfit},
        {"gross profit on the page", m_profit, report.netProfit, view.grossProfit, printed.netProfit},
        {"discounts", 4, report.totalDiscounts, view.discountAmount, printed.totalDiscounts},
        {"sales", 2, double(report.totalInvoices), double(view.invoiceCount), double(printed.totalInvoices)},
        {"customers", 2, double(report.totalInvoices), double(view.customerCount), double(printed.totalInvoices)},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        EXPECT_NEAR(f.report, f.expected, 1e-9);
        EXPECT_NEAR(f.view, f.expected, 1e-9);
        EXPECT_NEAR(f.printed, f.expected, 1e-9);
    }
    EXPECT_EQ(view.refundCount, 1);
    EXPECT_DOUBLE_EQ(loaded->dailySales.value(ArpCubit::kDayKey), kNetSales);

    // The refunded unit is not counted as sold, on any page.
    const QStringList netOfRefund{"P1 2 60", "P2 1 23"};
    EXPECT_EQ(products(report.topProducts), netOfRefund);
    EXPECT_EQ(products(loaded->topProducts), netOfRefund);
    EXPECT_EQ(products(printed.topProducts), netOfRefund);
    EXPECT_DOUBLE_EQ(report.topProducts[1].profit, 23 - 15);

    // Each method took its sales less its refunds; the card refund lowers the card.
    EXPECT_EQ(report.paymentTotals, (QMap<QString, double>{{"cash", 60}, {"card", 23}}));
    EXPECT_EQ(report.paymentCounts, (QMap<QString, int>{{"cash", 1}, {"card", 1}}));
    SessionRepositoryImpl days(storeAccess());
    const auto breakdown = days.getPaymentBreakdown(kDay);
    ASSERT_TRUE(breakdown.has_value());
    EXPECT_EQ(breakdown->value("cash"), (QVariantMap{{"total", 60.0}, {"count", 1}, {"discounts", 0.0}}));
    EXPECT_EQ(breakdown->value("card"), (QVariantMap{{"total", 23.0}, {"count", 1}, {"discounts", 4.0}}));
}

// What the manager prints and saves says the same.
TEST_F(DayFiguresTest, ThePrintedReportAndTheWorkbookCarryTheNetFigures) {
    const DailyReport report = closeReport();
    StoreInfo store;
    store.name = QStringLiteral("Tallora Cafe");
    store.invoiceLanguage = QStringLiteral("en");
    const QString text =
        pdfToText(DailyReportPdfService::document(report, store, parseIsoTimestamp(at(21))).toPdf(), 0, true, true);
    for (const QString& shown : {Money::format(kNetSales), Money::format(m_vat), Money::format(m_profit)})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
    const auto row = [&](const char* method) {
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.simplified().startsWith(QLatin1String(method))) return line.simplified();
        return QString();
    };
    EXPECT_EQ(row("CASH"), QStringLiteral("CASH 1 60.00 72.3%"));
    EXPECT_EQ(row("CARD"), QStringLiteral("CARD 1 23.00 27.7%"));

    const auto bytes = DailyReportExcelService::generateDailyReportExcel(report, std::nullopt, store);
    ASSERT_TRUE(bytes.has_value());
    const QJsonObject book = readWorkbook(*bytes);
    const auto number = [&](const char* label) {
        for (int r = 0; r < rowCount(book, QStringLiteral("Summary")); ++r)
            if (cell(book, QStringLiteral("Summary"), r, 0) == QLatin1String(label))
                return cell(book, QStringLiteral("Summary"), r, 1).toDouble();
        return -1.0;
    };
    EXPECT_NEAR(number("VAT Collected"), m_vat, 1e-9);
    EXPECT_NEAR(number("Net Revenue"), kNetSales, 1e-9);
    EXPECT_EQ(cell(book, QStringLiteral("Top Products"), 2, 1), QStringLiteral("1")) << "one Cake stayed sold";
}

// Closing the day stamps the notes it issued and its closing balance is its
// net sales; a later day whose hours overlap (a clock set back) takes none of
// them, while its own unstamped notes stay its own.
TEST_F(DayFiguresTest, ClosingKeepsTheDaysNotesWithItWhenALaterDayOverlapsItsHours) {
    db().execute(QStringLiteral("UPDATE sessions SET is_open = 1, close_time = NULL WHERE id = ?"), {kDay});
    const ClosingFigures closed = store().transaction([&](SqlOperations& tx) {
        return DaySalesReader::linkAndAddUp(tx, kDay, parseIsoTimestamp(at(8)), parseIsoTimestamp(at(20)));
    });
    EXPECT_DOUBLE_EQ(closed.netSales, kNetSales);
    db().execute(QStringLiteral("UPDATE sessions SET is_open = 0, close_time = ? WHERE id = ?"), {at(20), kDay});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT shift_id FROM debit_credit_notes WHERE id = 'CN-2'")).toString(),
              kDay);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT shift_id FROM debit_credit_notes WHERE id = 'CN-Y'")).isNull());

    const QString later = QStringLiteral("1772350000000");
    storeDay(later, at(11, 30), QVariant());
    SessionRepositoryImpl days(storeAccess());
    const auto read = [&](const QString& day) {
        const auto report = days.generateDailyReport(day);
        return report && *report ? (*report)->netSales : -1;
    };
    sale(db(), {.id = "SINV-L", .total = 100, .createdAt = at(21), .day = later});
    EXPECT_DOUBLE_EQ(read(later), 100 - 23) << "CN-Y, issued while it was open, is its own";
    EXPECT_DOUBLE_EQ(read(kDay), kNetSales);
}

// The close links, adds up, closes and reads its report in one transaction,
// taking the sales' totals it added up for the report: the report it hands on
// is, figure for figure, the one the day history reads of the closed day.
// Sold between the opening and the close without a day, SINV-3 and CN-Y are
// the day's only by their hours.
TEST_F(DayFiguresTest, TheClosesReportIsTheClosedDaysReportWithoutItsSales) {
    db().execute(QStringLiteral("UPDATE sessions SET is_open = 1, close_time = NULL WHERE id = ?"), {kDay});
    sale(db(), {.id = "SINV-3", .total = 30, .createdAt = at(14), .method = "mada"});
    line(db(), "SINV-3", "P1", "Tea", 1, 30, 20);
    SessionRepositoryImpl days(storeAccess());
    ASSERT_TRUE(days.loadCurrentSession().has_value());
    const auto closed = closeAsTheTillDoes(days);
    ASSERT_TRUE(closed.has_value()) << closed.error().message.toStdString();
    EXPECT_FALSE(days.getCurrentSession().has_value());
    const DailyReport read = closeReport();
    EXPECT_TRUE(closed->transactions.isEmpty());
    EXPECT_EQ(read.transactions.size(), 4);

    EXPECT_EQ(closed->grossSales, 136);
    EXPECT_EQ(closed->netSales, kNetSales + 30 - 23) << "SINV-3 and CN-Y joined the day";
    const auto same = [](const DailyReport& a, const DailyReport& b) {
        return std::tie(a.date, a.grossSales, a.totalInvoices, a.totalRefunds, a.creditNotes, a.debitNotes, a.netSales,
                        a.topProducts, a.closedByUserName, a.grossRevenue, a.netRevenue, a.totalDiscounts, a.vatAmount,
                        a.netProfit, a.averageBill, a.largestBill, a.shiftName, a.userName, a.openTime, a.closeTime,
                        a.terminalName, a.paymentTotals, a.paymentCounts, a.hourlySales, a.cashierPerformance,
                        a.period) == std::tie(b.date, b.grossSales, b.totalInvoices, b.totalRefunds, b.creditNotes,
                                              b.debitNotes, b.netSales, b.topProducts, b.closedByUserName,
                                              b.grossRevenue, b.netRevenue, b.totalDiscounts, b.vatAmount, b.netProfit,
                                              b.averageBill, b.largestBill, b.shiftName, b.userName, b.openTime,
                                              b.closeTime, b.terminalName, b.paymentTotals, b.paymentCounts,
                                              b.hourlySales, b.cashierPerformance, b.period);
    };
    EXPECT_TRUE(same(*closed, read));
    EXPECT_EQ(closed->closedByUserName, QStringLiteral("Omar"));
    EXPECT_EQ(closed->closeTime, parseIsoTimestamp(at(21)));
    const SqlRow day = db().select(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), {kDay}).first();
    EXPECT_EQ(day.value(QStringLiteral("is_open")).toInt(), 0);
    EXPECT_EQ(day.value(QStringLiteral("closing_balance")).toDouble(), read.netSales);
}

// A report that cannot be read once the day is marked closed takes the whole
// close back: the day open and cached, its records unstamped, nothing stored.
TEST_F(DayFiguresTest, AReportThatCannotBeReadLeavesTheDayOpenAndItsRecordsAsTheyWere) {
    db().execute(QStringLiteral("UPDATE sessions SET is_open = 1, close_time = NULL WHERE id = ?"), {kDay});
    SessionRepositoryImpl days(storeAccess());
    ASSERT_TRUE(days.loadCurrentSession().has_value());
    // Only the report's best sellers read the products.
    db().execute(QStringLiteral("ALTER TABLE products RENAME TO products_gone"));
    bool stepped = false;
    const auto closed = days.closeSessionWithReport(
        QStringLiteral("omar"), QStringLiteral("Omar"),
        [&](SqlOperations& tx, const QString& day, const QDateTime& closeTime) {
            stepped = true;
            return DaySalesReader::linkAndAddUp(tx, day, parseIsoTimestamp(at(8)), closeTime);
        },
        SessionRepositoryImpl::SalesList::leftOut);
    db().execute(QStringLiteral("ALTER TABLE products_gone RENAME TO products"));
    EXPECT_TRUE(stepped);
    ASSERT_FALSE(closed.has_value());
    EXPECT_EQ(days.getCurrentSession()->id, kDay);
    const SqlRow day = db().select(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), {kDay}).first();
    EXPECT_EQ(day.value(QStringLiteral("is_open")).toInt(), 1);
    EXPECT_TRUE(day.value(QStringLiteral("close_time")).isNull());
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT shift_id FROM debit_credit_notes WHERE id = 'CN-2'")).isNull());
}

// The day's costs are added up as its lines are walked for the best sellers,
// in the order the store's SUM adds them: the profit keeps its last digits
// with costs of very different sizes (a sum that any other order rounds
// otherwise), a refund stored with a negative quantity and a line without a
// cost. The close and a later read agree.
TEST_F(DayFiguresTest, TheDaysCostsAddUpLineByLineAsTheStoresSumDoes) {
    db().execute(QStringLiteral("UPDATE sessions SET is_open = 1, close_time = NULL WHERE id = ?"), {kDay});
    // Each unit after the large cost is lost to rounding; added first, the units would count.
    sale(db(), {.id = "SINV-4", .total = 9, .createdAt = at(14), .day = kDay});
    line(db(), "SINV-4", "P1", "Tea", 1, 3, 1e16);
    line(db(), "SINV-4", "P2", "Cake", 1, 3, 1);
    line(db(), "SINV-4", "P1", "Tea", 1, 3, 1);
    line(db(), "SINV-4", "P2", "Cake", 1, 3, 1);
    line(db(), "SINV-4", "P1", "Tea", 5, 3, 0.3);
    db().execute(
        QStringLiteral("UPDATE sale_items SET wholesale_price = NULL WHERE sale_id = 'SINV-4' AND quantity = 5"));
    sale(db(), {.id = "CN-4", .total = 3, .createdAt = at(15), .refund = true, .day = kDay});
    line(db(), "CN-4", "P2", "Cake", -1, 3, 1e16);
    line(db(), "CN-4", "P1", "Tea", 1, 3, 1);
    line(db(), "CN-4", "P2", "Cake", 1, 3, 1);
    line(db(), "CN-4", "P1", "Tea", 1, 3, 1);

    const SqlRow costs =
        db().select(QStringLiteral(
                        "SELECT SUM(CASE WHEN s.is_refund = 0 THEN si.quantity * COALESCE(si.wholesale_price, 0) END) "
                        "AS sold, SUM(CASE WHEN s.is_refund = 1 THEN abs(si.quantity) * "
                        "COALESCE(si.wholesale_price, 0) END) AS refunded "
                        "FROM sales s JOIN sale_items si ON si.sale_id = s.id "
                        "WHERE s.is_refund IN (0, 1) AND s.shift_id = ?"),
                    {kDay})
            .first();
    const double sold = costs.value(QStringLiteral("sold")).toDouble();
    const double refunded = costs.value(QStringLiteral("refunded")).toDouble();

    SessionRepositoryImpl days(storeAccess());
    ASSERT_TRUE(days.loadCurrentSession().has_value());
    const auto closed = closeAsTheTillDoes(days);
    ASSERT_TRUE(closed.has_value()) << closed.error().message.toStdString();
    for (const DailyReport& report : {*closed, closeReport()})
        EXPECT_EQ(report.netProfit, report.netSales - report.vatAmount - (sold - refunded));
}
