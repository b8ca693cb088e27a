#include "core/services/printing/ui/system_print_service.h"

#include <QApplication>
#include <QSaveFile>
#include <QPrintDialog>
#include <QPrinter>

bool SystemPrintService::printWithDialog(const QString& jobName, const PrintDocument& document) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setCreator(QStringLiteral("Tallora POS"));
    const int pageCount = document.layout ? static_cast<int>(document.layout->pages.size()) : 0;
    if (document.layout) {
        // The document brings its own margins; a roll keeps its own width.
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(document.layout->pageSize, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }

    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(jobName);
    if (pageCount > 0) dialog.setMinMax(1, pageCount);
    if (dialog.exec() != QDialog::Accepted) return false;

    if (document.layout) {
        const bool range = printer.printRange() == QPrinter::PageRange;
        if (!document.layout->print(printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0))
            throw PrintError(QStringLiteral("Cannot print on ") + printer.printerName());
        return true;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        QSaveFile file(printer.outputFileName());
        if (!file.open(QIODevice::WriteOnly) || file.write(document.pdf) != document.pdf.size() || !file.commit())
            throw PrintError(QStringLiteral("Cannot write ") + printer.outputFileName());
        return true;
    }
    printPdf(PrinterInfo{printer.printerName(), printer.printerName()}, jobName, document.pdf);
    return true;
}
