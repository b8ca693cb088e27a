// A business day over the application's own registry and store: a manager
// sells in cash and by card, refunds a unit, issues a credit and a debit
// note and closes the day. The report the close shows, its PDF and
// workbook, the day's payment card and the analytics page narrowed to that
// day then give the same figures, net of the refund and the notes. With
// TALLORA_SCREENSHOT_DIR set it leaves the report's PDF, the workbook and a
// picture of the analytics page there.

#include "app/ui/app_pages.h"
#include "app/ui/app_screens.h"
#include "core/invoice/document_tools.h"
#include "core/sessions/workbook_reader.h"
#include "core/theme/ui/theme_applier.h"
#include "features/analytics/domain/arp_figures.h"
#include "features/analytics/ui/arp_screen.h"
#include "features/analytics/ui/arp_widgets.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/notes/data/debit_credit_note_repository.h"
#include "shared/business_day/session_repository_impl.h"
#include "features/sessions/domain/daily_report_excel_service.h"
#include "features/sessions/domain/daily_report_pdf_service.h"
#include "features/sessions/ui/shift_financial_card.h"
#include "core/utils/money.h"
#include "road_checkout.h"
#include "shell_environment.h"
#include "support/app_services_access.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QStackedWidget>
#include <QThreadPool>

using namespace doctest_tools;

namespace {

// Each string serves as both the product's id and its barcode when the products are inserted.
const QString kCoffee = QStringLiteral("6281000000011");
const QString kCake = QStringLiteral("6281000000028");

// Issues a note with a single line of quantity 1 at 15 % VAT and tells whether the repository
// accepted it. `net` is before VAT: 10 gives 1.50 VAT and a total of 11.50.
bool issueNote(const QString& type, const Sale& against, const QString& line, double net) {
    DebitCreditNote note;
    note.type = type;
    note.originalInvoiceId = against.id;
    note.originalInvoiceDate = against.date;
    note.originalInvoiceTotal = against.total;
    note.items = {DebitCreditNoteItem::draft(line, 1, net, 0.15)};
    // The note's totals are taken from its line rather than worked out again, so that the two
    // cannot differ by a rounding.
    note.netChange = note.items.first().lineTotal;
    note.vatChange = note.items.first().lineVat;
    note.grandTotalChange = note.netChange + note.vatChange;
    // The time comes from the test's clock, which places the note inside the business day being
    // closed.
    note.createdAt = Clock::now();
    note.cashierName = QStringLiteral("Mona Saleh");
    note.cashierUsername = QStringLiteral("boss");
    return appServices().notes->issueNote(note).has_value();
}

// The value under each key-figure card of the analytics page, by its label.
QMap<QString, QString> kpiValues(QWidget* page) {
    QMap<QString, QString> values;
    for (QWidget* card : page->findChildren<QWidget*>(QStringLiteral("kpiCard"))) {
        // The figure is read from the accessible name. A card without a value widget is left out,
        // and looking up its label then gives an empty string, which fails the comparison.
        auto* value = card->findChild<QWidget*>(QStringLiteral("kpiValue"));
        if (value) values.insert(card->accessibleName(), value->accessibleName());
    }
    return values;
}

}  // namespace

// One long test: each stage reads what the stages before it stored, so the order of sales, refund,
// notes and close matters. The expected figures are worked out once, after the close, and then
// checked against every output.
class DayRoadTest : public QObject {
    Q_OBJECT
private slots:
    // Keeps the standard paths in Qt's test locations, away from the data of whoever runs the
    // test.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Lets jobs still on the global thread pool finish before the test is over, so that none runs
    // on into shutdown.
    void cleanup() { QThreadPool::globalInstance()->waitForDone(); }
    void everyPageGivesTheClosedDaysFiguresNetOfItsRefundAndNotes();
};

void DayRoadTest::everyPageGivesTheClosedDaysFiguresNetOfItsRefundAndNotes() {
    // Declared first and so destroyed last, after the page host and the other locals further down.
    ShellEnvironment env;
    ShellEnvironment::setLanguage(QStringLiteral("en"));
    ShellEnvironment::changeStoreInfo([](StoreInfo& info) { info.invoiceLanguage = QStringLiteral("en"); });
    // The clock starts at 08:00 and moves only when advanced: cash sale at 09:00, card sale at
    // 09:10, refund at 09:20, credit note at 09:30, debit note at 09:40 and the close at 10:40.
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    ShellEnvironment::loginAs(QStringLiteral("boss"), UserType::manager, QStringLiteral("Mona Saleh"));
    // The products go straight into the table in one transaction. Their prices include VAT, as the
    // expected VAT further down assumes.
    globalSqliteManager().transaction([](SqlOperations& tx) {
        for (const auto& [id, name, price] : {std::tuple{kCoffee, "Cappuccino", 11.5}, std::tuple{kCake, "Cake", 20.0}})
            tx.insert(QStringLiteral("products"), {{QStringLiteral("id"), id},
                                                   {QStringLiteral("barcode"), id},
                                                   {QStringLiteral("name"), QString::fromLatin1(name)},
                                                   {QStringLiteral("price"), price},
                                                   {QStringLiteral("stock"), 20},
                                                   {QStringLiteral("created_at"), isoTimestamp(Clock::now())}});
    });

    Clock::advance(3600 * 1000);
    // Three at 11.50 make 34.50, paid in cash; the card sale below is two at 20, so 40. Together
    // they are the 74.50 that the later figures start from.
    const Sale cash =
        roadSell(QStringLiteral("cash"), {roadCartLine(kCoffee, QStringLiteral("Cappuccino"), 11.5, 3)}, 34.5);
    QVERIFY(!cash.id.isEmpty());
    Clock::advance(600 * 1000);
    const Sale card = roadSell(QStringLiteral("card"), {roadCartLine(kCake, QStringLiteral("Cake"), 20, 2)}, 40);
    QVERIFY(!card.id.isEmpty());

    // One Cappuccino comes back.
    Clock::advance(600 * 1000);
    // The refund names the sold line by its own id and repeats its prices, with a quantity of 1
    // out of the 3 sold.
    const SaleItem coffee = cash.saleItems.first();
    const Result<Sale> refund = appServices().invoices->createPartialRefund(
        {RefundItem{coffee.lineId, coffee.productId, coffee.name, 1, coffee.price, coffee.wholesalePrice}}, cash);
    QVERIFY2(refund.has_value(), qPrintable(refund ? QString() : refund.error().message));
    QCOMPARE(refund->total, 11.5);

    Clock::advance(600 * 1000);
    // The credit note stands against the card sale and takes 10 plus 1.50 VAT off the day. The
    // debit note against the cash sale adds 4 plus 0.60.
    QVERIFY(issueNote(DebitCreditNote::kCredit, card, QStringLiteral("Cake"), 10));
    Clock::advance(600 * 1000);
    QVERIFY(issueNote(DebitCreditNote::kDebit, cash, QStringLiteral("Delivery"), 4));

    Clock::advance(3600 * 1000);
    UserCubit& users = *appServices().users;
    users.closeSession();
    // The close finishes some time after closeSession() returns, and its report can be read only
    // once the state has changed.
    QVERIFY(waitForDayClose(users));
    // `closed`, and the `report` reference taken from it, point into the cubit's current state, so
    // they hold only while that state is not replaced.
    const auto* closed = std::get_if<UserSuccessWithReport>(&users.state());
    QVERIFY(closed);
    const DailyReport& report = closed->report;

    // 74.50 sold; 11.50 refunded; a credit note of 11.50 and a debit note of 4.60.
    const double netSales = 74.5 - 11.5 - 11.5 + 4.6;
    // VAT is taken out of prices that include it: 63 × 0.15 / 1.15 is about 8.22. Less the credit
    // note's 1.50 and plus the debit note's 0.60 that leaves about 7.32, against net sales of
    // 56.10.
    const double vat = (74.5 - 11.5) * 0.15 / 1.15 - 1.5 + 0.6;
    // Goods at half their price: 17.25 + 20 sold, 5.75 of them back on the shelf.
    const double profit = netSales - vat - (17.25 + 20 - 5.75);
    QCOMPARE(report.netSales, netSales);
    // These figures are sums of unrounded fractions, so they are compared within a tiny tolerance
    // rather than exactly.
    QVERIFY(qAbs(report.vatAmount - vat) < 1e-9);
    QVERIFY(qAbs(report.netProfit - profit) < 1e-9);
    // The refund comes off the cash taken, which leaves 23. The notes do not touch the payment
    // totals: card stays at 40 although the credit note was issued against that sale.
    QCOMPARE(report.paymentTotals.value(QStringLiteral("cash")), 34.5 - 11.5);
    QCOMPARE(report.paymentTotals.value(QStringLiteral("card")), 40.0);
    QCOMPARE(report.topProducts.size(), 2);
    // Both products end at two units, the Cappuccino as 3 sold less 1 returned. The Cappuccino is
    // expected last, with the returned unit already taken off.
    QCOMPARE(report.topProducts.last().productId, kCoffee);
    QCOMPARE(report.topProducts.last().quantitySold, 2);
    // The query has no condition, so it relies on the store holding a single day.
    const QString dayId = globalSqliteManager().database().scalar(QStringLiteral("SELECT id FROM sessions")).toString();
    // The closing balance is the day's net sales of 56.10, notes included, not the 23 of cash.
    QCOMPARE(globalSqliteManager().database().scalar(QStringLiteral("SELECT closing_balance FROM sessions")).toDouble(),
             netSales);

    // The day's payment card, as the day history shows it.
    const auto breakdown = appServices().sessions->getPaymentBreakdown(dayId);
    QVERIFY(breakdown.has_value());
    QStringList tiles;
    // Each tile becomes one string of key, amount and count, so that a single comparison covers
    // the order of the tiles as well as their content.
    for (const ShiftFinancialCard::Tile& tile : ShiftFinancialCard::tilesFor(*breakdown))
        tiles << tile.key + QLatin1Char(' ') + tile.amountText() + QLatin1Char(' ') + tile.countText();
    // Cash shows one transaction, so the refund lowers its amount without being counted. A method
    // with no payments has an empty count text, hence the trailing space after mada.
    QCOMPARE(tiles, (QStringList{QStringLiteral("cash ") + Money::format(23) + QStringLiteral(" 1 txn"),
                                 QStringLiteral("mada ") + Money::format(0) + QLatin1Char(' '),
                                 QStringLiteral("card ") + Money::format(40) + QStringLiteral(" 1 txn")}));

    // The printed report and the saved workbook.
    const Result<StoreInfo> store = appServices().storeInfo->getStoreInfo();
    const QByteArray pdf = DailyReportPdfService::generateDailyReportPDF(report, store);
    // The PDF is turned back into text, and each figure is looked for in the same format the
    // application prints.
    const QString text = pdfToText(pdf, 0, true, true);
    for (const double figure : {netSales, vat, profit})
        QVERIFY2(text.contains(Money::format(figure)), qPrintable(Money::format(figure)));
    const Result<QByteArray> xlsx = DailyReportExcelService::generateDailyReportExcel(report, std::nullopt, store);
    QVERIFY(xlsx.has_value());
    const QJsonObject book = readWorkbook(*xlsx);
    QMap<QString, double> summary;
    // Maps the sheet's first column to its second. Text that is no number becomes 0, and so does a
    // label that is missing, so a renamed label fails the checks below.
    for (int row = 0; row < rowCount(book, QStringLiteral("Summary")); ++row)
        summary.insert(cell(book, QStringLiteral("Summary"), row, 0),
                       cell(book, QStringLiteral("Summary"), row, 1).toDouble());
    QVERIFY(qAbs(summary.value(QStringLiteral("VAT Collected")) - vat) < 1e-9);
    QVERIFY(qAbs(summary.value(QStringLiteral("Net Revenue")) - netSales) < 1e-9);

    // The analytics page narrowed to the day.
    registerAppPages(appServices());
    QStackedWidget host;
    // The navigator is given a pointer to a local widget, which is why it is set back to null at
    // the end of the test.
    AppNavigator::instance().setHost(&host);
    auto* window = makeDashboardScreen(appServices());
    host.addWidget(window);
    host.resize(1440, 900);
    host.show();
    ThemeApplier::applyCurrentLanguage();
    window->handleCardTap(QStringLiteral("reports"));
    ArpScreen* screen = nullptr;
    // The page may open a little later, so the cast is repeated until the current page is the
    // expected type.
    QTRY_VERIFY((screen = qobject_cast<ArpScreen*>(window->currentPage())));
    QTRY_VERIFY_WITH_TIMEOUT(screen->body()->property("state").toString() == QStringLiteral("loaded"), 20000);
    QTRY_VERIFY(screen->dayFilterButton()->isVisible());
    QTest::mouseClick(screen->dayFilterButton(), Qt::LeftButton);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    // Makes sure the third entry is this day before the keys below choose it; the selected id
    // afterwards confirms that they landed there.
    QVERIFY(menu->actions().at(2)->text().contains(dayId));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(screen->selectedSessionId(), std::optional<QString>(dayId));
    // The page was already loaded before the filter was chosen, so that state alone does not show
    // that a new answer has come. The wait also asks for the day's VAT figure.
    QTRY_VERIFY_WITH_TIMEOUT(screen->body()->property("state").toString() == QStringLiteral("loaded") &&
                                 kpiValues(screen).value(QStringLiteral("VAT Collected")) == ArpFigures::sar(vat),
                             20000);
    const QMap<QString, QString> kpis = kpiValues(screen);
    // Sales stays at the full 74.50, with the 11.50 refunded on its own card, while Gross Profit
    // must equal the net profit of the report, about 17.28.
    QCOMPARE(kpis.value(QStringLiteral("Sales")), ArpFigures::sar(74.5));
    QCOMPARE(kpis.value(QStringLiteral("Gross Profit")), ArpFigures::sar(profit));
    QCOMPARE(kpis.value(QStringLiteral("Discounts")), ArpFigures::sar(0));
    QCOMPARE(kpis.value(QStringLiteral("Customers")), QStringLiteral("2"));
    QCOMPARE(kpis.value(QStringLiteral("Refunds")), ArpFigures::sar(11.5));

    const QString shots = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        QTest::qWait(400);
        QVERIFY(host.grab().save(QDir(shots).filePath(QStringLiteral("day_road_analytics.png"))));
        // These are the same bytes that were checked above, not documents generated afresh for the
        // folder.
        for (const auto& [name, bytes] : {std::pair{QStringLiteral("day_road_report.pdf"), pdf},
                                          std::pair{QStringLiteral("day_road_report.xlsx"), *xlsx}}) {
            QFile file(QDir(shots).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }
    // The host is destroyed when this function returns, and the navigator must not keep a pointer
    // to it.
    AppNavigator::instance().setHost(nullptr);
}

QTEST_MAIN(DayRoadTest)
#include "day_road_test.moc"
