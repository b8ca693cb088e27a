// The stock valuation over a large store: both aggregate reads and the rows
// built from them, as one page visit computes them.
#include "core/data/persistence/persistence_manager.h"
#include "features/stock_summary/data/stock_summary_query.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The three sizes belong together: 100,000 lines at four to a sale give the 25,000 sales that
// fill() writes.
constexpr int kProducts = 10000;
constexpr int kSaleLines = 100000;
constexpr int kLinesPerSale = 4;

class Store {
public:
    Store() {
        const QString root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
    }
    // Drops the global manager before m_dir goes, since members are destroyed after this body. A
    // reference taken from db() must not be used beyond this point.
    ~Store() { setGlobalPersistenceManager(nullptr); }
    SqliteConnection& db() { return globalSqliteManager().database(); }

private:
    QTemporaryDir m_dir;
};

// 10,000 products in 40 categories (every 50th inactive); 25,000 sales of four
// lines each over random products, one line in 20 partly refunded, a few
// hundred lines of products deleted since, and refund documents.
void fill(SqliteConnection& db) {
    // The ids run from P000000 to P009999, the same form the sale lines build below. Stock repeats
    // from 0 to 199 against a minimum of 5, so some products are out of stock and others are low.
    db.execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                   "INSERT INTO products (id, name, barcode, category_id, price, wholesale_price, min_price, stock, "
                   "min_stock, is_active, created_at) "
                   "SELECT printf('P%06d', i), 'Product ' || i, printf('P%06d', i), 'Category ' || (i % 40), "
                   "10 + (i % 90), 6 + (i % 60), 8, i % 200, 5, CASE WHEN i % 50 = 0 THEN 0 ELSE 1 END, "
                   "'2025-01-01T00:00:00.000' FROM n"),
               {kProducts});
    const int sales = kSaleLines / kLinesPerSale;
    // Every 40th sale is a refund document, 625 of the 25,000.
    db.execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                   "INSERT INTO sales (id, total, created_at, is_refund) "
                   "SELECT printf('SINV-%06d', i), 100, '2025-03-01T10:00:00.000', CASE WHEN i % 40 = 0 THEN 1 ELSE 0 END "
                   "FROM n"),
               {sales});
    db.execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                   "INSERT INTO sale_items (id, sale_id, product_id, product_barcode, product_name, quantity, price, "
                   "subtotal, wholesale_price, refunded_quantity) "
                   "SELECT 'L' || i, printf('SINV-%06d', i / ?), "
                   "CASE WHEN i % 300 = 0 THEN 'GONE' || (i % 7) ELSE printf('P%06d', abs(random()) % ?) END, "
                   "'x', 'Product', 1 + (i % 3), 12, 12, 7, CASE WHEN i % 20 = 0 THEN 1 ELSE 0 END FROM n"),
               {kSaleLines, kLinesPerSale, kProducts});
}

void BM_StockSummary(benchmark::State& state) {
    // Creating and filling the store stay outside the loop, so only the computation is timed; each
    // repetition gets a store of its own.
    Store store;
    fill(store.db());
    for (auto _ : state) {
        StockSummaryFigures figures = computeStockSummary(store.db());
        benchmark::DoNotOptimize(figures);
    }
}
// Only the statistics over the five repetitions are printed, not the single runs.
BENCHMARK(BM_StockSummary)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
