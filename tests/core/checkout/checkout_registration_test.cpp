/*
 * Checks that a sale made through the app's registered services reaches the registered invoice and
 * product lists. The test builds the registry with setup(), sells one product using the
 * environment that checkoutEnvironment() derives from it, and then waits for both lists to reload
 * through the event loop.
 */
#include "app/checkout_wiring.h"
#include "app/setup.h"
#include "checkout_fixture.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/products/state/product_cubit.h"
#include "features/sales/domain/checkout_service.h"
#include "support/app_services_access.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class CheckoutRegistrationTest : public CheckoutFixture {
protected:
    void SetUp() override {
        CheckoutFixture::SetUp();
        releaseAppServices();
    }
    void TearDown() override {
        // The registry's services go first, while the database and session objects of the base
        // fixture are still there.
        releaseAppServices();
        CheckoutFixture::TearDown();
    }
};

}  // namespace

TEST_F(CheckoutRegistrationTest, TheRegisteredInvoiceListFollowsSalesMadeThroughTheRegistry) {
    useAppServices(setup());
    SessionManager::instance().initialize(m_sessions,
                                          ActivityLogger::instance());  // setup() points it at its own repository
    InvoiceCubit& invoices = *appServices().invoices;
    EXPECT_EQ(&invoices, appServices().invoices.get());
    EXPECT_FALSE(invoices.state().loading);
    EXPECT_TRUE(invoices.state().sales.isEmpty());

    addProduct(QStringLiteral("P1"), 10, 5);
    // Attached before the sale so that no product reload can be missed.
    QSignalSpy productStates(appServices().products.get(), &ProductCubit::stateChanged);
    CheckoutService service(checkoutEnvironment(appServices()));
    CheckoutRequest request;
    request.lines = {line(QStringLiteral("P1"), 10, 1)};
    request.paymentMethod = QStringLiteral("cash");
    request.total = 10;
    request.cashier = m_cashier;
    const CheckoutOutcome outcome = service.checkout(request);
    ASSERT_TRUE(outcome.completed()) << outcome.toast.en.toStdString();

    // The sale reaches the registered list (reloaded by checkout and again by
    // the activity entry), and the product list reloaded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !productStates.isEmpty(); }, 5000));
    // Waiting for the size alone isn't enough: the list is reloaded twice, so it may hold the sale
    // while it is loading again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !invoices.state().loading && invoices.state().sales.size() == 1; }, 5000));
    EXPECT_EQ(invoices.state().sales.first().id, outcome.sale->id);
}
