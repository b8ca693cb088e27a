#include "core/services/printing/ui/system_print_service.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

void SystemPrintService::preparePrinter(QPrinter& printer, const QString& jobName, const PrintDocument& document) {
    printer.setDocName(jobName);
    printer.setCreator(QStringLiteral("Tallora POS"));
    if (!document.layout) return;
    // The document brings its own margins; a roll keeps its own width.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(document.layout->pageSize, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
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
        if (!document.layout->print(printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0))
            throw PrintError(QStringLiteral("Cannot print on ") + printer.printerName());
        return;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        QSaveFile file(printer.outputFileName());
        if (printer.outputFileName().isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(document.pdf) != document.pdf.size() || !file.commit())
            throw PrintError(QStringLiteral("Cannot write ") + printer.outputFileName());
        return;
    }
    printPdf(PrinterInfo{printer.printerName(), printer.printerName()}, jobName, document.pdf);
}
