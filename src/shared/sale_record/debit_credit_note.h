#pragma once

#include "core/data/sqlite/sqlite_types.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// One line of a debit or credit note. Amounts are positive whatever the
// note's kind and are stored as computed, never rounded.
struct DebitCreditNoteItem {
    QString id;      // a UUID of its own
    QString noteId;  // the note's number; a placeholder while drafted
    QString description;
    double quantity = 0;   // fractions allowed
    double unitPrice = 0;  // VAT excluded
    double vatRate = 0;    // a fraction: 0.15, or 0 for a zero-rated line
    double lineTotal = 0;  // quantity × unit price
    double lineVat = 0;    // line total × rate

    // A new draft line: fresh ids, totals worked out from the figures given.
    static DebitCreditNoteItem draft(const QString& description, double quantity, double unitPrice, double vatRate);

    // The `debit_credit_note_items` row, its eight columns in order.
    SqlValues toRow() const;
    QVariantMap toMap() const;
    // Throws std::invalid_argument when an amount is not a number.
    static DebitCreditNoteItem fromMap(const QVariantMap& map);
};

// A debit note raises, a credit note lowers, the amount of an earlier sale
// without touching the stored sale.
struct DebitCreditNote {
    static inline const QString kDebit = QStringLiteral("debit");
    static inline const QString kCredit = QStringLiteral("credit");

    QString id;    // "DN…" or "CN…" with year, month and serial
    QString type;  // kDebit or kCredit
    QString originalInvoiceId;
    QDateTime originalInvoiceDate;
    double originalInvoiceTotal = 0;  // VAT included
    double netChange = 0;             // sum of the line totals
    double vatChange = 0;             // sum of the line VAT
    double grandTotalChange = 0;      // net + VAT
    QDateTime createdAt;
    QString cashierName;
    QString cashierUsername;
    QString shiftId;                   // the business day it was issued in; empty on notes stored before days were kept
    QList<DebitCreditNoteItem> items;  // stored in their own table

    bool isDebit() const { return type == kDebit; }

    // Notes adjust sales invoices; a refund is settled by its own document.
    // The refusal of a note against a refund, in the interface language.
    static QString refundRefusal();

    // The `debit_credit_notes` row, its eleven columns in order (no lines).
    SqlValues toRow() const;
    QVariantMap toMap() const;
    // Throws std::invalid_argument when a time is not ISO-8601 text or an amount not a number.
    static DebitCreditNote fromMap(const QVariantMap& map, QList<DebitCreditNoteItem> items);
};
