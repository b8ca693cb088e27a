/*
 * Exercises the life of a held order against a test database: holding a cart, resuming it, holding
 * it again, paying it at checkout and settling it from the list. The service tests share one
 * repository, so rows written through one service object are seen by another after a reload.
 * Holding reports back through a callback, and the pending list is refreshed in the background, so
 * the helpers wait for both before anything is checked. Clock time has to move between holds
 * because order ids come from it. A separate group of checks drives the table grid model alone,
 * with callbacks that record what it tells its screen.
 */
#include "features/sales/domain/held_order_service.h"

#include "checkout_fixture.h"
#include "core/error/storage_failure.h"
#include "core/state/background_reload.h"
#include "features/sales/domain/checkout_service.h"
#include "features/sales/domain/table_grid_model.h"
#include "support/event_wait.h"

namespace {

// Puts two products in stock, ten units of each, and supplies the cart most tests hold. That cart
// is 2 x 20 for P1 plus 3 x 5 for P2, which is 55, the amount later settlements must match.
class HeldOrderServiceTest : public CheckoutFixture {
protected:
    void SetUp() override {
        CheckoutFixture::SetUp();
        addProduct(QStringLiteral("P1"), 20, 10);
        addProduct(QStringLiteral("P2"), 5, 10);
    }

    // An empty list means "use the default cart", so a request with no lines can't be made through
    // the argument. A test that needs one clears the lines afterwards.
    HoldRequest holdRequest(int table, QList<CartLine> lines = {}) {
        HoldRequest r;
        r.lines = lines.isEmpty() ? QList<CartLine>{line("P1", 20, 2), line("P2", 5, 3)} : std::move(lines);
        r.cashier = m_cashier;
        r.isDineIn = true;
        r.tableNumber = table;
        r.guests = 4;
        r.note = QStringLiteral("بدون ثلج");
        return r;
    }

    // Holds and waits for the outcome, the list read with it.
    static HoldOutcome hold(HeldOrderService& service, const HoldRequest& request) {
        // Stays empty until the callback runs, so a hold that never answers fails the wait instead
        // of passing as an outcome. The default outcome returned in that case lets the calling
        // test go on and report its own failures.
        std::optional<HoldOutcome> outcome;
        service.hold(request, [&outcome](HoldOutcome o) { outcome = std::move(o); });
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }));
        return outcome.value_or(HoldOutcome{});
    }
    // Reads the list again and waits until it is shown.
    static void reload(HeldOrderService& service) {
        // The load gives no result here. The new list can be read from pendingOrders() only once
        // the background work has settled.
        service.loadPendingOrders();
        EXPECT_TRUE(BackgroundWork::settle());
        EXPECT_TRUE(BackgroundWork::settle());
    }

    // Each hold one second after the one before, so every order has its own id.
    SavedOrder holdOne(HeldOrderService& service, int table) {
        // The clock is moved before the hold, so even the first order of a test gets a time later
        // than the setup. Tests that call hold() directly after another order do the same step
        // themselves.
        Clock::advance(1000);
        const HoldOutcome outcome = hold(service, holdRequest(table));
        EXPECT_TRUE(outcome.held()) << outcome.toast.en.toStdString();
        return *outcome.order;
    }

    int heldRows() { return count(QStringLiteral("SELECT COUNT(*) FROM saved_orders")); }
    int salesRows() { return count(QStringLiteral("SELECT COUNT(*) FROM sales")); }

    // Passed to every service a test builds, so a second service with a changed environment works
    // on the same held rows.
    std::shared_ptr<SavedOrdersRepository> m_repository = std::make_shared<SavedOrdersRepository>(storeAccess());
};

// A card payment without discount: the fields are method, discount and total, in that order.
SettlePayment paid(double total) { return {QStringLiteral("card"), 0, total}; }

}  // namespace

// The ticket is a side effect of holding: whether it is printed, not wanted or fails, the order is
// stored and the main toast stays the success message. Trouble with the ticket is reported apart,
// in ticketWarning and in the log.
TEST_F(HeldOrderServiceTest, HoldingPrintsTheKitchenTicketWhenTheStoreHasAKitchenPrinter) {
    struct Case {
        const char* name;
        bool storeLoaded;
        QString kitchenPrinter;
        bool printerFails;
        bool brokenLine;
        qsizetype jobs;
        bool warned;
    };
    const std::vector<Case> cases{
        {"no store settings", false, {}, false, false, 0, false},
        {"no kitchen printer", true, {}, false, false, 0, false},
        {"kitchen printer", true, QStringLiteral("Kitchen"), false, false, 1, false},
        {"printer fails", true, QStringLiteral("Kitchen"), true, false, 0, true},
        {"ticket cannot be made", true, QStringLiteral("Kitchen"), false, true, 0, true},
    };
    // Holds nothing itself. It is used after the loop to show that a reload brings in orders
    // stored through the other services.
    HeldOrderService service(m_repository, environment());
    int table = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so the count of one error line further down belongs to this
        // case only.
        LogCapture log;
        m_printer->jobs.clear();
        m_printer->failPrinting = c.printerFails;
        // Cleared first so that no printer name is left over from the previous case. The first
        // case then runs with no store settings at all, which is not the same as settings with an
        // empty printer name.
        m_store.reset();
        if (c.storeLoaded) {
            m_store = StoreInfo();
            m_store->kitchenPrinterName = c.kitchenPrinter;
        }
        Clock::advance(1000);
        CheckoutEnvironment env = environment();
        // Only this copy of the environment gets the failing ticket builder. The failure comes
        // before printing, so the printer receives no job although it works.
        if (c.brokenLine)
            env.buildKitchenTicket = [](const SavedOrder&) -> Result<PrintDocument> {
                return fail(Failure(QStringLiteral("a line of the order has no quantity")));
            };
        // Built after the environment has been changed, since the changed copy has to be handed
        // over at construction.
        HeldOrderService holding(m_repository, env);
        const HoldOutcome outcome = hold(holding, holdRequest(++table));

        // Held whatever became of the ticket.
        ASSERT_TRUE(outcome.held());
        EXPECT_EQ(outcome.toast.en, QStringLiteral("Order saved for Table ") + QString::number(table));
        EXPECT_EQ(outcome.toast.ar, QStringLiteral("تم حفظ طلب طاولة ") + QString::number(table));
        // The list is newest first, so the order just held is at the front although earlier cases
        // left theirs in the table.
        EXPECT_EQ(m_repository->getPendingOrders()->first().id, outcome.order->id);
        // An assertion rather than an expectation, because the checks below take the first job of
        // the list.
        ASSERT_EQ(m_printer->jobs.size(), c.jobs);
        if (c.jobs == 1) {
            EXPECT_EQ(m_printer->jobs.first().jobName, QStringLiteral("Kitchen #") + outcome.order->id);
            EXPECT_EQ(m_printer->jobs.first().printer, QStringLiteral("Kitchen"));
            EXPECT_TRUE(m_printer->jobs.first().pdf.startsWith("%PDF"));
            EXPECT_TRUE(outcome.ticketPrinted);
        }
        // A ticket that did not reach the kitchen is told to the cashier.
        EXPECT_EQ(outcome.ticketWarning.has_value(), c.warned);
        if (c.warned) {
            EXPECT_EQ(outcome.ticketWarning->kind, CheckoutToast::Kind::Warning);
            EXPECT_TRUE(outcome.ticketWarning->en.startsWith(
                QStringLiteral("Order held, but the kitchen ticket was not printed: ")));
            EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [HeldOrders] Kitchen ticket print failed: ")), 1);
        }
    }
    // Holding never touches the stock.
    EXPECT_EQ(stockOf("P1"), 10);
    reload(service);
    EXPECT_EQ(service.pendingOrders().size(), qsizetype(cases.size()));
}

// Covers which held orders occupy a table. Only dine-in orders count, and when two share a table
// the map shows the one held first.
TEST_F(HeldOrderServiceTest, HoldingKeepsTheOrderWithItsTableAndTheOldestOrderMarksASharedTable) {
    HeldOrderService service(m_repository, environment());
    const SavedOrder older = holdOne(service, 3);
    holdOne(service, 3);
    HoldRequest takeAway = holdRequest(4);
    takeAway.isDineIn = false;
    Clock::advance(1000);
    const HoldOutcome away = hold(service, takeAway);
    ASSERT_TRUE(away.held());
    EXPECT_EQ(away.toast.en, QStringLiteral("Take-away order saved"));
    EXPECT_EQ(away.order->tableNumber, 4);  // kept, though not a table order

    // No reload is needed here: the outcome of a hold arrives together with the list read after
    // it.
    ASSERT_EQ(service.pendingOrders().size(), 3);
    // Table 4 is missing because its order is take-away, and table 3 appears once although it has
    // two orders.
    EXPECT_EQ(service.occupiedTables().keys(), QList<int>{3});
    EXPECT_EQ(service.occupiedTables().value(3).id, older.id);
    // The last entry is the oldest one, the first order held for table 3.
    const SavedOrder stored = service.pendingOrders().last();
    EXPECT_EQ(stored.note, QStringLiteral("بدون ثلج"));
    EXPECT_EQ(stored.guestsCount, 4);
    EXPECT_EQ(stored.cashierName, QStringLiteral("Sara Ali"));
    EXPECT_EQ(stored.sessionId, SessionManager::instance().currentSessionId());

    HoldRequest empty = holdRequest(1);
    // Cleared after the request is built, because holdRequest() would replace an empty list with
    // the default cart.
    empty.lines.clear();
    const HoldOutcome refused = hold(service, empty);
    EXPECT_EQ(refused.status, HoldOutcome::Status::Rejected);
    EXPECT_EQ(refused.toast.en, QStringLiteral("Cart is empty"));
    EXPECT_EQ(heldRows(), 3);
}

// Follows one order through resume, a second hold and payment. Its stored row is the proof that it
// is still open: whoever replaces, pays or settles it has to find that row, so the same order
// can't be charged twice.
TEST_F(HeldOrderServiceTest, AResumedOrderStaysHeldUntilItIsHeldAgainOrPaid) {
    HeldOrderService service(m_repository, environment());
    const SavedOrder first = holdOne(service, 2);

    const ResumedOrder resumed = service.resume(first);
    EXPECT_EQ(heldRows(), 1);  // leaving the screen now loses nothing
    EXPECT_EQ(resumed.lines.size(), 2);
    EXPECT_FALSE(resumed.lines.first().contains(CartLineKey::date));
    EXPECT_TRUE(resumed.isDineIn);
    EXPECT_EQ(resumed.tableNumber, 2);
    EXPECT_EQ(resumed.guests, 4);
    EXPECT_EQ(resumed.note, QStringLiteral("بدون ثلج"));
    EXPECT_EQ(service.resumedOrderId(), first.id);
    // While it is in the cart it is the cart's: not listed, its table free.
    EXPECT_TRUE(service.pendingOrders().isEmpty());
    EXPECT_FALSE(service.isTableOccupied(2));
    // Gives the order back to the list without touching the database. The row was there all along;
    // only the resumed id had hidden it.
    service.forgetResumedOrder();
    ASSERT_EQ(service.pendingOrders().size(), 1);
    EXPECT_TRUE(service.isTableOccupied(2));
    // Resumed a second time so that the next hold knows which row it replaces. Without a resumed
    // id the hold would add a second order beside the first.
    service.resume(first);

    // Held again: one order, under a new id.
    Clock::advance(1000);
    HoldRequest again = holdRequest(2, resumed.lines);
    const HoldOutcome rehold = hold(service, again);
    ASSERT_TRUE(rehold.held());
    EXPECT_EQ(heldRows(), 1);
    EXPECT_NE(rehold.order->id, first.id);
    EXPECT_EQ(service.pendingOrders().first().id, rehold.order->id);
    // A stored hold ends the resume, so the next cart is not taken for a replacement of this
    // order.
    EXPECT_FALSE(service.resumedOrderId());

    // Resumed and paid through checkout: the sale takes the held row with it.
    service.resume(*rehold.order);
    CheckoutService checkout(environment());
    CheckoutRequest pay;
    pay.lines = resumed.lines;
    pay.paymentMethod = QStringLiteral("cash");
    // The lines came back from the resume unchanged, so the amount is still 2 x 20 + 3 x 5 = 55.
    pay.total = 55;
    pay.cashier = m_cashier;
    // Ties the sale to the held row, which checkout then removes. The id is read before the
    // service is told of the sale.
    pay.heldOrderId = service.resumedOrderId();
    ASSERT_TRUE(checkout.checkout(pay).completed());
    // Checkout is a separate object, so the service that keeps the list has to be told which held
    // order was paid.
    service.saleStored(pay.heldOrderId);
    EXPECT_TRUE(service.pendingOrders().isEmpty()) << "the paid order does not come back to the list";
    EXPECT_EQ(heldRows(), 0);
    // Only the payment takes stock: 10 - 2 = 8, although the order was held twice before.
    EXPECT_EQ(stockOf("P1"), 8);

    // The same cart paid again for the order already paid: refused, nothing stored.
    const CheckoutOutcome twice = checkout.checkout(pay);
    EXPECT_EQ(twice.status, CheckoutOutcome::Status::Failed);
    EXPECT_EQ(twice.toast.en,
              QStringLiteral("Failed to save sale: this held order has already been settled or deleted"));
    EXPECT_EQ(salesRows(), 1);
    EXPECT_EQ(stockOf("P1"), 8);

    // Resumed, then settled from the list while still in the cart: the cart
    // cannot be held again as a new order to be paid once more.
    const SavedOrder third = holdOne(service, 9);
    const ResumedOrder inCart = service.resume(third);
    // Settling works on the order passed in, even while that same order is marked as resumed. Its
    // row is now gone, but the cart and the resumed id remain.
    ASSERT_TRUE(service.settle(third, paid(55), m_cashier).settled);
    Clock::advance(1000);
    // This hold has to replace the resumed row. As the row no longer exists, it fails instead of
    // storing the cart as a new order, and the table of held orders stays empty.
    const HoldOutcome heldAgain = hold(service, holdRequest(9, inCart.lines));
    EXPECT_EQ(heldAgain.status, HoldOutcome::Status::Failed);
    EXPECT_EQ(heldAgain.toast.en,
              QStringLiteral("Failed to save data: this held order has already been settled or deleted"));
    EXPECT_EQ(heldRows(), 0);
}

// Settling turns a held order into a sale in one step: stock down, sale and its lines written,
// held row removed. A refusal leaves all of these as they were.
TEST_F(HeldOrderServiceTest, SettlingLowersTheStockRemovesTheOrderAndCannotHappenTwice) {
    HeldOrderService service(m_repository, environment());
    const SavedOrder order = holdOne(service, 5);
    User other;
    other.username = QStringLiteral("omar");
    other.name = QStringLiteral("Omar");

    // Discount 5 and total 50 agree with the held lines, which make 55 before the discount.
    const SettleOutcome settled = service.settle(order, {QStringLiteral("mada"), 5, 50}, other);
    ASSERT_TRUE(settled.settled) << settled.toast.en.toStdString();
    EXPECT_EQ(stockOf("P1"), 8);
    EXPECT_EQ(stockOf("P2"), 7);
    EXPECT_EQ(heldRows(), 0);
    const Sale sale = Sale::fromRow(db().select(QStringLiteral("SELECT * FROM sales")).first());
    EXPECT_EQ(sale.id, settled.sale->id);
    EXPECT_EQ(sale.items, 5);  // units of the held order
    EXPECT_EQ(sale.total, 50.0);
    EXPECT_EQ(sale.discountAmount, 5.0);
    EXPECT_EQ(sale.paymentMethod, QStringLiteral("mada"));
    EXPECT_EQ(sale.cashierName, QStringLiteral("Omar"));  // who settled, not who held
    EXPECT_EQ(sale.tableNumber, 5);
    EXPECT_EQ(sale.guestsCount, 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE sale_id = ?"), {sale.id}), 2);
    // One settlement asks for one reload of the invoices and one of the products. The hold before
    // it asked for neither.
    EXPECT_EQ(m_invoiceReloads, 1);
    EXPECT_EQ(m_productReloads, 1);

    // The same order again (a stale list, a second till): refused whole.
    const SettleOutcome again = service.settle(order, {QStringLiteral("mada"), 5, 50}, other);
    EXPECT_FALSE(again.settled);
    EXPECT_EQ(again.toast.en,
              QStringLiteral("Failed to save sale: this held order has already been settled or deleted"));
    EXPECT_EQ(salesRows(), 1);
    EXPECT_EQ(stockOf("P1"), 8);

    // Without a business day an order is not settled and stays held.
    const SavedOrder waiting = holdOne(service, 6);
    CheckoutEnvironment noDay = environment();
    // Stands for a business day that can't be opened. The text of this failure is expected at the
    // end of the toast.
    noDay.ensureBusinessDay = [](const QString&) -> Result<QString> { return fail(Failure(QStringLiteral("locked"))); };
    HeldOrderService dayless(m_repository, noDay);
    const SettleOutcome refused = dayless.settle(waiting, paid(55), other);
    EXPECT_FALSE(refused.settled);
    EXPECT_EQ(refused.toast.en, QStringLiteral("Failed to save sale: no business day could be opened: locked"));
    EXPECT_EQ(heldRows(), 1);
}

// Goes through four runs of settleAll: one order skipped, one failed, all settled, and a run
// stopped halfway. One skipped or failed order is enough to make success() false, and the toast is
// an error if something failed, a warning if orders were only skipped.
TEST_F(HeldOrderServiceTest, SettleAllReportsWhatWasSettledSkippedAndFailed) {
    HeldOrderService service(m_repository, environment());
    holdOne(service, 1);
    holdOne(service, 2);
    holdOne(service, 3);
    reload(service);
    const QList<SavedOrder> orders = service.pendingOrders();  // newest first: tables 3, 2, 1
    ASSERT_EQ(orders.size(), 3);

    QList<int> asked;
    const SettleAllReport report = service.settleAll(
        orders,
        [&](const SavedOrder& order) -> std::optional<SettlePayment> {
            asked << order.tableNumber;
            // No payment means the order is skipped. The run goes on, so table 1 is still asked
            // about afterwards.
            if (order.tableNumber == 2) return std::nullopt;  // the cashier cancels the second
            return paid(order.grandTotal());
        },
        m_cashier);
    EXPECT_EQ(asked, (QList<int>{3, 2, 1}));
    EXPECT_EQ(report.settled, 2);
    EXPECT_EQ(report.skipped, 1);
    EXPECT_EQ(report.failed, 0);
    EXPECT_FALSE(report.success());
    EXPECT_EQ(report.toast.kind, CheckoutToast::Kind::Warning);
    EXPECT_EQ(report.toast.en, QStringLiteral("Settled 2 of 3 orders: 1 skipped, 0 failed"));
    // The list is refreshed in the background after the run, so it is read only when that work is
    // done.
    ASSERT_TRUE(BackgroundWork::settle());
    ASSERT_EQ(service.pendingOrders().size(), 1);
    EXPECT_EQ(service.pendingOrders().first().tableNumber, 2);
    EXPECT_EQ(salesRows(), 2);

    // A run where one order was already settled elsewhere, and every other one is paid.
    holdOne(service, 4);
    reload(service);
    const QList<SavedOrder> second = service.pendingOrders();
    // The list holds tables 4 and 2, so the last is table 2, left from the first run. Its row is
    // removed straight through the repository, while the copy in the list stays and makes that
    // settlement fail.
    ASSERT_TRUE(m_repository->completeOrder(second.last().id).has_value());
    const SettleAllReport mixed = service.settleAll(
        second, [](const SavedOrder& order) { return std::optional(paid(order.grandTotal())); }, m_cashier);
    EXPECT_EQ(mixed.settled, 1);
    EXPECT_EQ(mixed.failed, 1);
    ASSERT_EQ(mixed.failures.size(), 1);
    EXPECT_EQ(mixed.toast.kind, CheckoutToast::Kind::Error);
    EXPECT_EQ(mixed.toast.en, QStringLiteral("Settled 1 of 2 orders: 0 skipped, 1 failed"));

    // Everything settled: the one success message.
    holdOne(service, 7);
    reload(service);
    int calls = 0;
    const SettleAllReport all = service.settleAll(
        service.pendingOrders(), [](const SavedOrder& order) { return std::optional(paid(order.grandTotal())); },
        m_cashier, [&] { return ++calls < 5; });
    EXPECT_TRUE(all.success());
    EXPECT_EQ(all.toast.en, QStringLiteral("All orders processed successfully"));
    EXPECT_EQ(all.toast.ar, QStringLiteral("تمت تسوية جميع الطلبات بنجاح"));

    // A run that stops (the screen closed) leaves the rest held and says so.
    holdOne(service, 8);
    holdOne(service, 9);
    reload(service);
    const SettleAllReport stopped = service.settleAll(
        service.pendingOrders(), [](const SavedOrder& order) { return std::optional(paid(order.grandTotal())); },
        m_cashier, [n = 0]() mutable { return n++ < 1; });
    EXPECT_EQ(stopped.settled, 1);
    EXPECT_EQ(stopped.skipped, 1);
    EXPECT_EQ(heldRows(), 1);
}

// Needs no database: the model gets the chosen table, the guest count, the held orders by table
// and three callbacks. The lists collect what the callbacks receive, so they also show when none
// was called.
TEST(TableGrid, ChoicesReachTheScreenAtOnceAndGuestsStayWithinOneToTwenty) {
    SavedOrder held;
    held.id = QStringLiteral("1");
    held.orderType = QStringLiteral("dine_in");
    held.tableNumber = 3;
    held.linesJson = QStringLiteral("[{\"id\":\"P1\",\"price\":12.5,\"qty\":2}]");
    QList<int> tables;
    QList<int> guests;
    QStringList resumed;
    TableGridModel grid(
        3, 20, {{3, held}},
        {[&](int t) { tables << t; }, [&](int g) { guests << g; }, [&](const SavedOrder& o) { resumed << o.id; }});

    const QList<TableGridModel::Cell> cells = grid.cells();
    ASSERT_EQ(cells.size(), 20);
    // Cells are counted from 0 and tables from 1, so table 3 is cell 2. Its held total comes from
    // the stored lines: 12.5 x 2 = 25.
    EXPECT_TRUE(cells[2].selected && cells[2].occupied);
    EXPECT_EQ(cells[2].heldTotal, 25.0);
    for (const auto& cell : cells)
        if (cell.number != 3) {
            EXPECT_FALSE(cell.selected || cell.occupied) << cell.number;
        }

    // Selected and occupied: the sheet, not a choice.
    EXPECT_EQ(grid.tap(3), TableGridModel::Tap::ShowOccupiedSheet);
    EXPECT_TRUE(tables.isEmpty());
    grid.resumeOrderAt(3);
    EXPECT_EQ(resumed, QStringList{"1"});
    EXPECT_EQ(grid.tap(7), TableGridModel::Tap::Selected);
    // Chooses the table in spite of its held order, which tap() would not do.
    grid.newOrderForTable(3);
    EXPECT_EQ(tables, (QList<int>{7, 3}));
    EXPECT_EQ(grid.selectedTable(), 3);

    // A refused step doesn't call back: after this and the next line the list holds 19 alone.
    EXPECT_FALSE(grid.addGuest());  // at 20
    EXPECT_TRUE(grid.removeGuest());
    EXPECT_EQ(guests, QList<int>{19});
    TableGridModel one(1, 1, {}, {});
    EXPECT_FALSE(one.removeGuest());
    EXPECT_EQ(one.guests(), 1);
}

// Checks that the toast names a full disk as the reason, both for a new order and for one that
// replaces a resumed order, and that this reason is dropped once a hold succeeds.
TEST_F(HeldOrderServiceTest, AFullDiskIsToldWhenHoldingAndForgottenOnceAHoldIsStored) {
    HeldOrderService service(m_repository, environment());
    const SavedOrder first = holdOne(service, 1);
    // No page may be added to the file: an order whose note needs pages of
    // its own cannot be stored, as on a disk that is full.
    const int pages = db().scalar(QStringLiteral("PRAGMA page_count")).toInt();
    // Leaves room for two more pages. With pages of 4096 bytes the note of 40000 characters needs
    // about ten, so the insert fails inside SQLite just as on a full disk.
    db().scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2));
    HoldRequest big = holdRequest(2);
    big.note = QString(40000, QLatin1Char('x'));
    const CheckoutToast full{CheckoutToast::Kind::Error,
                             QStringLiteral("Failed to save data: ") + StorageFailure::diskFullText(false),
                             QStringLiteral("فشل في حفظ البيانات: ") + StorageFailure::diskFullText(true)};

    EXPECT_EQ(hold(service, big).toast, full);
    // Held again after a resume: one write that replaces the resumed order.
    service.resume(first);
    Clock::advance(1000);
    EXPECT_EQ(hold(service, big).toast, full);
    EXPECT_EQ(heldRows(), 1);

    // Space again: the next hold is stored, and a later failure that has
    // another cause is not put on the disk.
    db().scalar(QStringLiteral("PRAGMA max_page_count = 1000000"));
    // Without this the next hold would replace the first order rather than be stored as a new one.
    service.forgetResumedOrder();
    holdOne(service, 3);
    EXPECT_FALSE(StorageFailure::isDiskFull());
    // Makes every insert into the table fail for a reason unrelated to space. The toast must then
    // be the plain text, without the disk message of the earlier failures.
    db().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON saved_orders BEGIN SELECT RAISE(ABORT, 'no'); END"));
    Clock::advance(1000);
    EXPECT_EQ(hold(service, holdRequest(4)).toast,
              (CheckoutToast{CheckoutToast::Kind::Error, QStringLiteral("Failed to save data"),
                             QStringLiteral("فشل في حفظ البيانات")}));
}

// The lines are checked both when an order is held and when it is settled, since the stored text
// may have changed in between.
TEST_F(HeldOrderServiceTest, LinesThatCouldNeverBeSoldAreNeitherHeldNorSettled) {
    HeldOrderService service(m_repository, environment());
    CartLine fraction = line("P1", 20, 1);
    fraction.insert(CartLineKey::qty, 2.7);
    CartLine negative = line("P2", 5, 1);
    negative.insert(CartLineKey::price, -10.0);
    for (const CartLine& bad : {fraction, negative}) {
        // The bad line comes after a good one, so the check has to go through the whole cart. One
        // bad line refuses the order as a whole.
        const HoldOutcome outcome = hold(service, holdRequest(3, {line("P1", 20, 1), bad}));
        EXPECT_EQ(outcome.status, HoldOutcome::Status::Failed);
        EXPECT_TRUE(outcome.toast.en.startsWith(QStringLiteral("Failed to save data: Product P")))
            << outcome.toast.en.toStdString();
    }
    EXPECT_EQ(heldRows(), 0);
    // No session was opened either, so a refused hold leaves no trace in that table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), 0);

    // A held order whose stored lines went bad (written by an older build,
    // edited by hand) is not sold, and stays held.
    const SavedOrder order = holdOne(service, 5);
    db().execute(
        QStringLiteral("UPDATE saved_orders SET items_json = replace(items_json, '\"qty\":2', '\"qty\":3e9')"));
    // Read again from the database, because the order variable still has the good lines from the
    // hold.
    const SavedOrder stored = m_repository->getPendingOrders()->first();
    const SettleOutcome refused = service.settle(stored, paid(55), m_cashier);
    EXPECT_FALSE(refused.settled);
    EXPECT_EQ(refused.toast.en,
              QStringLiteral("Failed to save sale: Product P1: the quantity must be a whole number of at least 1"));
    EXPECT_EQ(salesRows(), 0);
    EXPECT_EQ(stockOf("P1"), 10);
    EXPECT_EQ(heldRows(), 1);

    // Nor is a sound order sold for another amount than its lines make.
    db().execute(QStringLiteral("UPDATE saved_orders SET items_json = ?"), {order.linesJson});
    // The lines make 55 and no discount is given, so 40 can't be right and the order stays held.
    const SettleOutcome wrongTotal = service.settle(order, paid(40), m_cashier);
    EXPECT_FALSE(wrongTotal.settled);
    EXPECT_EQ(wrongTotal.toast.en,
              QStringLiteral("Failed to save sale: the amount confirmed does not match the order's lines"));
    EXPECT_EQ(salesRows(), 0);
    // The same order with the right amount goes through, which shows that the refusals before it
    // left it fit to be settled.
    EXPECT_TRUE(service.settle(order, paid(55), m_cashier).settled);
}
