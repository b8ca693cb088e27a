/*
 * Tests the sales repository against a database, checking both what its methods return and what
 * the tables hold afterwards. Most tests build a sale with the small helpers, write it through the
 * repository, then read it back or query the rows directly; raw SQL is used where a row must hold
 * something the repository would not write. The fixture also records every change notice, so a
 * test can show that a committed write announces itself and a failed one stays silent. Failures
 * come back as values with a message, and several tests pin the exact text. Triggers stand in for
 * faults in the middle of a write, to prove that it is undone as a whole.
 */
#include "shared/sale_record/sales_repository_impl.h"

#include "core/state/state_synchronizer.h"
#include "support/test_persistence.h"

#include <QDebug>

#include <functional>
#include <vector>

namespace {

// The reason given when no store is open. Most operations put it after their own prefix, and the
// last test spells out these combinations.
const QString kNotInit = QStringLiteral("Database not initialized. Call initialize() first.");

// Keeps the line total in step with price and quantity: 12.5 at 3 units gives 37.5. A test that
// changes either afterwards leaves the total as it was.
SaleItem line(const QString& productId, const QString& name, double price, int quantity) {
    SaleItem item;
    item.productId = productId;
    item.name = name;
    item.price = price;
    item.quantity = quantity;
    item.total = price * quantity;
    return item;
}

Sale sale(const QString& id, const QDateTime& at, QList<SaleItem> lines = {}) {
    Sale s;
    s.id = id;
    s.date = at;
    s.saleItems = std::move(lines);
    s.cashierName = QStringLiteral("Sara");
    s.cashierUsername = QStringLiteral("sara");
    // The sale's total and unit count are derived from its lines. The count adds up units, not
    // lines: 3 coffees and 1 croissant make 4.
    for (const auto& item : s.saleItems) {
        s.total += item.total;
        s.items += item.quantity;
    }
    return s;
}

// All times fall in March 2025, so a test names only the day and the hour. The milliseconds are
// there for the tests at the edge of a day.
QDateTime at(int day, int hour, int minute = 0, int ms = 0) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute, 0, ms));
}

// Every field and line as text, so a mismatch shows where it is.
std::string text(const Sale& s) {
    QString out;
    // The QDebug object is a temporary that ends with this statement, so everything it wrote is in
    // the string before the next line converts it.
    QDebug(&out) << s.toMap();
    return out.toStdString();
}

QStringList ids(const QList<Sale>& sales) {
    QStringList out;
    for (const auto& s : sales) out << s.id;
    return out;
}

}  // namespace

// Gives each test a repository on the test store and a list of the notices sent so far. A test
// that looks only at later notices must clear the list after its own setup writes.
class SalesRepositoryTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // The direct connection runs the lambda inside the sender's call, so the transaction check
        // sees the database at the moment of sending. A queued delivery would look later, when the
        // transaction might have ended anyway.
        m_notices = QObject::connect(
            &StateSynchronizer::instance(), &StateSynchronizer::stream, &m_context,
            [this](const DataChangeEvent& event) {
                // Sent straight from notify(): the write must be committed by then.
                EXPECT_FALSE(db().inTransaction());
                notices << event;
            },
            Qt::DirectConnection);
    }
    // Disconnects before the base class tears down, because the lambda uses db() and must not be
    // called by a notice sent during that step.
    void TearDown() override {
        QObject::disconnect(m_notices);
        PersistenceTest::TearDown();
    }

    // A failed ASSERT only leaves this helper. The calling test is marked as failed but runs on.
    void mustSave(const Sale& s) {
        const auto saved = repo.saveSale(s);
        ASSERT_TRUE(saved.has_value()) << saved.error().message.toStdString();
    }
    // A table name cannot be a bound value in SQL, so it is pasted into the statement. Pass only
    // fixed names.
    int count(const QString& table) const {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    // Sorted by id, so the CN numbers come before the SINV ones whatever the order of insertion.
    QStringList storedSaleIds() const {
        QStringList out;
        for (const auto& row : db().select(QStringLiteral("SELECT id FROM sales ORDER BY id")))
            out << row.at(0).toString();
        return out;
    }

    // A member is built before SetUp() runs, so the repository exists before the fixture connects
    // its listener.
    SalesRepositoryImpl repo{storeAccess()};
    QList<DataChangeEvent> notices;

private:
    // Receiver of the connection. Qt would also drop the connection when this object is destroyed.
    QObject m_context;
    QMetaObject::Connection m_notices;
};

TEST_F(SalesRepositoryTest, SaleRoundTripKeepsEveryField) {
    Sale s = sale(QStringLiteral("SINV-250300001"), at(5, 14, 30, 250),
                  {line(QStringLiteral("6281000000011"), QStringLiteral("قهوة عربية"), 12.5, 3),
                   line(QStringLiteral("6281000000028"), QStringLiteral("Croissant"), 7.25, 1)});
    // Gives the optional and less common fields values of their own, so a column that is skipped
    // or swapped shows up in the comparison of the full text.
    s.saleItems[0].wholesalePrice = 6.4;
    s.saleItems[0].refundedQuantity = 1;
    // Matches the discount set below: the lines add up to 37.5 + 7.25 = 44.75, which leaves 39.75.
    s.total -= 5;
    s.cashierName = QStringLiteral("سارة");
    s.cashierUsername = QStringLiteral("sara");
    s.sessionId = QStringLiteral("1741160000000");
    s.orderType = QStringLiteral("dine_in");
    s.tableNumber = 7;
    s.guestsCount = 3;
    s.paymentMethod = QStringLiteral("mada");
    s.discountAmount = 5;
    mustSave(s);

    const auto read = repo.getRecentSales(10);
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    ASSERT_EQ(read->size(), 1);
    EXPECT_EQ(text(read->first()), text(s));
    // Compared once more as a QDateTime, apart from the way the map shows it.
    EXPECT_EQ(read->first().date, s.date);

    // Columns other readers select on.
    const SqlRow row = db().select(QStringLiteral("SELECT * FROM sales")).first();
    // Fixed-width ISO text with milliseconds sorts in time order, which lets queries compare it as
    // plain text. The date column has to carry the same value.
    EXPECT_EQ(row.value(QStringLiteral("created_at")).toString(), QStringLiteral("2025-03-05T14:30:00.250"));
    EXPECT_EQ(row.value(QStringLiteral("date")), row.value(QStringLiteral("created_at")));
    EXPECT_EQ(row.value(QStringLiteral("session_id")).toString(), QStringLiteral("1741160000000"));
    // typeof() reports how SQLite really stored the value. Both quantities are integers in the C++
    // type but must be stored as real, which reading them back through the repository would not
    // reveal.
    const SqlRow first = db().select(QStringLiteral("SELECT *, typeof(quantity) AS qt, typeof(refunded_quantity) AS rt "
                                                    "FROM sale_items ORDER BY rowid"))
                             .first();
    EXPECT_EQ(first.value(QStringLiteral("qt")).toString(), QStringLiteral("real"));
    EXPECT_EQ(first.value(QStringLiteral("rt")).toString(), QStringLiteral("real"));
    EXPECT_EQ(first.value(QStringLiteral("product_barcode")).toString(), QStringLiteral("6281000000011"));
    // Only the start of the line id is fixed, sale id and then product id; the rest is left open
    // here.
    EXPECT_TRUE(
        first.value(QStringLiteral("id")).toString().startsWith(QStringLiteral("SINV-250300001_6281000000011_")));

    // One notice for the whole sale, not one for each line.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first(), (DataChangeEvent{QStringLiteral("sale"), QStringLiteral("create"), s.id}));
}

TEST_F(SalesRepositoryTest, ReadFillsDefaultsForOldOrMissingValues) {
    // Written as raw SQL because the repository fills in or refuses such values itself. Besides
    // the NULLs, the row has a refund flag of 2 and a quantity of 2.9.
    db().executeScript(QStringLiteral(
        "INSERT INTO sales (id, total, items_count, created_at, cashier_name, user_id, is_refund, order_type, "
        "table_number, guests_count, payment_method, discount_amount) VALUES "
        "('SINV-250300001', 10, NULL, '2025-03-05T10:00:00.000', NULL, NULL, 2, NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO sale_items (id, sale_id, product_id, product_name, quantity, price, subtotal, wholesale_price, "
        "refunded_quantity) VALUES ('x', 'SINV-250300001', 'P1', 'Tea', 2.9, 5, 10, NULL, NULL);"));
    const Sale read = repo.getRecentSales(1)->first();
    EXPECT_EQ(read.items, 0);
    EXPECT_EQ(read.invoiceTypeIndex, 0);  // anything but 1 is a sale
    EXPECT_EQ(read.orderType, QStringLiteral("take_away"));
    EXPECT_EQ(read.tableNumber, 0);
    EXPECT_EQ(read.guestsCount, 1);
    EXPECT_EQ(read.paymentMethod, QStringLiteral("cash"));
    EXPECT_EQ(read.discountAmount, 0.0);
    EXPECT_FALSE(read.cashierName.has_value());
    EXPECT_FALSE(read.sessionId.has_value());
    ASSERT_EQ(read.saleItems.size(), 1);
    // The fraction is cut off, not rounded: 2.9 units read as 2.
    EXPECT_EQ(read.saleItems[0].quantity, 2);
    EXPECT_EQ(read.saleItems[0].wholesalePrice, 0.0);
    EXPECT_EQ(read.saleItems[0].refundedQuantity, 0);
    // Absent names, session and note stay absent. Order type, payment method and the numbers get a
    // default instead.
    EXPECT_FALSE(read.saleItems[0].itemNote.has_value());
}

TEST_F(SalesRepositoryTest, CashierUserNameFallsBackToDisplayNameThenUnknownAndRefundFlagSurvives) {
    // The builder sets "Sara" as display name and "sara" as user name. With the user name removed,
    // the capital letter in the value read back proves that it came from the display name.
    Sale named = sale(QStringLiteral("SINV-250300001"), at(5, 10));
    named.cashierUsername.reset();
    Sale anonymous = sale(QStringLiteral("CN250300001"), at(5, 11));
    anonymous.cashierName.reset();
    anonymous.cashierUsername.reset();
    anonymous.invoiceTypeIndex = 1;
    anonymous.refundOriginalInvoiceId = named.id;
    mustSave(named);
    mustSave(anonymous);

    const auto read = repo.getRecentSales(10).value();
    ASSERT_EQ(ids(read), (QStringList{anonymous.id, named.id}));
    EXPECT_EQ(read[0].cashierUsername, QStringLiteral("unknown"));
    EXPECT_EQ(read[0].invoiceTypeIndex, 1);
    EXPECT_EQ(read[0].refundOriginalInvoiceId, named.id);
    EXPECT_EQ(read[1].cashierUsername, QStringLiteral("Sara"));
    // A sale without lines must still be returned, so reading the lines may not filter the sales.
    EXPECT_TRUE(read[1].saleItems.isEmpty());
}

TEST_F(SalesRepositoryTest, RecentSalesAreNewestFirstWithTheirOwnLinesAcrossManyIds) {
    EXPECT_TRUE(repo.getRecentSales(10)->isEmpty());

    // More sales than one statement lists, so the lines come from several reads.
    constexpr int kCount = 1234;
    // One transaction around all the inserts avoids a commit per sale. It uses the static
    // insertSale, the route for callers that hold their own transaction; a notice sent from inside
    // would trip the fixture's check.
    store().transaction([&](SqlOperations& tx) {
        for (int i = 0; i < kCount; ++i) {
            // Sales are one second apart, so the order by time is unambiguous. The last one, i =
            // 1233, falls at 08:20:33 and carries the number 01234.
            const Sale s = sale(QStringLiteral("SINV-2503%1").arg(i + 1, 5, 10, QLatin1Char('0')), at(5, 8).addSecs(i),
                                {line(QStringLiteral("A%1").arg(i), QStringLiteral("first"), 1, 1),
                                 line(QStringLiteral("B%1").arg(i), QStringLiteral("second"), 2, 2)});
            SalesRepositoryImpl::insertSale(tx, s);
        }
    });

    const auto read = repo.getRecentSales(200000);
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    ASSERT_EQ(read->size(), kCount);
    // Maps the position in the result back to the insert: k = 0 is i = 1233, and k = 1233 is i =
    // 0. The product names contain i, so a line attached to the wrong sale is caught, and A before
    // B shows that lines keep their order.
    for (int k = 0; k < kCount; ++k) {
        const int i = kCount - 1 - k;  // newest first
        const Sale& s = read->at(k);
        ASSERT_EQ(s.id, QStringLiteral("SINV-2503%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        ASSERT_EQ(s.saleItems.size(), 2);
        ASSERT_EQ(s.saleItems[0].productId, QStringLiteral("A%1").arg(i));
        ASSERT_EQ(s.saleItems[1].productId, QStringLiteral("B%1").arg(i));
    }
    EXPECT_EQ(ids(repo.getRecentSales(2).value()),
              (QStringList{QStringLiteral("SINV-250301234"), QStringLiteral("SINV-250301233")}));
}

TEST_F(SalesRepositoryTest, AFailedLineLeavesNoSaleAndSendsNoNotice) {
    // The count is taken before each insert, so it is 0, 1 and then 2. Two lines go in and the
    // third aborts, at a point where the sale and two lines have already been written and must be
    // undone.
    db().execute(
        QStringLiteral("CREATE TRIGGER third_line BEFORE INSERT ON sale_items "
                       "WHEN (SELECT COUNT(*) FROM sale_items WHERE sale_id = NEW.sale_id) >= 2 "
                       "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const Sale s = sale(
        QStringLiteral("SINV-250300001"), at(5, 10),
        {line(QStringLiteral("P1"), QStringLiteral("a"), 1, 1), line(QStringLiteral("P2"), QStringLiteral("b"), 1, 1),
         line(QStringLiteral("P3"), QStringLiteral("c"), 1, 1)});
    const auto saved = repo.saveSale(s);
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().isCache());
    // The database's own reason, "disk trouble", is not part of the message. Refused values, in
    // the next test, do carry a reason after the prefix.
    EXPECT_EQ(saved.error().message, QStringLiteral("فشل في حفظ البيع"));
    EXPECT_EQ(count(QStringLiteral("sales")), 0);
    EXPECT_EQ(count(QStringLiteral("sale_items")), 0);
    // Lets anything still queued run first, so that an empty list is not just the result of
    // looking too early.
    processEvents();
    EXPECT_TRUE(notices.isEmpty());
}

// Whoever builds the sale, the store takes only what the till can stand by.
TEST_F(SalesRepositoryTest, ValuesOutsideTheirRangesAreRefusedAndNothingIsStored) {
    // Each entry spoils a sale that is otherwise valid, in a single respect, so the refusal can
    // only come from that change.
    const std::vector<std::pair<const char*, std::function<void(Sale&)>>> cases{
        {"no payment method", [](Sale& s) { s.paymentMethod.clear(); }},
        {"bitcoin", [](Sale& s) { s.paymentMethod = QStringLiteral("bitcoin"); }},
        {"an unknown order type", [](Sale& s) { s.orderType = QStringLiteral("drive_through"); }},
        {"table -5", [](Sale& s) { s.tableNumber = -5; }},
        {"a dine-in sale without a table",
         [](Sale& s) {
             s.orderType = QStringLiteral("dine_in");
             s.tableNumber = 0;
         }},
        {"no guests", [](Sale& s) { s.guestsCount = 0; }},
        {"-3 guests", [](Sale& s) { s.guestsCount = -3; }},
        {"a discount of 1e20", [](Sale& s) { s.discountAmount = 1e20; }},
        {"a total of 1e15", [](Sale& s) { s.total = 1e15; }},
        {"a price of 1e308", [](Sale& s) { s.saleItems[0].price = 1e308; }},
        {"a line beyond the money range",
         [](Sale& s) {
             // The line total and the sale total still hold the 10 from the builder. The refusal
             // must therefore come from the price or from price times quantity, 1,200,000,000
             // here.
             s.saleItems[0].price = 600'000'000;
             s.saleItems[0].quantity = 2;
         }},
        {"no units", [](Sale& s) { s.saleItems[0].quantity = 0; }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        // Built anew in each round, so that the damage of one case does not leak into the next.
        Sale s = sale(QStringLiteral("SINV-250300001"), at(5, 10),
                      {line(QStringLiteral("P1"), QStringLiteral("Tea"), 5, 2)});
        spoil(s);
        const auto saved = repo.saveSale(s);
        ASSERT_FALSE(saved.has_value());
        // The prefix ends with a colon here: a refused value gives its reason, unlike a failed
        // statement.
        EXPECT_TRUE(saved.error().message.startsWith(QStringLiteral("فشل في حفظ البيع: ")))
            << saved.error().message.toStdString();
        // The write itself refuses it too, for the services that write in their own transaction.
        EXPECT_THROW(store().transaction([&](SqlOperations& tx) { SalesRepositoryImpl::insertSale(tx, s); }),
                     RefusedValue);
    }
    // Checked after all the cases, so a single row left behind by either route would show.
    EXPECT_EQ(count(QStringLiteral("sales")), 0);
    EXPECT_EQ(count(QStringLiteral("sale_items")), 0);
    processEvents();
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(SalesRepositoryTest, AClashingNumberFailsAndKeepsTheStoredSale) {
    const Sale stored =
        sale(QStringLiteral("SINV-250300001"), at(5, 10), {line(QStringLiteral("P1"), QStringLiteral("Tea"), 5, 2)});
    mustSave(stored);
    notices.clear();

    // Same number, but a different time, product and total, so any part of it that reached the
    // store would change the comparison below.
    const Sale clash = sale(stored.id, at(5, 11), {line(QStringLiteral("P9"), QStringLiteral("Cake"), 30, 1)});
    const auto saved = repo.saveSale(clash);
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error().message, QStringLiteral("فشل في حفظ البيع"));

    const auto read = repo.getRecentSales(10).value();
    ASSERT_EQ(read.size(), 1);
    // Comparing the full text shows that the stored sale was neither replaced nor given the line
    // for P9.
    EXPECT_EQ(text(read.first()), text(stored));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(SalesRepositoryTest, UpdateRewritesAStoredSaleOnly) {
    Sale s = sale(QStringLiteral("SINV-250300001"), at(5, 10),
                  {line(QStringLiteral("P1"), QStringLiteral("Tea"), 5, 2),
                   line(QStringLiteral("P2"), QStringLiteral("Cake"), 9, 1)});
    mustSave(s);
    notices.clear();
    // Both units of the tea line are refunded. The change sits in a line, so the update has to
    // write the lines as well as the sale row.
    s.saleItems[0].refundedQuantity = 2;
    ASSERT_TRUE(repo.updateSale(s).has_value());
    const auto read = repo.getRecentSales(10).value();
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(text(read.first()), text(s));
    // Still two lines: an update that only added the new ones would leave four.
    EXPECT_EQ(count(QStringLiteral("sale_items")), 2);
    EXPECT_EQ(notices, (QList<DataChangeEvent>{{QStringLiteral("sale"), QStringLiteral("update"), s.id}}));

    // Updating an unknown number is a failure and not an insert, and its line must not be left
    // behind without a sale.
    const auto missing = repo.updateSale(
        sale(QStringLiteral("SINV-250300099"), at(5, 11), {line(QStringLiteral("P1"), QStringLiteral("Tea"), 5, 1)}));
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(missing.error().message.startsWith(QStringLiteral("فشل في تحديث البيع: Failed to update sale: ")));
    EXPECT_EQ(count(QStringLiteral("sales")), 1);
    EXPECT_EQ(count(QStringLiteral("sale_items")), 2);
}

TEST_F(SalesRepositoryTest, DeleteSaleRemovesItsRowAndLinesOnly) {
    // Both sales hold the same product, so the lines have to be removed by sale and not by
    // product.
    mustSave(
        sale(QStringLiteral("SINV-250300001"), at(5, 10), {line(QStringLiteral("P1"), QStringLiteral("Tea"), 5, 2)}));
    mustSave(
        sale(QStringLiteral("SINV-250300002"), at(5, 11), {line(QStringLiteral("P1"), QStringLiteral("Tea"), 5, 1)}));
    ASSERT_TRUE(repo.deleteSale(QStringLiteral("SINV-250300001")).has_value());
    EXPECT_EQ(storedSaleIds(), QStringList{QStringLiteral("SINV-250300002")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE sale_id = 'SINV-250300001'")).toInt(),
              0);
    EXPECT_EQ(count(QStringLiteral("sale_items")), 1);
}

// Starts each test with five sales whose numbers, names and barcodes are chosen to tell a literal
// match from a wildcard match.
class DeleteByQueryTest : public SalesRepositoryTest {
protected:
    void SetUp() override {
        SalesRepositoryTest::SetUp();
        SetUpSales();
    }
    // Kept apart from SetUp() so that a test can fill the emptied tables again.
    void SetUpSales() {
        mustSave(sale(QStringLiteral("SINV-250300001"), at(5, 10),
                      {line(QStringLiteral("111"), QStringLiteral("Tea"), 5, 1)}));
        // This name and "aXb Water" below form a pair: the text a%b taken as a pattern would match
        // both, taken literally only this one.
        mustSave(sale(QStringLiteral("SINV-250300002"), at(5, 11),
                      {line(QStringLiteral("222"), QStringLiteral("a%b Cola"), 5, 1)}));
        mustSave(sale(QStringLiteral("SINV-250300003"), at(5, 12),
                      {line(QStringLiteral("333"), QStringLiteral("aXb Water"), 5, 1)}));
        // Used with the text _1. As a pattern that means any character followed by 1, which would
        // also hit barcode 111 and the number ending in 01.
        mustSave(sale(QStringLiteral("SINV-250300004"), at(5, 13),
                      {line(QStringLiteral("444"), QStringLiteral("Milk_1"), 5, 1)}));
        // A sale without lines, which a search that insists on a matching line would miss.
        mustSave(sale(QStringLiteral("CN250300001"), at(5, 14)));
    }
    // In the order storedSaleIds() returns, so the two lists can be compared directly.
    const QStringList all{QStringLiteral("CN250300001"), QStringLiteral("SINV-250300001"),
                          QStringLiteral("SINV-250300002"), QStringLiteral("SINV-250300003"),
                          QStringLiteral("SINV-250300004")};
};

TEST_F(DeleteByQueryTest, TextsWithNothingToMatchAreRefused) {
    // LIKE stops at a NUL, so "Tea\0zzz" would delete the tea sale; half a
    // surrogate pair would be written as "?" and match a different text.
    const QString teaWithNul = QStringLiteral("Tea") + QChar(u'\0') + QStringLiteral("zzz");
    const QString halfPair = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    // Covers an empty text, blanks, bare wildcards and a mix of both with blanks around it. Each
    // must be refused outright, since as a pattern it could match every invoice.
    for (const QString& text : {QString(), QStringLiteral("  "), QStringLiteral("%"), QStringLiteral("_"),
                                QStringLiteral(" %_% "), teaWithNul, halfPair}) {
        SCOPED_TRACE(text.toStdString());
        const auto deleted = repo.deleteSalesByQuery(text);
        ASSERT_FALSE(deleted.has_value());
        EXPECT_TRUE(deleted.error().message.startsWith(QStringLiteral("فشل في حذف الفواتير المطابقة: ")));
        EXPECT_EQ(storedSaleIds(), all);
    }
    EXPECT_EQ(
        repo.deleteSalesByQuery(teaWithNul).error().message,
        QStringLiteral("فشل في حذف الفواتير المطابقة: the text holds a NUL character, which no invoice contains"));
}

TEST_F(DeleteByQueryTest, TypedWildcardsMatchOnlyThemselves) {
    struct Case {
        const char* text;
        QStringList removed;
    };
    const Case cases[] = {
        {"a%b", {QStringLiteral("SINV-250300002")}},
        {"_1", {QStringLiteral("SINV-250300004")}},
        {"tea", {QStringLiteral("SINV-250300001")}},  // by line name, any case
        {"333", {QStringLiteral("SINV-250300003")}},  // by line barcode
        {"CN25", {QStringLiteral("CN250300001")}},    // by number, sale without lines
        {"\\", {}},                                   // matches nothing, deletes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case deletes something else, so the tables are emptied and filled again. Without
        // the emptying, SetUpSales() would clash with the numbers still stored.
        db().executeScript(QStringLiteral("DELETE FROM sales; DELETE FROM sale_items;"));
        SetUpSales();
        ASSERT_TRUE(repo.deleteSalesByQuery(QString::fromUtf8(c.text)).has_value());
        // Expects every other sale to be still there, so deleting too much fails just like
        // deleting too little.
        QStringList expected = all;
        for (const auto& id : c.removed) expected.removeOne(id);
        EXPECT_EQ(storedSaleIds(), expected);
        // Counts lines whose sale is gone, because deleting an invoice has to take its lines
        // along.
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE sale_id NOT IN (SELECT id FROM sales)"))
                .toInt(),
            0);
    }
}

TEST_F(DeleteByQueryTest, OneFailedDeletionKeepsEveryMatch) {
    // The text SINV matches four sales and the trigger blocks the third number. Deletions done
    // before the failure have to be taken back, or the user would lose part of the matches.
    db().execute(
        QStringLiteral("CREATE TRIGGER keep_three BEFORE DELETE ON sales WHEN OLD.id = 'SINV-250300003' "
                       "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const auto deleted = repo.deleteSalesByQuery(QStringLiteral("SINV"));
    ASSERT_FALSE(deleted.has_value());
    EXPECT_EQ(deleted.error().message, QStringLiteral("فشل في حذف الفواتير المطابقة: Failed to delete sale: locked"));
    EXPECT_EQ(storedSaleIds(), all);
    // Four lines for five sales, since the CN sale has none.
    EXPECT_EQ(count(QStringLiteral("sale_items")), 4);
}

TEST_F(SalesRepositoryTest, DeleteInRangeTakesWholeDaysAndTheirLines) {
    // The first and last are one millisecond before and exactly at the end of 5 March; the middle
    // two are its first and last millisecond. Only the middle two belong to the day.
    const QDateTime times[] = {at(4, 23, 59, 999), at(5, 0), at(5, 23, 59, 999), at(6, 0)};
    int n = 0;
    for (const auto& t : times)
        mustSave(sale(QStringLiteral("SINV-2503%1").arg(++n, 5, 10, QLatin1Char('0')), t,
                      {line(QStringLiteral("P"), QStringLiteral("Tea"), 1, 1)}));
    // Written by an older build: microseconds in the last millisecond of the day.
    db().execute(
        QStringLiteral("INSERT INTO sales (id, total, created_at) VALUES ('SINV-250300099', 1, "
                       "'2025-03-05T23:59:59.999500')"));

    // The start is later in the day than the end, yet all of 5 March is removed. The row with
    // microseconds has to go too: as text it sorts after 23:59:59.999, so an upper limit at that
    // value would leave it behind.
    ASSERT_TRUE(repo.deleteSalesInRange(at(5, 18), at(5, 9)).has_value());  // only the dates count
    EXPECT_EQ(storedSaleIds(), (QStringList{QStringLiteral("SINV-250300001"), QStringLiteral("SINV-250300004")}));
    EXPECT_EQ(count(QStringLiteral("sale_items")), 2);

    // A missing end is refused and not read as "until now", which would delete far more than was
    // asked for.
    const auto open = repo.deleteSalesInRange(at(1, 0), QDateTime());
    ASSERT_FALSE(open.has_value());
    EXPECT_TRUE(open.error().message.startsWith(QStringLiteral("فشل في حذف الفواتير خلال الفترة: ")));
    EXPECT_EQ(count(QStringLiteral("sales")), 2);

    // Backwards the range holds no day: a failure, not a deletion of nothing.
    const auto backwards = repo.deleteSalesInRange(at(6, 0), at(4, 0));
    ASSERT_FALSE(backwards.has_value());
    EXPECT_EQ(backwards.error().message,
              QStringLiteral("فشل في حذف الفواتير خلال الفترة: the first day is later than the last"));
    EXPECT_EQ(count(QStringLiteral("sales")), 2);
}

TEST_F(SalesRepositoryTest, LinkingStampsEverySaleOfALongList) {
    // More ids than SQLite accepts bound values in one statement (32766).
    constexpr int kCount = 33000;
    // The recursive query creates the rows inside SQLite, which is much faster than 33001 separate
    // inserts. It makes one row more than will be linked, to serve as a control.
    db().execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO sales (id, total, created_at, shift_id, session_id) "
            "SELECT printf('SINV-2503%05d', i), 1.0, printf('2025-03-05T08:00:00.%03d', i % 1000), 'old', 'old' "
            "FROM n"),
        {kCount + 1});
    // Builds the same numbers as the printf above: five digits padded with zeros, from 00001 to
    // 33000.
    QStringList linked;
    for (int i = 1; i <= kCount; ++i) linked << QStringLiteral("SINV-2503%1").arg(i, 5, 10, QLatin1Char('0'));
    ASSERT_TRUE(repo.linkSalesToSession(linked, QStringLiteral("day-2")).has_value());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE shift_id = 'day-2'")).toInt(), kCount);
    // The control row, 33001, was not in the list and must keep its old stamp.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT shift_id FROM sales WHERE id = 'SINV-250333001'")).toString(),
              QStringLiteral("old"));
    // Linking writes shift_id and leaves session_id alone, in all 33001 rows.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE session_id = 'old'")).toInt(), kCount + 1);

    // Reading the lines of this many sales meets the same limit on bound values, so it has to work
    // in portions as well.
    const auto recent = repo.getRecentSales(200000);
    ASSERT_TRUE(recent.has_value()) << recent.error().message.toStdString();
    EXPECT_EQ(recent->size(), kCount + 1);
}

TEST_F(SalesRepositoryTest, DaySalesAreThoseStampedOrMadeWhileItWasOpen) {
    // The sales cover each way in or out: one stamped for the day but made a day earlier, one made
    // before opening, one made while open but stamped for another day, and one made after closing.
    Sale stamped =
        sale(QStringLiteral("SINV-250300001"), at(4, 9), {line(QStringLiteral("P"), QStringLiteral("Tea"), 1, 1)});
    stamped.sessionId = QStringLiteral("day-5");
    Sale before = sale(QStringLiteral("SINV-250300002"), at(5, 7));
    Sale during = sale(QStringLiteral("SINV-250300003"), at(5, 10));
    during.sessionId = QStringLiteral("day-4");
    Sale after = sale(QStringLiteral("SINV-250300004"), at(5, 20));
    for (const auto& s : {stamped, before, during, after}) mustSave(s);

    // Without opening and closing times only the stamp counts.
    EXPECT_EQ(ids(repo.getSalesForSession(QStringLiteral("day-5")).value()), QStringList{stamped.id});
    // Between 08:00 and 19:00 the 10:00 sale joins despite its other stamp, while those at 07:00
    // and 20:00 stay out. The newest comes first, so the stamped sale is last.
    const auto open = repo.getSalesForSession(QStringLiteral("day-5"), at(5, 8), at(5, 19));
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(ids(*open), (QStringList{during.id, stamped.id}));
    EXPECT_EQ(open->last().saleItems.size(), 1);
}

TEST_F(SalesRepositoryTest, ProductLookUpAndStock) {
    // Inserted directly to get a product that is inactive, has no category or wholesale price, and
    // keeps its stock as 7.0.
    db().executeScript(QStringLiteral(
        "INSERT INTO products (id, name, barcode, category_id, price, wholesale_price, min_price, stock, min_stock, "
        "is_active, created_at, name_ar) VALUES "
        "('628100', 'Dates', '628100', NULL, 20, NULL, 18, 7.0, 2, 0, '2025-01-01T00:00:00.000', 'تمر');"));
    const auto found = repo.findProductByBarcode(QStringLiteral("628100"));
    // Two levels: the outer value says that the look-up worked, the inner one whether a product
    // was found. An unknown barcode is a success with an empty inner value.
    ASSERT_TRUE(found.has_value());
    ASSERT_TRUE(found->has_value());  // inactive products are found too
    const Product& p = **found;
    // A missing category reads as a general one and a missing wholesale price as 0.
    EXPECT_EQ(p.category, QStringLiteral("عام"));
    EXPECT_EQ(p.wholesalePrice, 0.0);
    EXPECT_EQ(p.quantity, 7);
    EXPECT_EQ(p.name_ar, QStringLiteral("تمر"));
    EXPECT_EQ(p.minPrice, 18.0);

    const auto none = repo.findProductByBarcode(QStringLiteral("999"));
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());

    // The number is the new stock and not a difference: 7 becomes 4, not 3 or 11.
    ASSERT_TRUE(repo.updateProductQuantity(QStringLiteral("628100"), 4).has_value());
    EXPECT_EQ((*repo.findProductByBarcode(QStringLiteral("628100")))->quantity, 4);
    // An unknown product is no failure here, unlike updating an unknown sale. Neither stock update
    // sends a notice.
    EXPECT_TRUE(repo.updateProductQuantity(QStringLiteral("999"), 4).has_value());
    EXPECT_TRUE(notices.isEmpty());

    // The minimum price has no fallback, so a NULL makes the look-up fail, where a NULL wholesale
    // price is read as 0.
    db().execute(QStringLiteral("UPDATE products SET min_price = NULL"));
    const auto broken = repo.findProductByBarcode(QStringLiteral("628100"));
    ASSERT_FALSE(broken.has_value());
    EXPECT_TRUE(broken.error().message.startsWith(QStringLiteral("فشل في العثور على المنتج: ")));
}

TEST_F(SalesRepositoryTest, ClosedStoreGivesEachOperationsMessage) {
    // The repository was created before this call and still has to report a closed store, so it
    // must ask for the store on each operation.
    setGlobalPersistenceManager(nullptr);
    // A generic lambda, because the results carry different value types. Success gives an empty
    // text, which matches none of the messages below.
    const auto message = [](const auto& result) { return result.has_value() ? QString() : result.error().message; };
    const QDateTime day = at(5, 10);
    EXPECT_EQ(message(repo.getRecentSales(10)), QStringLiteral("فشل في جلب آخر المبيعات: ") + kNotInit);
    EXPECT_EQ(message(repo.findProductByBarcode(QStringLiteral("1"))),
              QStringLiteral("فشل في العثور على المنتج: ") + kNotInit);
    // Saving reports only its bare text, without the reason the other operations add.
    EXPECT_EQ(message(repo.saveSale(sale(QStringLiteral("SINV-250300001"), day))), QStringLiteral("فشل في حفظ البيع"));
    EXPECT_EQ(message(repo.updateProductQuantity(QStringLiteral("1"), 3)),
              QStringLiteral("فشل في تحديث الكمية: Failed to update product_stock: ") + kNotInit);
    EXPECT_EQ(message(repo.deleteSale(QStringLiteral("1"))),
              QStringLiteral("فشل في حذف البيع: Failed to delete sale: ") + kNotInit);
    EXPECT_EQ(message(repo.deleteSalesInRange(day, day)),
              QStringLiteral("فشل في حذف الفواتير خلال الفترة: Failed to delete sales_range: ") + kNotInit);
    EXPECT_EQ(message(repo.deleteSalesByQuery(QStringLiteral("SINV"))),
              QStringLiteral("فشل في حذف الفواتير المطابقة: Failed to delete sale: ") + kNotInit);
    EXPECT_EQ(message(repo.linkSalesToSession({QStringLiteral("1")}, QStringLiteral("d"))),
              QStringLiteral("فشل في ربط الفواتير بالجلسة: Failed to update session_sales_link: ") + kNotInit);
    // An empty list succeeds even with the store closed, so it must return before the store is
    // asked for.
    EXPECT_TRUE(repo.linkSalesToSession({}, QStringLiteral("d")).has_value());  // nothing to write
}
