/*
 * Gives checkout tests a complete till on a test database with a fixed clock, without a real
 * printer or the app's own product and invoice lists. SetUp points the shared SessionManager and
 * PrintingService at objects of the fixture, and TearDown takes them out again before the base is
 * torn down. A test adds products, builds cart lines and hands environment() to a CheckoutService,
 * then checks the stock, the fake printer's jobs and the reload counters.
 */
#pragma once

#include "core/printing/fake_print_service.h"
#include "core/services/activity_logger.h"
#include "core/services/printing/printing_service.h"
#include "shared/account/user.h"
#include "shared/sale_record/cart_line.h"
#include "features/sales/domain/checkout_environment.h"
#include "shared/business_day/session_repository_impl.h"
#include "shared/business_day/session_manager.h"
#include "support/log_capture.h"
#include "support/test_persistence.h"
#include "support/session_manager_test_access.h"

#include <memory>

// A till on a real database: products, an open-able business day, the real
// activity log and documents, and a print service that records its jobs.
class CheckoutFixture : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // Sale numbers depend on this date: June 2025 gives SINV-2506 followed by a five-digit
        // counter, such as SINV-250600001. Another month changes the numbers the tests expect.
        Clock::setFixed(QDateTime(QDate(2025, 6, 10), QTime(10, 30)));
        SessionManager::instance().initialize(m_sessions, ActivityLogger::instance());
        m_printer = std::make_shared<FakePrintService>();
        m_printer->printers = printersNamed({QStringLiteral("Counter"), QStringLiteral("Kitchen")});
        PrintingService::setPrintService(m_printer);
        m_cashier.username = QStringLiteral("sara");
        m_cashier.name = QStringLiteral("Sara Ali");
    }
    void TearDown() override {
        // The printing service and the session manager outlive the fixture, so neither may go on
        // using its printer or m_sessions after this.
        PrintingService::setPrintService(nullptr);
        SessionManagerTestAccess::reset();
        PersistenceTest::TearDown();
    }

    void addProduct(const QString& id, double price, int stock) {
        db().execute(
            QStringLiteral("INSERT INTO products (id, name, barcode, price, wholesale_price, stock, created_at) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {id, QString(QStringLiteral("Product ") + id), id, price, price / 2, stock, isoNow()});
    }
    int stockOf(const QString& id) {
        return db().scalar(QStringLiteral("SELECT stock FROM products WHERE id = ?"), {id}).toInt();
    }
    int count(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toInt(); }

    static CartLine line(const QString& id, double price, int qty) {
        CartLine l;
        l.insert(CartLineKey::id, id);
        l.insert(CartLineKey::name, QString(QStringLiteral("Product ") + id));
        l.insert(CartLineKey::price, price);
        l.insert(CartLineKey::qty, qty);
        // A decoy beside qty: code that read this key would sell 99 units, and the stock checks
        // would show it.
        l.insert(CartLineKey::quantity, 99);
        l.insert(CartLineKey::wholesalePrice, price / 2);
        return l;
    }

    // The services of the till, with counters in place of the product and
    // invoice lists and the store settings this test sets.
    CheckoutEnvironment environment() {
        // The callbacks hold the fixture's address, so the environment must not outlive the test.
        // storeInfo reads m_store when called, so a test can change the settings after building
        // it.
        CheckoutEnvironment env;
        env.store = store();
        env.activityLog = &ActivityLogger::instance();
        env.ensureBusinessDay = [](const QString& name) { return SessionManager::instance().ensureSessionId(name); };
        env.storeInfo = [this] { return m_store; };
        env.reloadProducts = [this] { ++m_productReloads; };
        env.reloadInvoices = [this] { ++m_invoiceReloads; };
        return env;
    }

    StoreInfo autoPrintingStore() {
        StoreInfo store;
        store.name = QStringLiteral("Tallora Cafe");
        store.autoPrintReceipt = true;
        // Must match one of the names given to the fake printer in SetUp.
        store.cashierPrinterName = QStringLiteral("Counter");
        return store;
    }

    SessionRepositoryImpl m_sessions{storeAccess()};
    std::shared_ptr<FakePrintService> m_printer;
    User m_cashier;
    // Empty until a test sets it, which stands for store settings that are not loaded.
    std::optional<StoreInfo> m_store;
    int m_productReloads = 0;
    int m_invoiceReloads = 0;
};
