#pragma once

#include "core/error/failure.h"
#include "core/services/printing/print_service.h"

#include <functional>

#include <memory>
#include <optional>

// Prints a finished document without asking: on the named printer, or on
// the first one listed when that printer is not installed.
class PrintingService {
public:
    // True when the job was handed to the print system. False when any step
    // failed, and also when the print dialog that stands in for a missing
    // printer was cancelled: nothing was printed then.
    static bool directPrint(const PrintDocument& document, const QString& jobName,
                            const std::optional<QString>& printerName = std::nullopt);

    // The print dialog for a document built only now: true when the user
    // printed, false when the dialog was cancelled, the failure when the
    // document could not be built or the print system failed.
    static Result<bool> printThroughDialog(const QString& jobName, const std::function<PrintDocument()>& build);

    // The print service in use; the CUPS service until another is set (the
    // widgets layer sets one with the print dialog, tests a fake).
    static std::shared_ptr<PrintService> printService();
    static void setPrintService(std::shared_ptr<PrintService> service);
};
