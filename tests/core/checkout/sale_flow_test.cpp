#include "features/sales/state/sale_flow.h"

#include "checkout_fixture.h"
#include "core/data/sqlite/sqlite_connection.h"
#include "core/state/background_reload.h"
#include "features/sales/state/sales_screen_model.h"
#include "support/event_wait.h"
#include "support/gated_orders.h"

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

    std::unique_ptr<SaleFlow> makeFlow(std::shared_ptr<SavedOrdersRepository> orders = {}) {
        return std::make_unique<SaleFlow>(*model, SaleFlow::Dependencies{orders ? orders : m_repository, environment(),
                                                                         [this] { return m_cashier; }});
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

    // Holds the cart and waits until the hold's outcome is in.
    void holdAndWait() {
        flow->hold();
        ASSERT_TRUE(waitFor([&] { return !flow->heldOrders().isHolding(); }));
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
    holdAndWait();
    EXPECT_EQ(heldRows(), 1);
    EXPECT_TRUE(model->cart().isEmpty());
}

// A held order resumed here and paid at the other till meanwhile: paying it
// here is refused with the reason and the cart stays; a cart emptied by hand
// lets its order go, so the next hold leaves that order's row alone.
TEST_F(SaleFlowTest, AResumedOrderPaidAtTheOtherTillIsNotSoldAgain) {
    fillCart();
    model->setTableNumber(4);
    holdAndWait();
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
    holdAndWait();
    const SavedOrder second = flow->heldOrders().pendingOrders().first();
    flow->resume(second);
    model->clearCart();
    EXPECT_FALSE(flow->heldOrders().resumedOrderId());
    Clock::advance(1000);
    model->replaceCartLines({line("P2", 5, 1)});
    holdAndWait();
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
        holdAndWait();
    }
    const QList<SavedOrder> orders = flow->heldOrders().pendingOrders();
    ASSERT_EQ(orders.size(), 3);

    QList<std::function<void(std::optional<PaymentResult>)>> asked;
    auto ask = [&](const SavedOrder&, std::function<void(std::optional<PaymentResult>)> reply) {
        asked << std::move(reply);
    };
    flow->settleAll(orders, ask);
    ASSERT_EQ(asked.size(), 1) << "the next payment waits for this one";
    // A disk that keeps the sale waiting keeps the next payment waiting, not the window.
    auto other = SqliteConnection::open(store().path());
    auto busy = std::make_unique<SqliteTransaction>(*other);
    asked.takeFirst()(cash());
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked.isEmpty()) << "asked before the sale is stored";
    // Through the busy connection: the writer's own connection is held by the
    // settle waiting for the file, and a read there would wait with it.
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 0);
    busy.reset();
    ASSERT_TRUE(waitFor([&] { return asked.size() == 1; }));
    EXPECT_EQ(salesRows(), 1);
    asked.takeFirst()(std::nullopt);
    ASSERT_EQ(asked.size(), 1);
    asked.takeFirst()(cash());
    ASSERT_TRUE(BackgroundWork::settle());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(salesRows(), 2);
    EXPECT_EQ(heldRows(), 1);
    ASSERT_TRUE(BackgroundWork::settle());
    EXPECT_EQ(model->pendingOrders().size(), 1) << "the screen's list follows the store";
    EXPECT_EQ(toasts->last().first().value<CheckoutToast>().kind, CheckoutToast::Kind::Warning);

    flow->settleAll(flow->heldOrders().pendingOrders(), ask);
    ASSERT_EQ(asked.size(), 1);
    flow.reset();
    asked.takeFirst()(cash());
    ASSERT_TRUE(BackgroundWork::settle());
    EXPECT_EQ(salesRows(), 2);
    EXPECT_EQ(heldRows(), 1);
}

// The order is written while the window goes on: the cart empties once it is
// stored, with the order already listed. Meanwhile a second tap holds
// nothing more and the cart cannot be paid.
TEST_F(SaleFlowTest, AHeldCartEmptiesOnceStoredAndASecondTapHoldsNothingMore) {
    fillCart();
    model->setTableNumber(3);
    auto other = SqliteConnection::open(store().path());
    auto busy = std::make_unique<SqliteTransaction>(*other);
    std::optional<qsizetype> listedWhenEmptied;
    QObject::connect(model.get(), &SalesScreenModel::changed, [&] {
        if (model->cart().isEmpty() && !listedWhenEmptied) listedWhenEmptied = model->pendingOrders().size();
    });

    flow->hold();
    flow->hold();
    bool finished = false;
    flow->checkout(cash(), [&] { finished = true; });
    EXPECT_TRUE(finished) << "a cart being held is not paid";
    QCoreApplication::processEvents();
    EXPECT_EQ(model->cartLines().size(), 2) << "kept until the order is stored";

    busy.reset();
    ASSERT_TRUE(waitFor([&] { return model->cart().isEmpty(); }));
    EXPECT_EQ(listedWhenEmptied, 1);
    ASSERT_TRUE(BackgroundWork::settle());
    EXPECT_EQ(heldRows(), 1);
    EXPECT_EQ(salesRows(), 0);
    EXPECT_EQ(toasts->size(), 1);
    EXPECT_EQ(lastToast(), "Order saved for Table 3");
}

// A hold the store refuses keeps the cart and says why; the next tap is taken.
TEST_F(SaleFlowTest, AHoldThatCannotBeWrittenKeepsTheCartAndSaysSo) {
    db().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON saved_orders BEGIN SELECT RAISE(ABORT, 'no'); END"));
    fillCart();
    holdAndWait();
    EXPECT_EQ(model->cartLines().size(), 2);
    EXPECT_EQ(lastToast(), "Failed to save data");
    EXPECT_EQ(toasts->last().first().value<CheckoutToast>().ar, QStringLiteral("فشل في حفظ البيانات"));
    EXPECT_TRUE(model->pendingOrders().isEmpty());

    db().execute(QStringLiteral("DROP TRIGGER refuse"));
    holdAndWait();
    EXPECT_TRUE(model->cart().isEmpty());
    EXPECT_EQ(heldRows(), 1);
}

// A read of the list that began before a deletion and comes back after it
// would show the deleted order again: it is read once more instead.
TEST_F(SaleFlowTest, AListReadBeforeADeletionDoesNotBringTheOrderBack) {
    auto orders = std::make_shared<GatedOrders>(storeAccess());
    flow = makeFlow(orders);
    fillCart();
    holdAndWait();
    ASSERT_TRUE(BackgroundWork::settle());
    ASSERT_EQ(model->pendingOrders().size(), 1);
    const SavedOrder order = model->pendingOrders().first();

    orders->holdNextRead();
    flow->heldOrders().loadPendingOrders();
    ASSERT_TRUE(orders->waitUntilRead());
    flow->deleteOrder(order);
    ASSERT_TRUE(waitFor([&] { return model->pendingOrders().isEmpty(); }));
    EXPECT_EQ(heldRows(), 0);

    orders->letGo();
    ASSERT_TRUE(BackgroundWork::settle());
    EXPECT_TRUE(model->pendingOrders().isEmpty());
    EXPECT_TRUE(flow->heldOrders().occupiedTables().isEmpty());
}

// A read of the list that comes back while a hold is on its way is left to
// the hold; a hold that fails reads the list again, so an order another
// till held meanwhile is listed all the same.
TEST_F(SaleFlowTest, AListReadDuringAHoldThatFailsIsReadAgain) {
    // Another till's order, not yet listed here.
    ASSERT_TRUE(m_repository
                    ->saveOrder(SavedOrder::fromCart({line("P2", 5, 1)}, QStringLiteral("Sam"), 2, true, std::nullopt,
                                                     0, std::nullopt, 2))
                    .has_value());
    db().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON saved_orders WHEN NEW.table_number = 7 "
                       "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    fillCart();
    model->setTableNumber(7);
    auto other = SqliteConnection::open(store().path());
    auto busy = std::make_unique<SqliteTransaction>(*other);
    flow->hold();
    flow->heldOrders().loadPendingOrders();
    // The read is back; the hold still waits for the disk.
    ASSERT_TRUE(waitFor([] { return BackgroundWork::pending() == 1; }));
    busy.reset();
    ASSERT_TRUE(BackgroundWork::settle());
    EXPECT_EQ(lastToast(), "Failed to save data");
    EXPECT_EQ(model->cartLines().size(), 2);
    ASSERT_EQ(model->pendingOrders().size(), 1);
    EXPECT_EQ(model->pendingOrders().first().tableNumber, 2);
}

// The page went while its order was being written: the order is stored all the same.
TEST_F(SaleFlowTest, AHoldWhosePageWentIsStillStored) {
    fillCart();
    auto other = SqliteConnection::open(store().path());
    auto busy = std::make_unique<SqliteTransaction>(*other);
    flow->hold();
    toasts.reset();
    flow.reset();
    busy.reset();
    ASSERT_TRUE(BackgroundWork::settle());
    EXPECT_EQ(heldRows(), 1);
}

}  // namespace

// A paid cart's receipt comes over the cart before the cart empties under
// it, each on a turn of its own: the receipt's first frame does not wait for
// the cart's rows to go, and no frame shows the cart emptied without the
// receipt over it. Until the last turn the checkout is still under way.
TEST_F(SaleFlowTest, TheReceiptComesOverTheCartAndTheCartEmptiesOnTheTurnAfter) {
    QList<std::function<void()>> turns;
    SaleFlow::Dependencies deps{m_repository, environment(), [this] { return m_cashier; }};
    deps.laterTurn = [&turns](QObject*, std::function<void()> work) { turns << std::move(work); };
    SaleFlow paced(*model, std::move(deps));
    QSignalSpy coming(&paced, &SaleFlow::receiptPreviewComing);
    QSignalSpy wanted(&paced, &SaleFlow::receiptPreviewWanted);
    QSignalSpy told(&paced, &SaleFlow::toast);
    fillCart();
    bool finished = false;

    paced.checkout(cash(), [&] { finished = true; });
    ASSERT_TRUE(waitFor([&] { return !turns.isEmpty(); }));
    EXPECT_EQ(coming.count(), 1);
    EXPECT_EQ(wanted.count(), 0);
    EXPECT_EQ(salesRows(), 1);

    turns.takeFirst()();
    EXPECT_EQ(wanted.count(), 1);
    EXPECT_EQ(model->cart().size(), 2) << "the cart emptied on the receipt's own turn";
    EXPECT_EQ(told.count(), 0);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(paced.isCheckingOut());
    ASSERT_EQ(turns.size(), 1);

    turns.takeFirst()();
    EXPECT_TRUE(model->cart().isEmpty());
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.last().first().value<CheckoutToast>().kind, CheckoutToast::Kind::Success);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(paced.isCheckingOut());
    EXPECT_TRUE(turns.isEmpty());
}
