#pragma once

#include "core/services/printing/cups_print_service.h"

class QPrinter;

// CUPS printing with the system print dialog for the cases that need one.
class SystemPrintService final : public CupsPrintService {
public:
    using CupsPrintService::CupsPrintService;

    // False when the user cancelled: nothing was printed.
    bool printWithDialog(const QString& jobName, const PrintDocument& document) override;

    // The printer set up for the document before the dialog opens: its page
    // size, no margins of its own.
    static void preparePrinter(QPrinter& printer, const QString& jobName, const PrintDocument& document);
    // What an accepted dialog leads to, on the printer as the dialog left
    // it. A document with its page description keeps its own page whatever
    // size the dialog chose (a roll its width and its content's height, an
    // A4 page A4): on a queue it is painted at the printer's resolution, to
    // a file it is written as the document's own PDF; either within the
    // chosen page range. Bare PDF bytes go to the chosen file or queue as
    // they are. Throws PrintError.
    void printOn(QPrinter& printer, const QString& jobName, const PrintDocument& document);
};
