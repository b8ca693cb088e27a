#include "core/services/printing/ui/system_print_service.h"
#include "features/invoice/domain/invoice_pdf_service.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

pdf::Document receipt(int lines) {
    InvoiceData data;
    data.invoiceNumber = QStringLiteral("SINV-2503-00042");
    data.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5));
    for (int i = 1; i <= lines; ++i) data.lines.append(InvoiceLine::make(QStringLiteral("Latte %1").arg(i), 14, 1));
    data.total = 14 * lines;
    DocumentStore store;
    store.name = QStringLiteral("Tallora Cafe");
    store.invoiceLanguage = QStringLiteral("en");
    return InvoicePdfService::receiptDocument(data, 80, store);
}

QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class SystemPrintServiceTest : public QObject {
    Q_OBJECT

private slots:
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
        QVERIFY(!service->printWithDialog(QStringLiteral("Receipt SINV-2503-00042"), PrintDocument(receipt(2))));
        QVERIFY(sawDialog);

    }

    // After the dialog: the pages are painted onto the chosen printer in
    // the document's own page size, as real text.
    void acceptedDialogPaintsTheDocumentOnThePrinter() {
        QTemporaryDir dir;
        const pdf::Document document = receipt(12);
        QPrinter printer(QPrinter::HighResolution);
        SystemPrintService::preparePrinter(printer, QStringLiteral("Receipt SINV-2503-00042"), PrintDocument(document));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("painted.pdf")));
        QCOMPARE(printer.pageLayout().fullRectPoints().width(), 227);
        SystemPrintService service(QStringLiteral("/nonexistent/cups.sock"));
        service.printOn(printer, QStringLiteral("Receipt SINV-2503-00042"), PrintDocument(document));
        const QString text = pdfText(printer.outputFileName());
        QVERIFY2(text.contains(QStringLiteral("Latte 12")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Simplified Tax Invoice")));

        // Bare bytes are written as they are.
        printer.setOutputFileName(dir.filePath(QStringLiteral("bytes.pdf")));
        service.printOn(printer, QStringLiteral("Kitchen #3"), PrintDocument(document.toPdf()));
        QFile written(printer.outputFileName());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith("%PDF"));
    }
};

QTEST_MAIN(SystemPrintServiceTest)
#include "system_print_service_test.moc"
