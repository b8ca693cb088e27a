// Checkout's write: how much the one-transaction commit of a sale (number,
// stock, sale and lines) costs over a bare SQL transaction writing the same
// rows, and a whole checkout of a five-line cart.
#include "core/data/persistence/persistence_manager.h"
#include "core/utils/clock.h"
#include "features/sales/domain/checkout_service.h"
#include "features/sales/domain/checkout_transaction.h"
#include "features/sessions/data/session_repository_impl.h"
#include "features/sessions/state/session_manager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kProducts = 1000;
constexpr int kLines = 5;

class Till {
public:
    Till() {
        const QString root = QDir(m_dir.path()).filePath(QStringLiteral("merko_data"));
        QDir().mkpath(root);
        auto manager = std::make_unique<PersistenceManager>(root);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
        db().execute(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                         "INSERT INTO products (id, name, barcode, price, wholesale_price, stock, created_at) "
                         "SELECT printf('P%04d', i), 'Product ' || i, printf('P%04d', i), 10.5, 7.0, 1000000000, "
                         "'2025-01-01T00:00:00.000' FROM n"),
                     {kProducts});
    }
    ~Till() { setGlobalPersistenceManager(nullptr); }
    SqliteConnection& db() { return globalSqliteManager().database(); }

private:
    QTemporaryDir m_dir;
};

QString productId(int i) { return QStringLiteral("P%1").arg(i % kProducts, 4, 10, QLatin1Char('0')); }

Sale fiveLineSale(int n) {
    Sale sale;
    sale.date = Clock::now();
    sale.cashierName = QStringLiteral("Cashier");
    sale.cashierUsername = QStringLiteral("cashier");
    sale.sessionId = QStringLiteral("1741160000000");
    sale.paymentMethod = QStringLiteral("cash");
    for (int line = 0; line < kLines; ++line) {
        SaleItem item;
        item.productId = productId(n * kLines + line);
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

// The same rows written with prepared statements and nothing else: one
// sale row, its lines, the stock of each line's product.
class BareWriter {
public:
    explicit BareWriter(SqliteConnection& connection) : m_db(connection.handle()) {
        prepare(&m_sale, "INSERT INTO sales (id, total, items_count, created_at, cashier_name, user_id, shift_id, "
                         "session_id, date, payment_method) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        prepare(&m_line, "INSERT INTO sale_items (id, sale_id, product_id, product_barcode, product_name, quantity, "
                         "price, subtotal, wholesale_price) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        prepare(&m_stock, "UPDATE products SET stock = MAX(stock - ?, 0) WHERE id = ?");
    }
    ~BareWriter() {
        sqlite3_finalize(m_sale);
        sqlite3_finalize(m_line);
        sqlite3_finalize(m_stock);
    }

    bool write(const Sale& sale, int n) {
        const QByteArray id = QStringLiteral("BARE-%1").arg(n).toUtf8();
        const QByteArray at = isoTimestamp(sale.date).toUtf8();
        bool ok = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_bind_text(m_sale, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(m_sale, 2, sale.total);
        sqlite3_bind_int(m_sale, 3, sale.items);
        sqlite3_bind_text(m_sale, 4, at.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(m_sale, 5, "Cashier", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_sale, 6, "cashier", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_sale, 7, "1741160000000", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_sale, 8, "1741160000000", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_sale, 9, at.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(m_sale, 10, "cash", -1, SQLITE_STATIC);
        ok = run(m_sale) && ok;
        int index = 0;
        for (const SaleItem& item : sale.saleItems) {
            const QByteArray product = item.productId.toUtf8();
            const QByteArray lineId = id + '_' + product + '_' + QByteArray::number(index++);
            sqlite3_bind_text(m_line, 1, lineId.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(m_line, 2, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(m_line, 3, product.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(m_line, 4, product.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(m_line, 5, "Product", -1, SQLITE_STATIC);
            sqlite3_bind_double(m_line, 6, item.quantity);
            sqlite3_bind_double(m_line, 7, item.price);
            sqlite3_bind_double(m_line, 8, item.total);
            sqlite3_bind_double(m_line, 9, item.wholesalePrice);
            ok = run(m_line) && ok;
            sqlite3_bind_int(m_stock, 1, item.quantity);
            sqlite3_bind_text(m_stock, 2, product.constData(), -1, SQLITE_TRANSIENT);
            ok = run(m_stock) && ok;
        }
        return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }

private:
    void prepare(sqlite3_stmt** statement, const char* sql) { sqlite3_prepare_v2(m_db, sql, -1, statement, nullptr); }
    static bool run(sqlite3_stmt* statement) {
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return done;
    }

    sqlite3* m_db;
    sqlite3_stmt* m_sale = nullptr;
    sqlite3_stmt* m_line = nullptr;
    sqlite3_stmt* m_stock = nullptr;
};

void BM_CheckoutCommit(benchmark::State& state) {
    Till till;
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(commitSale(fiveLineSale(n++)));
}
BENCHMARK(BM_CheckoutCommit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareSqlTransaction(benchmark::State& state) {
    Till till;
    BareWriter bare(till.db());
    int n = 0;
    for (auto _ : state) {
        const Sale sale = fiveLineSale(n);
        if (!bare.write(sale, n++)) state.SkipWithError("bare write failed");
    }
}
BENCHMARK(BM_BareSqlTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both writes taken in turns on one database, so load on the machine hits
// them alike; "ratio" is commit time over bare time.
void BM_CommitOverBare(benchmark::State& state) {
    Till till;
    BareWriter bare(till.db());
    qint64 commitNs = 0;
    qint64 bareNs = 0;
    int n = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const Sale sale = fiveLineSale(n);
        timer.start();
        benchmark::DoNotOptimize(commitSale(sale));
        commitNs += timer.nsecsElapsed();
        timer.start();
        if (!bare.write(sale, n)) state.SkipWithError("bare write failed");
        bareNs += timer.nsecsElapsed();
        ++n;
    }
    state.counters["ratio"] = bareNs > 0 ? double(commitNs) / double(bareNs) : 0;
}
BENCHMARK(BM_CommitOverBare)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole checkout of a five-line cart on an open business day: the
// transaction, the change notice, the activity entry and the invoice data.
void BM_CheckoutFiveLineCart(benchmark::State& state) {
    Till till;
    SessionRepositoryImpl sessions;
    SessionManager::instance().initialize(sessions);
    CheckoutEnvironment environment;
    environment.storeInfo = [] { return std::optional<StoreInfo>(); };
    environment.reloadProducts = [] {};
    environment.reloadInvoices = [] {};
    CheckoutService service(environment);

    CheckoutRequest request;
    request.cashier.username = QStringLiteral("cashier");
    request.cashier.name = QStringLiteral("Cashier");
    request.paymentMethod = QStringLiteral("cash");
    for (int line = 0; line < kLines; ++line) {
        CartLine cartLine;
        cartLine.insert(CartLineKey::id, productId(line));
        cartLine.insert(CartLineKey::name, QStringLiteral("Product"));
        cartLine.insert(CartLineKey::price, 10.5);
        cartLine.insert(CartLineKey::qty, line + 1);
        request.total += 10.5 * (line + 1);
        request.lines << cartLine;
    }
    for (auto _ : state) {
        const CheckoutOutcome outcome = service.checkout(request);
        if (!outcome.completed()) state.SkipWithError("checkout failed");
    }
    SessionManager::instance()._resetForTests();
}
BENCHMARK(BM_CheckoutFiveLineCart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
