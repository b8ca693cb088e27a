// From a scanner's Enter to the cart line on the sales screen, against a
// catalogue of 100,000 products in a real database file.
#include "core/data/persistence/persistence_manager.h"
#include "features/sales/data/sales_repository_impl.h"
#include "features/sales/state/sales_screen_model.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// Bound into the fill query below, whose recursion stops at kCatalogue - 1, so the products are
// numbered 0 to 99,999.
constexpr int kCatalogue = 100000;

// Pads to ten digits, so 42 gives 6290000000042. This has to stay in step with printf('629%010d')
// in the insert, or the scanned codes would match no product.
QString code(int i) { return QStringLiteral("629%1").arg(i, 10, 10, QLatin1Char('0')); }

class Catalogue {
public:
    Catalogue() {
        const QString root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
        globalSqliteManager().database().execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                           "INSERT INTO products (id, name, name_ar, barcode, category_id, price, wholesale_price, "
                           "min_price, stock, min_stock, is_active, created_at) "
                           "SELECT printf('629%010d', i), 'Product ' || i, 'منتج ' || i, printf('629%010d', i), "
                           "'Drinks', 10.5, 7.0, 9.0, 1000000, 5, 1, '2025-01-01T00:00:00.000' FROM n"),
            {kCatalogue});
    }
    // The body runs before m_dir is destroyed, so the global manager is dropped while its
    // directory still exists.
    ~Catalogue() { setGlobalPersistenceManager(nullptr); }

private:
    QTemporaryDir m_dir;
};

// state.range(0): lines already in the cart when the code is scanned.
void BM_ScannerEnterToCartLine(benchmark::State& state) {
    // Declared first so that it outlives the repository and the model. It is built again each time
    // the library calls this function, outside the timed loop.
    Catalogue catalogue;
    SalesRepositoryImpl repository;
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
        for (int i = 0; i < linesBefore; ++i) model.commitBarcode(code(i));
        // The targets stay within 1,000 to 99,999, above the codes used for the lines already in
        // the cart, so a scan cannot land on one of those. The first is 8919, and the thirteenth
        // wraps: 102,947 % 99,000 + 1,000 = 4,947.
        const int target = 1000 + (next += 7919) % (kCatalogue - 1000);
        // The characters are collected before the clock starts, so only what Enter sets off is
        // timed.
        for (const QChar c : code(target)) model.collectScanKey(QString(c), QString());
        const int linesAtEnter = model.cart().size();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        model.commitScan();
        const auto end = std::chrono::steady_clock::now();
        // Exactly one more line is required, so an unknown code or a merge into an existing line
        // ends the run with an error.
        if (model.cart().size() != linesAtEnter + 1) {
            state.SkipWithError("the scanned code added no line");
            break;
        }
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // With an even number of samples this picks the upper of the middle two: of four, the third
    // smallest. With none, both iterators are equal and nothing is done.
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    state.counters["median_us"] = samples.empty() ? 0 : samples[samples.size() / 2];
}
BENCHMARK(BM_ScannerEnterToCartLine)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
