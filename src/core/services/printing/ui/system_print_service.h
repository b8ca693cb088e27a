#pragma once

#include "core/services/printing/cups_print_service.h"

// CUPS printing with the system print dialog for the cases that need one.
class SystemPrintService final : public CupsPrintService {
public:
    using CupsPrintService::CupsPrintService;

    // A document with its page description is painted onto the printer the
    // user chose, at that printer's resolution; bare PDF bytes go to the
    // chosen queue (or file) as they are. False when the user cancelled.
    bool printWithDialog(const QString& jobName, const PrintDocument& document) override;
};
