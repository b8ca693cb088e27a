#pragma once

#include "core/data/sqlite/sql_operations.h"
#include "core/error/failure.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>

class SqliteManager;

// Document numbers: prefix, two-digit year, two-digit month and a serial of
// at least five digits that counts per kind over the whole calendar year.
// Past 99,999 the serial takes a sixth digit (then a seventh), so a busy
// till keeps selling and no stored number changes. The next serial is one
// above the highest ever issued of the kind and year: the store keeps that
// mark as documents are stored, so deleting the newest sales frees no
// number. The highest still stored counts too (the stores' number index
// finds it without reading the year's ids).
//
// A number is not reserved: store the document in the same write transaction
// that drew it (the SqlOperations forms) or right after drawing it; a clash
// then fails the insert instead of replacing a stored document.
class SerialGenerator {
public:
    static inline const QString kSalesPrefix = QStringLiteral("SINV-");
    static inline const QString kCreditPrefix = QStringLiteral("CN");
    static inline const QString kDebitPrefix = QStringLiteral("DN");
    static constexpr int kSerialDigits = 5;

    // Sales invoices: over `sales.id`.
    static Result<QString> generateNextSalesInvoiceId(SqliteManager& store, const QDateTime& at);
    static Result<QString> generateNextSalesInvoiceId(const SqlOperations& tx, const QDateTime& at);
    // Refunds and credit notes share one sequence over `sales.id` and `debit_credit_notes.id`.
    static Result<QString> generateNextCreditNoteId(SqliteManager& store, const QDateTime& at);
    static Result<QString> generateNextCreditNoteId(const SqlOperations& tx, const QDateTime& at);
    // Debit notes: over `debit_credit_notes.id`.
    static Result<QString> generateNextDebitNoteId(SqliteManager& store, const QDateTime& at);
    static Result<QString> generateNextDebitNoteId(const SqlOperations& tx, const QDateTime& at);

private:
    static Result<QString> next(const SqlOperations& ops, const QString& prefix, std::initializer_list<QString> tables,
                                const QDateTime& at);
    // The highest serial of `prefix` ever issued in `at`'s year, as the store's mark holds it; 0 when none.
    static qint64 issuedMark(const SqlOperations& ops, const QString& prefix, const QDateTime& at);
    // Highest serial of `prefix` in `at`'s year among the ids of `table` (a
    // table name of ours, never input); 0 when none.
    static qint64 highestSerial(const SqlOperations& ops, const QString& table, const QString& prefix,
                                const QDateTime& at);
};
