/*
 * Runs the invoice preview screen in a real window and checks what it draws, prints, saves and
 * reports, in receipt and A4 mode and in English and Arabic. Before each test a fresh fake printer
 * and a recording file dialog replace the real services, and afterwards the window, services and
 * fonts are taken down in a fixed order. Tests open the screen on a navigator stack, click its
 * real buttons, then read the toasts, the recorded calls and the rendered pixels. Pages are
 * rendered on worker threads, so checks on them poll until the view is ready, while print and
 * share results are read straight after the click.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QPainter>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "core/locale/localization.h"
#include "core/theme/palette.h"
#include "core/theme/ui/theme_applier.h"
#include "core/platform/ui/recording_file_dialogs.h"
#include "core/services/pdf/pdf_fonts.h"
#include "core/services/printing/printing_service.h"
#include "core/state/worker_pools.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "shared/documents/invoice_pdf_service.h"
#include "features/invoice/ui/invoice_preview_screen.h"
#include "core/ui/components/pdf_preview_view.h"
#include "features/invoice/ui/paper_width_selector.h"
#include "support/shown_toasts.h"
#include "support/invoice_preview_test_access.h"

namespace {

// The print job names and the suggested file name are both checked against this number, so the
// literal file names in the share tests must change with it.
const QString kNumber = QStringLiteral("SINV-2503-00042");

// One Latin and one Arabic item, so both scripts reach the document. The total is written by hand
// and has to agree with the lines: 14 × 2 + 9.5 × 1 = 37.5.
InvoiceData invoice() {
    InvoiceData data;
    data.invoiceNumber = kNumber;
    data.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5));
    data.cashierName = QStringLiteral("Sara");
    data.lines = {InvoiceLine::make(QStringLiteral("Latte"), 14, 2),
                  InvoiceLine::make(QStringLiteral("كرواسون"), 9.5, 1)};
    data.total = 37.5;
    return data;
}

// The print dialog as the user answers it.
class FakePrintService final : public PrintService {
public:
    // Travels through the data table as an int and is cast back in the test. A cancelled dialog
    // returns false, while a failing one throws PrintError.
    enum class Outcome { printed, cancelled, fails };
    Outcome outcome = Outcome::printed;

    // What one opening of the dialog received. The layout is held by shared pointer, so a test can
    // still measure it after the print call has returned.
    struct Call {
        QString jobName;
        QByteArray pdf;
        std::shared_ptr<const pdf::Document> layout;
        QStringList toastsWhileOpen;
    };
    QList<Call> calls;
    // Asked at the moment the dialog opens, which is how a test sees the progress note before the
    // outcome replaces it. Left empty, it records an empty list.
    std::function<QStringList()> toasts;

    QList<PrinterInfo> listPrinters() override { return {}; }
    // Throws so that a print that goes past the dialog cannot go unnoticed.
    void printPdf(const PrinterInfo&, const QString&, const QByteArray&) override {
        throw std::logic_error("the preview prints through the dialog only");
    }
    bool printWithDialog(const QString& jobName, const PrintDocument& document) override {
        // Recorded before the outcome is applied, so cancelled and failing prints count as calls
        // too.
        calls.append({jobName, document.pdf, document.layout, toasts ? toasts() : QStringList()});
        if (outcome == Outcome::fails) throw PrintError(QStringLiteral("printer on fire"));
        return outcome == Outcome::printed;
    }
};

}  // namespace

// Every slot gets its own window and fakes from init() and open(). State that belongs to the whole
// process, such as the language, services and fonts, carries over from slot to slot unless init()
// or cleanup() sets it again.
class InvoicePreviewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QStackedWidget> m_window;
    // Shared with the service it is installed in: the test keeps this handle to set the outcome
    // beforehand and to read the calls afterwards.
    std::shared_ptr<FakePrintService> m_printer;
    std::shared_ptr<RecordingFileDialogs> m_dialogs;

    // The toasts on screen, as "kind: message".
    QStringList toasts() const { return shownToasts(m_window.get()); }

    // The direction is read from the localization, so the language has to be set first. Call it
    // before open() when the screen should be built in that language.
    static void setLanguage(const QString& code) {
        Localization::instance().setLanguageCode(code);
        QApplication::setLayoutDirection(Localization::instance().layoutDirection());
    }

    // The window with a page under the preview, as the application has it.
    InvoicePreviewScreen* open(bool receiptMode, int windowWidth = 1024) {
        // The navigator needs its host before the first push. The label takes depth 1 and the
        // preview depth 2, which gives the back button a page to return to.
        m_window = std::make_unique<QStackedWidget>();
        m_window->resize(windowWidth, 800);
        AppNavigator::instance().setHost(m_window.get());
        AppNavigator::instance().push(new QLabel(QStringLiteral("sales")));
        auto* screen = new InvoicePreviewScreen(invoice(), receiptMode);
        AppNavigator::instance().push(screen);
        m_window->show();
        // A plain pointer that the caller does not own. Tests that outlive the screen hold it in a
        // QPointer instead.
        return screen;
    }

    // Waits for the worker to deliver the pages. QTRY_VERIFY contains a bare return, which would
    // not compile in a function that returns a pointer, hence the lambda. On a timeout it leaves
    // just the lambda: the test is marked failed, but the caller still goes on with the unrendered
    // view.
    static PdfPreviewView* renderedView(InvoicePreviewScreen* screen) {
        [&] { QTRY_VERIFY(screen->previewView()->isRendered()); }();
        return screen->previewView();
    }

private slots:
    // The loader is set once for the whole run and gives each document the same store name and VAT
    // number, without reading any stored settings.
    void initTestCase() {
        InvoicePdfService::setStoreLoader([] {
            DocumentStore store = defaultDocumentStore();
            store.name = QStringLiteral("Tallora Cafe");
            store.vat = QStringLiteral("300000000000003");
            return Result<DocumentStore>(store);
        });
    }

    void init() {
        setLanguage(QStringLiteral("en"));
        m_printer = std::make_shared<FakePrintService>();
        // Reads m_window when it is called, not now, so it can be set up before open() has made
        // the window.
        m_printer->toasts = [this] { return toasts(); };
        PrintingService::setPrintService(m_printer);
        m_dialogs = std::make_shared<RecordingFileDialogs>();
        FileDialogs::setInstance(m_dialogs);
    }

    void cleanup() {
        // The navigator lets go of the window before the window is destroyed, so it never holds a
        // host that is gone.
        AppNavigator::instance().setHost(nullptr);
        m_window.reset();
        // A page still drawn on a reader uses the fonts and the print service
        // taken down next: it ends first.
        readPool().waitForDone();
        PrintingService::setPrintService(nullptr);
        FileDialogs::setInstance(nullptr);
        // Undoes the missing font that documentThatCannotBeBuilt() installs, which would otherwise
        // carry over into the tests after it.
        PdfFonts::setAssets({}, {}, {});
    }

    // Drawn width and raster by window class and roll; A4 pages are wider.
    void previewSizeFollowsWindowAndRoll_data() {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<int>("window");
        QTest::addColumn<double>("mm");
        QTest::addColumn<int>("drawnWidth");
        QTest::addColumn<double>("dpi");
        // 599 and 600 stand on either side of the step from narrow to medium. A 58 mm roll is
        // drawn in proportion to the 80 mm one: 200 × 58 / 80 = 145 and, in a wide window, 280 ×
        // 58 / 80 = 203.
        QTest::addRow("narrow 80 mm") << true << 599 << 80.0 << 200 << 150.0;
        QTest::addRow("narrow 58 mm") << true << 599 << 58.0 << 145 << 150.0;
        QTest::addRow("medium 80 mm") << true << 600 << 80.0 << 240 << 150.0;
        QTest::addRow("wide 80 mm") << true << 1024 << 80.0 << 280 << 200.0;
        QTest::addRow("wide 58 mm") << true << 1024 << 58.0 << 203 << 200.0;
        // A4 has no roll, so mm stays at 80 here to keep the test from clicking a selector that
        // does not exist.
        QTest::addRow("A4 narrow") << false << 599 << 80.0 << 360 << 150.0;
        QTest::addRow("A4 wide") << false << 1280 << 80.0 << 760 << 200.0;
    }
    void previewSizeFollowsWindowAndRoll() {
        QFETCH(bool, receipt);
        QFETCH(int, window);
        QFETCH(double, mm);
        QFETCH(int, drawnWidth);
        QFETCH(double, dpi);
        InvoicePreviewScreen* screen = open(receipt, window);
        // The screen opens at 80 mm, so a click is needed just for the other roll. It comes before
        // renderedView(), because a new width builds a new view.
        if (mm != 80.0) screen->selector()->segment(mm)->click();
        PdfPreviewView* view = renderedView(screen);

        const QRect page = view->pages()->pageRect(0);
        QCOMPARE(page.width(), drawnWidth);
        QCOMPARE(page.left(), PreviewPages::kSpace);
        QCOMPARE(view->rasterDpi(), dpi);
        const QImage& image = view->pageImages().first();
        // The raster follows the paper size and the dpi, not the drawn width. For 80 mm, 226.77
        // points at 200 dpi give 629.9, rounded up to 630 pixels, though the page is drawn 280
        // wide.
        QCOMPARE(image.width(), qCeil(view->pagePoints().width() * dpi / 72.0));
    }

    // A new width builds a new preview of a narrower receipt; the same
    // width again keeps the one shown.
    void choosingAWidthRebuildsThePreview() {
        InvoicePreviewScreen* screen = open(true, 599);
        PaperWidthSelector* selector = screen->selector();
        QVERIFY(selector && selector->isVisible());
        QVERIFY(selector->segment(80)->isChecked());
        QVERIFY(!selector->segment(58)->isChecked());
        // A QPointer turns null when the view is deleted, which is how the test below sees that
        // the old preview is really gone.
        QPointer<PdfPreviewView> at80 = renderedView(screen);
        QCOMPARE(at80->pagePoints().width(), 80 * 72 / 25.4);
        // Kept as a number now, because the view and its images are gone by the time the ratio is
        // taken.
        const int width80 = at80->pageImages().first().width();

        QTest::mouseClick(selector->segment(58), Qt::LeftButton);
        QCOMPARE(screen->paperWidth(), 58.0);
        QVERIFY(selector->segment(58)->isChecked());
        QVERIFY(!selector->segment(80)->isChecked());
        QTRY_VERIFY(at80.isNull());
        PdfPreviewView* at58 = renderedView(screen);
        // 58 mm × 72 / 25.4 = 164.41 points.
        QVERIFY(qAbs(at58->pagePoints().width() - 164.41) < 0.01);
        // At 150 dpi the images are 343 and 473 pixels wide, a ratio of 0.7252 against 58 / 80 =
        // 0.725. The tolerance covers the rounding up of both widths.
        const double ratio = double(at58->pageImages().first().width()) / width80;
        QVERIFY2(qAbs(ratio - 0.725) < 0.005, qPrintable(QString::number(ratio)));
        // The margin is 3 mm, given in points: about 8.5.
        QCOMPARE(InvoicePreviewTestAccess::rollFormat(*screen).margin(), 3 * 72 / 25.4);

        QTest::mouseClick(selector->segment(58), Qt::LeftButton);
        // The same pointer means that nothing was rebuilt. The segment must also stay checked
        // rather than toggle off on a second click.
        QCOMPARE(screen->previewView(), at58);
        QVERIFY(selector->segment(58)->isChecked());

        // The print dialog gets the roll that is shown.
        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        QCOMPARE(m_printer->calls.size(), 1);
        const auto& call = m_printer->calls.first();
        QVERIFY(call.layout);
        QVERIFY(qAbs(call.layout->pageSize.width() - 164.41) < 0.01);
        QVERIFY(call.pdf.startsWith("%PDF"));
        QCOMPARE(call.jobName, QStringLiteral("Receipt ") + kNumber);
    }

    void a4ModeHasNoWidthChoice() {
        InvoicePreviewScreen* screen = open(false);
        // A null selector is the mark of A4 mode, so code that uses selector() has to know the
        // mode first. The search through the children confirms that none was built and left
        // unreachable.
        QVERIFY(!screen->selector());
        QVERIFY(screen->findChildren<PaperWidthSelector*>().isEmpty());
        PdfPreviewView* view = renderedView(screen);
        // 210 × 297 mm in points: 210 × 72 / 25.4 = 595.28 and 297 × 72 / 25.4 = 841.89.
        QVERIFY(qAbs(view->pagePoints().width() - 595.28) < 0.5);
        QVERIFY(qAbs(view->pagePoints().height() - 841.89) < 0.5);

        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        QCOMPARE(m_printer->calls.size(), 1);
        QCOMPARE(m_printer->calls.first().layout->pageSize, view->pagePoints());
        QCOMPARE(m_printer->calls.first().jobName, QStringLiteral("Invoice ") + kNumber);
    }

    // Only a print that happened is reported as one.
    void printReportsWhatHappened_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QString>("result");
        using O = FakePrintService::Outcome;
        // The result column holds the one toast expected once the dialog has closed; an empty
        // string means that no toast may remain.
        QTest::addRow("printed, English") << "en" << int(O::printed) << "info: Printing..."
                                          << "success: Invoice sent to printer";
        QTest::addRow("printed, Arabic") << "ar" << int(O::printed) << "info: جاري الطباعة..."
                                         << "success: تم إرسال الفاتورة للطباعة";
        QTest::addRow("dialog cancelled") << "en" << int(O::cancelled) << "info: Printing..."
                                          << "";
        QTest::addRow("print system fails") << "en" << int(O::fails) << "info: Printing..."
                                            << "error: Printing error: printer on fire";
        // The lead-in is translated, while the message carried by PrintError is shown as it was
        // thrown.
        QTest::addRow("print system fails, Arabic") << "ar" << int(O::fails) << "info: جاري الطباعة..."
                                                    << "error: خطأ في الطباعة: printer on fire";
    }
    void printReportsWhatHappened() {
        QFETCH(QString, language);
        QFETCH(int, outcome);
        QFETCH(QString, progress);
        QFETCH(QString, result);
        setLanguage(language);
        // Set before the click, because the fake reads it while the dialog call is running.
        m_printer->outcome = FakePrintService::Outcome(outcome);
        InvoicePreviewScreen* screen = open(true);

        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        QCOMPARE(m_printer->calls.size(), 1);
        // This list was taken inside the dialog call, so it proves that the progress note was
        // already up when the dialog opened.
        QCOMPARE(m_printer->calls.first().toastsWhileOpen, QStringList{progress});
        // The outcome replaces the progress note; a cancelled dialog leaves
        // nothing that claims a print.
        QCOMPARE(toasts(), result.isEmpty() ? QStringList() : QStringList{result});
    }

    // Sharing saves the PDF under the offered name where the user chooses.
    void shareSavesThePdf_data() {
        QTest::addColumn<QString>("answer");  // "" = cancelled; "%1" is the temp folder
        QTest::addColumn<QString>("result");
        QTest::addRow("saved") << "%1/invoice_SINV-2503-00042.pdf"
                               << "success: Shared successfully";
        QTest::addRow("cancelled") << ""
                                   << "";
        QTest::addRow("folder cannot be written") << "%1/not-a-folder/invoice.pdf"
                                                  << "error: Error sharing report: ";
    }
    void shareSavesThePdf() {
        QFETCH(QString, answer);
        QFETCH(QString, result);
        QTemporaryDir dir;
        // A plain file that carries the name of a folder. Saving to a path beneath it has to fail,
        // without depending on the permissions of whoever runs the test. It is also why each
        // expected listing below contains this name.
        QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // For the cancelled row the recorder's answer is left unset, which stands for a user who
        // chose no path.
        if (!answer.isEmpty()) m_dialogs->answer = answer.arg(dir.path());
        QStringList whileOpen;
        m_dialogs->onOpen = [&](const SaveFileRequest&) { whileOpen = toasts(); };
        InvoicePreviewScreen* screen = open(true);
        // Moves off the 80 mm the screen opened with, so the page width found in the saved file
        // shows which roll was shared. The share click follows without waiting for the new preview
        // to be rendered.
        QTest::mouseClick(screen->selector()->segment(58), Qt::LeftButton);

        QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
        QCOMPARE(m_dialogs->requests.size(), 1);
        QCOMPARE(m_dialogs->requests.first().suggestedName, QStringLiteral("invoice_SINV-2503-00042.pdf"));
        QCOMPARE(m_dialogs->requests.first().extension, QStringLiteral("pdf"));
        QCOMPARE(whileOpen, QStringList{QStringLiteral("info: Preparing to share...")});

        const QStringList after = toasts();
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        // Three endings: saved, cancelled and failed. In the last two the blocker must be the sole
        // file in the folder, so no partial PDF is left there.
        if (result.startsWith(QStringLiteral("success"))) {
            QCOMPARE(after, QStringList{result});
            // entryList() sorts by name, so the invoice comes before the blocker.
            QCOMPARE(files,
                     (QStringList{QStringLiteral("invoice_SINV-2503-00042.pdf"), QStringLiteral("not-a-folder")}));
            QFile saved(*m_dialogs->answer);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            const QByteArray bytes = saved.readAll();
            QVERIFY(bytes.startsWith("%PDF"));
            // 58 × 72 / 25.4 = 164.409449 to six decimals. The search works on the raw bytes, so
            // the page size has to be written as plain text in the file.
            QVERIFY2(bytes.contains("164.409449"), "the PDF of the roll shown, 58 mm");
        } else if (result.isEmpty()) {
            QCOMPARE(after, QStringList());
            QCOMPARE(files, QStringList{QStringLiteral("not-a-folder")});
        } else {
            QCOMPARE(after.size(), 1);
            // Compared by its beginning, since the reason that follows is not fixed by this test.
            QVERIFY2(after.first().startsWith(result), qPrintable(after.first()));
            QCOMPARE(files, QStringList{QStringLiteral("not-a-folder")});
        }
    }

    // Without its font the document cannot be made: the preview says so and
    // print and share end in their error toasts without opening a dialog.
    void documentThatCannotBeBuilt() {
        PdfFonts::setAssets({}, {}, {});
        // Set before open(), so that the preview, the print and the share all meet the missing
        // font.
        PdfFonts::setAssets(QStringLiteral("fonts/missing-regular.ttf"), QString(), QString());
        setLanguage(QStringLiteral("ar"));
        InvoicePreviewScreen* screen = open(true);
        QTRY_VERIFY(screen->previewView()->hasError());
        QVERIFY(!screen->previewView()->isRendered());
        QVERIFY(screen->previewView()->findChild<QWidget*>(QStringLiteral("previewError"))->isVisible());

        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        QVERIFY(m_printer->calls.isEmpty());
        QStringList shown = toasts();
        // Just the error remains: the progress note is no longer among the toasts.
        QVERIFY2(shown.size() == 1 && shown.last().startsWith(QStringLiteral("error: خطأ في الطباعة: ")),
                 qPrintable(shown.join(QLatin1Char('|'))));

        QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
        QVERIFY(m_dialogs->requests.isEmpty());
        shown = toasts();
        // The print error is still on screen, so the share error comes second and is the last in
        // the list.
        QVERIFY2(shown.size() == 2 && shown.last().startsWith(QStringLiteral("error: خطأ في مشاركة التقرير: ")),
                 qPrintable(shown.join(QLatin1Char('|'))));
    }

    // Ctrl + wheel and Ctrl + 0 zoom the pages; enlarged pages get a finer raster.
    void zoom() {
        InvoicePreviewScreen* screen = open(true);
        PdfPreviewView* view = renderedView(screen);
        QWidget* viewport = view->scrollArea()->viewport();
        // Sends one event for all the notches together. Qt counts 120 units to a notch, so
        // wheel(6) is a single event with a delta of 720.
        const auto wheel = [&](int notches) {
            const QPointF at(viewport->width() / 2.0, 40);
            QWheelEvent event(at, viewport->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        };
        wheel(1);
        // One notch is a factor of 1.25: 280 × 1.25 = 350. The 200 dpi raster is 630 pixels wide,
        // still enough for that, so it stays.
        QCOMPARE(view->pages()->pageRect(0).width(), 350);
        QCOMPARE(view->rasterDpi(), 200.0);
        // Seven notches in all would give 1.25^7, about 4.8, but the zoom stops at its maximum:
        // 1120 / 280 = 4.
        wheel(6);
        QCOMPARE(view->zoom(), PdfPreviewView::kMaxZoom);
        QCOMPARE(view->pages()->pageRect(0).width(), 1120);
        // 1120 drawn pixels are more than the 630 rendered ones, so a finer raster is made. It
        // arrives later, hence the polling, and it may not go above 300 dpi.
        QTRY_VERIFY(view->rasterDpi() > 200);
        QVERIFY(view->rasterDpi() <= 300);
        QVERIFY(view->scrollArea()->verticalScrollBar()->maximum() > 0);
        m_window->activateWindow();
        // Keyboard focus takes effect in an active window, so the key press below has to wait for
        // this.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        view->scrollArea()->setFocus();
        QTest::keyClick(view->scrollArea(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view->pages()->pageRect(0).width(), 280);
        // Ten notches down would leave about a tenth of the size, but the page stops at half: 280
        // / 2 = 140.
        wheel(-10);
        QCOMPARE(view->pages()->pageRect(0).width(), 140);
    }

    // The page on the screen is the rendered page smoothed to the drawn
    // size, also when the zoom changed while the pages were being rendered.
    // The pages of a long document are drawn side by side on the free read
    // threads: each must still come back in its own place.
    void everyPageOfALongDocumentComesInItsPlace() {
        // Each page has its own look: the square moves 25 points to the right and its red grows by
        // 40 from page to page, so page 0 has it at x = 10 with red 0 and page 5 at x = 135 with
        // red 200. Two pages that changed places would not match.
        const auto document = [] {
            pdf::Document made;
            made.pageSize = QSizeF(200, 280);
            for (int i = 0; i < 6; ++i) {
                pdf::Page page;
                page.fill(QRectF(10 + 25 * i, 20, 20, 20), QColor(40 * i, 0, 200));
                made.pages.push_back(page);
            }
            return made;
        };
        PdfPreviewView view(document, 300, 96);
        view.resize(400, 600);
        view.show();
        QTRY_VERIFY(view.isRendered());
        QVERIFY(!view.hasError());
        // Built a second time from the same function and rendered here page by page, at the dpi
        // the view really used, so the images can be compared exactly.
        const pdf::Document expected = document();
        QCOMPARE(view.pageImages().size(), 6);
        for (int i = 0; i < 6; ++i) {
            const QImage& shown = view.pageImages().at(i);
            QCOMPARE(shown, expected.toImage(i, view.rasterDpi()));
        }
    }

    void thePageShownIsTheRenderedPageAtItsDrawnSize_data() {
        QTest::addColumn<int>("notches");
        // Two notches make 1.25 × 1.25 = 1.5625, so a page 280 wide is drawn at 437.5. That
        // fraction brings the rounding to whole pixels into the check.
        QTest::addRow("as opened") << 0;
        QTest::addRow("zoomed before the pages came") << 2;
    }
    void thePageShownIsTheRenderedPageAtItsDrawnSize() {
        QFETCH(int, notches);
        InvoicePreviewScreen* screen = open(true);
        // Taken without renderedView(), because the second row has to change the zoom before the
        // pages arrive.
        PdfPreviewView* view = screen->previewView();
        if (notches > 0) {
            // The rendering has started on its worker.
            QCoreApplication::processEvents();
            for (int i = 0; i < notches; ++i) view->setZoom(view->zoom() * 1.25);
        }
        QTRY_VERIFY(view->isRendered());
        // The pages being rendered does not yet mean that they are laid out at the new zoom, so
        // the drawn width is waited for on its own.
        QTRY_COMPARE(view->pages()->displayWidth(), view->pageWidth() * view->zoom());

        const QRect page = view->pages()->pageRect(0);
        const double drawnWidth = view->pageWidth() * view->zoom();
        const QImage& rendered = view->pageImages().first();
        const QSizeF points = view->pagePoints();
        // Width and height are rounded separately, which is why the aspect ratio is ignored:
        // keeping it could shift one side by a pixel. Both images end up as RGB32, so a difference
        // in format cannot fail the comparison.
        const QImage expected = rendered
                                    .scaled(qRound(drawnWidth), qRound(drawnWidth * points.height() / points.width()),
                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(page.size(), expected.size());
        // Inside the page's frame line, pixel for pixel.
        const QImage shown = view->pages()->grab(page).toImage().convertToFormat(QImage::Format_RGB32);
        // Two pixels are left out on each side, because the frame line is drawn there over the
        // page. The grab starts at the page's corner, so the rectangle starts at 0, 0.
        const QRect inside = QRect(QPoint(0, 0), page.size()).adjusted(2, 2, -2, -2);
        QCOMPARE(shown.copy(inside), expected.copy(inside));
    }

    // Around a page, a soft edge and a frame line, put down as they are
    // drawn around a page of its size, for a receipt and an A4 page alike.
    void eachPageHasItsEdgeAroundIt_data() {
        QTest::addColumn<bool>("receipt");
        QTest::addRow("receipt") << true;
        QTest::addRow("A4") << false;
    }
    void eachPageHasItsEdgeAroundIt() {
        QFETCH(bool, receipt);
        PdfPreviewView* view = renderedView(open(receipt, 1280));
        PreviewPages* pages = view->pages();
        // Rendered pages may not have been laid out yet, and an empty rectangle would give nothing
        // to compare.
        QTRY_VERIFY(!pages->pageRect(0).isEmpty());
        const QRect page = pages->pageRect(0);
        const QImage shown = pages->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // On the ground around the pages, as it shows a few pixels off the edge.
        QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
        // The ground colour is taken from the picture itself, two pixels outside the edge's
        // corner, so the test holds whatever colour the view has behind its pages.
        expected.fill(shown.pixelColor(PreviewPages::edgeOf(page).topLeft() - QPoint(2, 2)));
        QPainter painter(&expected);
        PreviewPages::paintEdge(painter, page);
        painter.end();
        const QRegion rim = QRegion(PreviewPages::edgeOf(page)) - QRegion(page);
        // The edge has to reach past the page on all four sides. An empty rim would let the loop
        // below pass without comparing a pixel.
        QVERIFY(rim.rectCount() >= 4);
        // The edge's layers are laid on each other before the ground: a
        // channel may round one step apart.
        int apart = 0;
        // QRect's bottom() and right() are the last pixels inside, so both loops include them. The
        // largest difference in any colour channel is kept; alpha is not compared.
        for (const QRect& strip : rim)
            for (int y = strip.top(); y <= strip.bottom(); ++y)
                for (int x = strip.left(); x <= strip.right(); ++x) {
                    const QRgb a = shown.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    apart = std::max({apart, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
        QVERIFY2(apart <= 1, qPrintable(QString::number(apart)));
    }

    void backPopsThePage() {
        QPointer<InvoicePreviewScreen> screen = open(true);
        QSignalSpy closed(screen.data(), &InvoicePreviewScreen::closed);
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        // Reported during the click itself, before the screen is deleted.
        QCOMPARE(closed.size(), 1);
        QCOMPARE(AppNavigator::instance().depth(), 1);
        QCOMPARE(qobject_cast<QLabel*>(AppNavigator::instance().current())->text(), QStringLiteral("sales"));
        QTRY_VERIFY(screen.isNull());
        // Counted again once the screen is gone: its destruction must not report a second time.
        // The spy keeps its records after the sender is deleted.
        QCOMPARE(closed.size(), 1);
    }

    // A page removed with the whole stack (sign-out) still reports closed.
    void removedWithTheStackStillCloses() {
        QPointer<InvoicePreviewScreen> screen = open(false);
        QSignalSpy closed(screen.data(), &InvoicePreviewScreen::closed);
        AppNavigator::instance().replaceAll(new QLabel(QStringLiteral("login")));
        // The count is read after the deletion, so it covers a signal sent at any point on the way
        // out.
        QTRY_VERIFY(screen.isNull());
        QCOMPARE(closed.size(), 1);
    }

    // A page taken down lets go of its rendered pages soon after (on a
    // worker, so the turn that takes it down does not free them).
    void aPageTakenDownLetsGoOfItsPages() {
        QPointer<InvoicePreviewScreen> screen = open(false);
        // This copy shares its pixels with the view. isDetached() stays false while anyone else
        // holds them and turns true when this is the last holder. Nothing may write to it in
        // between, as that would detach it at once.
        QImage kept = renderedView(screen)->pageImages().first();
        QVERIFY(!kept.isDetached());
        AppNavigator::instance().replaceAll(new QLabel(QStringLiteral("login")));
        QTRY_VERIFY(screen.isNull());
        QTRY_VERIFY(kept.isDetached());
    }

    // The real save dialog: it offers the name, adds the extension when the
    // user types none, and a cancel is no path.
    void qtSaveDialog() {
        QTemporaryDir dir;
        QtFileDialogs dialogs;
        SaveFileRequest request{QStringLiteral("Share"), QStringLiteral("invoice_SINV-1.pdf"), QStringLiteral("PDF"),
                                QStringLiteral("pdf")};
        QString offered;
        // Must be called before saveFile(), which blocks in the dialog's own event loop: the timer
        // fires inside that loop and plays the user. The typed text is captured by value, since
        // this call has returned by then.
        const auto answer = [&](const QString& typed) {
            QTimer::singleShot(50, [&, typed] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                // Read before anything is typed, so it is the name the dialog offered by itself.
                offered = dialog->selectedFiles().value(0);
                if (typed.isEmpty()) return dialog->reject();
                // The typed name has no folder, so the dialog has to stand in the temporary one
                // for the result to land there.
                dialog->setDirectory(dir.path());
                // This is the object name of the line edit in Qt's own dialog, so the step depends
                // on that dialog being used rather than the platform's.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (name) name->setText(typed);
                // Called by name because QFileDialog declares accept() as protected.
                QMetaObject::invokeMethod(dialog, "accept");
            });
        };
        answer(QStringLiteral("shared"));
        QCOMPARE(dialogs.saveFile(nullptr, request).value_or(QStringLiteral("(cancelled)")),
                 dir.filePath(QStringLiteral("shared.pdf")));
        // Checked before the second answer, which overwrites the offered name.
        QCOMPARE(QFileInfo(offered).fileName(), QStringLiteral("invoice_SINV-1.pdf"));
        answer(QString());
        QCOMPARE(dialogs.saveFile(nullptr, request), std::nullopt);
    }

    void textsAndDirectionFollowTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("share");
        // The title depends on both the mode and the language, the two tooltips on the language
        // alone.
        QTest::addRow("receipt, English") << "en" << true << "Payment Receipt"
                                          << "Print"
                                          << "Share";
        QTest::addRow("receipt, Arabic") << "ar" << true << "إيصال الدفع"
                                         << "طباعة"
                                         << "مشاركة";
        QTest::addRow("A4, English") << "en" << false << "Invoice"
                                     << "Print"
                                     << "Share";
        QTest::addRow("A4, Arabic") << "ar" << false << "فاتورة"
                                    << "طباعة"
                                    << "مشاركة";
    }
    void textsAndDirectionFollowTheLanguage() {
        QFETCH(QString, language);
        QFETCH(bool, receipt);
        QFETCH(QString, title);
        QFETCH(QString, print);
        QFETCH(QString, share);
        setLanguage(language);
        InvoicePreviewScreen* screen = open(receipt);
        QCOMPARE(screen->titleLabel()->text(), title);
        QCOMPARE(screen->printButton()->toolTip(), print);
        QCOMPARE(screen->shareButton()->toolTip(), share);

        // Back at the start of the bar, print then share at its end, the
        // title in the middle of the window.
        const auto x = [&](QWidget* w) { return w->mapTo(m_window.get(), QPoint(w->width() / 2, 0)).x(); };
        const bool rtl = language == QStringLiteral("ar");
        // In English the order from the left is back, print, share; in Arabic it is mirrored to
        // share, print, back, so both comparisons turn around with the direction.
        QCOMPARE(x(screen->backButton()) < x(screen->printButton()), !rtl);
        QCOMPARE(x(screen->printButton()) < x(screen->shareButton()), !rtl);
        QVERIFY(qAbs(x(screen->titleLabel()) - m_window->width() / 2) <= 1);
        // The gap between the share button and the window's edge at the end of the bar: the left
        // edge in Arabic, the right one in English. In a window 1024 wide the English button ends
        // at 1016.
        const int shareEdge =
            rtl ? screen->shareButton()->mapTo(m_window.get(), QPoint(0, 0)).x()
                : m_window->width() -
                      screen->shareButton()->mapTo(m_window.get(), QPoint(screen->shareButton()->width(), 0)).x();
        QCOMPARE(shareEdge, 8);
    }

    // Under the application's sheet, as the till shows it: the page ground
    // shows around the receipt, through the view and its scroll area, and
    // the receipt itself is white paper.
    void thePageGroundShowsAroundTheReceipt() {
        // The sheet and the palette belong to the whole application and would colour later tests,
        // so both are remembered here.
        const QString sheet = qApp->styleSheet();
        const QPalette palette = QApplication::palette();
        ThemeApplier::applyCurrentLanguage();
        InvoicePreviewScreen* screen = open(true, 1440);
        PdfPreviewView* view = renderedView(screen);
        QTRY_VERIFY(!view->pages()->pageRect(0).isEmpty());
        const QImage shown = m_window->grab().toImage();
        // The page's rectangle moved into window coordinates, because the grabbed picture shows
        // the whole window.
        const QRect page(view->pages()->mapTo(m_window.get(), view->pages()->pageRect(0).topLeft()),
                         view->pages()->pageRect(0).size());
        const QPoint viewport = view->scrollArea()->viewport()->mapTo(m_window.get(), QPoint(0, 0));
        // One point just inside the scroll area and one on either side of the page, 12 pixels off
        // it. A widget that painted its own background over the ground would show in one of them.
        const QList<QPoint> ground = {{viewport.x() + 4, page.center().y()},
                                      {page.left() - 12, page.center().y()},
                                      {page.right() + 12, page.top() + 20}};
        // Put back before the colours are compared, since a failing QCOMPARE returns from the test
        // at once. The picture has been taken by then, so the checks still see the themed window.
        qApp->setStyleSheet(sheet);
        QApplication::setPalette(palette);
        for (const QPoint& at : ground) QCOMPARE(QColor(shown.pixel(at)), QColor::fromRgba(Palette::kPageGround));
        // Three pixels below the top, past the frame line.
        QCOMPARE(QColor(shown.pixel(page.center().x(), page.top() + 3)), QColor(Qt::white));
    }
};

// Supplies main() with a QApplication, which the widgets need. The test class is declared in a
// source file, so its moc output has to be included after it.
QTEST_MAIN(InvoicePreviewTest)
#include "invoice_preview_test.moc"
