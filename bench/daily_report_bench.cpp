// A day's report among a year and a half of stored sales: 5,000 sales in the
// day, 1,000,000 sales in the store.
#include "core/data/persistence/persistence_manager.h"
#include "features/sessions/data/session_repository_impl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Together these give 1,000,000 / 5,000 = 200 day ids, day-0 to day-199. The day read below,
// day-101, holds the sales S505000 to S509999.
constexpr int kStoredSales = 1'000'000;
constexpr int kSalesPerDay = 5'000;
constexpr int kProducts = 200;
// A day in the middle, so neither end of an index helps it.
const QString kDay = QStringLiteral("day-101");

// Built once per process: every run of the benchmark reads the same store.
class Fixture {
public:
    // The function-local static is built on the first call and lasts until the process exits. The
    // benchmarks call this ahead of their timed loops, so the build never counts in their figures.
    static Fixture& get() {
        static Fixture fixture;
        return fixture;
    }

private:
    Fixture() {
        QElapsedTimer timer;
        timer.start();
        const QString root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));

        // Set-based inserts keep the build to seconds; day d's sales fall on
        // date 2025-01-01 + d, spread over its working hours.
        globalSqliteManager().transaction([](SqlOperations& tx) {
            // The recursive query yields 0 to 199, so the ids are P0 to P199. Odd products get a
            // NULL Arabic name, since the CASE has no ELSE.
            tx.execute(QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                           "INSERT INTO products (id, name, name_ar, barcode, price, wholesale_price, created_at) "
                           "SELECT 'P' || i, 'Product ' || i, CASE WHEN i % 2 = 0 THEN 'منتج ' || i END, 'P' || i, "
                           "5 + i % 40, 3 + i % 20, '2025-01-01T00:00:00.000' FROM n"),
                       {kProducts});
            // Here ?1 and ?2 are replaced as text by 5000 before the statement runs, which leaves
            // one bound value, the row count. Integer division picks the day, and each sale comes
            // 8 seconds after the one before: sale 505003 falls in day-101 at 08:00:24, and a
            // day's last sale at 19:06:32. Every 50th sale is a refund, which makes 100 a day.
            tx.execute(QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                           "INSERT INTO sales (id, total, items_count, created_at, date, cashier_name, user_id, "
                           "shift_id, session_id, is_refund, payment_method, discount_amount) "
                           "SELECT 'S' || i, 10 + (i % 97), 2, ts, ts, 'Cashier ' || (i % 4), 'c' || (i % 4), "
                           "'day-' || (i / ?1), 'day-' || (i / ?1), CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, "
                           "CASE i % 3 WHEN 0 THEN 'cash' WHEN 1 THEN 'mada' ELSE 'card' END, "
                           "CASE WHEN i % 10 = 0 THEN 2 ELSE 0 END "
                           "FROM (SELECT i, strftime('%Y-%m-%dT%H:%M:%S.000', '2025-01-01 08:00:00', "
                           "'+' || (i / ?2) || ' days', '+' || ((i % ?2) * 8) || ' seconds') AS ts FROM n)")
                           .replace(QStringLiteral("?1"), QString::number(kSalesPerDay))
                           .replace(QStringLiteral("?2"), QString::number(kSalesPerDay)),
                       {kStoredSales});
            // Two passes add two lines to each sale, matching its items_count of 2. The pass
            // number keeps the ids apart (S7_0, S7_1) and sets the quantity, 1 and then 2. In this
            // statement ?1 and ?2 are real numbered parameters, bound to the pass and the product
            // count. The modulo keeps products within P0 to P199: rowid 1 gets P7 and P8.
            for (int line = 0; line < 2; ++line) {
                tx.execute(QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, product_barcode, "
                                          "product_name, quantity, price, subtotal, wholesale_price) "
                                          "SELECT id || '_' || ?1, id, 'P' || ((rowid * 7 + ?1) % ?2), "
                                          "'P' || ((rowid * 7 + ?1) % ?2), 'Product', 1 + ?1, total / 3, "
                                          "total / 3 * (1 + ?1), total / 5 FROM sales"),
                           {line, kProducts});
            }
        });
        std::fprintf(stderr, "daily report fixture: %d sales built in %lld ms\n", kStoredSales,
                     static_cast<long long>(timer.elapsed()));
    }
    // Runs at process exit, ahead of the removal of m_dir, so the store is released before its
    // folder is deleted.
    ~Fixture() { setGlobalPersistenceManager(nullptr); }

    QTemporaryDir m_dir;
};

void BM_GenerateDailyReport(benchmark::State& state) {
    Fixture::get();
    SessionRepositoryImpl repository;
    for (auto _ : state) {
        const auto report = repository.generateDailyReport(kDay);
        // A report that is missing or covers only part of the day would give a misleadingly short
        // time, so the run stops with an error instead. The expected 5,000 includes the day's 100
        // refunds.
        if (!report || !*report || (*report)->totalTransactions() != kSalesPerDay) {
            state.SkipWithError("the day's report is missing or incomplete");
            break;
        }
        benchmark::DoNotOptimize((*report)->netProfit);
    }
    state.SetItemsProcessed(state.iterations() * kSalesPerDay);
}
// The five repetitions read the same stored data, so their spread comes from the machine and not
// from the fixture; only the aggregates are printed.
BENCHMARK(BM_GenerateDailyReport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PaymentBreakdown(benchmark::State& state) {
    Fixture::get();
    SessionRepositoryImpl repository;
    for (auto _ : state) benchmark::DoNotOptimize(repository.getPaymentBreakdown(kDay)->size());
}
BENCHMARK(BM_PaymentBreakdown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
