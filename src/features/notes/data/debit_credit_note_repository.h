#pragma once

#include "core/error/failure.h"
#include "shared/sale_record/debit_credit_note.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// A stored sale offered under the note form's invoice field.
struct InvoiceSuggestion {
    QString id;
    QDateTime date;
    double total = 0;
    bool isRefund = false;

    bool operator==(const InvoiceSuggestion&) const = default;
};

// The store of debit and credit notes. Failures carry a message for the
// person at the counter.
class DebitCreditNoteRepository {
public:
    static constexpr int kSuggestionLimit = 5;

    virtual ~DebitCreditNoteRepository() = default;

    // Every note with its lines, newest first. One unreadable row fails the whole list.
    virtual Result<QList<DebitCreditNote>> getAllNotes() = 0;
    // Stores a numbered note with its lines, all or nothing. A number that
    // is already stored fails the save and leaves the stored note as it was.
    // A note against a stored refund, or a credit note that takes back more
    // of a line than its sale has left, is refused with the reason.
    virtual Result<void> saveNote(const DebitCreditNote& note) = 0;
    // Numbers the note by its kind and stores it, both in one write
    // transaction, so two saves can never draw the same number. The note's
    // own id and its lines' note ids are replaced; the stored note comes back.
    // Refused as `saveNote` refuses, before a number is drawn.
    virtual Result<DebitCreditNote> issueNote(const DebitCreditNote& draft) = 0;
    // What the credit notes stored against a sale took back, per line
    // description (the notes keep a line's name, not its product).
    virtual Result<QHash<QString, double>> creditedQuantities(const QString& saleId) = 0;
    // The newest stored sales invoices (never refunds) whose number contains `text`
    // (matched literally, ASCII letters in either case), or the newest of all
    // when `text` is blank; of two at the same time, the larger number first.
    virtual Result<QList<InvoiceSuggestion>> searchInvoices(const QString& text, int limit = kSuggestionLimit) = 0;
};
