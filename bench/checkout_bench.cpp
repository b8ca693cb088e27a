// A whole checkout of a five-line cart.
#include "core/data/persistence/persistence_manager.h"
#include "core/session/session_manager.h"
#include "core/utils/clock.h"
#include "features/sales/domain/checkout_service.h"
#include "features/sessions/data/session_repository_impl.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kProducts = 1000;
constexpr int kLines = 5;

class Till {
public:
    // The manager has to be installed globally before the insert, because db() reaches the
    // database through the global manager. Each checkout sells 15 units, at most 5 of one product,
    // so a stock of 1,000,000,000 lasts through any realistic number of passes.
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
    // This body runs before m_dir is destroyed, so the global manager is cleared while the folder
    // still exists.
    ~Till() { setGlobalPersistenceManager(nullptr); }
    SqliteConnection& db() { return globalSqliteManager().database(); }

private:
    QTemporaryDir m_dir;
};

// Must give the same text as printf('P%04d') in the insert, or the cart would name products that
// are not stored: 7 gives P0007, and 1003 wraps round to P0003.
QString productId(int i) { return QStringLiteral("P%1").arg(i % kProducts, 4, 10, QLatin1Char('0')); }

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
        // The total has to agree with the lines: 10.5 * (1 + 2 + 3 + 4 + 5) = 157.5, at the unit
        // price stored for the products.
        request.total += 10.5 * (line + 1);
        request.lines << cartLine;
    }
    for (auto _ : state) {
        const CheckoutOutcome outcome = service.checkout(request);
        if (!outcome.completed()) state.SkipWithError("checkout failed");
    }
    // The session manager is a singleton that outlives this function, while the repository and the
    // till are locals, so it is reset before they go.
    SessionManager::instance()._resetForTests();
}
BENCHMARK(BM_CheckoutFiveLineCart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
