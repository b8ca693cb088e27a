#include "features/notes/data/debit_credit_note_repository_impl.h"

#include "core/data/sqlite/sql_text.h"
#include "core/error/error_handler.h"
#include "core/utils/clock.h"
#include "features/sales/data/serial_generator.h"

namespace {

const QString kNotes = QStringLiteral("debit_credit_notes");
const QString kItems = QStringLiteral("debit_credit_note_items");
const QString kSource = QStringLiteral("DebitCreditNoteRepository");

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
                for (const SqlRow& row : ops.select(QStringLiteral("SELECT * FROM debit_credit_note_items ORDER BY rowid")))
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

Result<void> DebitCreditNoteRepositoryImpl::saveNote(const DebitCreditNote& note) {
    return ErrorHandler::executeWithErrorHandling(
        [&]() -> Result<void> {
            m_store->transaction([&](const SqlOperations& tx) { insertNote(tx, note); });
            return {};
        },
        QStringLiteral("saveNote"), kSource, kSaveFailed);
}

Result<DebitCreditNote> DebitCreditNoteRepositoryImpl::issueNote(const DebitCreditNote& draft) {
    return ErrorHandler::executeWithErrorHandling(
        [&]() -> Result<DebitCreditNote> {
            return m_store->transaction([&](const SqlOperations& tx) {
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
        return m_store->read([&](const SqlOperations& ops) {
            // The date index carries the columns shown, so the newest rows
            // are read from it alone and the walk stops at the limit.
            const bool all = text.trimmed().isEmpty();
            const QString sql =
                all ? QStringLiteral("SELECT id, date, total, is_refund FROM sales ORDER BY date DESC LIMIT ?")
                    : QStringLiteral("SELECT id, date, total, is_refund FROM sales WHERE id LIKE ? ESCAPE '\\' "
                                     "ORDER BY date DESC LIMIT ?");
            QVariantList args;
            if (!all) args << QString(QLatin1Char('%') + SqlText::escapeLike(text) + QLatin1Char('%'));
            args << limit;
            QList<InvoiceSuggestion> found;
            for (const SqlRow& row : ops.select(sql, args))
                found.append({row.value(QStringLiteral("id")).toString(),
                              parseIsoTimestamp(row.value(QStringLiteral("date")).toString()),
                              row.value(QStringLiteral("total")).toDouble(),
                              row.value(QStringLiteral("is_refund")).toInt() == 1});
            return found;
        });
    } catch (const std::exception& e) {
        return fail(CacheFailure(QStringLiteral("Failed to search invoices: ") + exceptionText(e)));
    }
}

QHash<QString, double> DebitCreditNoteRepositoryImpl::creditedIn(const SqlOperations& ops, const QString& saleId) {
    QHash<QString, double> credited;
    const SqlRows rows = ops.select(
        QStringLiteral("SELECT i.description, SUM(i.quantity) AS quantity "
                       "FROM debit_credit_notes n JOIN debit_credit_note_items i ON i.note_id = n.id "
                       "WHERE n.original_invoice_id = ? AND n.type = ? GROUP BY i.description"),
        {saleId, DebitCreditNote::kCredit});
    for (const SqlRow& row : rows)
        credited.insert(row.value(QStringLiteral("description")).toString(),
                        row.value(QStringLiteral("quantity")).toDouble());
    return credited;
}
