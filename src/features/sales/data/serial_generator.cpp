#include "features/sales/data/serial_generator.h"

#include "core/data/persistence/persistence_manager.h"
#include "core/error/exceptions.h"

#include <algorithm>
#include <initializer_list>

namespace {

const QString kFailurePrefix = QStringLiteral("فشل في إنشاء رقم المستند: ");

QString twoDigits(int value) { return QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0')); }

template <class Draw>
Result<QString> withGlobalStore(Draw&& draw) {
    try {
        const SqlOperations ops(globalSqliteManager().database());
        return draw(ops);
    } catch (const std::exception& e) {
        return fail(CacheFailure(kFailurePrefix + exceptionText(e)));
    }
}

}  // namespace

Result<QString> SerialGenerator::next(const SqlOperations& ops, const QString& prefix,
                                      std::initializer_list<QString> tables, const QDateTime& at) {
    if (!at.date().isValid()) return fail(CacheFailure(kFailurePrefix + QStringLiteral("no document date")));
    try {
        int highest = 0;
        for (const QString& table : tables) highest = std::max(highest, highestSerial(ops, table, prefix, at));
        const QString head = prefix + twoDigits(at.date().year()) + twoDigits(at.date().month());
        // Handing out a number past the five digits, or one already used,
        // would overwrite or collide with a stored tax document.
        if (highest >= kMaxSerial)
            return fail(CacheFailure(kFailurePrefix + QStringLiteral("all %1 numbers of %2 for the year are used")
                                                          .arg(kMaxSerial)
                                                          .arg(prefix + twoDigits(at.date().year()))));
        return QString(head + QStringLiteral("%1").arg(highest + 1, 5, 10, QLatin1Char('0')));
    } catch (const std::exception& e) {
        return fail(CacheFailure(kFailurePrefix + exceptionText(e)));
    }
}

int SerialGenerator::highestSerial(const SqlOperations& ops, const QString& table, const QString& prefix,
                                   const QDateTime& at) {
    // Same year, any month character pair, exactly five digits at the end:
    // ids of another length or with a non-digit serial do not count. GLOB is
    // case-sensitive and can walk the primary key; the pattern is ours alone.
    const QString year = prefix + twoDigits(at.date().year());
    const QString pattern = year + QStringLiteral("??[0-9][0-9][0-9][0-9][0-9]");
    // The explicit range keeps the walk on the year's slice of the key even
    // where the planner does not derive it from a bound GLOB pattern.
    QString yearEnd = year;
    yearEnd[yearEnd.size() - 1] = QChar(yearEnd.back().unicode() + 1);
    const QVariant highest = ops.scalar(
        QStringLiteral("SELECT MAX(substr(id, -5)) FROM %1 WHERE id >= ? AND id < ? AND id GLOB ?").arg(table),
        {year, yearEnd, pattern});
    return highest.isNull() ? 0 : highest.toInt();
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

Result<QString> SerialGenerator::generateNextSalesInvoiceId(const QDateTime& at) {
    return withGlobalStore([&](const SqlOperations& ops) { return generateNextSalesInvoiceId(ops, at); });
}

Result<QString> SerialGenerator::generateNextCreditNoteId(const QDateTime& at) {
    return withGlobalStore([&](const SqlOperations& ops) { return generateNextCreditNoteId(ops, at); });
}

Result<QString> SerialGenerator::generateNextDebitNoteId(const QDateTime& at) {
    return withGlobalStore([&](const SqlOperations& ops) { return generateNextDebitNoteId(ops, at); });
}
