#pragma once

#include "core/services/printing/print_service.h"

// The print system of a Linux till: CUPS queues, jobs sent as PDF. It has
// no dialog of its own; the widgets layer adds one.
class CupsPrintService : public PrintService {
public:
    // `server`: a host[:port] or the path of a CUPS socket; empty means the
    // system's own server.
    explicit CupsPrintService(QString server = {});

    QList<PrinterInfo> listPrinters() override;
    void printPdf(const PrinterInfo& printer, const QString& jobName, const QByteArray& pdf) override;
    // Throws PrintError: there is no dialog without widgets.
    bool printWithDialog(const QString& jobName, const PrintDocument& document) override;

    const QString& server() const { return m_server; }

private:
    QString m_server;
};
