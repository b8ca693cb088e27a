// The system print dialog as staff meet it: the test answers the real
// dialog (a printer or "Print to File (PDF)" chosen in it, then Print) and
// checks what comes out on the queue or in the file, on the printer as the
// dialog left it.

#include "core/invoice/document_tools.h"
#include "core/services/printing/printing_service.h"
#include "core/services/printing/ui/system_print_service.h"
#include "core/ui/navigation/app_navigator.h"
#include "core/utils/money.h"
#include "shared/documents/invoice_pdf_service.h"
#include "features/invoice/ui/invoice_preview_screen.h"
#include "support/cups_test_server.h"
#include "support/modal_helpers.h"
#include "support/invoice_preview_test_access.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cups/cups.h>

#include <memory>

using namespace doctest_tools;

namespace {

const QString kVat = QStringLiteral("300000000000003");

DocumentStore bilingualStore() {
    DocumentStore store;
    store.name = QStringLiteral("Tallora Cafe");
    store.vat = kVat;
    store.invoiceLanguage = QStringLiteral("both");
    store.vatRate = 0.15;
    return store;
}

// A sale of `lines` lines, Arabic and English names by turns.
InvoiceData sale(int lines) {
    InvoiceData data;
    data.invoiceNumber = QStringLiteral("SINV-2503-00042");
    data.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5));
    data.cashierName = QStringLiteral("Sara");
    for (int i = 1; i <= lines; ++i) {
        const QString name = i % 2 ? QStringLiteral("Latte %1").arg(i) : QStringLiteral("كرواسون %1").arg(i);
        data.lines.append(InvoiceLine::make(name, 14, 1 + i % 3));
        data.total += data.lines.last().total;
    }
    return data;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The QR codes on the first page as a phone reads them from paper: the PDF
// rendered at 150 dpi by poppler, then scanned.
QStringList scannedQr(const QByteArray& pdfBytes) {
    QTemporaryDir dir;
    const QString pdf = writeTemp(dir, QStringLiteral("doc.pdf"), pdfBytes);
    const QString png = dir.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, png});
    return decodeQr(QImage(png + QStringLiteral(".png")));
}

// The print dialog answered as a user does: the printer whose entry reads
// `printer` picked (for the file printer, `file` typed as its file name),
// then Print pressed. `answered` tells that the dialog was there.
void answerPrintDialog(const QString& printer, const QString& file, bool* answered) {
    whenModalOpens([printer, file, answered](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        QVERIFY(dialog);
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        QVERIFY(printers);
        const int index = printers->findText(printer, Qt::MatchContains);
        QVERIFY2(index >= 0, qPrintable(printer));
        printers->setCurrentIndex(index);
        if (!file.isEmpty()) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(name && name->isEnabled());
            name->setText(file);
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Ok));
        *answered = true;
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
}

// The file printer's entry in the dialog.
const QString kPrintToFile = QStringLiteral("(PDF)");

}  // namespace

class SystemPrintServiceTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        AppNavigator::instance().setHost(nullptr);
        PrintingService::setPrintService(nullptr);
        InvoicePdfService::setStoreLoader({});
        cupsSetServer(nullptr);
    }

    // The user closes the dialog without printing: the caller hears so.
    void cancelledDialogIsNotAPrint() {
        auto service = std::make_shared<SystemPrintService>(QStringLiteral("/nonexistent/cups.sock"));
        bool sawDialog = false;
        QTimer::singleShot(100, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                sawDialog = true;
                dialog->reject();
            }
        });
        QVERIFY(!service->printWithDialog(
            QStringLiteral("Receipt SINV-2503-00042"),
            PrintDocument(InvoicePdfService::receiptDocument(sale(2), 80, bilingualStore()))));
        QVERIFY(sawDialog);
    }

    // A long bilingual receipt printed from its preview to "Print to File
    // (PDF)": the file is the whole roll, 80 mm wide and as long as the
    // receipt, ending with the total and a QR code that scans.
    void aLongReceiptPrintedFromItsPreviewToAFileIsTheWholeRoll() {
        InvoicePdfService::setStoreLoader([] { return Result<DocumentStore>(bilingualStore()); });
        PrintingService::setPrintService(
            std::make_shared<SystemPrintService>(QStringLiteral("/nonexistent/cups.sock")));
        QStackedWidget window;
        window.resize(1024, 800);
        AppNavigator::instance().setHost(&window);
        AppNavigator::instance().push(new QLabel(QStringLiteral("sales")));
        const InvoiceData data = sale(40);
        auto* preview = new InvoicePreviewScreen(data, true);
        AppNavigator::instance().push(preview);
        window.show();
        const pdf::Document shown = InvoicePreviewTestAccess::buildDocument(*preview);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("receipt.pdf"));
        bool answered = false;
        answerPrintDialog(kPrintToFile, file, &answered);
        QTest::mouseClick(preview->printButton(), Qt::LeftButton);
        QVERIFY(answered);
        const QByteArray pdf = readFile(file);
        QVERIFY2(pdf.startsWith("%PDF"), "nothing was written");

        const PdfInfo info = pdfInfo(pdf);
        QCOMPARE(info.pages, 1);
        QCOMPARE(qRound(info.width * 100), 22677);
        QCOMPARE(info.height, shown.pageSize.height());

        // After the last line: the totals, the QR caption and the thanks, all on the page.
        const QString text = pdfToText(pdf, 1);
        const qsizetype lastLine = text.lastIndexOf(QStringLiteral("Latte 39"));
        QVERIFY2(lastLine > 0, qPrintable(text));
        const QString tail = text.mid(lastLine).simplified();
        // (poppler turns the brackets of an English line in a right-to-left receipt around)
        for (const QString& expected :
             {QStringLiteral("incl. VAT"), QString::number(data.total, 'f', 2),
              QStringLiteral("ZATCA-compliant tax invoice"), QStringLiteral("Thank you for your visit")})
            QVERIFY2(tail.contains(expected),
                     qPrintable(expected + QStringLiteral(" not after the last line: ") + tail));

        const QStringList codes = scannedQr(pdf);
        QCOMPARE(codes.size(), 1);
        const auto tlv = parseTlv(QByteArray::fromBase64(codes.first().toLatin1()));
        QVERIFY(tlv);
        QCOMPARE(tlv->value(4), QString::number(data.total, 'f', 2).toLatin1());
    }

    // A print queue picked in the dialog: the job keeps the document's page,
    // whatever size picking the queue set (a roll its width and its whole
    // length, an A4 invoice A4), and the last page still ends with the total.
    void aQueueChosenInTheDialogGetsTheDocumentsOwnPage_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("media");  // what the job asks of the printer, the roll's length after the x
        QTest::addRow("80 mm roll, 40 bilingual lines")
            << QStringLiteral("roll80") << QStringLiteral("media=Custom.226.772x");
        QTest::addRow("58 mm roll") << QStringLiteral("roll58") << QStringLiteral("media=Custom.164.409x");
        QTest::addRow("A4 over two pages") << QStringLiteral("a4") << QStringLiteral("media=A4 ");
    }
    void aQueueChosenInTheDialogGetsTheDocumentsOwnPage() {
        QFETCH(QString, kind);
        QFETCH(QString, media);
        cups_test::CupsServer server;
        const QString why = server.start();
        if (!why.isEmpty()) QSKIP(qPrintable(QStringLiteral("no CUPS scheduler for this test: ") + why));
        // The dialog lists the queues of this scheduler.
        cupsSetServer(server.socket().toUtf8().constData());

        const InvoiceData data = sale(kind == QStringLiteral("roll58") ? 12 : 40);
        const pdf::Document document =
            kind == QStringLiteral("a4")
                ? InvoicePdfService::a4Document(data, QPageSize(QPageSize::A4), bilingualStore())
                : InvoicePdfService::receiptDocument(data, kind == QStringLiteral("roll80") ? 80 : 58,
                                                     bilingualStore());
        SystemPrintService service(server.socket());
        bool answered = false;
        answerPrintDialog(QStringLiteral("TalloraTest"), {}, &answered);
        QVERIFY(service.printWithDialog(QStringLiteral("Receipt SINV-2503-00042"), PrintDocument(document)));
        QVERIFY(answered);

        const QString job = server.outFolder() + QStringLiteral("/job.pdf");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(job), 30000);
        const QByteArray pdf = readFile(job);
        const PdfInfo info = pdfInfo(pdf);
        QCOMPARE(info.pages, int(document.pages.size()));
        // Painted at the printer's resolution on a page of whole points.
        QVERIFY2(qAbs(info.width - document.pageSize.width()) < 0.5, qPrintable(QString::number(info.width)));
        QVERIFY2(qAbs(info.height - document.pageSize.height()) < 0.5, qPrintable(QString::number(info.height)));
        const QString last = pdfToText(pdf, info.pages).simplified();
        QVERIFY2(last.contains(QString::number(data.total, 'f', 2)), qPrintable(last));
        if (kind != QStringLiteral("a4")) QCOMPARE(scannedQr(pdf).size(), 1);
        const QString options = QString::fromUtf8(readFile(server.outFolder() + QStringLiteral("/options.txt")));
        const QString length =
            kind == QStringLiteral("a4") ? QString() : QString::number(document.pageSize.height()) + QLatin1Char(' ');
        QVERIFY2(options.contains(media + length), qPrintable(options));
    }

    // Printed to a file, a document is its own PDF (within the pages chosen);
    // bare bytes are written as they are.
    void aFileGetsTheDocumentsOwnPdfBareBytesAsTheyAre() {
        QTemporaryDir dir;
        const pdf::Document document =
            InvoicePdfService::a4Document(sale(40), QPageSize(QPageSize::A4), bilingualStore());
        QCOMPARE(document.pages.size(), size_t(2));
        QPrinter printer(QPrinter::HighResolution);
        SystemPrintService::preparePrinter(printer, QStringLiteral("Invoice SINV-2503-00042"), PrintDocument(document));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("second.pdf")));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        SystemPrintService service(QStringLiteral("/nonexistent/cups.sock"));
        service.printOn(printer, QStringLiteral("Invoice SINV-2503-00042"), PrintDocument(document));
        const QByteArray second = readFile(printer.outputFileName());
        QCOMPARE(pdfInfo(second).pages, 1);
        QVERIFY(pdfToText(second).contains(QStringLiteral("Thank you for your business")));

        const QByteArray bytes = document.toPdf();
        printer.setOutputFileName(dir.filePath(QStringLiteral("bytes.pdf")));
        service.printOn(printer, QStringLiteral("Kitchen #3"), PrintDocument(bytes));
        QCOMPARE(readFile(printer.outputFileName()), bytes);
    }
};

QTEST_MAIN(SystemPrintServiceTest)
#include "system_print_service_test.moc"
