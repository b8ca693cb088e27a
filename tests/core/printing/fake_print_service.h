/*
 * Replaces the print service in tests with one that works in memory. A test fills the printer list
 * and sets the failure flags, passes the object to the code under test and then reads the recorded
 * jobs and dialogs.
 */
#pragma once

#include "core/services/printing/print_service.h"

#include <optional>

// A print service that records what it was asked to do.
class FakePrintService final : public PrintService {
public:
    struct Job {
        QString printer;
        QString jobName;
        QByteArray pdf;
    };

    QList<PrinterInfo> printers;
    bool failListing = false;
    bool failPrinting = false;
    bool failDialog = false;
    bool dialogPrints = true;  // false: the user cancels

    QList<Job> jobs;
    int listCalls = 0;
    QList<QString> dialogs;  // job names shown in the dialog
    std::optional<PrintDocument> dialogDocument;

    QList<PrinterInfo> listPrinters() override {
        // Counted before the possible throw, so failed listings are included.
        ++listCalls;
        if (failListing) throw PrintError(QStringLiteral("lpstat failed"));
        return printers;
    }
    void printPdf(const PrinterInfo& printer, const QString& jobName, const QByteArray& pdf) override {
        // Throws before the job is recorded, so jobs holds only prints that succeeded.
        if (failPrinting) throw PrintError(QStringLiteral("printer offline"));
        jobs.append(Job{printer.name, jobName, pdf});
    }
    bool printWithDialog(const QString& jobName, const PrintDocument& document) override {
        // Recorded before the possible throw, so a dialog that failed still shows as opened.
        dialogs.append(jobName);
        dialogDocument = document;
        if (failDialog) throw PrintError(QStringLiteral("dialog failed"));
        return dialogPrints;
    }
};

// Gives each printer an id that differs from its name, so a mix-up of the two shows.
inline QList<PrinterInfo> printersNamed(const QStringList& names) {
    QList<PrinterInfo> list;
    for (const QString& name : names)
        list.append(PrinterInfo{QStringLiteral("ipp://localhost/printers/") + name, name});
    return list;
}
