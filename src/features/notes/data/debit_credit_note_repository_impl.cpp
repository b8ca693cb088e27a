#include "features/notes/data/debit_credit_note_repository_impl.h"

#include "core/data/sqlite/sql_text.h"
#include "core/data/sqlite/sqlite_manager.h"
#include "core/error/error_handler.h"
#include "core/locale/bilingual.h"
#include "core/utils/clock.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shared/sale_record/serial_generator.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

const QString kNotes = QStringLiteral("debit_credit_notes");
const QString kItems = QStringLiteral("debit_credit_note_items");
const QString kSource = QStringLiteral("DebitCreditNoteRepository");

const QString kSuggestionColumns = QStringLiteral("id, date, total, is_refund");
// Newest first; of two sales at the same time, the larger number first, as
// the date index holds them.
const QString kNewestFirst = QStringLiteral(" ORDER BY date DESC, id DESC LIMIT ?");
// Notes are issued against sales invoices only: refunds are not offered.
const QString kHolds = QStringLiteral("is_refund IS NOT 1 AND id LIKE ? ESCAPE '\\'");
// Text of one or two characters is looked for first in the sales at or after
// the time of the this-many-th newest: most numbers hold it, so the few shown
// are among them.
constexpr int kRecentSales = 5000;

QList<InvoiceSuggestion> suggestionsOf(const SqlRows& rows) {
    QList<InvoiceSuggestion> found;
    for (const SqlRow& row : rows)
        found.append({row.at(0).toString(), parseIsoTimestamp(row.at(1).toString()), row.at(2).toDouble(),
                      row.at(3).toInt() == 1});
    return found;
}

// The text as the index holds numbers: ASCII letters in capitals, as LIKE
// folds them alone; other letters as they are.
QString indexCase(const QString& text) {
    QString folded = text;
    for (QChar& c : folded)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - u'a' + u'A');
    return folded;
}

// A phrase of the index's query language: the text, literally.
QString phrase(const QString& text) {
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The smallest text after every text that starts with `start`, or nothing
// when no text comes after them.
std::optional<QString> pastEveryTextStartingWith(const QString& start) {
    QList<uint> points = start.toUcs4();
    while (!points.isEmpty() && points.last() == 0x10FFFF) points.removeLast();
    if (points.isEmpty()) return std::nullopt;
    // The surrogates' code points are no characters.
    points.last() = points.last() == 0xD7FF ? 0xE000 : points.last() + 1;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

// The index's runs of three characters that start with `start`, one step
// down the list each: the list has a row per occurrence, so it is never read whole.
QStringList runsStartingWith(const SqlOperations& ops, const QString& start) {
    const std::optional<QString> end = pastEveryTextStartingWith(start);
    const QString next = QStringLiteral("SELECT term FROM %1_terms WHERE term >= ?%2 LIMIT 1")
                             .arg(SqliteManager::kInvoiceSearch, end ? QStringLiteral(" AND term < ?") : QString());
    QStringList runs;
    std::optional<QString> from = start;
    while (from) {
        QVariantList args{*from};
        if (end) args << *end;
        const QVariant run = ops.scalar(next, args);
        if (run.isNull()) break;
        runs << run.toString();
        from = pastEveryTextStartingWith(runs.last());
    }
    return runs;
}

// The sales invoices whose number holds `typed` (not blank), newest first:
// the same rows, in the same order, as a LIKE over every number gives.
QList<InvoiceSuggestion> holding(const SqlOperations& ops, const QString& typed, int limit) {
    const QString like = QLatin1Char('%') + SqlText::escapeLike(typed) + QLatin1Char('%');
    // The index's end marks, and the other control characters with them,
    // are looked for number by number.
    if (std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.unicode() < 0x20; }))
        return suggestionsOf(
            ops.select(QStringLiteral("SELECT %1 FROM sales WHERE %2").arg(kSuggestionColumns, kHolds) + kNewestFirst,
                       {like, limit}));
    const QString wanted = indexCase(typed);
    QString match;
    if (typed.toUcs4().size() >= 3) {
        match = phrase(wanted);
    } else {
        // A sale before that time is older than all those: when they hold
        // enough, the rest need not be looked at.
        const QList<InvoiceSuggestion> recent = suggestionsOf(ops.select(
            QStringLiteral("SELECT %1 FROM sales WHERE %2 AND date >= (SELECT date FROM sales ORDER BY date DESC, "
                           "id DESC LIMIT 1 OFFSET ?)")
                    .arg(kSuggestionColumns, kHolds) +
                kNewestFirst,
            {like, kRecentSales - 1, limit}));
        if (recent.size() >= limit) return recent;
        // Rare text: the runs that start with it, wherever it sits in a number.
        QStringList runs = runsStartingWith(ops, wanted);
        if (runs.isEmpty()) return {};
        for (QString& run : runs) run = phrase(run);
        match = runs.join(QStringLiteral(" OR "));
    }
    // The index gives the matching sales newest hour first. The hour of the
    // one that makes `limit` bounds the rest: a sale of an earlier hour is
    // older than all those. Fewer than `limit` are all there are. Sales
    // whose time has another shape count always.
    const qint64 shaped = qint64(1) << SqliteManager::kInvoiceHourShift;
    const SqlRows newest = ops.select(
        QStringLiteral("SELECT f.rowid FROM %1 f JOIN %2 n ON n.key = f.rowid JOIN sales s ON s.id = n.sale_id "
                       "WHERE %1 MATCH ?1 AND f.rowid >= ?2 AND s.is_refund IS NOT 1 AND s.id LIKE ?3 ESCAPE '\\' "
                       "ORDER BY f.rowid DESC LIMIT ?4")
            .arg(SqliteManager::kInvoiceSearch, SqliteManager::kInvoiceNumbers),
        {match, shaped, like, limit});
    const qint64 from = newest.isEmpty() ? std::numeric_limits<qint64>::max()
                                         : newest.last().at(0).toLongLong() >> SqliteManager::kInvoiceHourShift
                                                                                   << SqliteManager::kInvoiceHourShift;
    return suggestionsOf(ops.select(
        QStringLiteral("SELECT %3 FROM sales WHERE id IN ("
                       "SELECT n.sale_id FROM %1 f JOIN %2 n ON n.key = f.rowid WHERE %1 MATCH ?1 AND f.rowid >= ?2 "
                       "UNION ALL "
                       "SELECT n.sale_id FROM %1 f JOIN %2 n ON n.key = f.rowid WHERE %1 MATCH ?1 AND f.rowid < ?3) "
                       "AND is_refund IS NOT 1 AND id LIKE ?4 ESCAPE '\\' ORDER BY date DESC, id DESC LIMIT ?5")
            .arg(SqliteManager::kInvoiceSearch, SqliteManager::kInvoiceNumbers, kSuggestionColumns),
        {match, from, shaped, like, limit}));
}

}  // namespace

void DebitCreditNoteRepositoryImpl::insertNote(const SqlOperations& tx, const DebitCreditNote& note) {
    // Plain inserts: a stored tax document is never overwritten, and a line
    // id that repeats fails the whole note.
    tx.insert(kNotes, note.toRow(), ConflictAlgorithm::Abort);
    for (const DebitCreditNoteItem& item : note.items) {
        DebitCreditNoteItem line = item;
        line.noteId = note.id;
        tx.insert(kItems, line.toRow(), ConflictAlgorithm::Abort);
    }
}

Result<QList<DebitCreditNote>> DebitCreditNoteRepositoryImpl::getAllNotes() {
    return ErrorHandler::executeWithErrorHandling(
        [this]() -> Result<QList<DebitCreditNote>> {
            return m_store->read([](const SqlOperations& ops) {
                // All lines in one pass, kept per note in the order the store returns them.
                QHash<QString, QList<DebitCreditNoteItem>> lines;
                for (const SqlRow& row :
                     ops.select(QStringLiteral("SELECT * FROM debit_credit_note_items ORDER BY rowid")))
                    lines[row.value(QStringLiteral("note_id")).toString()].append(
                        DebitCreditNoteItem::fromMap(row.toMap()));
                QList<DebitCreditNote> notes;
                for (const SqlRow& row :
                     ops.select(QStringLiteral("SELECT * FROM debit_credit_notes ORDER BY created_at DESC"))) {
                    const QString id = row.value(QStringLiteral("id")).toString();
                    notes.append(DebitCreditNote::fromMap(row.toMap(), lines.value(id)));
                }
                return notes;
            });
        },
        QStringLiteral("getAllNotes"), kSource, kLoadFailed);
}

std::optional<QString> DebitCreditNoteRepositoryImpl::refusalOf(const SqlOperations& tx, const DebitCreditNote& note) {
    const std::optional<Sale> sale = SalesRepositoryImpl::readSale(tx, note.originalInvoiceId);
    if (!sale) return std::nullopt;
    if (sale->isRefund()) return DebitCreditNote::refundRefusal();
    if (note.isDebit()) return std::nullopt;
    // Per line name, as the notes keep it: a product sold on two lines counts both.
    QHash<QString, double> left;
    for (const SaleItem& line : sale->saleItems) left[line.name] += std::max(0, line.quantity - line.refundedQuantity);
    const QHash<QString, double> credited = creditedIn(tx, sale->id);
    for (auto it = credited.cbegin(); it != credited.cend(); ++it) left[it.key()] -= it.value();
    QHash<QString, double> asked;
    for (const DebitCreditNoteItem& item : note.items) asked[item.description] += item.quantity;
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        const double available = std::max(0.0, left.value(it.key(), 0.0));
        // Quantities may be fractions; a rounding crumb is not a unit.
        if (it.value() > available + 1e-9)
            return Bilingual::pick(it.key() + QStringLiteral(": المتبقي القابل للإشعار الدائن ") +
                                       QString::number(available) + QStringLiteral(" فقط"),
                                   it.key() + QStringLiteral(": only ") + QString::number(available) +
                                       QStringLiteral(" can still be credited"));
    }
    return std::nullopt;
}

Result<void> DebitCreditNoteRepositoryImpl::saveNote(const DebitCreditNote& note) {
    return ErrorHandler::executeWithErrorHandling(
        [&]() -> Result<void> {
            return m_store->transaction([&](const SqlOperations& tx) -> Result<void> {
                if (const std::optional<QString> refused = refusalOf(tx, note)) return fail(CacheFailure(*refused));
                insertNote(tx, note);
                return {};
            });
        },
        QStringLiteral("saveNote"), kSource, kSaveFailed);
}

Result<DebitCreditNote> DebitCreditNoteRepositoryImpl::issueNote(const DebitCreditNote& draft) {
    return ErrorHandler::executeWithErrorHandling(
        [&]() -> Result<DebitCreditNote> {
            return m_store->transaction([&](const SqlOperations& tx) -> Result<DebitCreditNote> {
                // Checked in the write that stores it: a refund or another note
                // made since the form read the sale counts.
                if (const std::optional<QString> refused = refusalOf(tx, draft)) return fail(CacheFailure(*refused));
                const Result<QString> number = draft.isDebit()
                                                   ? SerialGenerator::generateNextDebitNoteId(tx, draft.createdAt)
                                                   : SerialGenerator::generateNextCreditNoteId(tx, draft.createdAt);
                if (!number) throw std::runtime_error(number.error().message.toStdString());
                DebitCreditNote note = draft;
                note.id = *number;
                for (DebitCreditNoteItem& item : note.items) item.noteId = note.id;
                insertNote(tx, note);
                return note;
            });
        },
        QStringLiteral("saveNote"), kSource, kSaveFailed);
}

Result<QHash<QString, double>> DebitCreditNoteRepositoryImpl::creditedQuantities(const QString& saleId) {
    return ErrorHandler::executeWithErrorHandling(
        [&]() -> Result<QHash<QString, double>> {
            return m_store->read([&](const SqlOperations& ops) { return creditedIn(ops, saleId); });
        },
        QStringLiteral("creditedQuantities"), kSource, kLoadFailed);
}

Result<QList<InvoiceSuggestion>> DebitCreditNoteRepositoryImpl::searchInvoices(const QString& text, int limit) {
    try {
        // A number pasted with a space around it is still the number.
        const QString typed = text.trimmed();
        return m_store->read([&](const SqlOperations& ops) {
            if (limit <= 0) return QList<InvoiceSuggestion>();
            if (typed.isEmpty())
                return suggestionsOf(
                    ops.select(QStringLiteral("SELECT %1 FROM sales WHERE is_refund IS NOT 1").arg(kSuggestionColumns) +
                                   kNewestFirst,
                               {limit}));
            return holding(ops, typed, limit);
        });
    } catch (const std::exception& e) {
        return fail(CacheFailure(QStringLiteral("Failed to search invoices: ") + exceptionText(e)));
    }
}

QHash<QString, double> DebitCreditNoteRepositoryImpl::creditedIn(const SqlOperations& ops, const QString& saleId) {
    // A note names its sale by number and carries the sale's time. Builds
    // from before the number marks issued a deleted sale's number again, so
    // a note whose time is not the stored sale's (to the second) was issued
    // against another sale that bore the same number. A note whose time
    // cannot be read still counts: better refuse a refund than pay twice.
    const QVariant stored = ops.scalar(QStringLiteral("SELECT created_at FROM sales WHERE id = ?"), {saleId});
    const QDateTime saleTime = stored.isNull() ? QDateTime() : parseIsoTimestamp(stored.toString());
    QHash<QString, double> credited;
    const SqlRows rows =
        ops.select(QStringLiteral("SELECT n.original_invoice_date, i.description, i.quantity "
                                  "FROM debit_credit_notes n JOIN debit_credit_note_items i ON i.note_id = n.id "
                                  "WHERE n.original_invoice_id = ? AND n.type = ?"),
                   {saleId, DebitCreditNote::kCredit});
    for (const SqlRow& row : rows) {
        const QDateTime noteTime = parseIsoTimestamp(row.at(0).toString());
        if (saleTime.isValid() && noteTime.isValid() && noteTime.toSecsSinceEpoch() != saleTime.toSecsSinceEpoch())
            continue;
        credited[row.at(1).toString()] += row.at(2).toDouble();
    }
    return credited;
}
