#pragma once

#include "features/notes/data/debit_credit_note_repository.h"
#include "features/notes/state/debit_credit_note_state.h"
#include "shared/catalogue/product_repository_int.h"
#include "shared/sale_record/sales_repository.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QThreadPool;

// The issued notes (the notes tab) and the draft of the note form, which
// borrows the same holder. Reads and the save run off the UI thread; every
// operation that reads returns a future that ends once its state is out.
class DebitCreditNoteCubit final : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        std::shared_ptr<DebitCreditNoteRepository> notes;
        std::shared_ptr<SalesRepository> sales;
        std::shared_ptr<ProductRepositoryInt> products;
        // The open business day for a user's display name, opening one when none is open.
        std::function<Result<QString>(const QString& userName)> ensureBusinessDay;
        // Records a saved note in the activity log (kind sale).
        std::function<void(const QString& description, const QString& sessionId, const QString& userName)> logActivity;
        // Where the reads run: the application's shared pool when none.
        QThreadPool* pool = nullptr;
    };

    static inline const QString kInvoiceNotFound = QStringLiteral("Invoice not found");
    static inline const QString kNoInvoice = QStringLiteral("Please select a valid original invoice first.");
    static inline const QString kNoLines = QStringLiteral("Please add at least one adjustment line item.");

    explicit DebitCreditNoteCubit(Dependencies dependencies, QObject* parent = nullptr);
    // Waits for the work still running: it uses the store.
    ~DebitCreditNoteCubit() override;

    const DebitCreditNoteState& state() const { return m_state; }

    QFuture<void> loadAllNotes();
    // Makes the sale with exactly this number the referenced one, with what
    // stored credit notes took back of it. Another sale than the one
    // referenced drops the lines drafted for that one. A refund is refused:
    // notes adjust sales invoices only.
    QFuture<void> selectInvoice(const QString& saleId);
    QFuture<void> loadProducts();
    // Narrows the line picker to the products whose Arabic or English name
    // or barcode holds the text (blanks around it dropped); an empty text
    // offers everything again. Only the answer to the latest text is shown.
    QFuture<void> searchProducts(const QString& text);
    static constexpr int kFoundProductsShown = 200;
    // Only the answer to the latest search is shown.
    QFuture<void> searchInvoiceSuggestions(const QString& text);
    // Numbers and stores the draft, records it and reloads the list. Refused
    // while a save is running.
    QFuture<void> saveNote(const QString& cashierName, const QString& cashierUsername);

    void clearReferencedInvoice();
    void setNoteType(const QString& type);
    void addDraftItem(const QString& description, double quantity, double unitPrice, double vatRate);
    void removeDraftItem(const QString& id);
    void resetSuccess();

    double totalNet() const;
    double totalVat() const;
    double totalGrand() const { return totalNet() + totalVat(); }

    // Nothing is published after this.
    void close() { m_closed = true; }

signals:
    void stateChanged(const DebitCreditNoteState& state);

private:
    // Publishes a copy of the state without its error and saved flag, changed by `edit`.
    template <class Edit>
    void publish(Edit&& edit);
    // Runs `work` on the pool and hands its result to `done` on this thread.
    template <class Work, class Done>
    QFuture<void> run(Work work, Done done);

    Dependencies m_deps;
    QThreadPool* m_pool;
    DebitCreditNoteState m_state;
    QList<QFuture<void>> m_running;
    quint64 m_searchSerial = 0;
    quint64 m_productSearchSerial = 0;
    quint64 m_selectSerial = 0;
    bool m_closed = false;
};
