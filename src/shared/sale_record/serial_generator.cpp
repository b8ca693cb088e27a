/*
 * Works out the next document number by taking the higher of the store's mark of issued serials
 * and the highest serial still in the tables, then adding one. The public functions only choose a
 * prefix and the tables to search; next() does the work and turns exceptions into a failed Result.
 * The SqliteManager forms wrap the store's database and call the transaction forms. Nothing is
 * written here, so drawing twice without storing a document in between can give the same number.
 */
#include "shared/sale_record/serial_generator.h"

#include "core/data/sqlite/sqlite_manager.h"
#include "core/error/exceptions.h"

#include <algorithm>
#include <initializer_list>

namespace {

const QString kFailurePrefix = QStringLiteral("فشل في إنشاء رقم المستند: ");

// The remainder drops the century: 2025 gives 25, and month 3 gives 03.
QString twoDigits(int value) { return QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0')); }

// Catches what is thrown while reaching the database, before next() and its own catch are entered.
// Failures inside next() arrive as a Result and pass through.
template <class Draw>
Result<QString> withStore(SqliteManager& store, Draw&& draw) {
    try {
        const SqlOperations ops(store.database());
        return draw(ops);
    } catch (const std::exception& e) {
        return fail(CacheFailure(kFailurePrefix + exceptionText(e)));
    }
}

}  // namespace

Result<QString> SerialGenerator::next(const SqlOperations& ops, const QString& prefix,
                                      std::initializer_list<QString> tables, const QDateTime& at) {
    // QDate gives 0 for the year and month of an invalid date, which would put 0000 in the number.
    if (!at.date().isValid()) return fail(CacheFailure(kFailurePrefix + QStringLiteral("no document date")));
    try {
        // Above what was ever issued, not only above what is still stored.
        qint64 highest = issuedMark(ops, prefix, at);
        // The sequence spans all the given tables: a mark of 40 with stored serials of 38 and 42
        // gives 42, so the new number ends in 00043.
        for (const QString& table : tables) highest = std::max(highest, highestSerial(ops, table, prefix, at));
        // The month is printed but not searched on, so the serial runs on across months:
        // SINV-250300041 can be followed by SINV-250400042.
        const QString head = prefix + twoDigits(at.date().year()) + twoDigits(at.date().month());
        return QString(head + QStringLiteral("%1").arg(highest + 1, kSerialDigits, 10, QLatin1Char('0')));
    } catch (const std::exception& e) {
        return fail(CacheFailure(kFailurePrefix + exceptionText(e)));
    }
}

qint64 SerialGenerator::highestSerial(const SqlOperations& ops, const QString& table, const QString& prefix,
                                      const QDateTime& at) {
    // The number index orders each kind and year by the serial's value, so
    // the walk starts at the highest and stops at the first id of the stored
    // shape: year, month and five digits, or more digits without a leading
    // zero (ids of another length, or with a non-digit serial, do not count).
    const QString head = prefix + twoDigits(at.date().year());
    // Counts the digits at the end of the id, as rtrim strips them and the difference in length
    // remains: SINV-250300041 gives 9, four for year and month and five for the serial.
    const QString digits = QStringLiteral("(length(id) - length(rtrim(id, '0123456789')))");
    // substr counts from 1, so three past the head's length is the first serial digit: SINV-25 has
    // 7 characters, and position 10 of SINV-2503100000 is the 1. The bound values must keep the
    // order of the question marks.
    const QVariant highest = ops.scalar(
        QStringLiteral(
            "SELECT id FROM %1 WHERE %2 = ? AND (%3 = ? OR (%3 > ? AND substr(id, length(?) + 3, 1) <> '0')) "
            "ORDER BY %4 DESC LIMIT 1")
            .arg(table, SqliteManager::kDocumentNumberHead, digits, SqliteManager::kDocumentNumberSerial),
        {head, 4 + kSerialDigits, 4 + kSerialDigits, head});
    // mid() counts from 0, so two past the head skips the month: SINV-250300041 leaves 00041, read
    // as 41.
    return highest.isNull() ? 0 : highest.toString().mid(head.size() + 2).toLongLong();
}

qint64 SerialGenerator::issuedMark(const SqlOperations& ops, const QString& prefix, const QDateTime& at) {
    // The key joins prefix and year, such as SINV-25, so a new year finds no mark of its own and
    // starts from 0.
    const QVariant mark = ops.scalar(
        QStringLiteral("SELECT highest_serial FROM %1 WHERE prefix_year = ?").arg(SqliteManager::kDocumentNumberMarks),
        {QString(prefix + twoDigits(at.date().year()))});
    return mark.isNull() ? 0 : mark.toLongLong();
}

Result<QString> SerialGenerator::generateNextSalesInvoiceId(const SqlOperations& tx, const QDateTime& at) {
    return next(tx, kSalesPrefix, {QStringLiteral("sales")}, at);
}

Result<QString> SerialGenerator::generateNextCreditNoteId(const SqlOperations& tx, const QDateTime& at) {
    return next(tx, kCreditPrefix, {QStringLiteral("sales"), QStringLiteral("debit_credit_notes")}, at);
}

Result<QString> SerialGenerator::generateNextDebitNoteId(const SqlOperations& tx, const QDateTime& at) {
    return next(tx, kDebitPrefix, {QStringLiteral("debit_credit_notes")}, at);
}

Result<QString> SerialGenerator::generateNextSalesInvoiceId(SqliteManager& store, const QDateTime& at) {
    return withStore(store, [&](const SqlOperations& ops) { return generateNextSalesInvoiceId(ops, at); });
}

Result<QString> SerialGenerator::generateNextCreditNoteId(SqliteManager& store, const QDateTime& at) {
    return withStore(store, [&](const SqlOperations& ops) { return generateNextCreditNoteId(ops, at); });
}

Result<QString> SerialGenerator::generateNextDebitNoteId(SqliteManager& store, const QDateTime& at) {
    return withStore(store, [&](const SqlOperations& ops) { return generateNextDebitNoteId(ops, at); });
}
