#include "core/services/printing/cups_print_service.h"

#include <cups/cups.h>

namespace {

QString lastCupsError() { return QString::fromUtf8(cupsLastErrorString()); }

// A connection to the chosen server, closed on scope exit; the system's
// default server needs none of our own.
class Connection {
public:
    explicit Connection(const QString& server) {
        if (server.isEmpty()) return;
        const QByteArray host = server.toUtf8();
        m_http = httpConnect2(host.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
        if (!m_http) throw PrintError(QStringLiteral("Cannot reach the print system at ") + server);
    }
    ~Connection() {
        if (m_http) httpClose(m_http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* get() const { return m_http; }

private:
    http_t* m_http = CUPS_HTTP_DEFAULT;
};

}  // namespace

CupsPrintService::CupsPrintService(QString server) : m_server(std::move(server)) {}

QList<PrinterInfo> CupsPrintService::listPrinters() {
    Connection http(m_server);
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    QList<PrinterInfo> printers;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        QString name = QString::fromUtf8(dest.name);
        if (dest.instance) name += QLatin1Char('/') + QString::fromUtf8(dest.instance);
        const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
        PrinterInfo printer;
        printer.id = uri ? QString::fromUtf8(uri) : name;
        printer.name = name.isEmpty() ? printer.id : name;
        printers.append(printer);
    }
    cupsFreeDests(count, dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        throw PrintError(QStringLiteral("Cannot list printers: ") + lastCupsError());
    return printers;
}

void CupsPrintService::printPdf(const PrinterInfo& printer, const QString& jobName, const QByteArray& pdf) {
    Connection http(m_server);
    // A queue name, without the instance part that only lpoptions know.
    const QByteArray queue = printer.name.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray title = jobName.toUtf8();
    const int job = cupsCreateJob(http.get(), queue.constData(), title.constData(), 0, nullptr);
    if (job == 0) throw PrintError(QStringLiteral("Cannot create the print job: ") + lastCupsError());
    if (cupsStartDocument(http.get(), queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(http.get(), queue.constData(), job, 0);
        throw PrintError(QStringLiteral("Cannot send the document: ") + lastCupsError());
    }
    if (cupsWriteRequestData(http.get(), pdf.constData(), static_cast<size_t>(pdf.size())) != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(http.get(), queue.constData());
        cupsCancelJob2(http.get(), queue.constData(), job, 0);
        throw PrintError(QStringLiteral("Cannot send the document: ") + lastCupsError());
    }
    if (cupsFinishDocument(http.get(), queue.constData()) != IPP_STATUS_OK)
        throw PrintError(QStringLiteral("The printer refused the document: ") + lastCupsError());
}

bool CupsPrintService::printWithDialog(const QString&, const PrintDocument&) {
    throw PrintError(QStringLiteral("No print dialog available"));
}
