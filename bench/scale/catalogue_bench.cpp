// The catalogue of 100,000 products: the products page's search, where each
// keystroke reads the first page of products whose name or barcode holds the
// typed text, and the whole list the low-stock page and the note form read.
#include "features/products/data/product_repository_imp.h"
#include "core/data/persistence/persistence_manager.h"
#include "features/products/state/product_cubit.h"
#include "scale/scale_store.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

std::unique_ptr<ProductCubit> productsPage() {
    // No sample file here: the once-per-process name sync finds nothing.
    const QString none = QDir(ScaleStore::get().dataRoot()).filePath(QStringLiteral("no-samples"));
    return std::make_unique<ProductCubit>(std::make_unique<ProductRepositoryImp>(globalStoreAccess(), DemoDataLocations{none, none}));
}

bool loaded(const ProductCubit& cubit) { return std::holds_alternative<ProductLoadedState>(cubit.state()); }

// Words typed letter by letter, as a cashier types them: a common word, a
// rarer name, an Arabic name and part of a barcode.
const QStringList kTyped = {QStringLiteral("milk"), QStringLiteral("sunvale cola"), QStringLiteral("حليب"),
                            QStringLiteral("6280")};

void BM_ProductSearchKeystroke(benchmark::State& state) {
    ScaleStore::get().install();
    auto cubit = productsPage();
    std::vector<double> keystrokes;
    double slowest = 0;
    QString slowestText;
    for (auto _ : state) {
        for (const QString& word : kTyped) {
            for (int length = 1; length <= word.size(); ++length) {
                const auto start = std::chrono::steady_clock::now();
                cubit->searchProducts(word.left(length));
                keystrokes.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                if (keystrokes.back() > slowest) {
                    slowest = keystrokes.back();
                    slowestText = word.left(length);
                }
                if (!loaded(*cubit)) {
                    state.SkipWithError("the search failed");
                    return;
                }
            }
        }
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    state.counters["median_ms"] = keystrokes[keystrokes.size() / 2];
    state.counters["max_ms"] = keystrokes.back();
    state.SetLabel(QStringLiteral("slowest after \"%1\"").arg(slowestText).toStdString());
}
BENCHMARK(BM_ProductSearchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One search by itself, to see which kind of text costs what.
void BM_ProductSearch(benchmark::State& state, QString text) {
    ScaleStore::get().install();
    auto cubit = productsPage();
    for (auto _ : state) {
        cubit->searchProducts(text);
        if (!loaded(*cubit)) state.SkipWithError("the search failed");
    }
}
BENCHMARK_CAPTURE(BM_ProductSearch, one_letter, QStringLiteral("m"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, common_word, QStringLiteral("milk"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, rare_name, QStringLiteral("sunvale cola organic"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, arabic_name, QStringLiteral("حليب"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, barcode_part, QStringLiteral("80012"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, nothing_matches, QStringLiteral("zzzq"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, no_text, QString())->Unit(benchmark::kMillisecond);

void BM_AllProductsRead(benchmark::State& state) {
    ScaleStore::get().install();
    const QString none = QDir(ScaleStore::get().dataRoot()).filePath(QStringLiteral("no-samples"));
    ProductRepositoryImp repository(globalStoreAccess(), DemoDataLocations{none, none});
    for (auto _ : state) {
        auto all = repository.getAllProduct();
        if (!all || all->size() < 90'000) state.SkipWithError("products missing");
        benchmark::DoNotOptimize(all);
    }
}
BENCHMARK(BM_AllProductsRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
