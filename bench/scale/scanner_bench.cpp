// From a scanner's Enter to the cart line on the sales screen, in the scale
// store's catalogue of 100,000 products.
#include "shared/sale_record/sales_repository_impl.h"
#include "core/data/persistence/persistence_manager.h"
#include "features/sales/state/sales_screen_model.h"
#include "core/data/sqlite/sqlite_manager.h"
#include "scale/scale_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// Codes of products in stock, spread over the catalogue: an empty shelf
// would turn the scan away.
QStringList codesInStock(SqliteManager& store) {
    QStringList codes;
    for (const SqlRow& row : store.database().select(
             QStringLiteral("SELECT id FROM products WHERE stock > 10 AND is_active = 1 ORDER BY name LIMIT 5000")))
        codes << row.at(0).toString();
    return codes;
}

// state.range(0): lines already in the cart when the code is scanned.
void BM_ScannerEnterToCartLine(benchmark::State& state) {
    const QStringList codes = codesInStock(ScaleStore::get().install());
    SalesRepositoryImpl repository(globalStoreAccess());
    SalesScreenEnvironment env;
    env.repository = &repository;
    env.languageCode = [] { return QStringLiteral("ar"); };
    SalesScreenModel model(std::move(env));
    const int linesBefore = static_cast<int>(state.range(0));

    std::vector<double> samples;
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.clearCart();
        // The lines already there come from the first codes, the scanned one from the rest.
        for (int i = 0; i < linesBefore; ++i) model.commitBarcode(codes.at(i));
        const QString target = codes.at(100 + (next += 7919) % (codes.size() - 100));
        for (const QChar c : target) model.collectScanKey(QString(c), QString());
        const int linesAtEnter = model.cart().size();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        model.commitScan();
        const auto end = std::chrono::steady_clock::now();
        if (model.cart().size() != linesAtEnter + 1) {
            state.SkipWithError("the scanned code added no line");
            break;
        }
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    state.counters["median_us"] = samples.empty() ? 0 : samples[samples.size() / 2];
}
BENCHMARK(BM_ScannerEnterToCartLine)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
