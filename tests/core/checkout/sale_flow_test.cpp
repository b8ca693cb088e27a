#include "features/sales/state/sale_flow.h"

#include "checkout_fixture.h"
#include "core/data/sqlite/sqlite_connection.h"
#include "core/state/background_reload.h"
#include "features/sales/state/sales_screen_model.h"
#include "support/event_wait.h"

#include <QSignalSpy>

namespace {

// The till's sale work over a real store, with the screen's state but no screen.
class SaleFlowTest : public CheckoutFixture {
protected:
    void SetUp() override {
        CheckoutFixture::SetUp();
        addProduct(QStringLiteral("P1"), 20, 10);
        addProduct(QStringLiteral("P2"), 5, 10);
        SalesScreenEnvironment env;
        env.storeInfo = [this] { return m_store; };
        env.languageCode = [] { return QStringLiteral("en"); };
        env.now = [] { return Clock::now(); };
        model = std::make_unique<SalesScreenModel>(std::move(env));
        flow = makeFlow();
        toasts = std::make_unique<QSignalSpy>(flow.get(), &SaleFlow::toast);
    }
    void TearDown() override {
        toasts.reset();
        flow.reset();
        model.reset();
        CheckoutFixture::TearDown();
    }

    std::unique_ptr<SaleFlow> makeFlow() {
        return std::make_unique<SaleFlow>(
            *model, SaleFlow::Dependencies{m_repository, environment(), [this] { return m_cashier; }});
    }

    // The cart of two P1 and three P2: 55 in all.
    void fillCart() { model->replaceCartLines({line("P1", 20, 2), line("P2", 5, 3)}); }
    static PaymentResult cash(double total = 55) { return {QStringLiteral("cash"), 0, total}; }

    // Pays the cart and waits for the outcome.
    void payAndWait(const PaymentResult& payment = cash()) {
        bool finished = false;
        flow->checkout(payment, [&] { finished = true; });
        ASSERT_TRUE(waitFor([&] { return finished; }));
    }

    std::string lastToast() const {
        return toasts->isEmpty() ? std::string() : toasts->last().first().value<CheckoutToast>().en.toStdString();
    }
    int heldRows() { return count(QStringLiteral("SELECT COUNT(*) FROM saved_orders")); }
    int salesRows() { return count(QStringLiteral("SELECT COUNT(*) FROM sales")); }

    std::shared_ptr<SavedOrdersRepository> m_repository = std::make_shared<SavedOrdersRepository>(storeAccess());
    std::unique_ptr<SalesScreenModel> model;
    std::unique_ptr<SaleFlow> flow;
    std::unique_ptr<QSignalSpy> toasts;
};

// While a paid cart is still being written, holding the same cart would
// store its goods a second time as an open order: the hold is refused, and
// the sale alone is stored.
TEST_F(SaleFlowTest, AHoldWhileTheCartIsBeingPaidStoresNothing) {
    fillCart();
    auto other = SqliteConnection::open(store().path());
    auto busy = std::make_unique<SqliteTransaction>(*other);
    bool finished = false;
    flow->checkout(cash(), [&] { finished = true; });
    QCoreApplication::processEvents();
    ASSERT_FALSE(finished);
    EXPECT_TRUE(flow->isCheckingOut());

    // The file frees, but the outcome has not reached this thread yet.
    busy.reset();
    flow->hold();
    EXPECT_EQ(model->cartLines().size(), 2) << "the cart is left to the checkout";
    ASSERT_TRUE(waitFor([&] { return finished; }));
    EXPECT_FALSE(flow->isCheckingOut());
    EXPECT_EQ(salesRows(), 1);
    EXPECT_EQ(heldRows(), 0);
    EXPECT_EQ(stockOf("P1"), 8);
    EXPECT_TRUE(model->cart().isEmpty());

    // Once written, the next cart holds as before.
    fillCart();
    flow->hold();
    EXPECT_EQ(heldRows(), 1);
    EXPECT_TRUE(model->cart().isEmpty());
}

// A held order resumed here and paid at the other till meanwhile: paying it
// here is refused with the reason and the cart stays; a cart emptied by hand
// lets its order go, so the next hold leaves that order's row alone.
TEST_F(SaleFlowTest, AResumedOrderPaidAtTheOtherTillIsNotSoldAgain) {
    fillCart();
    model->setTableNumber(4);
    flow->hold();
    ASSERT_EQ(flow->heldOrders().pendingOrders().size(), 1);
    const SavedOrder order = flow->heldOrders().pendingOrders().first();
    QSignalSpy resumed(flow.get(), &SaleFlow::orderResumed);
    flow->resume(order);
    EXPECT_EQ(resumed.size(), 1);
    EXPECT_EQ(model->cartLines().size(), 2);
    EXPECT_EQ(model->tableNumber(), 4);

    HeldOrderService otherTill(m_repository, environment());
    otherTill.loadPendingOrders();
    ASSERT_TRUE(otherTill.settle(order, {QStringLiteral("card"), 0, 55}, m_cashier).settled);

    payAndWait();
    EXPECT_EQ(lastToast(), "Failed to save sale: this held order has already been settled or deleted");
    EXPECT_EQ(salesRows(), 1);
    EXPECT_EQ(stockOf("P1"), 8);
    EXPECT_EQ(model->cartLines().size(), 2);

    // A second order resumed, the cart cleared, a new cart held: two orders.
    model->clearCart();
    Clock::advance(1000);
    fillCart();
    flow->hold();
    const SavedOrder second = flow->heldOrders().pendingOrders().first();
    flow->resume(second);
    model->clearCart();
    EXPECT_FALSE(flow->heldOrders().resumedOrderId());
    Clock::advance(1000);
    model->replaceCartLines({line("P2", 5, 1)});
    flow->hold();
    EXPECT_EQ(heldRows(), 2);
}

// Settling every held order asks each payment in turn; a cancelled one stays
// held. A screen closed while a payment is asked ends the run: the late
// answer stores nothing.
TEST_F(SaleFlowTest, SettlingAllAsksEachPaymentInTurnAndEndsWithItsScreen) {
    for (int table : {1, 2, 3}) {
        Clock::advance(1000);
        fillCart();
        model->setTableNumber(table);
        flow->hold();
    }
    const QList<SavedOrder> orders = flow->heldOrders().pendingOrders();
    ASSERT_EQ(orders.size(), 3);

    QList<std::function<void(std::optional<PaymentResult>)>> asked;
    auto ask = [&](const SavedOrder&, std::function<void(std::optional<PaymentResult>)> reply) {
        asked << std::move(reply);
    };
    flow->settleAll(orders, ask);
    ASSERT_EQ(asked.size(), 1) << "the next payment waits for this one";
    asked.takeFirst()(cash());
    ASSERT_EQ(asked.size(), 1);
    asked.takeFirst()(std::nullopt);
    ASSERT_EQ(asked.size(), 1);
    asked.takeFirst()(cash());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(salesRows(), 2);
    EXPECT_EQ(heldRows(), 1);
    EXPECT_EQ(model->pendingOrders().size(), 1) << "the screen's list follows the store";
    EXPECT_EQ(toasts->last().first().value<CheckoutToast>().kind, CheckoutToast::Kind::Warning);

    flow->settleAll(flow->heldOrders().pendingOrders(), ask);
    ASSERT_EQ(asked.size(), 1);
    flow.reset();
    asked.takeFirst()(cash());
    EXPECT_EQ(salesRows(), 2);
    EXPECT_EQ(heldRows(), 1);
}

}  // namespace
