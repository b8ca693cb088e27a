// Checkout's write on the scale store: the commit of a sale (number, stock,
// sale and lines in one transaction) beside the same rows written by hand,
// and the scanner's product look-up.
#include "core/data/persistence/persistence_manager.h"
#include "core/utils/clock.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/sales/domain/checkout_transaction.h"
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kLines = 5;

Sale fiveLineSale(int n) {
    Sale sale;
    sale.date = Clock::now();
    sale.cashierName = QStringLiteral("سارة");
    sale.cashierUsername = QStringLiteral("cashier1");
    sale.sessionId = ScaleFixture::openDayId();
    sale.paymentMethod = QStringLiteral("cash");
    for (int line = 0; line < kLines; ++line) {
        SaleItem item;
        item.productId = ScaleFixture::barcode((n * 7919 + line * 104729) % 100'000);
        item.name = QStringLiteral("Product");
        item.price = 10.5;
        item.quantity = line + 1;
        item.total = item.price * item.quantity;
        item.wholesalePrice = 7;
        sale.saleItems << item;
        sale.total += item.total;
    }
    sale.items = kLines;
    return sale;
}

// The same rows with nothing but SQLite: one sale row, its lines and each
// line's stock, under a number counted in memory. Statements are prepared
// for each sale as the store prepares them, so the two differ only in what
// the application adds: drawing the number and its own wrappers.
class BareWriter {
public:
    explicit BareWriter(SqliteConnection& connection) : m_db(connection.handle()) {}

    bool write(const Sale& sale) {
        const QByteArray id = QStringLiteral("SINV-9912%1").arg(++s_serial, 5, 10, QLatin1Char('0')).toUtf8();
        const QByteArray at = isoTimestamp(sale.date).toUtf8();
        const QByteArray day = sale.sessionId.value_or(QString()).toUtf8();
        bool ok = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_stmt* row = prepare(
            "INSERT INTO sales (id, total, items_count, created_at, cashier_name, user_id, "
            "shift_id, session_id, date, payment_method) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_bind_text(row, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(row, 2, sale.total);
        sqlite3_bind_int(row, 3, sale.items);
        sqlite3_bind_text(row, 4, at.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 5, "cashier", -1, SQLITE_STATIC);
        sqlite3_bind_text(row, 6, "cashier1", -1, SQLITE_STATIC);
        sqlite3_bind_text(row, 7, day.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 8, day.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 9, at.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 10, "cash", -1, SQLITE_STATIC);
        ok = finish(row) && ok;
        int index = 0;
        for (const SaleItem& item : sale.saleItems) {
            const QByteArray product = item.productId.toUtf8();
            const QByteArray lineId = id + '_' + product + '_' + QByteArray::number(index++);
            sqlite3_stmt* stock = prepare("UPDATE products SET stock = MAX(stock - ?, 0) WHERE id = ?");
            sqlite3_bind_int(stock, 1, item.quantity);
            sqlite3_bind_text(stock, 2, product.constData(), -1, SQLITE_TRANSIENT);
            ok = finish(stock) && ok;
            sqlite3_stmt* line = prepare(
                "INSERT INTO sale_items (id, sale_id, product_id, product_barcode, "
                "product_name, quantity, price, subtotal, wholesale_price) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
            sqlite3_bind_text(line, 1, lineId.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 3, product.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 4, product.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 5, "Product", -1, SQLITE_STATIC);
            sqlite3_bind_double(line, 6, item.quantity);
            sqlite3_bind_double(line, 7, item.price);
            sqlite3_bind_double(line, 8, item.total);
            sqlite3_bind_double(line, 9, item.wholesalePrice);
            ok = finish(line) && ok;
        }
        return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }

private:
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        return statement;
    }
    static bool finish(sqlite3_stmt* statement) {
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_finalize(statement);
        return done;
    }

    sqlite3* m_db;
    // Shared by every run in the process: the benchmark library runs a
    // benchmark several times over the same store.
    static inline int s_serial = 0;
};

// Checkout's transaction as the till runs it, in the store's full year: the
// label is the number the last sale got.
void BM_CheckoutCommit(benchmark::State& state) {
    ScaleStore::get().install();
    int n = 0;
    QString number;
    for (auto _ : state) {
        try {
            number = commitSale(globalStoreAccess().get(), fiveLineSale(n++)).id;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.SetLabel(number.toStdString());
}
BENCHMARK(BM_CheckoutCommit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareSqlTransaction(benchmark::State& state) {
    BareWriter bare(ScaleStore::get().install().database());
    int n = 0;
    for (auto _ : state)
        if (!bare.write(fiveLineSale(n++))) state.SkipWithError("bare write failed");
}
BENCHMARK(BM_BareSqlTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both writes taken in turns on one store, so load on the machine hits them
// alike; "ratio" is commit time over bare time.
void BM_CommitOverBare(benchmark::State& state) {
    BareWriter bare(ScaleStore::get().install().database());
    qint64 commitNs = 0;
    qint64 bareNs = 0;
    int n = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const Sale sale = fiveLineSale(n++);
        timer.start();
        try {
            benchmark::DoNotOptimize(commitSale(globalStoreAccess().get(), sale));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        commitNs += timer.nsecsElapsed();
        timer.start();
        if (!bare.write(sale)) state.SkipWithError("bare write failed");
        bareNs += timer.nsecsElapsed();
    }
    state.counters["ratio"] = bareNs > 0 ? double(commitNs) / double(bareNs) : 0;
}
BENCHMARK(BM_CommitOverBare)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindProductByBarcode(benchmark::State& state) {
    ScaleStore::get().install();
    SalesRepositoryImpl repository(globalStoreAccess());
    int i = 0;
    for (auto _ : state) {
        const auto found = repository.findProductByBarcode(ScaleFixture::barcode((i += 7919) % 100'000));
        if (!found || !found->has_value()) state.SkipWithError("product not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindProductByBarcode)->Unit(benchmark::kMicrosecond);

}  // namespace
