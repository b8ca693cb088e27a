// Document numbers in a year of a supermarket's size.
#include "shared/sale_record/serial_generator.h"
#include "core/data/persistence/persistence_manager.h"
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"

#include <benchmark/benchmark.h>

namespace {

// The time is that of the answer, a number or a refusal; the label tells which.
template <class Draw>
void drawNumbers(benchmark::State& state, Draw draw, const QDateTime& at) {
    ScaleStore::get().install();
    QString answer;
    for (auto _ : state) {
        const Result<QString> next = draw(at);
        answer = next ? *next : QStringLiteral("refused: ") + next.error().message;
    }
    state.SetLabel(answer.toStdString());
}

void BM_NextSalesInvoiceId(benchmark::State& state, QDateTime at) {
    drawNumbers(
        state,
        [](const QDateTime& when) {
            return SerialGenerator::generateNextSalesInvoiceId(globalStoreAccess().get(), when);
        },
        at);
}
// The store's year holds about 995,000 sales numbers; a new year holds none.
BENCHMARK_CAPTURE(BM_NextSalesInvoiceId, year_of_a_million, ScaleFixture::now())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NextSalesInvoiceId, new_year, QDateTime(QDate(2026, 1, 1), QTime(9, 0)))
    ->Unit(benchmark::kMicrosecond);

void BM_NextCreditNoteId(benchmark::State& state) {
    drawNumbers(
        state,
        [](const QDateTime& when) {
            return SerialGenerator::generateNextCreditNoteId(globalStoreAccess().get(), when);
        },
        ScaleFixture::now());
}
BENCHMARK(BM_NextCreditNoteId)->Unit(benchmark::kMicrosecond);

}  // namespace
