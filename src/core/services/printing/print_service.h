#pragma once

#include "core/services/pdf/pdf_document.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

// A printer as the print system reports it. Only the name is compared.
struct PrinterInfo {
    QString id;    // its address in the print system
    QString name;  // the identifier when the system gives no name

    bool operator==(const PrinterInfo&) const = default;
};

// A document on its way to a printer: always the PDF bytes, and when the
// caller built it here, also its page description, so a queue chosen in the
// print dialog gets the pages painted at its own resolution, on the
// document's own page whatever size the dialog set.
struct PrintDocument {
    QByteArray pdf;
    std::shared_ptr<const pdf::Document> layout;

    PrintDocument(QByteArray bytes) : pdf(std::move(bytes)) {}  // NOLINT: bytes are a document
    PrintDocument(pdf::Document document)                       // NOLINT: so is a page description
        : pdf(document.toPdf()), layout(std::make_shared<const pdf::Document>(std::move(document))) {}
};

class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The platform's print service: what printing needs of it. Each operation
// throws PrintError (or another exception) when the system fails.
class PrintService {
public:
    virtual ~PrintService() = default;

    virtual QList<PrinterInfo> listPrinters() = 0;
    // Sends the PDF to the printer as a job with the given title.
    virtual void printPdf(const PrinterInfo& printer, const QString& jobName, const QByteArray& pdf) = 0;
    // Shows the system print dialog; true when the user printed, false
    // when the dialog was cancelled.
    virtual bool printWithDialog(const QString& jobName, const PrintDocument& document) = 0;
};
