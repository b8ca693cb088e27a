// Sells random carts on a till's database until it is killed, so a test can
// stop it at any moment and look at what the database holds afterwards.
//
//   checkout_crash_helper <data root> [seed]
//
// Prints "ready" once the till is open, then "sold <id>" after every stored
// sale. The products must already be in the database.

#include "core/data/persistence/persistence_manager.h"
#include "core/services/activity_logger.h"
#include "features/sales/domain/checkout_service.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"

#include <QCoreApplication>

#include <cstdio>
#include <random>

// Returns 2 when the arguments or the products are missing and 1 when a checkout fails. The
// selling loop has no other way out, so a normal run ends by being killed.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: checkout_crash_helper <data root> [seed]\n");
        return 2;
    }
    auto manager = std::make_unique<PersistenceManager>(QString::fromLocal8Bit(argv[1]));
    manager->initialize();
    // Must come before the services are wired, since they take their store from
    // globalStoreAccess().
    setGlobalPersistenceManager(std::move(manager));

    SessionRepositoryImpl sessions(globalStoreAccess());
    SessionManager::instance().initialize(sessions, ActivityLogger::instance());
    ActivityLogger::instance().setStore(globalStoreAccess());

    CheckoutEnvironment environment;
    environment.store = globalStoreAccess();
    environment.activityLog = &ActivityLogger::instance();
    environment.ensureBusinessDay = [](const QString& name) {
        return SessionManager::instance().ensureSessionId(name);
    };
    // The sale goes ahead without store details, and the reloads do nothing because this process
    // shows no lists to refresh.
    environment.storeInfo = [] { return std::optional<StoreInfo>(); };
    environment.reloadProducts = [] {};
    environment.reloadInvoices = [] {};
    CheckoutService service(environment);

    User cashier;
    cashier.username = QStringLiteral("crash");
    cashier.name = QStringLiteral("Crash Test");

    const SqlRows products = globalSqliteManager().database().select(QStringLiteral("SELECT id, price FROM products"));
    // Also guards the product distribution below, whose upper bound would be -1 for an empty list.
    if (products.isEmpty()) {
        std::fprintf(stderr, "no products\n");
        return 2;
    }

    // The same seed draws the same sequence of carts from the same products; without one each run
    // differs.
    std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}());
    std::uniform_int_distribution<int> lineCount(1, 5);
    std::uniform_int_distribution<int> quantity(1, 3);
    // Both ends of the range are included, hence the size less one.
    std::uniform_int_distribution<qsizetype> product(0, products.size() - 1);

    std::printf("ready\n");
    // Output to a pipe is buffered, so without the flush a waiting test would not see the line.
    std::fflush(stdout);
    for (;;) {
        CheckoutRequest request;
        request.cashier = cashier;
        request.paymentMethod = QStringLiteral("cash");
        const int lines = lineCount(random);
        for (int i = 0; i < lines; ++i) {
            const SqlRow& row = products.at(product(random));
            CartLine line;
            line.insert(CartLineKey::id, row.value(QStringLiteral("id")));
            // The query fetches only id and price, so the id serves as the name as well.
            line.insert(CartLineKey::name, row.value(QStringLiteral("id")));
            line.insert(CartLineKey::price, row.value(QStringLiteral("price")).toDouble());
            line.insert(CartLineKey::qty, quantity(random));
            // Keeps the total in step with the lines: 3 pieces at 2.50 add 7.50.
            request.total += cartLinePrice(line) * cartLineQty(line);
            request.lines.append(line);
        }
        const CheckoutOutcome outcome = service.checkout(request);
        if (!outcome.completed()) {
            std::fprintf(stderr, "checkout failed: %s\n", qPrintable(outcome.toast.en));
            return 1;
        }
        // Printed only after checkout() has returned. A kill between the two can leave one stored
        // sale that was never announced.
        std::printf("sold %s\n", qPrintable(outcome.sale->id));
        // A line still in the buffer would be lost when the process is killed.
        std::fflush(stdout);
    }
}
