#include "core/services/printing/ui/system_print_service.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {

// The document's own page: it brings its own margins, and a roll keeps its
// own width and length. The dialog sets the page to the chosen printer's or
// the locale's default size whenever a printer is picked in it, so this is
// set again once it has closed.
void applyDocumentPage(QPrinter& printer, const pdf::Document& document) {
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(document.pageSize, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PrintError(QStringLiteral("Cannot write ") + path);
}

}  // namespace

void SystemPrintService::preparePrinter(QPrinter& printer, const QString& jobName, const PrintDocument& document) {
    printer.setDocName(jobName);
    printer.setCreator(QStringLiteral("Tallora POS"));
    if (!document.layout) return;
    applyDocumentPage(printer, *document.layout);
    printer.setFromTo(0, 0);
}

bool SystemPrintService::printWithDialog(const QString& jobName, const PrintDocument& document) {
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, jobName, document);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(jobName);
    if (document.layout) dialog.setMinMax(1, static_cast<int>(document.layout->pages.size()));
    if (dialog.exec() != QDialog::Accepted) return false;
    printOn(printer, jobName, document);
    return true;
}

void SystemPrintService::printOn(QPrinter& printer, const QString& jobName, const PrintDocument& document) {
    if (document.layout) {
        const bool range = printer.printRange() == QPrinter::PageRange;
        const int from = range ? printer.fromPage() : 0;
        const int to = range ? printer.toPage() : 0;
        // A file gets the same PDF as a share: the page size to the hundredth
        // of a point (a painted file is cut to whole points) and the title.
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            const QByteArray bytes = document.layout->range(from, to).toPdf();
            if (bytes.isEmpty()) throw PrintError(QStringLiteral("Cannot write ") + printer.outputFileName());
            writeFile(printer.outputFileName(), bytes);
            return;
        }
        applyDocumentPage(printer, *document.layout);
        if (!document.layout->print(printer, from, to))
            throw PrintError(QStringLiteral("Cannot print on ") + printer.printerName());
        return;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        writeFile(printer.outputFileName(), document.pdf);
        return;
    }
    printPdf(PrinterInfo{printer.printerName(), printer.printerName()}, jobName, document.pdf);
}
