#pragma once

#include "shared/sale_record/debit_credit_note.h"
#include "features/notes/data/debit_credit_note_repository.h"
#include "shared/catalogue/product.h"
#include "shared/sale_record/sale.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// The issued notes and the draft of the note being written. A new object
// for every change: the holder copies the last state, drops its error and
// its saved flag, and changes what the operation names.
struct DebitCreditNoteState {
    QList<DebitCreditNote> notes;  // newest first
    bool loading = false;          // a read or a save is running
    std::optional<QString> error;  // carried only by the state published with it
    std::optional<Sale> referencedInvoice;
    QList<InvoiceSuggestion> suggestedInvoices;
    QList<DebitCreditNoteItem> draftItems;
    QString noteType = DebitCreditNote::kCredit;
    bool saveSuccess = false;  // only in the state published right after a save
    QList<Product> allProducts;
    // The text the line picker is narrowed by, and the catalogue products
    // whose Arabic or English name or barcode holds it (the first few by
    // name); nothing while no text is typed.
    QString productSearch;
    std::optional<QList<Product>> foundProducts;
    // What stored credit notes already took back of the referenced sale, per line name.
    QHash<QString, double> creditedQuantities;
    bool saving = false;  // a save is running; another is refused

    bool isDebit() const { return noteType == DebitCreditNote::kDebit; }
};

Q_DECLARE_METATYPE(DebitCreditNoteState)
