// Refunds on a real store: what is left to refund, the refund transaction and
// what it leaves behind.

#include "features/invoice/domain/refund_calculation_service.h"
#include "features/notes/data/debit_credit_note_repository_impl.h"
#include "features/invoice/state/invoice_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"

#include "../checkout/checkout_fixture.h"
#include "core/locale/localization.h"
#include "core/state/state_synchronizer.h"

namespace {

// Runs refunds through the real repository and cubit on the fixture's store. A test usually stores
// a sale with storeSale, reads its lines with refundable, chooses units with pick and hands them
// to createPartialRefund, then checks the tables. m_service only reads in these tests; the writing
// is done by m_cubit, which is not given that service, so both have to arrive at the same count of
// what is left.
class RefundTest : public CheckoutFixture {
protected:
    void SetUp() override {
        CheckoutFixture::SetUp();
        // Failure messages are compared as English text below.
        Localization::instance().setLanguageCode(QStringLiteral("en"));
        // The repository comes first, because the service and the cubit's dependencies each take a
        // copy of the pointer.
        m_repository = std::make_shared<SalesRepositoryImpl>(store());
        m_service = std::make_unique<RefundCalculationService>(m_repository);
        m_cubit = std::make_unique<InvoiceCubit>(invoiceDependencies());
    }
    // The signed-in user and business day this test sets; the day manager's
    // day when the test sets none.
    InvoiceCubit::Dependencies invoiceDependencies() {
        // Copied when the dependencies are built, so a test that changes m_ensureDay has to build
        // a new cubit for it to count. The signed-in user below is different: it is read through
        // this fixture at each call, and a change takes effect at once.
        std::function<Result<QString>(const QString&)> ensureDay = m_ensureDay;
        if (!ensureDay)
            ensureDay = [](const QString& name) { return SessionManager::instance().ensureSessionId(name); };
        return {.repository = m_repository,
                .signedInUser = [this] { return m_signedIn; },
                .ensureBusinessDay = std::move(ensureDay),
                .store = store(),
                .activityLog = &ActivityLogger::instance()};
    }
    void TearDown() override {
        // The cubit uses the store and the session, so it is released before the base fixture is
        // torn down.
        m_cubit.reset();
        CheckoutFixture::TearDown();
    }

    // What a test states about one line of a sale; storeSale derives the name, total and wholesale
    // price from it.
    struct Line {
        QString product;
        int quantity;
        double price;
    };
    // A stored sale, as checkout leaves it; the stock is not touched.
    Sale storeSale(const QString& id, const QList<Line>& lines, double discount = 0) {
        Sale sale;
        sale.id = id;
        sale.date = Clock::now();
        double sum = 0;
        // The lines keep their list price, and the discount is taken off the sale's total alone.
        // Lines of 60 and 2 x 20 with 20 off give line totals of 60 and 40 and a sale total of 80.
        for (const Line& l : lines) {
            SaleItem item;
            item.productId = l.product;
            item.name = QStringLiteral("Product ") + l.product;
            item.quantity = l.quantity;
            item.price = l.price;
            item.total = l.quantity * l.price;
            item.wholesalePrice = l.price / 2;
            sale.saleItems << item;
            sum += item.total;
        }
        // Counts lines here, whereas a stored refund counts units in the same field.
        sale.items = static_cast<int>(lines.size());
        sale.total = sum - discount;
        sale.discountAmount = discount;
        // Values other than the defaults, so that a refund which rewrote the original's row would
        // show. The cashier also differs from the signed-in user, which tells apart who sold and
        // who refunded.
        sale.paymentMethod = QStringLiteral("mada");
        sale.orderType = QStringLiteral("dine_in");
        sale.tableNumber = 7;
        sale.guestsCount = 3;
        sale.cashierName = QStringLiteral("Omar");
        sale.cashierUsername = QStringLiteral("omar");
        // An expectation rather than an assertion, as googletest's ASSERT macros can only be used
        // in functions that return void.
        EXPECT_TRUE(m_repository->saveSale(sale).has_value());
        return sale;
    }

    // On failure the test is marked as failed and an empty list is returned, so a caller that
    // indexes the result relies on the sale having been found.
    QList<RefundableItem> refundable(const QString& saleId) {
        const auto items = m_service->getRefundableItems(saleId);
        EXPECT_TRUE(items.has_value()) << (items ? "" : items.error().message.toStdString());
        return items.value_or(QList<RefundableItem>{});
    }
    // Fills the fields by position, so the order must follow that of RefundItem. The quantity is
    // passed on unchecked, which lets tests ask for zero, negative or too many units.
    static RefundItem pick(const RefundableItem& line, int quantity) {
        return {line.lineId, line.productId, line.name, quantity, line.price, line.wholesalePrice};
    }
    // Reads the column directly instead of through the repository. Ordering by rowid gives the
    // lines in the order they were stored, so each entry matches the line at the same place in the
    // call to storeSale.
    QList<int> refundedQuantities(const QString& saleId) {
        QList<int> quantities;
        for (const SqlRow& row : db().select(
                 QStringLiteral("SELECT refunded_quantity FROM sale_items WHERE sale_id = ? ORDER BY rowid"), {saleId}))
            quantities << row.value(QStringLiteral("refunded_quantity")).toInt();
        return quantities;
    }
    // These two counts show whether a refused or failed refund left a sale or an activity entry
    // behind.
    int refundCount() { return count(QStringLiteral("SELECT COUNT(*) FROM sales WHERE is_refund = 1")); }
    int refundEntries() { return count(QStringLiteral("SELECT COUNT(*) FROM activity_logs WHERE type = 'refund'")); }

    std::shared_ptr<SalesRepositoryImpl> m_repository;
    std::unique_ptr<RefundCalculationService> m_service;
    // A user is signed in from the start; a test that needs none resets it.
    std::optional<User> m_signedIn = User{QStringLiteral("sara"), QStringLiteral("Sara Ali")};
    std::function<Result<QString>(const QString&)> m_ensureDay;
    std::unique_ptr<InvoiceCubit> m_cubit;
};

}  // namespace

// A file from before the till checked its payment methods may hold a sale
// paid some other way: its refund is still stored, paid back in cash.
TEST_F(RefundTest, ASaleStoredWithAnUnknownMethodIsRefundedInCash) {
    addProduct(QStringLiteral("A"), 11.5, 10);
    const Sale original = storeSale(QStringLiteral("SINV-250600001"), {{"A", 2, 11.5}});
    // Written by SQL, past the repository, after an ordinary sale was saved.
    db().execute(QStringLiteral("UPDATE sales SET payment_method = ? WHERE id = ?"),
                 {QStringLiteral("bitcoin"), original.id});
    // The outer value is the result of the read and the inner one the sale, which may be absent.
    // Reading it back hands the cubit the unknown method instead of the "mada" of the local copy.
    const Sale stored = **m_repository->getSaleById(original.id);
    const Result<Sale> refund = m_cubit->createPartialRefund({pick(refundable(original.id).at(0), 1)}, stored);
    ASSERT_TRUE(refund.has_value()) << refund.error().message.toStdString();
    EXPECT_EQ((**m_repository->getSaleById(refund->id)).paymentMethod, QStringLiteral("cash"));
}

TEST_F(RefundTest, RefundingPartOfALineStoresANumberedRefundAndGivesTheUnitsBack) {
    addProduct(QStringLiteral("A"), 11.5, 10);
    addProduct(QStringLiteral("B"), 20, 4);
    const Sale original = storeSale(QStringLiteral("SINV-250600001"), {{"A", 3, 11.5}, {"B", 1, 20}});
    QList<DataChangeEvent> notices;
    QObject listener;
    StateSynchronizer::listen(&listener, [&](const DataChangeEvent& e) { notices << e; });

    const QList<RefundableItem> lines = refundable(original.id);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).productId, QStringLiteral("A"));
    EXPECT_EQ(lines.at(0).soldQty, 3);
    EXPECT_EQ(lines.at(0).remaining, 3);
    EXPECT_EQ(lines.at(1).price, 20.0);

    // Two of three units at 11.50, so 23.00 is paid back and one unit stays refundable.
    const Result<Sale> refund = m_cubit->createPartialRefund({pick(lines.at(0), 2)}, original);
    ASSERT_TRUE(refund.has_value()) << refund.error().message.toStdString();
    EXPECT_EQ(refund->id, QStringLiteral("CN250600001"));

    const Sale stored = **m_repository->getSaleById(refund->id);
    EXPECT_EQ(stored.total, 23.0);
    // Units, not lines: the refund has a single line.
    EXPECT_EQ(stored.items, 2);
    EXPECT_TRUE(stored.isRefund());
    EXPECT_EQ(stored.refundOriginalInvoiceId, original.id);
    EXPECT_EQ(stored.discountAmount, 0.0);
    // Paid back the way the sale was paid: a mada sale gets a mada refund.
    EXPECT_EQ(stored.paymentMethod, QStringLiteral("mada"));
    // The refund belongs to the user who made it, not to Omar, who made the sale.
    EXPECT_EQ(stored.cashierName, QStringLiteral("Sara Ali"));
    EXPECT_EQ(stored.cashierUsername, QStringLiteral("sara"));
    EXPECT_EQ(stored.sessionId, SessionManager::instance().currentSessionId());
    ASSERT_EQ(stored.saleItems.size(), 1);
    EXPECT_EQ(stored.saleItems.first().productId, QStringLiteral("A"));
    EXPECT_EQ(stored.saleItems.first().quantity, 2);
    EXPECT_EQ(stored.saleItems.first().total, 23.0);
    // The count of refunded units is kept on the original's line; the refund's own line starts at
    // zero.
    EXPECT_EQ(stored.saleItems.first().refundedQuantity, 0);

    // Read again, because the list taken before the refund is a snapshot and still says three
    // remain.
    const QList<RefundableItem> after = refundable(original.id);
    EXPECT_EQ(after.at(0).refundedQty, 2);
    EXPECT_EQ(after.at(0).remaining, 1);
    EXPECT_EQ(after.at(1).remaining, 1);
    // Storing the sale took nothing from the stock of 10, so two units given back make 12.
    EXPECT_EQ(stockOf("A"), 12);
    EXPECT_EQ(stockOf("B"), 4);

    const SqlRows activity = db().select(QStringLiteral("SELECT * FROM activity_logs WHERE type = 'refund'"));
    ASSERT_EQ(activity.size(), 1);
    // The stored description is Arabic although the language is set to English above, so it does
    // not follow the interface language.
    EXPECT_EQ(activity.first().value(QStringLiteral("description")).toString(),
              QStringLiteral("استرجاع: ⃁ 23.00"));
    EXPECT_EQ(activity.first().value(QStringLiteral("user_name")).toString(), QStringLiteral("Sara Ali"));
    EXPECT_EQ(activity.first().value(QStringLiteral("session_id")), QVariant(*stored.sessionId));
    const ActivityDetails details =
        ActivityDetails::fromJson(activity.first().value(QStringLiteral("details")).toString());
    EXPECT_EQ(details.value(QStringLiteral("total")).toDouble(), 23.0);
    // Two units are counted, but the list of names below has one entry per line.
    EXPECT_EQ(details.value(QStringLiteral("itemCount")).toInt(), 2);
    EXPECT_EQ(details.value(QStringLiteral("originalInvoiceId")).toString(), original.id);
    EXPECT_EQ(details.value(QStringLiteral("refundedItems")).toStringList(), QStringList{QStringLiteral("Product A")});

    // Change notices are looked at only after pending events have been handled.
    processEvents();
    EXPECT_TRUE(notices.contains(DataChangeEvent{QStringLiteral("sale"), QStringLiteral("create"), refund->id}));

    // The rest of the line later: nothing is left of it, and no more can go.
    ASSERT_TRUE(m_cubit->createPartialRefund({pick(after.at(0), 1)}, original).has_value());
    EXPECT_EQ(refundable(original.id).at(0).remaining, 0);
    // The picked line is the old snapshot, which still claims one unit remains. The refusal with
    // "only 0" shows that the limit is counted from the store when the refund is written, not
    // taken from the caller.
    const Result<Sale> tooMany = m_cubit->createPartialRefund({pick(after.at(0), 1)}, original);
    ASSERT_FALSE(tooMany.has_value());
    EXPECT_EQ(tooMany.error().message, QStringLiteral("Product A: only 0 can still be refunded"));
    EXPECT_EQ(refundCount(), 2);
    // The two accepted refunds gave back 2 + 1 units, and the refused one none: 10 + 3 = 13.
    EXPECT_EQ(stockOf("A"), 13);
}

TEST_F(RefundTest, OnlyTheRefundedQuantitiesOfTheOriginalChange) {
    addProduct(QStringLiteral("A"), 11.5, 10);
    const Sale original = storeSale(QStringLiteral("SINV-250600001"), {{"A", 3, 11.5}, {"B", 1, 20}}, 4.5);
    // The whole row is kept, so a change to any column would be noticed and not just one to the
    // fields a test thinks of.
    const QVariantMap before =
        db().select(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {original.id}).first().toMap();
    const SqlRows linesBefore =
        db().select(QStringLiteral("SELECT * FROM sale_items WHERE sale_id = ? ORDER BY rowid"), {original.id});

    // The list hands over the sale with its defaults, not its row.
    Sale asListed;
    // Only the number is filled in. Writing this object back over the original would wipe its
    // total, discount, table and cashier.
    asListed.id = original.id;
    ASSERT_TRUE(m_cubit->createPartialRefund({pick(refundable(original.id).at(0), 1)}, asListed).has_value());

    EXPECT_EQ(db().select(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {original.id}).first().toMap(), before);
    const SqlRows linesAfter =
        db().select(QStringLiteral("SELECT * FROM sale_items WHERE sale_id = ? ORDER BY rowid"), {original.id});
    ASSERT_EQ(linesAfter.size(), linesBefore.size());
    for (qsizetype i = 0; i < linesAfter.size(); ++i) {
        QVariantMap expected = linesBefore.at(i).toMap();
        // The one permitted difference: one unit on the first line. The second line must match in
        // full.
        if (i == 0) expected[QStringLiteral("refunded_quantity")] = 1.0;
        EXPECT_EQ(linesAfter.at(i).toMap(), expected) << "line " << i;
    }
}

TEST_F(RefundTest, ADiscountIsSharedSoRefundsNeverPayBackMoreThanWasPaid) {
    // Each inner list of refunds gives the units per line, in the order of the lines, and totals
    // and discounts hold one figure per refund.
    struct Case {
        const char* name;
        QList<Line> lines;
        double discount;
        QList<QList<int>> refunds;  // per refund, units of each line
        QList<double> totals;
        QList<double> discounts;
    };
    const QList<Case> cases = {
        {"a full refund of a sale of 100 with 20 off", {{"A", 1, 60}, {"B", 2, 20}}, 20, {{1, 2}}, {80.0}, {20.0}},
        {"no discount: the prices as sold", {{"A", 3, 11.5}}, 0, {{2}, {1}}, {23.0, 11.5}, {0.0, 0.0}},
        // 30 at list price, 20 paid: thirds of 20 rounded to the cent add up to 20.
        {"one unit at a time of three", {{"A", 3, 10}}, 10, {{1}, {1}, {1}}, {6.67, 6.66, 6.67}, {3.33, 3.34, 3.33}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one database, so each sale needs a number of its own; the counter is
        // padded to five digits.
        const Sale original =
            storeSale(QStringLiteral("SINV-2506%1").arg(++n, 5, 10, QLatin1Char('0')), c.lines, c.discount);
        double paidBack = 0;
        for (qsizetype r = 0; r < c.refunds.size(); ++r) {
            // Read again for each refund, since the one before changed what is left.
            const QList<RefundableItem> lines = refundable(original.id);
            QList<RefundItem> items;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // A line with no units is left out, as asking for zero units is refused.
                if (c.refunds.at(r).at(i) > 0) items << pick(lines.at(i), c.refunds.at(r).at(i));
            }
            const Result<Sale> refund = m_cubit->createPartialRefund(items, original);
            ASSERT_TRUE(refund.has_value()) << refund.error().message.toStdString();
            // The last case shows that a refund depends on those before it. Of 20.00 paid for
            // three units, one unit is worth 6.67 and two are worth 13.33, so the second refund
            // pays 13.33 - 6.67 = 6.66 and the third 20.00 - 13.33 = 6.67. Rounding each unit
            // alone would pay 6.67 three times, 20.01 in all.
            EXPECT_DOUBLE_EQ(refund->total, c.totals.at(r)) << "refund " << r;
            // The discount given back is the list price less the amount paid, 10.00 - 6.66 = 3.34
            // for the second unit.
            EXPECT_DOUBLE_EQ(refund->discountAmount, c.discounts.at(r)) << "refund " << r;
            paidBack += refund->total;
        }
        // Compared with a tolerance because the sum is built up in floating point.
        EXPECT_NEAR(paidBack, original.total, 1e-9);
    }
}

TEST_F(RefundTest, AProductOnTwoLinesIsRefundedLineByLine) {
    addProduct(QStringLiteral("A"), 5, 0);
    // The same product at two prices, so neither the product number nor the name can tell the
    // lines apart; only the line id can.
    const Sale original = storeSale(QStringLiteral("SINV-250600001"), {{"A", 2, 5}, {"A", 1, 4}});
    const QList<RefundableItem> lines = refundable(original.id);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_NE(lines.at(0).lineId, lines.at(1).lineId);

    // Two units exist on the first line only.
    const Result<Sale> tooMany = m_cubit->createPartialRefund({pick(lines.at(1), 2)}, original);
    ASSERT_FALSE(tooMany.has_value());
    EXPECT_EQ(refundedQuantities(original.id), (QList<int>{0, 0}));

    const Result<Sale> refund = m_cubit->createPartialRefund({pick(lines.at(1), 1)}, original);
    ASSERT_TRUE(refund.has_value());
    EXPECT_EQ(refund->total, 4.0);  // at the second line's price
    EXPECT_EQ(refundedQuantities(original.id), (QList<int>{0, 1}));
    // The units go back to the product, whichever line they came from.
    EXPECT_EQ(stockOf("A"), 1);

    // The same line twice in one refund counts once against what is left.
    const QList<RefundableItem> now = refundable(original.id);
    // Each request fits the two units of the line when taken alone, but 1 + 2 = 3 does not.
    EXPECT_FALSE(m_cubit->createPartialRefund({pick(now.at(0), 1), pick(now.at(0), 2)}, original).has_value());
    EXPECT_EQ(refundedQuantities(original.id), (QList<int>{0, 1}));
}

TEST_F(RefundTest, WhatCreditNotesTookBackCannotBeRefundedAgain) {
    addProduct(QStringLiteral("A"), 10, 0);
    addProduct(QStringLiteral("B"), 20, 0);
    // The lines come to 20 + 20 + 18 = 58, the total written into the notes below.
    const Sale original = storeSale(QStringLiteral("SINV-250600001"), {{"A", 2, 10}, {"B", 1, 20}, {"A", 2, 9}});
    // A credit note took back 3 of "Product A" (the notes name lines, not products).
    const auto creditNote = [&](const QString& id, const QString& type, double quantity) {
        // The note carries the sale's own time next to its number; both are needed for it to count
        // against this sale.
        db().execute(
            QStringLiteral("INSERT INTO debit_credit_notes (id, type, original_invoice_id, original_invoice_date, "
                           "original_invoice_total, net_change, vat_change, grand_total_change, created_at, "
                           "cashier_name, cashier_username) VALUES (?, ?, ?, ?, "
                           "58, 1, 0, 1, '2025-06-12T00:00:00.000', 'c', 'c')"),
            {id, type, original.id, isoTimestamp(original.date)});
        // The description has to equal the name storeSale gives the line, as it is the only link
        // between a note's line and the product.
        db().execute(
            QStringLiteral("INSERT INTO debit_credit_note_items (id, note_id, description, quantity, unit_price, "
                           "vat_rate, line_total, line_vat) VALUES (?, ?, 'Product A', ?, 10, 0, 10, 0)"),
            {QString(id + QStringLiteral("_1")), id, quantity});
    };
    creditNote(QStringLiteral("CN250600007"), QStringLiteral("credit"), 3);
    // A debit note adds to the bill and takes nothing back.
    creditNote(QStringLiteral("DN250600001"), QStringLiteral("debit"), 2);

    // Read through the notes' own repository, as the application wires it.
    auto notes = std::make_shared<DebitCreditNoteRepositoryImpl>(store());
    // Only the reading service is given this lookup. The cubit still dates from SetUp, so its
    // refusals below show that the write takes the notes into account by itself.
    m_service = std::make_unique<RefundCalculationService>(
        m_repository, [notes](const QString& saleId) { return notes->creditedQuantities(saleId); });
    // Two credited units use up the first line, the third leaves one of two on the last line, and
    // "Product B" is untouched. Had the debit note's two units counted as well, the last line
    // would have none left.
    QList<int> left;
    for (const RefundableItem& line : refundable(original.id)) left << line.remaining;
    // The 3 credited units come off the first "Product A" line, then the second.
    EXPECT_EQ(left, (QList<int>{0, 1, 1}));

    const QList<RefundableItem> lines = refundable(original.id);
    const Result<Sale> tooMany = m_cubit->createPartialRefund({pick(lines.at(2), 2)}, original);
    ASSERT_FALSE(tooMany.has_value());
    EXPECT_EQ(tooMany.error().message, QStringLiteral("Product A: only 1 can still be refunded"));
    // Nothing was ever refunded from this line, yet the credit note has used it up.
    EXPECT_FALSE(m_cubit->createPartialRefund({pick(lines.at(0), 1)}, original).has_value());
    EXPECT_EQ(refundCount(), 0);

    ASSERT_TRUE(m_cubit->createPartialRefund({pick(lines.at(2), 1), pick(lines.at(1), 1)}, original).has_value());
    // The first line stays at zero: credited units are taken into account when counting what is
    // left, but are not written to this column.
    EXPECT_EQ(refundedQuantities(original.id), (QList<int>{0, 1, 1}));
    left.clear();
    for (const RefundableItem& line : refundable(original.id)) left << line.remaining;
    EXPECT_EQ(left, (QList<int>{0, 0, 0}));
}

// A note counts against the sale it was issued for alone. Builds from before
// the number marks gave a deleted sale's number to a later sale; the notes of
// the deleted one carry its time, not the later sale's, and take nothing
// back from it.
TEST_F(RefundTest, ANoteOfAnEarlierSaleThatBoreTheSameNumberTakesNothingBack) {
    addProduct(QStringLiteral("A"), 10, 0);
    const Sale original = storeSale(QStringLiteral("SINV-250600003"), {{"A", 3, 10}});
    // Takes the sale's time as an argument, so two notes can bear the same sale number and belong
    // to different sales.
    const auto creditNote = [&](const QString& id, const QDateTime& saleTime, double quantity) {
        db().execute(
            QStringLiteral("INSERT INTO debit_credit_notes (id, type, original_invoice_id, original_invoice_date, "
                           "original_invoice_total, net_change, vat_change, grand_total_change, created_at, "
                           "cashier_name, cashier_username) VALUES (?, 'credit', ?, ?, 30, 1, 0, 1, "
                           "'2025-06-10T12:00:00.000', 'c', 'c')"),
            {id, original.id, isoTimestamp(saleTime)});
        db().execute(
            QStringLiteral("INSERT INTO debit_credit_note_items (id, note_id, description, quantity, unit_price, "
                           "vat_rate, line_total, line_vat) VALUES (?, ?, 'Product A', ?, 10, 0, 10, 0)"),
            {QString(id + QStringLiteral("_1")), id, quantity});
    };
    // The deleted sale of that number was made an hour earlier; this sale's own note took one back.
    creditNote(QStringLiteral("CN250600001"), original.date.addSecs(-3600), 3);
    // Same number and same time as the stored sale, so this is the note that counts.
    creditNote(QStringLiteral("CN250600002"), original.date, 1);

    auto notes = std::make_shared<DebitCreditNoteRepositoryImpl>(store());
    m_service = std::make_unique<RefundCalculationService>(
        m_repository, [notes](const QString& saleId) { return notes->creditedQuantities(saleId); });
    const QList<RefundableItem> lines = refundable(original.id);
    ASSERT_EQ(lines.size(), 1);
    // Credited units do not show as refunded; they only lower what remains: 3 sold - 0 refunded -
    // 1 credited = 2. Counting the other note's three units too would leave nothing.
    EXPECT_EQ(lines.at(0).refundedQty, 0);
    EXPECT_EQ(lines.at(0).remaining, 2);
    // The refund's own write counts the same way.
    ASSERT_TRUE(m_cubit->createPartialRefund({pick(lines.at(0), 2)}, original).has_value());
    EXPECT_EQ(refundedQuantities(original.id), QList<int>{2});
}

TEST_F(RefundTest, RefundsAndCreditNotesOfAYearDrawFromOneCounter) {
    // April, while the note below was numbered in March of the same year.
    Clock::setFixed(QDateTime(QDate(2025, 4, 2), QTime(9, 0)));
    db().execute(
        QStringLiteral("INSERT INTO debit_credit_notes (id, type, original_invoice_id, original_invoice_date, "
                       "original_invoice_total, net_change, vat_change, grand_total_change, created_at, "
                       "cashier_name, cashier_username) VALUES ('CN250300004', 'credit', 'SINV-250300001', "
                       "'2025-03-01T00:00:00.000', 1, 1, 0, 1, '2025-03-05T00:00:00.000', 'c', 'c')"));
    const Sale original = storeSale(QStringLiteral("SINV-250400001"), {{"A", 1, 10}});
    const Result<Sale> refund = m_cubit->createPartialRefund({pick(refundable(original.id).at(0), 1)}, original);
    ASSERT_TRUE(refund.has_value());
    // The number goes on from the note's 00004 although the month has changed and no refund was
    // stored before. The digits after "CN" are year and month, 2504, followed by the counter,
    // 00005.
    EXPECT_EQ(refund->id, QStringLiteral("CN250400005"));
}

TEST_F(RefundTest, WhatCannotBeRefundedIsRefusedWithNothingStored) {
    addProduct(QStringLiteral("A"), 10, 5);
    const Sale original = storeSale(QStringLiteral("SINV-250600001"), {{"A", 2, 10}});
    // Taken before the first refund and used for all the attempts below, so what it says remains
    // is out of date by one unit.
    const RefundableItem line = refundable(original.id).at(0);
    // Sets the state every refusal must leave as it is: one refund, one unit refunded, a stock of
    // 5 + 1 = 6 and one activity entry.
    ASSERT_TRUE(m_cubit->createPartialRefund({pick(line, 1)}, original).has_value());
    const QString refundId = QStringLiteral("CN250600001");

    // Of the refund itself: neither its lines nor the refund can be refunded.
    const auto ofRefund = m_service->getRefundableItems(refundId);
    ASSERT_FALSE(ofRefund.has_value());
    EXPECT_EQ(ofRefund.error().message, QStringLiteral("Cannot refund a refund invoice"));
    // An unknown sale is reported as a failure, not as an empty list of lines.
    EXPECT_EQ(m_service->getRefundableItems(QStringLiteral("SINV-259900001")).error().message,
              QStringLiteral("Invoice not found"));

    // Only the number is given, so the cubit has to learn from the stored sale that this is a
    // refund.
    Sale refundSale;
    refundSale.id = refundId;
    // Product, name and price are those of a real line; the line id alone is foreign.
    RefundItem stranger = pick(line, 1);
    stranger.lineId = QStringLiteral("SINV-250699999_A_1");
    RefundItem none = pick(line, 0);
    RefundItem negative = pick(line, -1);
    const struct {
        const char* name;
        QList<RefundItem> items;
        Sale original;
        QString message;
    } cases[] = {
        {"nothing chosen", {}, original, QStringLiteral("No items were chosen for the refund")},
        {"a refund", {pick(line, 1)}, refundSale, QStringLiteral("Cannot refund a refund invoice")},
        {"a line of another sale", {stranger}, original, QStringLiteral("Item not found in original sale")},
        {"zero units", {none}, original, QStringLiteral("Product A: the quantity must be at least 1")},
        {"fewer than zero", {negative}, original, QStringLiteral("Product A: the quantity must be at least 1")},
        {"more than is left", {pick(line, 2)}, original, QStringLiteral("Product A: only 1 can still be refunded")},
    };
    // The state is compared after each case, so the name in the trace points to the refusal that
    // left something behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Sale> refused = m_cubit->createPartialRefund(c.items, c.original);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().message, c.message);
        EXPECT_EQ(refundCount(), 1);
        EXPECT_EQ(refundedQuantities(original.id), QList<int>{1});
        EXPECT_EQ(stockOf("A"), 6);
        EXPECT_EQ(refundEntries(), 1);
    }

    // Takes effect without a new cubit. One unit could still be refunded, so the missing user is
    // the only reason to refuse.
    m_signedIn.reset();
    EXPECT_FALSE(m_cubit->createPartialRefund({pick(line, 1)}, original).has_value());
    EXPECT_EQ(refundCount(), 1);
}

TEST_F(RefundTest, AFailingStepOrNoBusinessDayLeavesNothingChanged) {
    addProduct(QStringLiteral("A"), 10, 5);
    const Sale original = storeSale(QStringLiteral("SINV-250600001"), {{"A", 2, 10}});
    const RefundableItem line = refundable(original.id).at(0);
    QList<DataChangeEvent> notices;
    QObject listener;
    StateSynchronizer::listen(&listener, [&](const DataChangeEvent& e) { notices << e; });
    // Lets any notices of the stored sale arrive before the list is cleared, so that what is found
    // at the end can only come from the refunds.
    processEvents();
    notices.clear();

    // One entry for each table write of a refund. The triggers are created after the original was
    // stored, so the one on sale_items meets only the refund's lines.
    const struct {
        const char* step;
        const char* trigger;
    } steps[] = {
        {"the refund sale", "BEFORE INSERT ON sales WHEN NEW.is_refund = 1"},
        {"the refund's lines", "BEFORE INSERT ON sale_items"},
        {"the original's refunded quantity", "BEFORE UPDATE OF refunded_quantity ON sale_items"},
        {"the stock", "BEFORE UPDATE OF stock ON products"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // ABORT undoes only the statement that failed and leaves earlier ones in the transaction
        // standing. The checks below therefore prove that the whole refund is rolled back, above
        // all for the stock step, where any write made before it has already succeeded.
        db().execute(QStringLiteral("CREATE TRIGGER step_fails %1 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                         .arg(QString::fromUtf8(s.trigger)));
        const Result<Sale> refund = m_cubit->createPartialRefund({pick(line, 1)}, original);
        // Dropped before the first assertion, since the next step creates a trigger of the same
        // name and a failed assertion leaves the test.
        db().execute(QStringLiteral("DROP TRIGGER step_fails"));
        ASSERT_FALSE(refund.has_value());
        EXPECT_TRUE(refund.error().message.startsWith(QStringLiteral("Failed to save refund: ")))
            << refund.error().message.toStdString();
        EXPECT_EQ(refundCount(), 0);
        // The one row left is the line of the original sale.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sale_items")), 1);
        EXPECT_EQ(refundedQuantities(original.id), QList<int>{0});
        EXPECT_EQ(stockOf("A"), 5);
        EXPECT_EQ(refundEntries(), 0);
    }

    m_ensureDay = [](const QString&) -> Result<QString> { return fail(Failure(QStringLiteral("the disk is full"))); };
    // A new cubit is needed, because the old one holds a copy of the previous function.
    m_cubit = std::make_unique<InvoiceCubit>(invoiceDependencies());
    const Result<Sale> noDay = m_cubit->createPartialRefund({pick(line, 1)}, original);
    ASSERT_FALSE(noDay.has_value());
    // The reason given by the failing function is passed on behind a message of the cubit's own.
    EXPECT_EQ(noDay.error().message, QStringLiteral("No business day could be opened: the disk is full"));
    EXPECT_EQ(refundCount(), 0);
    EXPECT_EQ(refundedQuantities(original.id), QList<int>{0});
    EXPECT_EQ(stockOf("A"), 5);
    EXPECT_EQ(refundEntries(), 0);
    // Without this a notice still waiting in the event queue would go unseen and the list would be
    // empty for the wrong reason.
    processEvents();
    EXPECT_TRUE(notices.isEmpty());

    // The same refund once nothing fails: the failures drew no number.
    m_ensureDay = nullptr;
    // With m_ensureDay empty the dependencies fall back on the day manager, and the cubit has to
    // be built again to get them.
    m_cubit = std::make_unique<InvoiceCubit>(invoiceDependencies());
    EXPECT_EQ(m_cubit->createPartialRefund({pick(line, 1)}, original)->id, QStringLiteral("CN250600001"));
}

TEST_F(RefundTest, AProductGoneFromTheCatalogueIsRefundedWithoutStock) {
    addProduct(QStringLiteral("A"), 10, 5);
    // "Gone" is never added to the catalogue, while the sale still holds a line for it.
    const Sale original = storeSale(QStringLiteral("SINV-250600001"), {{"A", 1, 10}, {"Gone", 1, 7}});
    const QList<RefundableItem> lines = refundable(original.id);
    const Result<Sale> refund = m_cubit->createPartialRefund({pick(lines.at(0), 1), pick(lines.at(1), 1)}, original);
    ASSERT_TRUE(refund.has_value());
    // Price and name come from the sale's line, so the missing product is paid back as well: 10 +
    // 7.
    EXPECT_EQ(refund->total, 17.0);
    EXPECT_EQ(stockOf("A"), 6);
    // Giving the unit back must not create the product anew.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id = 'Gone'")), 0);
    EXPECT_EQ(refundedQuantities(original.id), (QList<int>{1, 1}));
}

TEST_F(RefundTest, ASaleOlderThanTheNewestTenThousandIsFoundAndRefunded) {
    addProduct(QStringLiteral("A"), 10, 0);
    // The sale is stored in January and the clock then moved to June, which makes it older than
    // all the sales inserted below.
    Clock::setFixed(QDateTime(QDate(2025, 1, 3), QTime(9, 0)));
    const Sale old = storeSale(QStringLiteral("SINV-250100001"), {{"A", 2, 10}});
    Clock::setFixed(QDateTime(QDate(2025, 6, 10), QTime(10, 30)));
    // Written by SQL in one transaction, with just the number, total and time; these rows serve
    // only to outnumber the old sale.
    store().transaction([](SqlOperations& tx) {
        // The days run from 1 to 9 June, all before the clock's 10 June, and the numbers from
        // 00001 to 10000. The January sale is thus the 10,001st counted from the newest, and a
        // search limited to the newest ten thousand would miss it.
        for (int i = 0; i < 10000; ++i)
            tx.execute(QStringLiteral("INSERT INTO sales (id, total, created_at) VALUES (?, 1, ?)"),
                       {QStringLiteral("SINV-2506%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                        QStringLiteral("2025-06-%1T08:00:00.000").arg(1 + i % 9, 2, 10, QLatin1Char('0'))});
    });
    const QList<RefundableItem> lines = refundable(old.id);
    ASSERT_EQ(lines.size(), 1);
    // The write has to find the old sale too, not just the list of its lines.
    ASSERT_TRUE(m_cubit->createPartialRefund({pick(lines.first(), 2)}, old).has_value());
    EXPECT_EQ(refundedQuantities(old.id), QList<int>{2});
    EXPECT_EQ(stockOf("A"), 2);
}
