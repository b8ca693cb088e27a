// Writing and reading back a month's worth of sales through the store.
#include "core/data/sqlite/sqlite_manager.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Also the row count the benchmark checks after reading back, and the factor for its items per
// second.
constexpr int kSales = 10000;
constexpr int kLinesPerSale = 3;

void writeSales(SqliteManager& store) {
    // All 10,000 sales and their 30,000 lines go into one transaction, so the time holds a single
    // commit rather than one for each insert.
    store.transaction([](SqlOperations& tx) {
        for (int i = 0; i < kSales; ++i) {
            // Five padded digits keep the ids unique and equally long up to 99,999: sale 42
            // becomes SINV-261200042.
            const QString id = QStringLiteral("SINV-2612%1").arg(i, 5, 10, QLatin1Char('0'));
            // The sale number is read as seconds within one hour: 3725 gives minute 62 % 60 = 2
            // and second 5, so 10:02:05. After 3,600 sales the times start again, so the sort by
            // created_at meets two or three sales with the same time.
            const QString at = QStringLiteral("2026-12-14T10:%1:%2.000")
                                   .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                                   .arg(i % 60, 2, 10, QLatin1Char('0'));
            // The total of 34.5 is three lines at 11.5, so it must change along with kLinesPerSale
            // or the line price. Abort makes a repeated id fail instead of replacing the earlier
            // row.
            tx.insert(QStringLiteral("sales"),
                      {{QStringLiteral("id"), id},
                       {QStringLiteral("total"), 34.5},
                       {QStringLiteral("items_count"), kLinesPerSale},
                       {QStringLiteral("created_at"), at},
                       {QStringLiteral("cashier_name"), QStringLiteral("Cashier")},
                       {QStringLiteral("user_id"), QStringLiteral("cashier")},
                       {QStringLiteral("shift_id"), QStringLiteral("1765700000000")},
                       {QStringLiteral("session_id"), QStringLiteral("1765700000000")},
                       {QStringLiteral("date"), at},
                       {QStringLiteral("payment_method"), QStringLiteral("cash")}},
                      ConflictAlgorithm::Abort);
            for (int line = 0; line < kLinesPerSale; ++line) {
                // The line id joins the sale id, line and sale number, as in SINV-261200042_P1_42,
                // which keeps it unique across the whole table.
                tx.insert(QStringLiteral("sale_items"),
                          {{QStringLiteral("id"), QString(id + QStringLiteral("_P%1_%2").arg(line).arg(i))},
                           {QStringLiteral("sale_id"), id},
                           {QStringLiteral("product_id"), QStringLiteral("P%1").arg(line)},
                           {QStringLiteral("product_barcode"), QStringLiteral("P%1").arg(line)},
                           {QStringLiteral("product_name"), QStringLiteral("Product %1").arg(line)},
                           {QStringLiteral("quantity"), 1.0},
                           {QStringLiteral("price"), 11.5},
                           {QStringLiteral("subtotal"), 11.5},
                           {QStringLiteral("wholesale_price"), 8.0}},
                          ConflictAlgorithm::Abort);
            }
        }
    });
}

void BM_WriteAndReadSales(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs an empty database, because writeSales() produces the same ids every time
        // and they would collide with those of the pass before.
        QTemporaryDir dir;
        SqliteManager store(QDir(dir.path()).filePath(QStringLiteral("database.db")));
        store.initialize();
        state.ResumeTiming();

        writeSales(store);
        const auto sales = store.query(QStringLiteral("sales"), {.orderBy = QStringLiteral("created_at DESC")});
        const auto lines = store.query(QStringLiteral("sale_items"));
        // Using both sizes keeps the two reads from being dropped as unused work.
        benchmark::DoNotOptimize(sales.size() + lines.size());
        if (sales.size() != kSales) state.SkipWithError("sales missing");

        state.PauseTiming();
        store.close();
        state.ResumeTiming();
    }
    // Items are sales, not rows: the three lines of a sale are not counted separately.
    state.SetItemsProcessed(state.iterations() * kSales);
}
BENCHMARK(BM_WriteAndReadSales)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
