#pragma once

#include "core/data/persistence/store_access.h"
#include "core/data/sqlite/sql_operations.h"
#include "features/notes/data/debit_credit_note_repository.h"

#include <optional>

class DebitCreditNoteRepositoryImpl final : public DebitCreditNoteRepository {
public:
    static inline const QString kLoadFailed = QStringLiteral("فشل في تحميل جميع الإشعارات المدنية/الدائنة");
    static inline const QString kSaveFailed = QStringLiteral("فشل في حفظ الإشعار المدين/الدائن");

    explicit DebitCreditNoteRepositoryImpl(StoreAccess store) : m_store(std::move(store)) {}

    Result<QList<DebitCreditNote>> getAllNotes() override;
    Result<void> saveNote(const DebitCreditNote& note) override;
    Result<DebitCreditNote> issueNote(const DebitCreditNote& draft) override;
    Result<QHash<QString, double>> creditedQuantities(const QString& saleId) override;
    Result<QList<InvoiceSuggestion>> searchInvoices(const QString& text, int limit = kSuggestionLimit) override;

    // Inside the caller's write transaction; throws DatabaseException.
    static void insertNote(const SqlOperations& tx, const DebitCreditNote& note);
    // Why the note cannot be stored against its sale as the store holds it
    // now: the sale is a refund, or a credit note takes back more of a line
    // than is left of it (sold − refunded − what earlier credit notes took).
    // Nothing when it can; a sale the store does not hold is not checked.
    static std::optional<QString> refusalOf(const SqlOperations& tx, const DebitCreditNote& note);
    // The quantities credit notes took back from a sale, by line name (notes
    // keep no product id), read on the caller's connection or transaction.
    // Only notes issued against this very sale count: not those that name
    // an earlier sale which bore the same number.
    static QHash<QString, double> creditedIn(const SqlOperations& ops, const QString& saleId);

private:
    StoreAccess m_store;
};
