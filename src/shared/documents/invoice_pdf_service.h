#pragma once

#include "core/error/failure.h"
#include "core/services/pdf/pdf_document.h"
#include "shared/documents/document_store.h"
#include "shared/documents/invoice_data.h"

#include <QByteArray>
#include <QImage>
#include <QPageSize>
#include <QString>

#include <functional>
#include <optional>

// The sales-invoice documents: the roll receipt (80 or 58 mm, one page as
// tall as its content) and the A4 invoice. Each is built as a page
// description and handed out as PDF bytes, or as the description itself for
// a preview image or a printer.
//
// A document that cannot be built (the regular or the riyal font missing)
// throws PdfFontError; the caller decides what follows.
class InvoicePdfService {
public:
    // Where the store settings come from: the application's store-settings
    // repository unless a loader is set. A failure, or no source at all,
    // gives the default record ("Tallora", 15 %, Arabic, no VAT number).
    using StoreLoader = std::function<Result<DocumentStore>()>;
    static void setStoreLoader(StoreLoader loader);

    static QByteArray buildReceipt(const InvoiceData& data, double widthMm);
    static QByteArray buildReceipt80mm(const InvoiceData& data) { return buildReceipt(data, 80); }
    static pdf::Document receiptDocument(const InvoiceData& data, double widthMm);
    static pdf::Document receiptDocument(const InvoiceData& data, double widthMm, const DocumentStore& store);

    // The page size is the format's; the margins are the document's own 14 mm.
    static QByteArray buildA4(const InvoiceData& data, const QPageSize& format = QPageSize(QPageSize::A4));
    static pdf::Document a4Document(const InvoiceData& data, const QPageSize& format = QPageSize(QPageSize::A4));
    static pdf::Document a4Document(const InvoiceData& data, const QPageSize& format, const DocumentStore& store);

    // The store settings saved a new logo: the next document reads it again.
    static void clearLogoCache();

    // The VAT split of an invoice and the rate printed beside the VAT.
    struct Vat {
        double net = 0;
        double vat = 0;
        double total = 0;
        QString rateLabel;
    };

    // The steps the receipt and the A4 layout share.
    static Vat vatSplit(const InvoiceData& data, double rate);
    static QString dateText(const QDateTime& date);  // yyyy/MM/dd HH:mm in the date's own zone
    static std::optional<QImage> loadLogo(const QString& path);
    static std::optional<QString> zatcaQr(const DocumentStore& store, const InvoiceData& data, const Vat& split);
    static DocumentStore loadStore();

    // The image used when the store's logo cannot be read (empty: the shipped
    // one); a source like the store's own, so an installation or a test can
    // point it elsewhere.
    static void setDefaultLogo(const QString& path);

private:
    static QString _pad2(int value);
};
