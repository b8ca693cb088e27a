/*
 * Holds the one print service of the process behind a mutex and runs print requests through it.
 * Direct printing lists the printers, picks one and sends the finished PDF, and turns exceptions
 * from these steps into false; the dialog route builds its document first and turns them into a
 * Failure with the message.
 */
#include "core/services/printing/printing_service.h"

#include "core/services/printing/cups_print_service.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::shared_ptr<PrintService> g_service;

}  // namespace

std::shared_ptr<PrintService> PrintingService::printService() {
    std::lock_guard lock(g_mutex);
    // Created on first use; setting a null service brings this default back on the next call.
    if (!g_service) g_service = std::make_shared<CupsPrintService>();
    return g_service;
}

void PrintingService::setPrintService(std::shared_ptr<PrintService> service) {
    std::lock_guard lock(g_mutex);
    g_service = std::move(service);
}

bool PrintingService::directPrint(const PrintDocument& document, const QString& jobName,
                                  const std::optional<QString>& printerName) {
    // The copied pointer keeps this service alive through the job even if another is set
    // meanwhile; the lock is already released.
    const std::shared_ptr<PrintService> service = printService();
    try {
        const QList<PrinterInfo> printers = service->listPrinters();
        if (printerName && !printerName->isEmpty()) {
            if (printers.isEmpty()) throw PrintError(QStringLiteral("No printers found"));
            // An exact match only; a printer that is not installed (any more)
            // sends the job to the first one listed rather than nowhere.
            const PrinterInfo* chosen = &printers.first();
            for (const PrinterInfo& printer : printers) {
                if (printer.name == *printerName) {
                    chosen = &printer;
                    break;
                }
            }
            service->printPdf(*chosen, jobName, document.pdf);
            return true;
        }
        if (!printers.isEmpty()) {
            service->printPdf(printers.first(), jobName, document.pdf);
            return true;
        }
        // Reached only when no printer is listed and none was asked for by name.
        return service->printWithDialog(jobName, document);
    } catch (...) {
        return false;
    }
}

Result<bool> PrintingService::printThroughDialog(const QString& jobName, const std::function<PrintDocument()>& build) {
    try {
        const PrintDocument document = build();
        return printService()->printWithDialog(jobName, document);
    } catch (const std::exception& error) {
        return fail(Failure(QString::fromStdString(error.what())));
    } catch (...) {
        return fail(Failure(QStringLiteral("Unknown error")));
    }
}
