/*
 * Drives the daily report's preview screen, its datasheet screen and the shift's payment card as
 * live widgets, and checks what they show, print, save and say in toasts. Before each test init()
 * installs a fake printer and recording file dialogs; most preview tests then call open(), which
 * pushes a screen over a settings page in a fresh window. A test sets how the fakes will answer,
 * clicks the screen's buttons, and reads back labels, toasts, the requests the fakes kept and the
 * logout count. The datasheet and card tests build their widgets directly, without the navigator.
 * cleanup() takes it all down in a fixed order: navigator, window, then fakes.
 */
#include "core/locale/localization.h"
#include "core/platform/ui/recording_file_dialogs.h"
#include "core/printing/fake_print_service.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/services/printing/printing_service.h"
#include "core/ui/components/pdf_preview_view.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/sessions/ui/daily_report_datasheet_screen.h"
#include "features/sessions/ui/daily_report_preview_screen.h"
#include "features/sessions/ui/shift_financial_card.h"
#include "support/shown_toasts.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

const QString kNoTransactions = QStringLiteral("No transactions in this report");

// The sums agree: 300 gross less 12.5 refunded is 287.5 net. The date gives both the heading and
// the file names the tests expect, so changing it breaks several of them. The transaction list
// stays empty, which the empty state test relies on.
DailyReport report() {
    DailyReport r;
    r.date = QDateTime(QDate(2026, 3, 5), QTime(8, 0));
    r.openTime = r.date;
    r.closeTime = QDateTime(QDate(2026, 3, 5), QTime(22, 0));
    r.grossSales = 300;
    r.totalInvoices = 3;
    r.totalRefunds = 12.5;
    r.netSales = 287.5;
    r.closedByUserName = QStringLiteral("Omar");
    r.paymentTotals = {{QStringLiteral("cash"), 300}};
    r.paymentCounts = {{QStringLiteral("cash"), 3}};
    return r;
}

// Puts every sale on the report's own day, so only the time of day sets their order. A refund
// differs from a sale by its invoice type index, 1 against 0, while its total stays positive. Pass
// std::nullopt as cashier for a sale that names nobody.
Sale sale(const QString& id, QTime at, double total, bool refund, std::optional<QString> cashier,
          QList<SaleItem> lines = {}) {
    Sale s;
    s.id = id;
    s.date = QDateTime(QDate(2026, 3, 5), at);
    s.total = total;
    s.invoiceTypeIndex = refund ? 1 : 0;
    s.cashierName = std::move(cashier);
    s.saleItems = std::move(lines);
    return s;
}

SaleItem line(const QString& name, int quantity) {
    SaleItem item;
    item.name = name;
    item.quantity = quantity;
    return item;
}

// Each row is method, total, count, discounts, in that order. The card finds the values by the key
// names written here, so the keys must stay in step with what ShiftFinancialCard::tilesFor reads.
PaymentBreakdown breakdownOf(std::initializer_list<std::tuple<const char*, double, int, double>> rows) {
    PaymentBreakdown map;
    for (const auto& [method, total, count, discounts] : rows)
        map.insert(QString::fromLatin1(method), QVariantMap{{QStringLiteral("total"), total},
                                                            {QStringLiteral("count"), count},
                                                            {QStringLiteral("discounts"), discounts}});
    return map;
}

}  // namespace

// One object runs all the tests, so whatever a test changes in the members or in the global
// services must be put back by init() or cleanup(), or it leaks into the next test.
class DailyReportScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QStackedWidget> m_window;
    // Shared with PrintingService: the test sets the outcome of the dialog here and reads back
    // which dialogs were asked for.
    std::shared_ptr<FakePrintService> m_printer;
    // Shared with FileDialogs in the same way; `answer` is the path the user is taken to have
    // chosen, and no value means the dialog was cancelled.
    std::shared_ptr<RecordingFileDialogs> m_dialogs;
    int m_logouts = 0;

    // The toasts on screen, as "kind: message".
    QStringList toasts() const { return shownToasts(m_window.get()); }

    // The store is answered at once with English as its invoice language. Signing out only adds to
    // the count, so the screen stays where it is and a test can leave it twice in a row.
    DailyReportPreviewScreen::Dependencies deps() {
        DailyReportPreviewScreen::Dependencies d;
        d.loadStore = [] {
            StoreInfo store;
            store.name = QStringLiteral("Tallora Cafe");
            store.invoiceLanguage = QStringLiteral("en");
            return Result<StoreInfo>(store);
        };
        d.logoutToLogin = [this] { ++m_logouts; };
        return d;
    }

    // The window with a page under the report, as the application has it.
    DailyReportPreviewScreen* open(bool embedded, bool logoutOnClose, std::optional<Session> session = std::nullopt,
                                   int windowWidth = 1280) {
        // A second open() in the same test replaces the first window here, so a screen pointer
        // from the earlier call must not be used after it.
        m_window = std::make_unique<QStackedWidget>();
        m_window->resize(windowWidth, 860);
        // The host has to be set before the first push, as the navigator places its pages there.
        AppNavigator::instance().setHost(m_window.get());
        // The page beneath makes the depth 2 with the report on top, so a test can tell closing
        // the report (depth 1) from staying on it.
        AppNavigator::instance().push(new QLabel(QStringLiteral("settings")));
        auto* screen = new DailyReportPreviewScreen(report(), std::move(session), embedded, logoutOnClose, deps());
        AppNavigator::instance().push(screen);
        m_window->show();
        return screen;
    }

    // A wide window on the screen with the settings page in it, before the
    // close of a day makes its report page.
    bool showWideWindow() {
        m_window = std::make_unique<QStackedWidget>();
        m_window->resize(1440, 860);
        AppNavigator::instance().setHost(m_window.get());
        AppNavigator::instance().push(new QLabel(QStringLiteral("settings")));
        m_window->show();
        // The result is handed back instead of checked here, because a failed QVERIFY leaves only
        // the function it stands in; the test itself has to check it in order to stop.
        return QTest::qWaitForWindowExposed(m_window.get());
    }

private slots:
    // Runs before every test and every data row. Language and direction are set again each time
    // because the Arabic row of the opaque page test changes both for the whole application.
    void init() {
        Localization::instance().setLanguageCode(QStringLiteral("en"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
        m_printer = std::make_shared<FakePrintService>();
        PrintingService::setPrintService(m_printer);
        m_dialogs = std::make_shared<RecordingFileDialogs>();
        FileDialogs::setInstance(m_dialogs);
        m_logouts = 0;
    }

    // Runs after a failed test too, so what must be undone however a test ends belongs here and
    // not at the end of the test.
    void cleanup() {
        // The navigator lets go of the window before it is destroyed, or it would keep a pointer
        // to a dead host.
        AppNavigator::instance().setHost(nullptr);
        m_window.reset();
        // Objects given to deleteLater() wait for an event loop. They are destroyed now, while the
        // fakes are still installed, rather than during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PrintingService::setPrintService(nullptr);
        FileDialogs::setInstance(nullptr);
        // One test points TMPDIR at a plain file; left that way, later temporary folders and files
        // could not be made.
        qunsetenv("TMPDIR");
    }

    void fullPageShowsTheDayAndTheDocument() {
        Session day;
        day.openTime = QDateTime(QDate(2026, 3, 5), QTime(8, 5));
        DailyReportPreviewScreen* screen = open(false, false, day);
        QCOMPARE(screen->titleLabel()->text(), QStringLiteral("Report Preview"));
        QCOMPARE(screen->dateLabel()->text(), QStringLiteral("Thursday, 5 March 2026"));
        QVERIFY(screen->backButton() && screen->excelButton());
        QCOMPARE(screen->printButton()->text(), QStringLiteral("Print"));
        QCOMPARE(screen->shareButton()->text(), QStringLiteral("Share"));
        QCOMPARE(screen->excelButton()->text(), QStringLiteral("Excel"));
        QVERIFY(screen->detailsCard());
        // Looks a chip up by its object name, then the label called "value" inside it. Both must
        // exist, as the result is used without a check.
        const auto value = [screen](const char* chip) {
            return screen->detailsCard()
                ->findChild<QWidget*>(QString::fromLatin1(chip))
                ->findChild<QLabel*>(QStringLiteral("value"))
                ->text();
        };
        // The time is the session's 08:05, not the report's own 08:00: the chips describe the day
        // that was passed in.
        QCOMPARE(value("openTimeChip"), QStringLiteral("08:05 AM"));
        // A day still open has no close time to show.
        QCOMPARE(value("closeTimeChip"), QStringLiteral("Open"));
        QCOMPARE(value("closedByChip"), QStringLiteral("Omar"));
        // Drawing finishes some turns of the event loop later, so it is waited for. The error
        // check comes after, when the outcome is known.
        QTRY_VERIFY(screen->previewView()->isRendered());
        QVERIFY(!screen->previewView()->hasError());
        QCOMPARE(screen->pdfFileName(), QStringLiteral("daily_report_2026-03-05.pdf"));
        QCOMPARE(screen->excelFileName(), QStringLiteral("daily_report_2026-03-05.xlsx"));

        // At the close of a day no day is given: no details card.
        DailyReportPreviewScreen* closing = open(false, true);
        QVERIFY(!closing->detailsCard());
    }

    // The close of a day makes the page on its own and pushes it over the
    // shown window: its first frame is laid out for that window already, not
    // for the page's own default size and again a turn later.
    void aPagePushedOverTheShownWindowIsLaidOutForItAtOnce() {
        QVERIFY(showWideWindow());
        auto* screen = new DailyReportPreviewScreen(report(), std::nullopt, false, true, deps());
        AppNavigator::instance().push(screen);
        auto* document = screen->findChild<QWidget*>(QStringLiteral("reportDocumentCard"));
        QVERIFY(document);
        // Copied before any event is handled, so it holds the layout as push() left it. Handling
        // events first would let a late second layout pass unseen.
        const QRect first = document->geometry();
        // Delivers the layout requests still queued. If the page had been laid out for another
        // size at first, the card would move here and the comparison below would fail.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        QCOMPARE(first, document->geometry());
        QCOMPARE(screen->widthClass(), DailyReportPreviewScreen::WidthClass::wide);
    }

    // The close of a day makes the page a turn before it pushes it, and the
    // preview starts drawing meanwhile: its pages are drawn for the window
    // they go onto, not first for the page's own default size.
    void aPageMadeBeforeItIsPushedDrawsItsPagesForTheWindow() {
        QVERIFY(showWideWindow());
        auto* screen = new DailyReportPreviewScreen(report(), std::nullopt, false, true, deps());
        PdfPreviewView* view = screen->previewView();
        double firstRaster = 0;
        // Notes the resolution at the moment the view says it has drawn, since reading it only at
        // the end could not show that an earlier drawing used another one. The view is also the
        // context object, so the connection ends with it.
        connect(view, &PdfPreviewView::rendered, view, [&] { firstRaster = view->rasterDpi(); });
        // Gives the page its turn between being made and being pushed, during which the preview
        // may already start.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        AppNavigator::instance().push(screen);
        QTRY_VERIFY(view->isRendered());
        // These are the figures of the wide class, the same 200 and 650 that the width table below
        // expects from 1024 up. A value of 150 would mean the pages were drawn for a narrower
        // class.
        QCOMPARE(firstRaster, 200.0);
        QCOMPARE(view->pages()->displayWidth(), 650.0);
        QCOMPARE(screen->widthClass(), DailyReportPreviewScreen::WidthClass::wide);
    }

    // The page draws its own ground and tells the window not to draw what is
    // under it: in either language it looks exactly as it does when the
    // window and the style sheet draw that ground for it. The window under it
    // is a colour of its own, so a spot the page leaves undrawn shows.
    void thePageDrawnOpaqueLooksAsWithTheGroundDrawnForIt_data() {
        QTest::addColumn<QString>("language");
        QTest::addRow("english") << QStringLiteral("en");
        QTest::addRow("arabic") << QStringLiteral("ar");
    }
    // Takes one picture with the page marked as painting itself fully and one without the mark,
    // then compares them pixel by pixel. A spot the page leaves unpainted has different content
    // beneath it in the two pictures, so it shows up as a difference.
    void thePageDrawnOpaqueLooksAsWithTheGroundDrawnForIt() {
        QFETCH(QString, language);
        Localization::instance().setLanguageCode(language);
        QApplication::setLayoutDirection(Localization::instance().layoutDirection());
        qApp->setStyleSheet(AppTheme::themeForLocale(language).styleSheet);
        // The style sheet belongs to the whole application and init() does not reset it. The guard
        // clears it even when a failed check returns early.
        const auto plainSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        Session day;
        day.openTime = QDateTime(QDate(2026, 3, 5), QTime(8, 5));
        day.closeTime = QDateTime(QDate(2026, 3, 5), QTime(22, 0));
        DailyReportPreviewScreen* screen = open(false, false, day, 1024);
        m_window->setStyleSheet(QStringLiteral("QStackedWidget { background: magenta; }"));
        m_window->resize(1024, 768);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(screen->previewView()->isRendered());
        // The page gets its new size through the stacked widget's layout, maybe a few turns after
        // the resize, and a picture taken earlier would show the old size.
        QTRY_COMPARE(screen->size(), QSize(1024, 768));
        // Without this check the test could pass for nothing: if the mark were never set, both
        // pictures would be taken the same way.
        QVERIFY(screen->testAttribute(Qt::WA_OpaquePaintEvent));
        const QImage opaque = m_window->grab().toImage();

        // With the mark off, Qt fills in the background beneath before the page paints. Nothing
        // else changes between the two grabs.
        screen->setAttribute(Qt::WA_OpaquePaintEvent, false);
        const QImage drawnUnder = m_window->grab().toImage();
        QCOMPARE(opaque.size(), QSize(1024, 768));
        QVERIFY(opaque == drawnUnder);
        // Where the page has no child, its ground is what shows.
        QCOMPARE(opaque.pixelColor(2, 766), QColor::fromRgb(Palette::kPageGround));
    }

    // A session is passed here as in the full page test, yet no details card may appear: being
    // embedded outweighs having a day to show.
    void embeddedIsTheDocumentWithItsOwnPrintAndShare() {
        Session day;
        day.openTime = QDateTime(QDate(2026, 3, 5), QTime(8, 0));
        DailyReportPreviewScreen* screen = open(true, false, day);
        QVERIFY(!screen->backButton());
        QVERIFY(!screen->excelButton());
        QVERIFY(!screen->detailsCard());
        QVERIFY(!screen->titleLabel());
        QVERIFY(screen->printButton() && screen->shareButton());
        QTRY_VERIFY(screen->previewView()->isRendered());
        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        // Embedded, the print dialog is given the PDF's file name; the full page gives it the
        // plain name "Document" instead, as the print test below checks.
        QCOMPARE(m_printer->dialogs, QList<QString>{QStringLiteral("daily_report_2026-03-05.pdf")});
        // Embedded, a back key is the host's business.
        QTest::keyClick(screen, Qt::Key_Escape);
        QCOMPARE(AppNavigator::instance().current(), screen);
    }

    // The rows sit on both sides of each limit: 599 is still compact and 600 medium, 1023 is still
    // medium and 1024 wide. Compact and medium share 150 dpi and differ only in page width.
    void widthClassSetsPageWidthAndRaster_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<double>("dpi");
        QTest::addRow("compact") << 599 << 350.0 << 150.0;
        QTest::addRow("medium") << 600 << 500.0 << 150.0;
        QTest::addRow("medium, upper end") << 1023 << 500.0 << 150.0;
        QTest::addRow("wide") << 1024 << 650.0 << 200.0;
    }

    void widthClassSetsPageWidthAndRaster() {
        QFETCH(int, windowWidth);
        QFETCH(double, pageWidth);
        QFETCH(double, dpi);
        DailyReportPreviewScreen* screen = open(false, true, std::nullopt, windowWidth);
        // The width is waited for because the class follows the window's size once it is shown.
        // The resolution belongs to the same class, so it can be read straight after.
        QTRY_COMPARE(screen->previewView()->pageWidth(), pageWidth);
        QCOMPARE(screen->previewView()->dpi(), dpi);
    }

    // In the failed row the dialog is also set to print, so the row checks that an error wins and
    // that no success toast appears beside it.
    void printSaysWhatCameOfTheDialog_data() {
        QTest::addColumn<bool>("prints");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("printed") << true << false
                                 << QStringList{
                                        QStringLiteral("success: تم إرسال التقرير للطباعة / Report sent to printer")};
        // Closed without printing: nothing went to a printer, and nothing says so.
        QTest::addRow("cancelled") << false << false << QStringList{};
        QTest::addRow("failed") << true << true
                                << QStringList{QStringLiteral("error: خطأ في الطباعة / Printing error: dialog failed")};
    }

    void printSaysWhatCameOfTheDialog() {
        QFETCH(bool, prints);
        QFETCH(bool, fails);
        QFETCH(QStringList, shown);
        DailyReportPreviewScreen* screen = open(false, true);
        // Set after the screen is made but before the click, as the fake's answer counts when the
        // dialog is opened.
        m_printer->dialogPrints = prints;
        m_printer->failDialog = fails;
        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        QCOMPARE(m_printer->dialogs, QList<QString>{QStringLiteral("Document")});
        QVERIFY(m_printer->dialogDocument && m_printer->dialogDocument->layout);
        // A4 in points, at 72 to the inch: 210 mm / 25.4 * 72 = 595.28 and 297 mm / 25.4 * 72 =
        // 841.89.
        QCOMPARE(m_printer->dialogDocument->layout->pageSize, QSizeF(595.28, 841.89));
        // Compares the whole list, so an extra toast fails as surely as a missing one.
        QTRY_COMPARE(toasts(), shown);
    }

    void shareSavesThePdfUnderTheDaysName() {
        QTemporaryDir dir;
        DailyReportPreviewScreen* screen = open(false, true);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("shared.pdf"));
        // The chosen name differs from the suggested one, so finding the file at this path shows
        // that the user's choice was followed.
        m_dialogs->answer = path;
        QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
        QCOMPARE(m_dialogs->requests.size(), 1);
        QCOMPARE(m_dialogs->requests.first().suggestedName, QStringLiteral("daily_report_2026-03-05.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every PDF begins with these bytes; the check tells a real document from an empty or
        // half-made file without comparing its content.
        QVERIFY(file.readAll().startsWith("%PDF"));
        QTRY_COMPARE(toasts(), QStringList{QStringLiteral("success: تمت المشاركة بنجاح / Shared successfully")});
    }

    void excelIsSavedWhereTheUserChooses() {
        QTemporaryDir dir;
        DailyReportPreviewScreen* screen = open(false, true);
        // An existing file is replaced whole (the dialog asked before).
        const QString path = QDir(dir.path()).filePath(QStringLiteral("report.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Far longer than the new workbook. Written over without being cut short, the file would
        // keep 100000 bytes and fail the size check further down.
        old.write(QByteArray(100000, 'x'));
        old.close();
        m_dialogs->answer = path;
        QStringList whileOpen;
        // Runs while the fake dialog is open, the one moment at which the progress toast can be
        // seen; after the click has returned, the result toast has its place.
        m_dialogs->onOpen = [&](const SaveFileRequest&) { whileOpen = toasts(); };
        QTest::mouseClick(screen->excelButton(), Qt::LeftButton);
        QCOMPARE(whileOpen, QStringList{QStringLiteral("info: جاري تصدير Excel... / Exporting Excel...")});
        QCOMPARE(m_dialogs->requests.size(), 1);
        const SaveFileRequest& request = m_dialogs->requests.first();
        QCOMPARE(request.title, QStringLiteral("Save Excel Report"));
        QCOMPARE(request.suggestedName, QStringLiteral("daily_report_2026-03-05.xlsx"));
        QCOMPARE(request.extension, QStringLiteral("xlsx"));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        // An .xlsx file is a zip archive, and those start with "PK". The old content was all 'x',
        // so this also shows that the start was replaced.
        QVERIFY(bytes.startsWith("PK"));
        QVERIFY(bytes.size() < 100000);
        QTRY_COMPARE(toasts(), QStringList{QStringLiteral("success: Excel saved successfully")});
    }

    void cancellingTheSaveWritesAndSaysNothing() {
        DailyReportPreviewScreen* screen = open(false, true);
        m_dialogs->answer.reset();
        QTest::mouseClick(screen->excelButton(), Qt::LeftButton);
        QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
        QCOMPARE(m_dialogs->requests.size(), 2);
        // Waits for an empty list, because the export puts up a progress toast before its dialog
        // opens. Cancelling has to take that toast away as well.
        QTRY_COMPARE(toasts(), QStringList{});
    }

    void aWorkbookThatCannotBeMadeSaysSo() {
        QTemporaryDir dir;
        // No folder to write the workbook in.
        const QString notAFolder = QDir(dir.path()).filePath(QStringLiteral("file"));
        QFile blocker(notAFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // On Unix Qt takes its temporary folder from TMPDIR, and nothing can be created beneath a
        // plain file. It is set only after QTemporaryDir has made its own folder, which would
        // otherwise fail too.
        qputenv("TMPDIR", notAFolder.toLocal8Bit());
        DailyReportPreviewScreen* screen = open(false, true);
        QTest::mouseClick(screen->excelButton(), Qt::LeftButton);
        // The workbook is made before the user is asked for a place, so a failure there must not
        // open the dialog.
        QVERIFY(m_dialogs->requests.isEmpty());
        const QStringList shown = toasts();
        QCOMPARE(shown.size(), 1);
        // Only the start is compared, as the rest is the reason for the failure and may vary. The
        // full text is printed when the check fails.
        QVERIFY2(shown.first().startsWith(QStringLiteral("error: Error saving Excel: ")), qPrintable(shown.first()));
    }

    void leavingAtTheCloseOfADaySignsOut() {
        DailyReportPreviewScreen* screen = open(false, true);
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        QCOMPARE(m_logouts, 1);
        // A back key never simply returns to the page below.
        screen->setFocus();
        // Sends the key where a real one would go, to the widget with the focus, which passes it
        // up if it has no use for it. Without a focused widget, as when the window is not active,
        // the screen gets it directly.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen, Qt::Key_Escape);
        QCOMPARE(m_logouts, 2);
        QCOMPARE(AppNavigator::instance().current(), screen);
    }

    // The counterpart of the test above: with logoutOnClose false the same button pops the page
    // and must not sign anyone out.
    void leavingAPastDaysReportJustCloses() {
        open(false, false);
        QCOMPARE(AppNavigator::instance().depth(), 2);
        auto* screen = qobject_cast<DailyReportPreviewScreen*>(AppNavigator::instance().current());
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        QCOMPARE(m_logouts, 0);
        QCOMPARE(AppNavigator::instance().depth(), 1);
    }

    // -----------------------------------------------------------------------

    void datasheetListsNewestFirstWithSignedAmounts() {
        DailyReport r = report();
        // 10 less 35 gives the negative net of -25. The rows hold a single refund of 12.50 while
        // the tile must say 35.00, which shows that the amounts come from the report's totals and
        // are not added up from the rows.
        r.grossSales = 10;
        r.totalRefunds = 35;
        r.netSales = -25;
        // Given as 09:00, 11:30, 10:15, which is neither oldest nor newest first. Leaving the list
        // alone or merely reversing it would both give a wrong table; the right order is 11:30,
        // 10:15, 09:00.
        r.transactions = {
            sale(QStringLiteral("SINV-2603-00001"), QTime(9, 0), 10, false, QStringLiteral("Sara"),
                 {line(QStringLiteral("Tea"), 2), line(QStringLiteral("Cake"), 1)}),
            sale(QStringLiteral("CN2603"), QTime(11, 30), 12.5, true, std::nullopt, {line(QStringLiteral("Tea"), 1)}),
            sale(QStringLiteral("SINV-2603-00002"), QTime(10, 15), 22.5, false, QStringLiteral("Omar")),
        };
        QDialog dialog;
        auto* screen = new DailyReportDatasheetScreen(r, &dialog);
        (new QVBoxLayout(&dialog))->addWidget(screen);
        dialog.resize(1000, 700);
        dialog.show();
        QCOMPARE(screen->subtitleLabel()->text(), QStringLiteral("3 Transactions"));
        QCOMPARE(screen->badgeLabel()->text(), QStringLiteral("3 operations"));
        // Net sales may be negative.
        QCOMPARE(screen->figures(),
                 (QList<QPair<QString, QString>>{{QStringLiteral("Net Sales"), QStringLiteral("-25.00 ⃁")},
                                                 {QStringLiteral("Transaction Count"), QStringLiteral("3 txn")},
                                                 {QStringLiteral("Refunds"), QStringLiteral("35.00 ⃁")}}));
        const QAbstractItemModel* model = screen->table()->model();
        const auto text = [model](int row, int column) { return model->index(row, column).data().toString(); };
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(text(0, 0), QStringLiteral("#CN2603"));
        QCOMPARE(text(0, 1), QStringLiteral("11:30 AM"));
        QCOMPARE(text(0, 2), QStringLiteral("Refund"));
        // The refund was given no cashier, and a dash stands in for the missing name.
        QCOMPARE(text(0, 3), QStringLiteral("-"));
        // The refund's total is stored as a positive 12.5. The minus is added for display, ahead
        // of the currency sign, and the row's colour goes with it.
        QCOMPARE(text(0, 5), QStringLiteral("-⃁ 12.50"));
        QCOMPARE(model->index(0, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(0xEF, 0x44, 0x44));
        // The table shows the first eight characters of an id, so SINV-2603-00002 becomes
        // SINV-260, while the shorter CN2603 above stays whole. Both sales would read the same
        // here, so the amount and time columns tell them apart.
        QCOMPARE(text(1, 0), QStringLiteral("#SINV-260"));
        QCOMPARE(text(1, 5), QStringLiteral("⃁ 22.50"));
        QCOMPARE(text(2, 1), QStringLiteral("09:00 AM"));
        QCOMPARE(text(2, 2), QStringLiteral("Sale"));
        QCOMPARE(text(2, 4), QStringLiteral("Tea (2), Cake (1)"));
        // The report's own list keeps its order.
        QCOMPARE(screen->report().transactions.first().id, QStringLiteral("SINV-2603-00001"));
        QVERIFY(!screen->emptyState());

        QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
        // The screen closes the dialog that holds it, not just itself.
        QVERIFY(!dialog.isVisible());
    }

    void datasheetOfADayWithoutTransactionsShowsTheEmptyState() {
        DailyReport r = report();
        auto screen = std::make_unique<DailyReportDatasheetScreen>(r);
        screen->show();
        QVERIFY(screen->emptyState() && screen->emptyState()->isVisible());
        // The table is not made at all, rather than made and left without rows, so callers of
        // table() must expect null on such a day.
        QVERIFY(!screen->table());
        QCOMPARE(screen->subtitleLabel()->text(), QStringLiteral("0 Transactions"));
        // The count comes from the transaction list: report() says 3 invoices, but its list is
        // empty.
        QCOMPARE(screen->figures().at(1).second, QStringLiteral("0 txn"));
        QVERIFY(!screen->emptyState()->findChildren<QLabel*>().isEmpty());
        bool said = false;
        for (QLabel* label : screen->emptyState()->findChildren<QLabel*>())
            said = said || label->text() == kNoTransactions;
        QVERIFY(said);
    }

    // -----------------------------------------------------------------------

    void financialTilesFromTheBreakdown() {
        // Paid only in cash: mada and card grey at 0.00 and without a count.
        QList<ShiftFinancialCard::Tile> tiles = ShiftFinancialCard::tilesFor(breakdownOf({{"cash", 150, 5, 0}}));
        // The three fixed tiles are there even for methods absent from the breakdown. The discount
        // tile is added only when there is a discount, so here there is none.
        QCOMPARE(tiles.size(), 3);
        QVERIFY(tiles[0].active());
        QCOMPARE(tiles[0].amountText(), QStringLiteral("⃁ 150.00"));
        QCOMPARE(tiles[0].countText(), QStringLiteral("5 txn"));
        for (int i : {1, 2}) {
            QVERIFY(!tiles[i].active());
            QCOMPARE(tiles[i].amountText(), QStringLiteral("⃁ 0.00"));
            QCOMPARE(tiles[i].countText(), QString());
        }
        // Discounts: every method's, with the day's number of sales; a method
        // without a tile of its own still counts.
        tiles = ShiftFinancialCard::tilesFor(
            breakdownOf({{"cash", 100, 3, 10}, {"mada", 50, 2, 0}, {"other", 20, 2, 2.5}}));
        // The fourth tile adds up over every method, "other" included: discounts 10 + 0 + 2.5 =
        // 12.50 and sales 3 + 2 + 2 = 7.
        QCOMPARE(tiles.size(), 4);
        QCOMPARE(tiles[3].key, QStringLiteral("discount"));
        QCOMPARE(tiles[3].label, QStringLiteral("Add Discount"));
        QCOMPARE(tiles[3].amountText(), QStringLiteral("- ⃁ 12.50"));
        QCOMPARE(tiles[3].countText(), QStringLiteral("7 txn"));
        QCOMPARE(tiles[2].label, QStringLiteral("Card"));
        QCOMPARE(tiles[1].label, QStringLiteral("MADA"));

        // A method that only paid a refund back shows it, not a grey 0.
        tiles = ShiftFinancialCard::tilesFor(breakdownOf({{"cash", 60, 2, 0}, {"card", -23, 0, 0}}));
        // Active follows from the amount, not from the count, which is 0 here and therefore leaves
        // the count text empty.
        QVERIFY(tiles[2].active());
        QCOMPARE(tiles[2].amountText(), QStringLiteral("⃁ -23.00"));
        QCOMPARE(tiles[2].countText(), QString());
    }

    void financialCardLoadsADayOnceAndHidesWithoutSales() {
        // Atomic, so the count holds whichever thread the card loads on. It is declared before the
        // host, which therefore goes first with its card, and the loader's reference to it stays
        // good.
        std::atomic<int> reads = 0;
        ShiftFinancialCard::Dependencies d;
        d.paymentBreakdown = [&reads](const QString& day) {
            ++reads;
            return day == QStringLiteral("empty") ? PaymentBreakdown{} : breakdownOf({{"cash", 40, 2, 0}});
        };
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* card = new ShiftFinancialCard(QStringLiteral("day1"), d, &host);
        layout->addWidget(card);
        host.show();
        QTRY_VERIFY(!card->isLoading());
        QCOMPARE(reads.load(), 1);
        QVERIFY(card->isVisible());
        QCOMPARE(card->tileWidgets().size(), 3);
        QCOMPARE(card->tileWidgets().first()->findChild<QLabel*>(QStringLiteral("count"))->text(),
                 QStringLiteral("2 txn"));
        // Setting the id already shown must not read again. A read that only started later would
        // still be caught, since the total after the next day has to be exactly 2.
        card->setSessionId(QStringLiteral("day1"));
        QCOMPARE(reads.load(), 1);
        card->setSessionId(QStringLiteral("empty"));
        QTRY_VERIFY(!card->isLoading());
        QCOMPARE(reads.load(), 2);
        // A day without payments hides the card and drops its tiles, so none from the day before
        // can remain.
        QVERIFY(!card->isVisible());
        QVERIFY(card->tileWidgets().isEmpty());
    }
};

QTEST_MAIN(DailyReportScreensTest)
#include "daily_report_screens_test.moc"
