/*
 * Keeps the state of the issued notes and of the note being drafted, and turns requests for data
 * into work on a thread pool followed by a newly published state. The repository call goes through
 * run, which brings the result back to the cubit's own thread, so m_state is changed on that
 * thread alone. Searches and the choice of a sale take a serial number first, and an answer whose
 * number is no longer the latest is dropped. saveNote uses the same path: it needs a referenced
 * sale and draft lines, stores the note, then reloads the list.
 */
#include "features/notes/state/debit_credit_note_cubit.h"

#include "core/logging/file_logger.h"
#include "core/state/when_finished.h"
#include "core/state/worker_pools.h"
#include "core/utils/clock.h"

#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <type_traits>

namespace {

// Turns an exception from `read` into a failed Result whose message starts with `prefix`, so the
// done step handles one kind of failure. Callers must name T, which cannot be deduced from a
// lambda.
template <class T>
Result<T> guarded(const QString& prefix, const std::function<Result<T>()>& read) {
    try {
        return read();
    } catch (const std::exception& e) {
        return fail(Failure(prefix + QString::fromUtf8(e.what())));
    }
}

// What selecting a sale reads at once.
struct Reference {
    // Empty when no sale has the number asked for. That is an answer rather than a failed read,
    // and selectInvoice gives it its own message.
    std::optional<Sale> sale;
    QHash<QString, double> credited;
};

}  // namespace

// The pool is read from m_deps because the parameter has been moved from by then, so m_deps must
// stay declared before m_pool. Registering the state type lets the signal travel through queued
// connections too.
DebitCreditNoteCubit::DebitCreditNoteCubit(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)), m_pool(m_deps.pool ? m_deps.pool : &readPool()) {
    qRegisterMetaType<DebitCreditNoteState>();
}

// m_running holds the workers' futures, not those handed to callers. Waiting for the latter here
// would block the very thread that has to finish them.
DebitCreditNoteCubit::~DebitCreditNoteCubit() {
    for (QFuture<void>& work : m_running) work.waitForFinished();
}

// Stores the edited copy before emitting, so a slot that reads state() sees the new one. The
// signal carries a reference to m_state: a slot that calls back into the cubit changes the object
// it was given.
template <class Edit>
void DebitCreditNoteCubit::publish(Edit&& edit) {
    if (m_closed) return;
    DebitCreditNoteState next = m_state;
    next.error.reset();
    next.saveSuccess = false;
    std::forward<Edit>(edit)(next);
    m_state = std::move(next);
    emit stateChanged(m_state);
}

template <class Work, class Done>
QFuture<void> DebitCreditNoteCubit::run(Work work, Done done) {
    using Value = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // Filled on the pool and read on this thread, hence shared by both lambdas. The optional
    // spares Value a default constructor.
    auto value = std::make_shared<std::optional<Value>>();
    QFuture<void> worker = QtConcurrent::run(m_pool, [work = std::move(work), value] { value->emplace(work()); });
    // Without this the list would grow with each operation for as long as the cubit lives.
    m_running.removeIf([](const QFuture<void>& f) { return f.isFinished(); });
    m_running.append(worker);
    whenFinished(worker, this, [this, value, promise, done = std::move(done)] {
        // After close the result is dropped, yet the promise still finishes, so whoever waits on
        // the returned future is released.
        if (!m_closed && value->has_value()) done(std::move(**value));
        promise->finish();
    });
    return promise->future();
}

QFuture<void> DebitCreditNoteCubit::loadAllNotes() {
    publish([](DebitCreditNoteState& s) { s.loading = true; });
    return run([notes = m_deps.notes] { return notes->getAllNotes(); },
               [this](Result<QList<DebitCreditNote>> read) {
                   publish([&](DebitCreditNoteState& s) {
                       s.loading = false;
                       // A failed read leaves the notes of the last good one in place beside the
                       // error.
                       if (read) s.notes = std::move(*read);
                       else s.error = read.error().message;
                   });
               });
}

QFuture<void> DebitCreditNoteCubit::selectInvoice(const QString& saleId) {
    publish([](DebitCreditNoteState& s) {
        s.loading = true;
        s.suggestedInvoices.clear();
    });
    const quint64 serial = ++m_selectSerial;
    return run(
        [sales = m_deps.sales, notes = m_deps.notes, saleId]() -> Result<Reference> {
            const Result<std::optional<Sale>> sale = sales->getSaleById(saleId);
            if (!sale) return fail(sale.error());
            if (!*sale) return Reference{};
            // Read only once the sale is found, and returned together with it, so the state does
            // not pair one sale with the credits of another.
            const Result<QHash<QString, double>> credited = notes->creditedQuantities(saleId);
            if (!credited) return fail(credited.error());
            return Reference{*sale, *credited};
        },
        [this, serial](Result<Reference> read) {
            // A later selection answers for itself.
            if (serial != m_selectSerial) return;
            publish([&](DebitCreditNoteState& s) {
                s.loading = false;
                if (!read) {
                    s.error = read.error().message;
                } else if (!read->sale) {
                    s.error = kInvoiceNotFound;
                } else if (read->sale->isRefund()) {
                    // The referenced sale stays as it was, as for a number not found.
                    s.error = DebitCreditNote::refundRefusal();
                } else {
                    // Lines drafted against one sale mean nothing on another.
                    if (!s.referencedInvoice || s.referencedInvoice->id != read->sale->id) s.draftItems.clear();
                    // Choosing the referenced sale again keeps its draft but refreshes the sale
                    // and its credited quantities, which may have changed since.
                    s.referencedInvoice = std::move(read->sale);
                    s.creditedQuantities = std::move(read->credited);
                }
            });
        });
}

QFuture<void> DebitCreditNoteCubit::loadProducts() {
    return run(
        [products = m_deps.products] {
            return guarded<QList<Product>>(QStringLiteral("Failed to load products: "),
                                           [&] { return products->getAllProduct(); });
        },
        [this](Result<QList<Product>> read) {
            publish([&](DebitCreditNoteState& s) {
                if (read) s.allProducts = std::move(*read);
                else s.error = read.error().message;
            });
        });
}

QFuture<void> DebitCreditNoteCubit::searchProducts(const QString& text) {
    // The serial moves on for blank text as well, so a search still running cannot bring its
    // products back after the field was emptied.
    const quint64 serial = ++m_productSearchSerial;
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        publish([](DebitCreditNoteState& s) {
            s.productSearch.clear();
            s.foundProducts.reset();
        });
        return QtFuture::makeReadyFuture();
    }
    // Through the catalogue's search index, as the sales and products pages
    // search: a supermarket's catalogue is never filtered here row by row.
    return run(
        [products = m_deps.products, typed] {
            return guarded<QList<Product>>(QStringLiteral("Failed to load products: "), [&] {
                return products->getProductsPaginated(ProductFilter::kAll, ProductFilter::kAll, 0, kFoundProductsShown,
                                                      typed, SearchMatch::literal);
            });
        },
        [this, serial, typed](Result<QList<Product>> read) {
            if (serial != m_productSearchSerial) return;
            publish([&](DebitCreditNoteState& s) {
                if (!read) {
                    s.error = read.error().message;
                    return;
                }
                // Stored together with its products rather than when the search starts, so the
                // picker narrows the sale's lines and the catalogue by the same text.
                s.productSearch = typed;
                s.foundProducts = std::move(*read);
            });
        });
}

QFuture<void> DebitCreditNoteCubit::searchInvoiceSuggestions(const QString& text) {
    const quint64 serial = ++m_searchSerial;
    return run([notes = m_deps.notes, text] { return notes->searchInvoices(text); },
               [this, serial](Result<QList<InvoiceSuggestion>> read) {
                   // Searches are not cancelled; an older one finishing late must not
                   // replace the rows of the text now in the field.
                   if (serial != m_searchSerial) return;
                   publish([&](DebitCreditNoteState& s) {
                       if (read) s.suggestedInvoices = std::move(*read);
                       else s.error = read.error().message;
                   });
               });
}

void DebitCreditNoteCubit::clearReferencedInvoice() {
    publish([](DebitCreditNoteState& s) {
        s.referencedInvoice.reset();
        s.creditedQuantities.clear();
        s.draftItems.clear();
    });
}

void DebitCreditNoteCubit::setNoteType(const QString& type) {
    publish([&](DebitCreditNoteState& s) {
        s.noteType = type;
        // Lines do not carry over between types: the form checks a credit line against what
        // remains of the sale, but not a debit line.
        s.draftItems.clear();
    });
}

void DebitCreditNoteCubit::addDraftItem(const QString& description, double quantity, double unitPrice, double vatRate) {
    publish([&](DebitCreditNoteState& s) {
        s.draftItems.append(DebitCreditNoteItem::draft(description, quantity, unitPrice, vatRate));
    });
}

void DebitCreditNoteCubit::removeDraftItem(const QString& id) {
    publish([&](DebitCreditNoteState& s) {
        s.draftItems.removeIf([&](const DebitCreditNoteItem& item) { return item.id == id; });
    });
}

// publish itself lowers the saved flag. This drops the sale and its lines so that the next note
// starts empty, while the note type stays.
void DebitCreditNoteCubit::resetSuccess() {
    publish([](DebitCreditNoteState& s) {
        s.referencedInvoice.reset();
        s.creditedQuantities.clear();
        s.draftItems.clear();
    });
}

double DebitCreditNoteCubit::totalNet() const {
    double sum = 0;
    for (const DebitCreditNoteItem& item : m_state.draftItems) sum += item.lineTotal;
    return sum;
}

double DebitCreditNoteCubit::totalVat() const {
    double sum = 0;
    for (const DebitCreditNoteItem& item : m_state.draftItems) sum += item.lineVat;
    return sum;
}

QFuture<void> DebitCreditNoteCubit::saveNote(const QString& cashierName, const QString& cashierUsername) {
    // A second click must not store the note twice. `saving` is raised below before the work is
    // queued, and the done step lowers it on success and on failure.
    if (m_state.saving) return QtFuture::makeReadyFuture();
    if (!m_state.referencedInvoice) {
        publish([](DebitCreditNoteState& s) { s.error = kNoInvoice; });
        return QtFuture::makeReadyFuture();
    }
    if (m_state.draftItems.isEmpty()) {
        publish([](DebitCreditNoteState& s) { s.error = kNoLines; });
        return QtFuture::makeReadyFuture();
    }
    publish([](DebitCreditNoteState& s) {
        s.loading = true;
        s.saving = true;
    });

    // The note is what the form shows now; its number is drawn in the
    // transaction that stores it.
    DebitCreditNote draft;
    draft.type = m_state.noteType;
    draft.originalInvoiceId = m_state.referencedInvoice->id;
    draft.originalInvoiceDate = m_state.referencedInvoice->date;
    draft.originalInvoiceTotal = m_state.referencedInvoice->total;
    // No sign is applied for a credit note, whose type tells the direction: net 20 with VAT 3
    // stores a grand change of 23 for either type.
    draft.netChange = totalNet();
    draft.vatChange = totalVat();
    draft.grandTotalChange = draft.netChange + draft.vatChange;
    draft.createdAt = Clock::now();
    draft.cashierName = cashierName;
    draft.cashierUsername = cashierUsername;
    draft.items = m_state.draftItems;
    // The note belongs to the open business day (a note opens one when none
    // is): the day's figures are net of its notes whatever its time.
    std::optional<QString> day;
    // A day that cannot be opened does not stop the note: it is stored without a shiftId from here
    // and, having no session to be filed under, gets no activity entry.
    if (m_deps.ensureBusinessDay) {
        const Result<QString> opened = m_deps.ensureBusinessDay(cashierName);
        if (opened) {
            day = *opened;
            draft.shiftId = *opened;
        } else {
            FileLogger::warning(QStringLiteral("Note issued without a business day"),
                                QStringLiteral("DebitCreditNoteCubit"), opened.error().message);
        }
    }

    // Tells the continuation how the save went, since run's future ends the same way for a stored
    // note and a refused one.
    auto saved = std::make_shared<bool>(false);
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    run([notes = m_deps.notes, draft] { return notes->issueNote(draft); },
        [this, cashierName, day, saved](Result<DebitCreditNote> stored) {
            if (!stored) {
                // The sale and the draft lines stay, so the user can try again.
                publish([&](DebitCreditNoteState& s) {
                    s.loading = false;
                    s.saving = false;
                    s.error = stored.error().message;
                });
                return;
            }
            // The note is stored whatever happens to its log entry.
            if (day && m_deps.logActivity) {
                m_deps.logActivity((stored->isDebit() ? QStringLiteral("إشعار مدين") : QStringLiteral("إشعار دائن")) +
                                       QStringLiteral(" رقم ") + stored->id + QStringLiteral(" للفاتورة ") +
                                       stored->originalInvoiceId,
                                   *day, cashierName);
            }
            publish([](DebitCreditNoteState& s) {
                s.loading = false;
                s.saving = false;
                s.saveSuccess = true;
            });
            *saved = true;
        })
        .then(this, [this, saved, promise] {
            // Only a stored note is followed by a reload. The caller's future ends after that
            // reload, so by then the list has been read again.
            if (!*saved || m_closed) {
                promise->finish();
                return;
            }
            loadAllNotes().then(this, [promise] { promise->finish(); });
        });
    return promise->future();
}
