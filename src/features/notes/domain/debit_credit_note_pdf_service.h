#pragma once

#include "core/services/pdf/pdf_document.h"
#include "shared/documents/document_store.h"
#include "shared/sale_record/debit_credit_note.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The printed debit or credit note: a simplified note on an 80 mm roll, with
// bilingual labels, the cited sale, the lines, the changes and, for a store
// with a valid VAT number, the e-invoice QR code. It shares the receipt's
// fonts, logo cache and store settings.
//
// A note that cannot be built (a document font missing) throws PdfFontError.
class DebitCreditNotePdfService {
public:
    static QByteArray buildReceipt(const DebitCreditNote& note);
    static pdf::Document receiptDocument(const DebitCreditNote& note);
    static pdf::Document receiptDocument(const DebitCreditNote& note, const DocumentStore& store);

    // The QR payload the note prints (none when the store lacks what it needs).
    static std::optional<QString> zatcaQr(const DocumentStore& store, const DebitCreditNote& note);
    static QString dateText(const QDateTime& at);  // yyyy-MM-dd HH:mm, local time

private:
    // The rate the note's VAT was worked out at: the highest of its lines'
    // rates (0 when all are zero-rated), or the store's for a note without lines.
    static double _vatRate(const DebitCreditNote& note, double storeRate);
};
