/*
 * Lists printers and sends PDFs through libcups, which is opened at run time and reached through a
 * table of function pointers. Listing and printing both first build a Connection: that loads the
 * table or throws, then opens a link to the named server or falls back on the default one. A job
 * is created and its document started, written and finished in that order on the same connection;
 * a step that fails becomes a PrintError. The table is shared by the whole process and does not
 * change once filled.
 */
#include "core/services/printing/cups_print_service.h"

#include <QLibrary>

#include <cups/cups.h>

#include <mutex>

namespace {

// The print system is loaded on the first print, not when the till starts:
// the library and what it pulls in (network, TLS, Kerberos, service
// discovery) take tens of milliseconds to map and relocate, before a splash
// that no receipt needs.
struct Cups {
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::cupsGetDests2) getDests = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsCreateJob) createJob = nullptr;
    decltype(&::cupsStartDocument) startDocument = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsFinishDocument) finishDocument = nullptr;
    decltype(&::cupsCancelJob2) cancelJob = nullptr;
    // Empty when all the pointers are usable; otherwise the loader's error or the first name not
    // found, and then some pointers may be null.
    QString missing;
};

// Casts the address found to the type of the pointer it fills, so the name passed must be that
// function's own. Later misses do not overwrite the first name.
template <typename Function>
void resolve(QLibrary& library, Function& into, const char* name, QString& missing) {
    into = reinterpret_cast<Function>(library.resolve(name));
    if (!into && missing.isEmpty()) missing = QString::fromLatin1(name);
}

const Cups& cups() {
    static Cups loaded;
    static std::once_flag once;
    // Concurrent first callers wait here until the table is filled. A failed load is kept as well:
    // installing the library later takes effect only after a restart.
    std::call_once(once, [] {
        // Kept loaded for the life of the process, as a linked library would be.
        static QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load()) {
            loaded.missing = library.errorString();
            return;
        }
        QString& missing = loaded.missing;
        resolve(library, loaded.lastErrorString, "cupsLastErrorString", missing);
        resolve(library, loaded.lastError, "cupsLastError", missing);
        resolve(library, loaded.connect, "httpConnect2", missing);
        resolve(library, loaded.close, "httpClose", missing);
        resolve(library, loaded.port, "ippPort", missing);
        resolve(library, loaded.encryption, "cupsEncryption", missing);
        resolve(library, loaded.getDests, "cupsGetDests2", missing);
        resolve(library, loaded.getOption, "cupsGetOption", missing);
        resolve(library, loaded.freeDests, "cupsFreeDests", missing);
        resolve(library, loaded.createJob, "cupsCreateJob", missing);
        resolve(library, loaded.startDocument, "cupsStartDocument", missing);
        resolve(library, loaded.writeRequestData, "cupsWriteRequestData", missing);
        resolve(library, loaded.finishDocument, "cupsFinishDocument", missing);
        resolve(library, loaded.cancelJob, "cupsCancelJob2", missing);
    });
    return loaded;
}

// The print system, or the reason there is none, in the cashier's terms.
const Cups& printSystem() {
    const Cups& system = cups();
    if (!system.missing.isEmpty())
        throw PrintError(QStringLiteral("The print system is not installed on this computer: ") + system.missing);
    return system;
}

// Calls through the pointer unchecked, so it may be used only after printSystem() has succeeded,
// as it has once a Connection exists.
QString lastCupsError() { return QString::fromUtf8(cups().lastErrorString()); }

// A connection to the chosen server, closed on scope exit; the system's
// default server needs none of our own.
class Connection {
public:
    explicit Connection(const QString& server) : m_cups(printSystem()) {
        if (server.isEmpty()) return;
        const QByteArray host = server.toUtf8();
        // AF_UNSPEC allows IPv4 and IPv6, 1 asks for a blocking connection, and the attempt gives
        // up after 30000 ms, that is 30 seconds.
        m_http =
            m_cups.connect(host.constData(), m_cups.port(), nullptr, AF_UNSPEC, m_cups.encryption(), 1, 30000, nullptr);
        if (!m_http) throw PrintError(QStringLiteral("Cannot reach the print system at ") + server);
    }
    ~Connection() {
        if (m_http) m_cups.close(m_http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* get() const { return m_http; }
    const Cups& cups() const { return m_cups; }

private:
    const Cups& m_cups;
    // A null pointer that stands for the default connection, which CUPS itself owns and shares, so
    // the destructor must leave it open.
    http_t* m_http = CUPS_HTTP_DEFAULT;
};

}  // namespace

CupsPrintService::CupsPrintService(QString server) : m_server(std::move(server)) {}

QList<PrinterInfo> CupsPrintService::listPrinters() {
    Connection http(m_server);
    cups_dest_t* dests = nullptr;
    const Cups& cups = http.cups();
    const int count = cups.getDests(http.get(), &dests);
    QList<PrinterInfo> printers;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        QString name = QString::fromUtf8(dest.name);
        // A queue Till with the instance draft is listed as Till/draft; printPdf cuts the name at
        // the slash again.
        if (dest.instance) name += QLatin1Char('/') + QString::fromUtf8(dest.instance);
        const char* uri = cups.getOption("printer-uri-supported", dest.num_options, dest.options);
        PrinterInfo printer;
        printer.id = uri ? QString::fromUtf8(uri) : name;
        printer.name = name.isEmpty() ? printer.id : name;
        printers.append(printer);
    }
    cups.freeDests(count, dests);
    // No destinations is a normal empty list when the status is a success or not-found; other
    // errors throw.
    if (count == 0 && cups.lastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
        cups.lastError() != IPP_STATUS_ERROR_NOT_FOUND)
        throw PrintError(QStringLiteral("Cannot list printers: ") + lastCupsError());
    return printers;
}

void CupsPrintService::printPdf(const PrinterInfo& printer, const QString& jobName, const QByteArray& pdf) {
    Connection http(m_server);
    const Cups& cups = http.cups();
    // A queue name, without the instance part that only lpoptions know.
    const QByteArray queue = printer.name.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray title = jobName.toUtf8();
    const int job = cups.createJob(http.get(), queue.constData(), title.constData(), 0, nullptr);
    if (job == 0) throw PrintError(QStringLiteral("Cannot create the print job: ") + lastCupsError());
    if (cups.startDocument(http.get(), queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        // The job already exists in the queue, so it is cancelled rather than left waiting for a
        // document.
        cups.cancelJob(http.get(), queue.constData(), job, 0);
        throw PrintError(QStringLiteral("Cannot send the document: ") + lastCupsError());
    }
    if (cups.writeRequestData(http.get(), pdf.constData(), static_cast<size_t>(pdf.size())) != HTTP_STATUS_CONTINUE) {
        // The request is still open on this connection and has to be ended before the cancel can
        // be sent on it.
        cups.finishDocument(http.get(), queue.constData());
        cups.cancelJob(http.get(), queue.constData(), job, 0);
        throw PrintError(QStringLiteral("Cannot send the document: ") + lastCupsError());
    }
    // The server's verdict on the document arrives only here, after the last byte; a successful
    // write alone does not mean it was accepted.
    if (cups.finishDocument(http.get(), queue.constData()) != IPP_STATUS_OK)
        throw PrintError(QStringLiteral("The printer refused the document: ") + lastCupsError());
}

bool CupsPrintService::printWithDialog(const QString&, const PrintDocument&) {
    throw PrintError(QStringLiteral("No print dialog available"));
}
