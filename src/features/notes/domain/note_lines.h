#pragma once

#include "shared/sale_record/debit_credit_note.h"
#include "shared/catalogue/product.h"
#include "shared/sale_record/sale.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The arithmetic and texts of the note form's lines, apart from any widget.
namespace NoteLines {

// A quantity as a real in its shortest form with at least one decimal: 2.0, 1.5.
QString quantityText(double quantity);
// A VAT rate as a percentage without needless decimals: 0.15 → "15", 0.125 → "12.5".
QString ratePercentText(double rate);
// The price without VAT of a price that includes it at `rate`.
double netOf(double grossPrice, double rate);

// What a credit note may still take back of a sale line: the quantity sold,
// less what refunds took back, what stored credit notes took back and what
// the draft already holds for it (both matched by the line's name).
double remaining(const SaleItem& line, const QHash<QString, double>& credited, const QList<DebitCreditNoteItem>& draft);

// One entry of the line picker.
struct PickerEntry {
    QString key;  // the sale line's product id, or a catalogue product's barcode
    QString text;
    bool exhausted = false;  // a credit line with nothing left to take back: shown greyed

    bool operator==(const PickerEntry&) const = default;
};

// The picker's entries: nothing without a sale; for a credit note the
// sale's lines with what remains of each; for a debit note the sale's lines
// followed by every catalogue product the sale does not hold, by its name
// in the screen's language. A `search` text narrows them: `products` are
// then the catalogue products found for it, and a sale line stays when its
// name or product code holds the text (any case) or its product was found
// (by its other name).
QList<PickerEntry> pickerEntries(const std::optional<Sale>& sale, bool debit, const QList<Product>& products,
                                 const QHash<QString, double>& credited, const QList<DebitCreditNoteItem>& draft,
                                 bool arabic, const QString& search = {});

}  // namespace NoteLines
