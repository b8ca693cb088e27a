// The catalogue of 100,000 products: the products page's search, where each
// keystroke reads the first page of products whose name or barcode holds the
// typed text, and the whole list the low-stock page and the note form read.
#include "features/products/data/product_repository_imp.h"
#include "core/data/persistence/persistence_manager.h"
#include "features/products/state/product_cubit.h"
#include "scale/scale_store.h"
#include "scale/search_keystrokes.h"

#include <QDir>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

bool loaded(const ProductCubit& cubit) { return std::holds_alternative<ProductLoadedState>(cubit.state()); }

void waitUntilLoaded(ProductCubit& cubit) {
    if (!std::holds_alternative<ProductLoadingState>(cubit.state())) return;
    QEventLoop wait;
    QObject::connect(&cubit, &ProductCubit::stateChanged, &wait, [&wait](const ProductStates& state) {
        if (!std::holds_alternative<ProductLoadingState>(state)) wait.quit();
    });
    wait.exec();
}

// The products page as it opens: the whole list's first page read, as the
// page asks for it when shown, before anything is typed.
std::unique_ptr<ProductCubit> productsPage() {
    // No sample file here: the once-per-process name sync finds nothing.
    const QString none = QDir(ScaleStore::get().dataRoot()).filePath(QStringLiteral("no-samples"));
    auto cubit = std::make_unique<ProductCubit>(
        std::make_unique<ProductRepositoryImp>(globalStoreAccess(), DemoDataLocations{none, none}));
    cubit->getAllProducts();
    waitUntilLoaded(*cubit);
    return cubit;
}

// One keystroke: the text handed to the products page until its rows are
// in, and the part of that the UI thread spends in the call.
struct Keystroke {
    double ms = 0;
    double uiThreadMs = 0;
    bool loaded = false;
};

Keystroke typeSearch(ProductCubit& cubit, const QString& text) {
    QEventLoop wait;
    const QMetaObject::Connection done =
        QObject::connect(&cubit, &ProductCubit::stateChanged, &wait, [&wait](const ProductStates& state) {
            if (!std::holds_alternative<ProductLoadingState>(state)) wait.quit();
        });
    Keystroke keystroke;
    const auto start = std::chrono::steady_clock::now();
    cubit.searchProducts(text);
    keystroke.uiThreadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (std::holds_alternative<ProductLoadingState>(cubit.state())) wait.exec();
    keystroke.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    QObject::disconnect(done);
    keystroke.loaded = loaded(cubit);
    return keystroke;
}

void BM_ProductSearchKeystroke(benchmark::State& state) {
    ScaleStore::get().install();
    auto cubit = productsPage();
    const QStringList texts = SearchKeystrokes::typedTexts(static_cast<int>(state.range(0)));
    SearchKeystrokes::Timed keystrokes;
    double uiThread = 0;
    for (auto _ : state) {
        for (const QString& text : texts) {
            const Keystroke keystroke = typeSearch(*cubit, text);
            if (!keystroke.loaded) {
                state.SkipWithError("the search failed");
                return;
            }
            keystrokes.emplace_back(keystroke.ms, text);
            uiThread = std::max(uiThread, keystroke.uiThreadMs);
        }
    }
    state.counters["ui_thread_max_ms"] = uiThread;
    SearchKeystrokes::report(state, std::move(keystrokes));
}
BENCHMARK(BM_ProductSearchKeystroke)->Apply(SearchKeystrokes::eachLength);

// One search by itself, to see which kind of text costs what.
void BM_ProductSearch(benchmark::State& state, QString text) {
    ScaleStore::get().install();
    auto cubit = productsPage();
    for (auto _ : state)
        if (!typeSearch(*cubit, text).loaded) state.SkipWithError("the search failed");
}
BENCHMARK_CAPTURE(BM_ProductSearch, one_letter, QStringLiteral("m"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, common_word, QStringLiteral("milk"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, rare_name, QStringLiteral("sunvale cola organic"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, arabic_name, QStringLiteral("حليب"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, barcode_part, QStringLiteral("80012"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, nothing_matches, QStringLiteral("zzzq"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, no_text, QString())->Unit(benchmark::kMillisecond);

// The products page opened again after a product was saved: the first page
// read, and the order of the names made again for the searches after it.
void BM_ProductsPageOpenAfterAProductSaved(benchmark::State& state) {
    SqliteManager& store = ScaleStore::get().install();
    auto cubit = productsPage();
    for (auto _ : state) {
        state.PauseTiming();
        store.database().execute(QStringLiteral("UPDATE products SET name = name WHERE rowid = 1"));
        state.ResumeTiming();
        cubit->getAllProducts();
        waitUntilLoaded(*cubit);
        if (!loaded(*cubit)) state.SkipWithError("the page failed");
    }
}
BENCHMARK(BM_ProductsPageOpenAfterAProductSaved)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
