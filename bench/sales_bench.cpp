// The till's hot paths in the sales store: the scanner's product look-up,
// storing a sale, drawing its number and the day-close read.
#include "core/data/persistence/persistence_manager.h"
#include "core/utils/clock.h"
#include "features/sales/data/sales_repository_impl.h"
#include "features/sales/data/serial_generator.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A data root of its own, installed as the global store for one benchmark.
class Store {
public:
    // Installing the manager globally is what lets db() and the code under test find this store.
    // Only one Store should live at a time, since a second would replace the first as the global
    // one.
    Store() {
        const QString root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
    }
    // Clears the global manager before m_dir is destroyed, so the next benchmark starts from a
    // store of its own.
    ~Store() { setGlobalPersistenceManager(nullptr); }
    SqliteConnection& db() { return globalSqliteManager().database(); }

private:
    QTemporaryDir m_dir;
};

constexpr int kProducts = 100000;

// Has to match printf('628%010d') in fillCatalogue, or look-ups would miss: 7 gives 6280000000007.
QString barcode(int i) { return QStringLiteral("628%1").arg(i, 10, 10, QLatin1Char('0')); }

// The id and the barcode of a product are the same text. One set-based insert fills all 100,000
// rows, ahead of the timed loop.
void fillCatalogue(SqliteConnection& db) {
    db.execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                   "INSERT INTO products (id, name, barcode, category_id, price, wholesale_price, min_price, stock, "
                   "min_stock, is_active, created_at) "
                   "SELECT printf('628%010d', i), 'Product ' || i, printf('628%010d', i), 'General', 10.5, 7.0, 9.0, "
                   "50, 5, 1, '2025-01-01T00:00:00.000' FROM n"),
               {kProducts});
}

void BM_FindProductByBarcode(benchmark::State& state) {
    Store store;
    fillCatalogue(store.db());
    SalesRepositoryImpl repo;
    int i = 0;
    for (auto _ : state) {
        const auto found = repo.findProductByBarcode(barcode((i += 7919) % kProducts));
        // Two separate failures are checked: the query itself failing, and a query that succeeds
        // but finds no product.
        if (!found || !found->has_value()) state.SkipWithError("product not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindProductByBarcode)->Unit(benchmark::kMicrosecond);

// Total and item count are summed from the lines so that they agree: quantities 1 to 5 give 15
// items and 10.5 * 15 = 157.5. The save benchmark calls this inside its loop, so building the sale
// is part of its time.
Sale fiveLineSale(const QString& id) {
    Sale sale;
    sale.id = id;
    sale.date = Clock::now();
    sale.cashierName = QStringLiteral("Cashier");
    sale.cashierUsername = QStringLiteral("cashier");
    sale.sessionId = QStringLiteral("1741160000000");
    for (int line = 0; line < 5; ++line) {
        SaleItem item;
        item.productId = barcode(line);
        item.name = QStringLiteral("Product %1").arg(line);
        item.price = 10.5;
        item.quantity = line + 1;
        item.total = item.price * item.quantity;
        item.wholesalePrice = 7;
        sale.saleItems << item;
        sale.total += item.total;
        sale.items += item.quantity;
    }
    return sale;
}

// One committed transaction per sale on a WAL file with full syncs: the
// figure includes the disk flush a real checkout pays.
void BM_SaveFiveLineSale(benchmark::State& state) {
    Store store;
    SalesRepositoryImpl repo;
    int serial = 0;
    for (auto _ : state) {
        ++serial;
        // Each sale needs an id of its own. The remainder fills five digits and the quotient
        // follows: 1 gives SINV-2503000010 and 100001 gives SINV-2503000011, so ids stay distinct
        // after the remainder starts again.
        const auto saved = repo.saveSale(fiveLineSale(QStringLiteral("SINV-2503%1").arg(serial % 100000, 5, 10, QLatin1Char('0')) +
                                                      QString::number(serial / 100000)));
        if (!saved) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveFiveLineSale)->Unit(benchmark::kMicrosecond);

// Drawing the next number with a year's worth of numbers already stored.
void BM_NextSalesInvoiceId(benchmark::State& state) {
    Store store;
    // The numbers are spread over the twelve months by i % 12: 11 falls in December and 12 in
    // January. With 50,000 rows the highest December id is SINV-251249991, so the date used below
    // falls in a month that already has thousands of numbers.
    store.db().execute(QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO sales (id, total, created_at) "
                           "SELECT printf('SINV-25%02d%05d', 1 + i % 12, i), 1.0, '2025-03-05T10:00:00.000' FROM n"),
                       {static_cast<int>(state.range(0))});
    const QDateTime at(QDate(2025, 12, 30), QTime(10, 0));
    for (auto _ : state) {
        const auto number = SerialGenerator::generateNextSalesInvoiceId(at);
        if (!number) state.SkipWithError("no number");
        benchmark::DoNotOptimize(number);
    }
}
// The argument is the number of stored sales, read through state.range(0). Above 99,999 the ids
// would outgrow their five-digit serial.
BENCHMARK(BM_NextSalesInvoiceId)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The day close reads every sale with its lines.
void BM_RecentSalesWithLines(benchmark::State& state) {
    Store store;
    const int count = static_cast<int>(state.range(0));
    // Sale i is stamped i seconds after midnight, so 20,000 sales end at 05:33:20 and the times
    // are distinct up to 86,399. The total of 31.5 and the count of 3 match the three lines of
    // 10.5 added next.
    store.db().execute(QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO sales (id, total, items_count, created_at, date, cashier_name, user_id, shift_id, "
                           "session_id) SELECT printf('SINV-2503%05d', i), 31.5, 3, "
                           "printf('2025-03-05T%02d:%02d:%02d.000', i / 3600 % 24, i / 60 % 60, i % 60), NULL, "
                           "'Cashier', 'cashier', 'day', 'day' FROM n"),
                       {count});
    // Joining the sales with a three-row table, without a condition, gives each sale three lines,
    // 60,000 rows for 20,000 sales. The suffix k keeps their ids unique.
    store.db().execute(QStringLiteral(
        "INSERT INTO sale_items (id, sale_id, product_id, product_barcode, product_name, quantity, price, subtotal, "
        "wholesale_price, refunded_quantity) "
        "SELECT s.id || '_' || k.k, s.id, 'P' || k.k, 'P' || k.k, 'Product', 1.0, 10.5, 10.5, 7.0, 0.0 "
        "FROM sales s, (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3) k"));
    SalesRepositoryImpl repo;
    for (auto _ : state) {
        // The limit has to stay above the number of stored sales; otherwise the read would be cut
        // short and the size check would fail.
        const auto sales = repo.getRecentSales(200000);
        if (!sales || sales->size() != count) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(sales);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RecentSalesWithLines)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
