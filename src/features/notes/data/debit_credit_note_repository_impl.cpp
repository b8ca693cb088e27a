#include "features/notes/data/debit_credit_note_repository_impl.h"

#include "core/data/sqlite/sql_text.h"
#include "core/error/error_handler.h"
#include "core/locale/bilingual.h"
#include "core/utils/clock.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shared/sale_record/serial_generator.h"

#include <algorithm>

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
        return m_store->read([&](const SqlOperations& ops) {
            // The date index carries the columns shown, so the newest rows
            // are read from it alone and the walk stops at the limit.
            // A number pasted with a space around it is still the number.
            const QString typed = text.trimmed();
            const bool all = typed.isEmpty();
            // Notes are issued against sales invoices only: refunds are not offered.
            const QString sql = all ? QStringLiteral(
                                          "SELECT id, date, total, is_refund FROM sales WHERE is_refund IS NOT 1 "
                                          "ORDER BY date DESC LIMIT ?")
                                    : QStringLiteral(
                                          "SELECT id, date, total, is_refund FROM sales WHERE is_refund IS NOT 1 "
                                          "AND id LIKE ? ESCAPE '\\' ORDER BY date DESC LIMIT ?");
            QVariantList args;
            if (!all) args << QString(QLatin1Char('%') + SqlText::escapeLike(typed) + QLatin1Char('%'));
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
