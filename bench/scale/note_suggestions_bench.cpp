// The note form's invoice field over a supermarket's year: one search as a
// keystroke starts it, from the state holder's call until the rows are back
// in its state on the UI thread.
#include "features/notes/data/debit_credit_note_repository_impl.h"
#include "core/data/persistence/persistence_manager.h"
#include "features/notes/state/debit_credit_note_cubit.h"
#include "features/products/data/product_repository_imp.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NoteInvoiceSuggestions(benchmark::State& state, QString text) {
    ScaleStore::get().install();
    DebitCreditNoteCubit cubit({std::make_shared<DebitCreditNoteRepositoryImpl>(globalStoreAccess()),
                                std::make_shared<SalesRepositoryImpl>(globalStoreAccess()),
                                std::make_shared<ProductRepositoryImp>(globalStoreAccess()),
                                {},
                                {},
                                nullptr});
    qsizetype rows = 0;
    for (auto _ : state) {
        QFuture<void> search = cubit.searchInvoiceSuggestions(text);
        ScaleFixture::processEventsUntil([&] { return search.isFinished(); });
        rows = cubit.state().suggestedInvoices.size();
    }
    if (cubit.state().error) state.SkipWithError(cubit.state().error->toStdString().c_str());
    state.SetLabel(std::to_string(rows) + " rows");
}
// The field opened empty; the last digits of a recent number; a text no
// number holds, in letters and in digits; one digit, which most numbers
// hold, and one letter, which none does.
BENCHMARK_CAPTURE(BM_NoteInvoiceSuggestions, latest, QString())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoteInvoiceSuggestions, digits, QStringLiteral("0123"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoteInvoiceSuggestions, no_match, QStringLiteral("X9Z"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoteInvoiceSuggestions, no_match_digits, QStringLiteral("99999999"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoteInvoiceSuggestions, one_digit, QStringLiteral("7"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoteInvoiceSuggestions, one_letter_no_match, QStringLiteral("Q"))->Unit(benchmark::kMillisecond);

// Choosing a sale as the form does: the sale by its number with its lines,
// and what earlier credit notes took back of it.
void BM_NoteSelectInvoice(benchmark::State& state) {
    ScaleStore::get().install();
    DebitCreditNoteCubit cubit({std::make_shared<DebitCreditNoteRepositoryImpl>(globalStoreAccess()),
                                std::make_shared<SalesRepositoryImpl>(globalStoreAccess()),
                                std::make_shared<ProductRepositoryImp>(globalStoreAccess()),
                                {},
                                {},
                                nullptr});
    QFuture<void> first = cubit.searchInvoiceSuggestions(QStringLiteral("0000"));
    ScaleFixture::processEventsUntil([&] { return first.isFinished(); });
    if (cubit.state().suggestedInvoices.isEmpty()) {
        state.SkipWithError("no sale to select");
        return;
    }
    const QString id = cubit.state().suggestedInvoices.last().id;
    for (auto _ : state) {
        QFuture<void> select = cubit.selectInvoice(id);
        ScaleFixture::processEventsUntil([&] { return select.isFinished(); });
    }
    if (!cubit.state().referencedInvoice) state.SkipWithError("not found");
    state.SetLabel(id.toStdString());
}
BENCHMARK(BM_NoteSelectInvoice)->Unit(benchmark::kMillisecond);

}  // namespace
