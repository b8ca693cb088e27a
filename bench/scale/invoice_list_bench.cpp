// The invoice list as the invoices page reads it on the store at scale: the
// first page and the totals of a day, and the same day narrowed by a typed
// search, each read in the background as the page asks for it.
#include "features/invoice/state/invoice_cubit.h"
#include "core/data/persistence/persistence_manager.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "scale/scale_store.h"

#include <benchmark/benchmark.h>

namespace {

// A busy day of the store (its newest), so the page opens on thousands.
QDateTime busyDay() {
    const Result<QList<Sale>> newest = SalesRepositoryImpl(globalStoreAccess()).getRecentSales(1);
    return QDateTime(newest.value().first().date.date(), QTime(0, 0));
}

void waitForList(benchmark::State& state, InvoiceCubit& cubit) {
    ScaleFixture::processEventsUntil([&] { return !cubit.state().loading; });
    if (cubit.state().isError() || cubit.state().sales.isEmpty()) state.SkipWithError("nothing was listed");
}

void BM_InvoiceListOpenOnADay(benchmark::State& state) {
    ScaleStore::get().install();
    InvoiceCubit cubit(std::make_shared<SalesRepositoryImpl>(globalStoreAccess()));
    const QDateTime day = busyDay();
    for (auto _ : state) {
        cubit.setDate(day, day);
        waitForList(state, cubit);
    }
    state.counters["listed"] = double(cubit.state().totals.documents);
}
BENCHMARK(BM_InvoiceListOpenOnADay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InvoiceListWholeStore(benchmark::State& state) {
    ScaleStore::get().install();
    InvoiceCubit cubit(std::make_shared<SalesRepositoryImpl>(globalStoreAccess()));
    for (auto _ : state) {
        cubit.loadSales();
        waitForList(state, cubit);
    }
    state.counters["listed"] = double(cubit.state().totals.documents);
}
BENCHMARK(BM_InvoiceListWholeStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// A typed search on the open day, then cleared again: two filter changes.
void BM_InvoiceListSearchOnADay(benchmark::State& state) {
    ScaleStore::get().install();
    InvoiceCubit cubit(std::make_shared<SalesRepositoryImpl>(globalStoreAccess()));
    const QDateTime day = busyDay();
    cubit.setDate(day, day);
    waitForList(state, cubit);
    const QString text = cubit.state().sales.first().saleItems.value(0).name.left(4);
    for (auto _ : state) {
        cubit.setSearchQuery(text);
        waitForList(state, cubit);
        cubit.setSearchQuery(QString());
        waitForList(state, cubit);
    }
}
BENCHMARK(BM_InvoiceListSearchOnADay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
