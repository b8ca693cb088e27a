/*
 * Tests CheckoutService from cart to stored sale, in the calling thread and on a worker. A request
 * is checked first, then a business day is ensured, and the sale, its lines and the stock change
 * are stored together or not at all; only after that come the notice, the list reloads and the
 * receipt. Failures are provoked with SQL triggers, a page limit, replaced environment callbacks
 * or a second connection holding the file. Each is then judged by the outcome shown to the cashier
 * and by what the database holds afterwards.
 */
#include "features/sales/domain/checkout_service.h"

#include "checkout_fixture.h"
#include "core/error/storage_failure.h"
#include "core/services/activity_logger.h"
#include "core/state/background_reload.h"
#include "core/state/change_burst.h"
#include "core/state/state_synchronizer.h"
#include "support/event_wait.h"

#include <QRegularExpression>
#include <QThread>

#include <functional>
#include <limits>

namespace {

class CheckoutServiceTest : public CheckoutFixture {
protected:
    // Builds a valid dine-in order for table 6 with 3 guests, which a test then spoils or changes
    // in one place. Without an explicit total it is the sum of the lines less the discount, so two
    // units at 10 give 20; a test passes a total to make the confirmed amount disagree with the
    // lines.
    CheckoutRequest request(QList<CartLine> lines, const QString& method = QStringLiteral("cash"), double discount = 0,
                            std::optional<double> total = std::nullopt) {
        CheckoutRequest r;
        double sum = 0;
        // The sum has to be taken before the lines are moved into the request.
        for (const CartLine& l : lines) sum += cartLinePrice(l) * cartLineQty(l);
        r.lines = std::move(lines);
        r.paymentMethod = method;
        r.discount = discount;
        r.total = total.value_or(sum - discount);
        r.isDineIn = true;
        r.tableNumber = 6;
        r.guests = 3;
        r.cashier = m_cashier;
        return r;
    }
    // No sale, no line, and the product's stock as it was.
    void expectNothingSold(const QString& product, int stock) {
        // Counts whole tables, so it only fits a test in which no sale has been stored up to this
        // point.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sale_items")), 0);
        EXPECT_EQ(stockOf(product), stock);
    }
};

}  // namespace

TEST_F(CheckoutServiceTest, StoresTheNumberedSaleLowersTheStockAndRecordsTheSaleAfterwards) {
    addProduct(QStringLiteral("P1"), 40, 5);
    addProduct(QStringLiteral("P2"), 15, 1);
    QList<DataChangeEvent> notices;
    QObject listener;
    StateSynchronizer::listen(&listener, [&](const DataChangeEvent& e) { notices << e; });
    CheckoutService service(environment());

    // 40 × 2 + 15 × 3 = 125, less 10: 115, of which 15 is VAT at 15 %.
    const CheckoutOutcome outcome =
        service.checkout(request({line("P1", 40, 2), line("P2", 15, 3)}, QStringLiteral("mada"), 10));
    ASSERT_TRUE(outcome.completed()) << outcome.toast.en.toStdString();
    const QString id = outcome.sale->id;
    EXPECT_EQ(id, QStringLiteral("SINV-250600001"));

    // Stock 5 − 2 = 3; 3 sold of a stock of 1 floors at 0.
    EXPECT_EQ(stockOf("P1"), 3);
    EXPECT_EQ(stockOf("P2"), 0);

    const SqlRows sales = db().select(QStringLiteral("SELECT * FROM sales"));
    ASSERT_EQ(sales.size(), 1);
    // Built from the table row and not from outcome.sale, so the checks below cover what was
    // really written.
    const Sale stored = Sale::fromRow(sales.first());
    EXPECT_EQ(stored.total, 115.0);
    EXPECT_EQ(stored.items, 2);  // lines, not units
    EXPECT_EQ(stored.paymentMethod, QStringLiteral("mada"));
    EXPECT_EQ(stored.discountAmount, 10.0);
    EXPECT_EQ(stored.cashierName, QStringLiteral("Sara Ali"));
    EXPECT_EQ(stored.cashierUsername, QStringLiteral("sara"));
    EXPECT_EQ(stored.orderType, QStringLiteral("dine_in"));
    EXPECT_EQ(stored.tableNumber, 6);
    EXPECT_EQ(stored.guestsCount, 3);
    // The test opened no day itself: the checkout did, through ensureBusinessDay, and the sale
    // must carry that session's id.
    ASSERT_TRUE(stored.sessionId);
    EXPECT_EQ(stored.sessionId, SessionManager::instance().currentSessionId());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE sale_id = ?"), {id}), 2);
    // All three units are charged, 15 × 3 = 45, although only one was in stock. The floor at 0
    // applies to the stock and not to the amount sold.
    EXPECT_EQ(db().select(QStringLiteral("SELECT quantity, subtotal FROM sale_items WHERE product_id = 'P2'"))
                  .first()
                  .value(QStringLiteral("subtotal"))
                  .toDouble(),
              45.0);

    const SqlRows activity = db().select(QStringLiteral("SELECT * FROM activity_logs WHERE type = 'sale'"));
    ASSERT_EQ(activity.size(), 1);
    EXPECT_EQ(activity.first().value(QStringLiteral("description")).toString(),
              QStringLiteral("عملية بيع: ⃁ 115.00 — MADA"));
    EXPECT_EQ(activity.first().value(QStringLiteral("user_name")).toString(), QStringLiteral("Sara Ali"));
    EXPECT_EQ(activity.first().value(QStringLiteral("session_id")), QVariant(*stored.sessionId));
    const ActivityDetails details =
        ActivityDetails::fromJson(activity.first().value(QStringLiteral("details")).toString());
    // Compared as an ordered list, so the order of the keys in the stored details matters as much
    // as their names.
    QStringList keys;
    for (const auto& [key, value] : details) keys << key;
    EXPECT_EQ(keys,
              (QStringList{"total", "discount", "paymentMethod", "orderType", "tableNumber", "itemCount", "items"}));
    EXPECT_EQ(details.value(QStringLiteral("items")).toStringList(), (QStringList{"Product P1", "Product P2"}));

    EXPECT_EQ(outcome.toast,
              (CheckoutToast{CheckoutToast::Kind::Success, QStringLiteral("Sale completed - Total: ⃁ 115.00"),
                             QStringLiteral("تمت عملية البيع - الإجمالي: ⃁ 115.00")}));
    EXPECT_EQ(m_productReloads, 1);
    EXPECT_EQ(m_invoiceReloads, 1);
    // Lets queued deliveries run before the notices are compared, so that a second notice for the
    // same sale would show up too.
    processEvents();
    EXPECT_EQ(notices, (QList<DataChangeEvent>{{QStringLiteral("sale"), QStringLiteral("create"), id}}));

    // No store settings loaded: 15 % and the preview, nothing printed.
    EXPECT_EQ(outcome.receipt, CheckoutOutcome::Receipt::OpenPreview);
    EXPECT_TRUE(m_printer->jobs.isEmpty());
    ASSERT_TRUE(outcome.invoice);
    EXPECT_EQ(outcome.invoice->invoiceNumber, id);
    // The total already contains the VAT: 115 / 1.15 leaves 100, and the rest is 15. The division
    // may leave a tiny rounding error, hence the tolerance here and in the next check.
    EXPECT_NEAR(outcome.invoice->vatAmount, 15.0, 1e-9);
    EXPECT_NEAR(outcome.invoice->subtotal, 100.0, 1e-9);
    EXPECT_EQ(outcome.invoice->total, 115.0);
    EXPECT_EQ(outcome.invoice->discount, 10.0);
    EXPECT_EQ(outcome.invoice->lines.size(), 2);

    // The next sale takes the next number of the month.
    EXPECT_EQ(service.checkout(request({line("P1", 40, 1)})).sale->id, QStringLiteral("SINV-250600002"));
}

TEST_F(CheckoutServiceTest, TakeAwayStoresNoTableWhileTheActivityKeepsTheScreensTable) {
    addProduct(QStringLiteral("P1"), 10, 9);
    CheckoutService service(environment());
    CheckoutRequest takeAway = request({line("P1", 10, 1)});
    // The table 6 and 3 guests set by request() stay in place. The stored sale must drop them to
    // table 0 and 1 guest, while the activity entry keeps 6.
    takeAway.isDineIn = false;
    const CheckoutOutcome outcome = service.checkout(takeAway);
    ASSERT_TRUE(outcome.completed());
    EXPECT_EQ(outcome.sale->orderType, QStringLiteral("take_away"));
    EXPECT_EQ(outcome.sale->tableNumber, 0);
    EXPECT_EQ(outcome.sale->guestsCount, 1);
    const ActivityDetails details = ActivityDetails::fromJson(
        db().scalar(QStringLiteral("SELECT details FROM activity_logs WHERE type = 'sale'")).toString());
    EXPECT_EQ(details.value(QStringLiteral("orderType")).toString(), QStringLiteral("take_away"));
    EXPECT_EQ(details.value(QStringLiteral("tableNumber")).toInt(), 6);
}

TEST_F(CheckoutServiceTest, TheReceiptIsPrintedOnTheCashierPrinterOrElseThePreviewOpens) {
    addProduct(QStringLiteral("P1"), 10, 99);
    struct Case {
        const char* name;
        bool storeLoaded;
        bool autoPrint;
        bool printerFails;
        bool receiptFails;
        CheckoutOutcome::Receipt expected;
        // Jobs the fake printer has recorded after the sale; a print that fails leaves none.
        qsizetype jobs;
    };
    const std::vector<Case> cases{
        {"no store settings loaded", false, false, false, false, CheckoutOutcome::Receipt::OpenPreview, 0},
        {"automatic printing off", true, false, false, false, CheckoutOutcome::Receipt::OpenPreview, 0},
        {"printed", true, true, false, false, CheckoutOutcome::Receipt::Printed, 1},
        {"printer fails", true, true, true, false, CheckoutOutcome::Receipt::OpenPreview, 0},
        {"receipt cannot be built", true, true, false, true, CheckoutOutcome::Receipt::OpenPreview, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the error count below holds only what this case logged.
        LogCapture log;
        // The printer and m_store are shared by all cases, so both are put back first; otherwise
        // the job of the "printed" case would be counted again in the next one.
        m_printer->jobs.clear();
        m_printer->failPrinting = c.printerFails;
        m_store.reset();
        if (c.storeLoaded) {
            m_store = autoPrintingStore();
            m_store->autoPrintReceipt = c.autoPrint;
        }
        CheckoutEnvironment env = environment();
        // The other cases keep the receipt builder the environment comes with. The exception
        // thrown here must be caught by the checkout and turned into the preview, because the sale
        // is already stored by then.
        if (c.receiptFails)
            env.buildReceipt = [](const InvoiceData&) -> PrintDocument { throw std::runtime_error("font missing"); };
        CheckoutService service(env);

        const CheckoutOutcome outcome = service.checkout(request({line("P1", 10, 1)}));
        ASSERT_TRUE(outcome.completed());
        EXPECT_EQ(outcome.receipt, c.expected);
        ASSERT_EQ(m_printer->jobs.size(), c.jobs);
        if (c.jobs == 1) {
            EXPECT_EQ(m_printer->jobs.first().jobName, QStringLiteral("Receipt ") + outcome.sale->id);
            EXPECT_EQ(m_printer->jobs.first().printer, QStringLiteral("Counter"));
            // PDF files start with these bytes, so this tells that a real document was built for
            // the job.
            EXPECT_TRUE(m_printer->jobs.first().pdf.startsWith("%PDF"));
        }
        // Only a failed attempt is logged as an error. Missing settings or printing switched off
        // lead to the same preview without one.
        const bool failedToPrint = c.printerFails || c.receiptFails;
        EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [Checkout] Auto-print failed: ")), failedToPrint ? 1 : 0);
        // Whatever happened to the paper, the sale is stored.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales WHERE id = ?"), {outcome.sale->id}), 1);
    }
}

TEST_F(CheckoutServiceTest, AFailureWhileStoringLeavesNothingChangedAndKeepsTheCart) {
    for (const char* product : {"P1", "P2", "P3", "P4"}) addProduct(QString::fromLatin1(product), 10, 5);
    // The third line of any sale cannot be written.
    db().execute(
        QStringLiteral("CREATE TRIGGER third_line_fails BEFORE INSERT ON sale_items "
                       "WHEN (SELECT COUNT(*) FROM sale_items WHERE sale_id = NEW.sale_id) = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    QList<DataChangeEvent> notices;
    QObject listener;
    StateSynchronizer::listen(&listener, [&](const DataChangeEvent& e) { notices << e; });
    LogCapture log;
    CheckoutService service(environment());

    const CheckoutOutcome outcome =
        service.checkout(request({line("P1", 10, 1), line("P2", 10, 2), line("P3", 10, 3), line("P4", 10, 4)}));
    EXPECT_EQ(outcome.status, CheckoutOutcome::Status::Failed);
    EXPECT_EQ(outcome.toast.kind, CheckoutToast::Kind::Error);
    // The text raised by the trigger is passed on as it is. To SQLite this is a failed constraint
    // and not a full disk, so the special wording for a full disk doesn't apply.
    EXPECT_EQ(outcome.toast.en, QStringLiteral("Failed to save sale: disk is full"));
    EXPECT_EQ(outcome.toast.ar, QStringLiteral("فشل حفظ البيع: disk is full"));
    EXPECT_FALSE(outcome.sale);
    EXPECT_EQ(outcome.receipt, CheckoutOutcome::Receipt::None);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sale_items")), 0);
    for (const char* product : {"P1", "P2", "P3", "P4"}) EXPECT_EQ(stockOf(QString::fromLatin1(product)), 5) << product;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = 'sale'")), 0);
    // The sum of two counters that only go up is 0 only if neither list was reloaded.
    EXPECT_EQ(m_productReloads + m_invoiceReloads, 0);
    EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] [Checkout] Checkout failed")), 1);
    processEvents();
    EXPECT_TRUE(notices.isEmpty());

    // Nothing was used up: once the store accepts it, the same cart sells
    // under the first number.
    db().execute(QStringLiteral("DROP TRIGGER third_line_fails"));
    const CheckoutOutcome retry =
        service.checkout(request({line("P1", 10, 1), line("P2", 10, 2), line("P3", 10, 3), line("P4", 10, 4)}));
    ASSERT_TRUE(retry.completed());
    // The failed attempt was rolled back along with its number, so 00001 is still free. P4 had 5
    // units and the retry sells 4, which leaves 1.
    EXPECT_EQ(retry.sale->id, QStringLiteral("SINV-250600001"));
    EXPECT_EQ(stockOf("P4"), 1);
}

TEST_F(CheckoutServiceTest, WithoutABusinessDayNothingIsSoldAndTheCashierIsToldWhy) {
    addProduct(QStringLiteral("P1"), 10, 5);
    CheckoutEnvironment env = environment();
    // Stands in for a day that cannot be opened because the database is busy. The reason must
    // appear at the end of the cashier's message, after the text that says what failed.
    env.ensureBusinessDay = [](const QString&) -> Result<QString> {
        return fail(Failure(QStringLiteral("فشل في فتح يوم عمل جديد: database is locked")));
    };
    CheckoutService service(env);
    const CheckoutOutcome outcome = service.checkout(request({line("P1", 10, 2)}));
    EXPECT_EQ(outcome.status, CheckoutOutcome::Status::Failed);
    EXPECT_TRUE(outcome.toast.en.startsWith(QStringLiteral("Failed to save sale: no business day could be opened: ")));
    EXPECT_TRUE(outcome.toast.en.endsWith(QStringLiteral("database is locked")));
    EXPECT_TRUE(outcome.toast.ar.startsWith(QStringLiteral("فشل حفظ البيع: ")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 0);
    EXPECT_EQ(stockOf("P1"), 5);

    // An empty cart is refused before anything else.
    const CheckoutOutcome empty = service.checkout(request({}));
    // The environment still cannot open a day, yet the status is Rejected and not Failed. This
    // shows that the cart is checked before a business day is asked for.
    EXPECT_EQ(empty.status, CheckoutOutcome::Status::Rejected);
    EXPECT_EQ(empty.toast.en, QStringLiteral("Cart is empty"));
    EXPECT_EQ(empty.toast.ar, QStringLiteral("السلة فارغة"));
}

TEST_F(CheckoutServiceTest, ALineThatCannotBeSoldIsRefusedBeforeAnythingIsWritten) {
    addProduct(QStringLiteral("P1"), 10, 5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Quantity and price are QVariants so that a case can put values into the cart that an int
    // could not hold, such as 2.7 or NaN. problem is the word that must follow the product's name
    // in the message.
    struct Case {
        const char* name;
        QVariant qty;
        QVariant price;
        const char* problem;
    };
    // 3e9 is above 2,147,483,647, the largest 32-bit int, so it has to be refused before it is
    // converted. Likewise 2.7 must be refused and not rounded to a whole number.
    const std::vector<Case> cases{
        {"a negative quantity would raise the stock", -3, 10.0, "quantity"},
        {"no units", 0, 10.0, "quantity"},
        {"a fraction of a unit", 2.7, 10.0, "quantity"},
        {"more units than a stock can hold", 3e9, 10.0, "quantity"},
        {"not a number of units", nan, 10.0, "quantity"},
        {"a negative price", 1, -10.0, "price"},
        {"an endless price", 1, inf, "price"},
        {"not an amount", 1, nan, "price"},
    };
    CheckoutService service(environment());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartLine bad = line("P1", 10, 1);
        bad.insert(CartLineKey::qty, c.qty);
        bad.insert(CartLineKey::price, c.price);
        CheckoutRequest r = request({bad});
        // request() worked out a total from the bad line, which may be negative, infinite or NaN.
        // A plain 10 replaces it, so that the line itself is the thing refused and not the total.
        r.total = 10;
        const CheckoutOutcome outcome = service.checkout(r);
        EXPECT_EQ(outcome.status, CheckoutOutcome::Status::Failed);
        EXPECT_TRUE(outcome.toast.en.startsWith(QStringLiteral("Failed to save sale: Product P1: the ") +
                                                QLatin1String(c.problem)))
            << outcome.toast.en.toStdString();
        EXPECT_TRUE(outcome.toast.ar.startsWith(QStringLiteral("فشل حفظ البيع: Product P1: ")));
    }
    // Not even a business day was opened for them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), 0);
    expectNothingSold(QStringLiteral("P1"), 5);
}

TEST_F(CheckoutServiceTest, ALineForAProductThatIsNotStoredFailsTheWholeSale) {
    addProduct(QStringLiteral("P1"), 10, 5);
    CheckoutService service(environment());
    // P1 could be sold by itself. If the sale were stored line by line, its stock would end at 3
    // and not at 5.
    const CheckoutOutcome outcome = service.checkout(request({line("P1", 10, 2), line("GONE", 7, 1)}));
    EXPECT_EQ(outcome.status, CheckoutOutcome::Status::Failed);
    EXPECT_EQ(outcome.toast.en,
              QStringLiteral("Failed to save sale: Product GONE: this product is no longer in the catalogue"));
    expectNothingSold(QStringLiteral("P1"), 5);
}

TEST_F(CheckoutServiceTest, TheTotalIsWorkedOutFromTheLinesAndMustMatchWhatWasConfirmed) {
    addProduct(QStringLiteral("P1"), 10, 50);
    CheckoutService service(environment());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The total is the amount the cashier confirmed, and it is compared in cents: 20.1000000001
    // and 20.10 are both 2010 cents and match, while 20.11 is 2011 and does not. A negative
    // discount of -5 comes with 25.10, which does equal the lines less the discount, so only the
    // rule on the discount's range can refuse it.
    struct Case {
        const char* name;
        double discount;
        double total;
        const char* refusal;  // nullptr: sold
    };
    // Lines: 2 × 10.05 = 20.10.
    const std::vector<Case> cases{
        {"a total that is the lines less the discount", 0.10, 20.0, nullptr},
        {"the same at the cent", 0, 20.1000000001, nullptr},
        {"a cent more than the lines", 0, 20.11, "the amount confirmed does not match the order's lines"},
        {"a total for other lines", 0, 999, "the amount confirmed does not match the order's lines"},
        {"a negative discount", -5, 25.10, "the discount must be an amount from 0 up to the order total"},
        {"a discount above the order", 30, 0, "the discount must be an amount from 0 up to the order total"},
        {"not an amount", nan, 20.10, "the discount must be an amount from 0 up to the order total"},
        // Its cents would pass what a whole number holds: once stored with a total of 0.
        {"a discount of 1e20", 1e20, 0, "the discount must be an amount from 0 up to the order total"},
    };
    int sold = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckoutRequest r = request({line("P1", 10.05, 2)}, QStringLiteral("cash"), c.discount, c.total);
        const CheckoutOutcome outcome = service.checkout(r);
        if (!c.refusal) {
            ASSERT_TRUE(outcome.completed()) << outcome.toast.en.toStdString();
            ++sold;
            const double stored =
                db().scalar(QStringLiteral("SELECT total FROM sales WHERE id = ?"), {outcome.sale->id}).toDouble();
            // The stored total is the one worked out from the lines. In the second case the
            // confirmed 20.1000000001 would fail this check, since EXPECT_DOUBLE_EQ allows only a
            // few units in the last binary place.
            EXPECT_DOUBLE_EQ(stored, 20.1 - c.discount);
            continue;
        }
        EXPECT_EQ(outcome.status, CheckoutOutcome::Status::Failed);
        EXPECT_EQ(outcome.toast.en, QStringLiteral("Failed to save sale: ") + QLatin1String(c.refusal));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), sold);
    // Two of the cases are sold with two units each, so 50 − 4 = 46 must be left; a refused case
    // that touched the stock would show here.
    EXPECT_EQ(stockOf("P1"), 50 - 2 * sold);
}

TEST_F(CheckoutServiceTest, APaymentMethodTableOrGuestCountOutsideItsRangeSellsNothing) {
    addProduct(QStringLiteral("P1"), 10, 5);
    CheckoutService service(environment());
    struct Case {
        const char* name;
        // Changes one field of an otherwise valid request, so the refusal can only come from that
        // field. request() makes a dine-in order, for which the table and guest numbers count.
        std::function<void(CheckoutRequest&)> spoil;
        const char* refusal;
    };
    const std::vector<Case> cases{
        {"no method", [](CheckoutRequest& r) { r.paymentMethod.clear(); },
         "The payment method must be cash, mada or card"},
        {"bitcoin", [](CheckoutRequest& r) { r.paymentMethod = QStringLiteral("bitcoin"); },
         "The payment method must be cash, mada or card"},
        {"table -5", [](CheckoutRequest& r) { r.tableNumber = -5; }, "The table number must be 1 or more"},
        {"no guests", [](CheckoutRequest& r) { r.guests = 0; }, "The number of guests must be 1 or more"},
        {"-3 guests", [](CheckoutRequest& r) { r.guests = -3; }, "The number of guests must be 1 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckoutRequest r = request({line("P1", 10, 1)});
        c.spoil(r);
        const CheckoutOutcome outcome = service.checkout(r);
        EXPECT_EQ(outcome.status, CheckoutOutcome::Status::Failed);
        // The whole message is compared, so these texts are part of what the tests fix; changing
        // one in the service means changing it here.
        EXPECT_EQ(outcome.toast.en, QStringLiteral("Failed to save sale: ") + QLatin1String(c.refusal));
        EXPECT_FALSE(outcome.toast.ar.isEmpty());
    }
    expectNothingSold(QStringLiteral("P1"), 5);
}

// Added up as doubles, 2000 lines of 0.10 come to 199.99999999999292.
TEST_F(CheckoutServiceTest, ManyLinesAddUpToTheirTotalToTheCent) {
    QList<CartLine> lines;
    // One transaction for all the products, so the test pays for one commit and not for 2000.
    store().transaction([&](SqlOperations& tx) {
        for (int i = 0; i < 2000; ++i) {
            const QString id = QStringLiteral("C%1").arg(i);
            tx.execute(QStringLiteral("INSERT INTO products (id, name, barcode, price, stock, created_at) "
                                      "VALUES (?, ?, ?, 0.1, 5, '2026-01-01T08:00:00.000')"),
                       {id, id, id});
            lines << line(id, 0.1, 1);
        }
    });
    CheckoutService service(environment());
    // request() adds up doubles, so the confirmed total is slightly below 200. The checkout must
    // still accept it, because both amounts are the same in cents, and must store exactly 200.0,
    // which is why the checks below allow no tolerance.
    const CheckoutOutcome outcome = service.checkout(request(lines));
    ASSERT_TRUE(outcome.completed()) << outcome.toast.en.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT total FROM sales WHERE id = ?"), {outcome.sale->id}).toDouble(),
              200.0);
    EXPECT_EQ(outcome.sale->total, 200.0);
}

TEST_F(CheckoutServiceTest, AFullDiskIsToldInTheCashiersWords) {
    addProduct(QStringLiteral("P1"), 10, 5);
    CheckoutService service(environment());
    // No page may be added to the file: a line whose name needs pages of its
    // own cannot be stored, as on a disk that is full.
    const int pages = db().scalar(QStringLiteral("PRAGMA page_count")).toInt();
    db().scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2));
    CartLine big = line("P1", 10, 1);
    big.insert(CartLineKey::name, QString(40000, QLatin1Char('x')));

    const CheckoutOutcome outcome = service.checkout(request({big}));
    EXPECT_EQ(outcome.status, CheckoutOutcome::Status::Failed);
    // A real full-disk error is replaced by the app's own text, false giving the English wording
    // and true the Arabic one.
    EXPECT_EQ(outcome.toast.en, QStringLiteral("Failed to save sale: ") + StorageFailure::diskFullText(false));
    EXPECT_EQ(outcome.toast.ar, QStringLiteral("فشل حفظ البيع: ") + StorageFailure::diskFullText(true));
    expectNothingSold(QStringLiteral("P1"), 5);

    // Space again: the next sale is stored and the disk is no longer blamed.
    db().scalar(QStringLiteral("PRAGMA max_page_count = 1000000"));
    ASSERT_TRUE(service.checkout(request({line("P1", 10, 1)})).completed());
    // The full-disk state is kept outside the service and lasts beyond one checkout, so a sale
    // that is stored has to clear it.
    EXPECT_FALSE(StorageFailure::isDiskFull());
}

// The till's checkout: while another writer holds the file (a disk that
// keeps the commit waiting), the call returns at once and this thread goes
// on turning; the sale, its stock and its activity entry are written on a
// worker, and the notice, the reloads and the outcome come here only after
// the commit. A page gone by then misses only the outcome.
TEST_F(CheckoutServiceTest, InTheBackgroundTheCommitWaitsOnAWorkerAndTheOutcomeFollowsIt) {
    addProduct(QStringLiteral("P1"), 40, 5);
    QList<DataChangeEvent> notices;
    QObject listener;
    StateSynchronizer::listen(&listener, [&](const DataChangeEvent& e) { notices << e; });
    CheckoutEnvironment env = environment();
    QThread* writer = nullptr;
    env.ensureBusinessDay = [&writer](const QString& name) {
        // Recorded before the session call, which may wait for the locked file. That lets the test
        // see the worker has started while nothing can be written yet.
        writer = QThread::currentThread();
        return SessionManager::instance().ensureSessionId(name);
    };
    CheckoutService service(env);

    // A second connection to the same file, whose open transaction keeps the worker from writing.
    // It is held by a unique_ptr so that the test can end it at a chosen moment with held.reset().
    auto other = SqliteConnection::open(store().path());
    auto held = std::make_unique<SqliteTransaction>(*other);
    std::optional<CheckoutOutcome> outcome;
    QObject page;
    service.checkoutInBackground(request({line("P1", 40, 2)}), &page,
                                 [&](CheckoutOutcome done) { outcome = std::move(done); });
    // The worker is waiting for the file; this thread is not.
    ASSERT_TRUE(waitFor([&] { return writer != nullptr; }));
    // The day must be opened on the worker too, because that step can wait for the file just like
    // the sale itself.
    EXPECT_NE(writer, QThread::currentThread());
    // Turns the event loop once while the file is still held, so that an outcome, reload or notice
    // sent too early would arrive and fail the checks below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome);
    EXPECT_EQ(m_productReloads + m_invoiceReloads, 0);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(BackgroundWork::pending(), 1) << "the sale counts as work still running";

    held.reset();
    // From here on the worker can commit. The outcome is handed over in this thread, so it is
    // waited for while events are processed.
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    ASSERT_TRUE(outcome->completed()) << outcome->toast.en.toStdString();
    EXPECT_EQ(outcome->sale->id, QStringLiteral("SINV-250600001"));
    EXPECT_EQ(outcome->receipt, CheckoutOutcome::Receipt::OpenPreview);
    EXPECT_EQ(stockOf("P1"), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = 'sale'")), 1);
    EXPECT_EQ(m_productReloads, 1);
    EXPECT_EQ(m_invoiceReloads, 1);
    processEvents();
    EXPECT_EQ(notices, (QList<DataChangeEvent>{{QStringLiteral("sale"), QStringLiteral("create"), outcome->sale->id}}));

    // A cart the store refuses comes back failed, with nothing written.
    db().execute(
        QStringLiteral("CREATE TRIGGER no_lines BEFORE INSERT ON sale_items "
                       "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    // Emptied first, or the wait below would end at once on the outcome of the sale before.
    outcome.reset();
    service.checkoutInBackground(request({line("P1", 40, 1)}), &page,
                                 [&](CheckoutOutcome done) { outcome = std::move(done); });
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->status, CheckoutOutcome::Status::Failed);
    EXPECT_EQ(outcome->toast.en, QStringLiteral("Failed to save sale: disk is full"));
    // The failed sale leaves the 3 units that remained after the first one sold 2 of 5.
    EXPECT_EQ(stockOf("P1"), 3);
    db().execute(QStringLiteral("DROP TRIGGER no_lines"));

    // The page left while its sale was written: the sale is still stored and
    // announced, and nobody is handed the outcome.
    notices.clear();
    bool told = false;
    auto gone = std::make_unique<QObject>();
    // Holding the file again makes the order certain: the page is destroyed by gone.reset() while
    // the worker cannot yet have committed, and only then is the file released.
    held = std::make_unique<SqliteTransaction>(*other);
    service.checkoutInBackground(request({line("P1", 40, 1)}), gone.get(), [&](CheckoutOutcome) { told = true; });
    gone.reset();
    held.reset();
    // With the page gone, no callback marks the end, so the count of running background work is
    // watched instead.
    ASSERT_TRUE(waitFor([&] { return BackgroundWork::pending() == 0; }));
    processEvents();
    EXPECT_FALSE(told);
    // The sale was stored without its page: 3 − 1 = 2.
    EXPECT_EQ(stockOf("P1"), 2);
    EXPECT_EQ(notices.size(), 1);
}

// The pages gather notices and activity entries per turn and read everything
// again for an entry no notice named. A sale written on a worker must reach
// them as one change naming the sale, however long the worker takes after
// writing its entry (here it lingers once the entry is out).
TEST_F(CheckoutServiceTest, InTheBackgroundTheSaleReachesThePagesAsOneNamedChange) {
    addProduct(QStringLiteral("P1"), 40, 5);
    QList<ChangeSet> bursts;
    // Fed by both listeners below: an activity entry says only that something happened, while a
    // notice names the sale. If the entry arrived in a turn without its notice, the burst would
    // ask for everything to be read again.
    ChangeBurst burst([&](const ChangeSet& changes) { bursts << changes; });
    QObject page;
    ActivityLogger::listen(&page, [&](const QList<ActivityLog>&) { burst.activity(); });
    StateSynchronizer::listen(&page, [&](const DataChangeEvent& event) { burst.notice(event); });
    const QThread* ui = QThread::currentThread();
    // A direct connection runs in the thread that emits, so the sleep holds up the worker right
    // after its entry is out. That widens the gap in which the entry could reach the pages ahead
    // of the notice. The thread check keeps this thread from sleeping when it emits entries
    // itself.
    QObject::connect(
        &ActivityLogger::instance(), &ActivityLogger::activityStream, &page,
        [ui](const QList<ActivityLog>&) {
            if (QThread::currentThread() != ui) QThread::msleep(100);
        },
        Qt::DirectConnection);
    CheckoutService service(environment());
    // The day is open already, as at a till in the middle of its day.
    ASSERT_TRUE(SessionManager::instance().ensureSessionId(m_cashier.name));
    // Delivers whatever opening the day has sent, so that it can be cleared and isn't counted as a
    // burst of the sale.
    processEvents();
    bursts.clear();

    std::optional<CheckoutOutcome> outcome;
    service.checkoutInBackground(request({line("P1", 40, 1)}), &page,
                                 [&](CheckoutOutcome done) { outcome = std::move(done); });
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    ASSERT_TRUE(outcome->completed()) << outcome->toast.en.toStdString();
    processEvents();

    // One burst that names the sale means the entry and the notice arrived in the same turn. A
    // second burst, or everything being set, would mean they came apart.
    ASSERT_EQ(bursts.size(), 1);
    EXPECT_FALSE(bursts.first().everything);
    EXPECT_EQ(bursts.first().saleIds, QStringList{outcome->sale->id});
    // The entry still joins the recent list the home page shows.
    ASSERT_FALSE(ActivityLogger::instance().recentActivities().isEmpty());
    // The newest entry comes first in the recent list, so the sale is expected at its head.
    EXPECT_EQ(ActivityLogger::instance().recentActivities().first().type, ActivityType::sale);
}
