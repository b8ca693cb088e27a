// The product list over a large catalogue: one page of a search, and the
// full read the low-stock page and the note form make.
#include "core/data/persistence/persistence_manager.h"
#include "features/products/data/product_repository_imp.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kProducts = 100000;

// The name key below is i * 7919 modulo 100,000. The two share no factor, so each key from 0 to
// 99,999 occurs exactly once, and each of the eight words starts 12,500 names. Changing the
// product count to a multiple of 7919 would break this.
const QStringList kWords = {QStringLiteral("Cola"),   QStringLiteral("Burger"), QStringLiteral("Shawarma"),
                            QStringLiteral("Juice"),  QStringLiteral("Fries"),  QStringLiteral("Kabab"),
                            QStringLiteral("Coffee"), QStringLiteral("Cake")};
const QStringList kCategories = {QStringLiteral("Drinks"), QStringLiteral("Burger & Sauce"), QStringLiteral("Shawarma"),
                                 QStringLiteral("Desserts")};

// One catalogue of 100,000 products for all benchmarks of this file.
struct LargeCatalogue {
    // Declared ahead of the repository, so it is destroyed after it and the folder outlasts the
    // object that works on it.
    QTemporaryDir dir;
    std::unique_ptr<ProductRepositoryImp> repository;

    // The global manager is installed first because the transaction below goes through it. All
    // 100,000 rows go into one transaction, which spares a commit per row.
    LargeCatalogue() {
        const QString root = QDir(dir.path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
        globalSqliteManager().transaction([](SqlOperations& tx) {
            for (int i = 0; i < kProducts; ++i) {
                // Names in scattered order, so sorting by name is real work.
                const int key = int((qint64(i) * 7919) % kProducts);
                // A 2 followed by twelve digits, used as both id and barcode: 999 gives
                // 2000000000999. It is unique for each i, as the Abort conflict rule requires.
                const QString barcode = QStringLiteral("2%1").arg(i, 12, 10, QLatin1Char('0'));
                tx.insert(QStringLiteral("products"),
                          {{QStringLiteral("id"), barcode},
                           {QStringLiteral("name"), QString(kWords.at(key % kWords.size()) +
                                                            QStringLiteral(" %1").arg(key, 6, 10, QLatin1Char('0')))},
                           {QStringLiteral("barcode"), barcode},
                           {QStringLiteral("category_id"), kCategories.at(i % kCategories.size())},
                           {QStringLiteral("price"), 5.0 + i % 50},
                           {QStringLiteral("wholesale_price"), 3.0 + i % 30},
                           {QStringLiteral("min_price"), 4.0 + i % 40},
                           {QStringLiteral("stock"), i % 60},
                           {QStringLiteral("min_stock"), 5},
                           {QStringLiteral("is_active"), 1},
                           {QStringLiteral("created_at"), QStringLiteral("2026-01-01T08:00:00.000")}},
                          ConflictAlgorithm::Abort);
            }
        });
        // No sample file here: the once-per-process name sync finds nothing.
        repository = std::make_unique<ProductRepositoryImp>(
            DemoDataLocations{QDir(dir.path()).filePath(QStringLiteral("none")), dir.path()});
    }
};

// Built on the first call and then shared, so the order or choice of benchmarks does not change
// the data. Callers fetch it before their timed loop, which keeps the build out of the figures.
LargeCatalogue& catalogue() {
    static LargeCatalogue instance;
    return instance;
}

void BM_SearchPage(benchmark::State& state, QString availability, QString category, QString search, int page) {
    auto& repository = *catalogue().repository;
    for (auto _ : state) {
        auto rows = repository.getProductsPaginated(availability, category, page, 50, search);
        if (!rows) state.SkipWithError("page failed");
        benchmark::DoNotOptimize(rows);
    }
}
// A search most products match, one few match, and a filtered later page.
BENCHMARK_CAPTURE(BM_SearchPage, common_word, ProductFilter::kAll, ProductFilter::kAll, QStringLiteral("Cola"), 0)
    ->Unit(benchmark::kMillisecond);
// Seven digits cannot occur in the six-digit number of a name, only in a barcode. As a substring
// the code occurs in 111 barcodes: those of i = 999, 9990 to 9999 and 99900 to 99999.
BENCHMARK_CAPTURE(BM_SearchPage, rare_code, ProductFilter::kAll, ProductFilter::kAll, QStringLiteral("0000999"), 0)
    ->Unit(benchmark::kMillisecond);
// Drinks are the products with i divisible by 4. Stock is i % 60 against a minimum of 5, so among
// drinks only stocks of 0 and 4 lie below it, 3,334 products in all.
BENCHMARK_CAPTURE(BM_SearchPage, category_low_page3, ProductFilter::kLow, QStringLiteral("Drinks"), QStringLiteral("1"),
                  3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchPage, no_search_page0, ProductFilter::kAll, ProductFilter::kAll, QString(), 0)
    ->Unit(benchmark::kMillisecond);

void BM_GetAllProduct(benchmark::State& state) {
    auto& repository = *catalogue().repository;
    for (auto _ : state) {
        auto all = repository.getAllProduct();
        // Comparing the size with the full catalogue keeps a partial read from passing as a fast
        // one.
        if (!all || all->size() != kProducts) state.SkipWithError("products missing");
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}
BENCHMARK(BM_GetAllProduct)->Unit(benchmark::kMillisecond);

}  // namespace
