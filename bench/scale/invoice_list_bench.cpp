// The invoice list's read: the newest 10,000 sales with their lines, read in
// the background and handed back filtered, as the invoices page loads it.
#include "features/invoice/state/invoice_cubit.h"
#include "features/sales/data/sales_repository_impl.h"
#include "scale/scale_store.h"

#include <benchmark/benchmark.h>

namespace {

void BM_InvoiceListRead(benchmark::State& state) {
    ScaleStore::get().install();
    InvoiceCubit cubit(std::make_shared<SalesRepositoryImpl>());
    for (auto _ : state) {
        cubit.loadSales();
        ScaleFixture::processEventsUntil([&] { return !cubit.state().loading; });
        if (cubit.state().sales.size() != InvoiceCubit::kReadLimit) state.SkipWithError("the list is incomplete");
    }
    state.SetItemsProcessed(state.iterations() * InvoiceCubit::kReadLimit);
}
BENCHMARK(BM_InvoiceListRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
