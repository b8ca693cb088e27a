/*
 * Tests the holder of stock figures against real storage. Rows are written straight to the
 * database, which tells the holder nothing; notices, activity entries or a direct load then make
 * it read, and processEvents() lets the result land before the figures are checked. A difference
 * left on purpose between stored and held stock shows whether a whole read, a partial one or none
 * took place. The tests cover the shortage classes and filters, both ways of holding products,
 * failing storage, and restocking, whose effect is checked in the list, in storage and in the
 * recorded activities.
 */
#include "features/products/data/product_repository_imp.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "stock_test_support.h"
#include "support/test_persistence.h"

#include <limits>
#include <memory>

namespace {

struct RecordedActivity {
    ActivityType type;
    QString description;
    ActivityDetails details;
};

class StockCubitTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        ActivityLogger::instance().loadRecentActivities();
        processEvents();  // the broadcast of that reload must not reach the holders made below
    }

    // Writes storage alone and sends no notice, so a cubit that has already loaded keeps its old
    // figures until something makes it read.
    void addRows(const QList<Product>& products) {
        store().transaction([&](SqlOperations& tx) {
            for (const auto& product : products) insertProductRow(tx, product);
        });
    }

    std::unique_ptr<StockCubit> makeCubit(bool mayRestock = true,
                                          StockCubit::Holding holding = StockCubit::Holding::catalogue) {
        auto cubit = std::make_unique<StockCubit>(std::make_unique<ProductRepositoryImp>(store()), holding);
        cubit->setRestockPermissionCheck([mayRestock] { return mayRestock; });
        // Entries the cubit records itself end up in m_activities. They do not pass through
        // ActivityLogger, whose own entries make the cubit read again.
        cubit->setActivityLogger([this](ActivityType type, const QString& description, const ActivityDetails& details) {
            m_activities.append({type, description, details});
        });
        processEvents();  // its first load
        return cubit;
    }

    // A sale of `quantity` of `barcode`, stored as the till stores it, with
    // the stock it leaves written beside it.
    void sell(const QString& saleId, const QList<std::pair<QString, int>>& lines) {
        Sale sold;
        sold.id = saleId;
        sold.date = QDateTime(QDate(2026, 1, 5), QTime(10, 0));
        for (const auto& [barcode, quantity] : lines) {
            // Inserting the sale does not lower the stock, so this line does. Without it a reread
            // would find the old figure.
            db().execute(QStringLiteral("UPDATE products SET stock = stock - ? WHERE id = ?"), {quantity, barcode});
            SaleItem line;
            line.productId = barcode;
            line.name = barcode;
            line.quantity = quantity;
            sold.saleItems << line;
        }
        // The stored lines matter: a sale notice carries just the sale's id, so the products to
        // read again have to be looked up from the sale.
        SalesRepositoryImpl::insertSale(SqlOperations(db()), sold);
    }

    // Asks the database directly, so a test can tell what was saved from what the cubit merely
    // shows.
    int storedStock(const QString& barcode) {
        return db().scalar(QStringLiteral("SELECT stock FROM products WHERE id = ?"), {barcode}).toInt();
    }

    QList<RecordedActivity> m_activities;
};

// The shortage classes against the minimum, as the filters, counts and alerts see them.
TEST_F(StockCubitTest, SortsProductsIntoOutLowAndShort) {
    addRows({makeProduct(QStringLiteral("p1"), QStringLiteral("Out, min 5"), 0, 5),
             makeProduct(QStringLiteral("p2"), QStringLiteral("At minimum"), 5, 5),
             makeProduct(QStringLiteral("p3"), QStringLiteral("Above minimum"), 6, 5),
             makeProduct(QStringLiteral("p4"), QStringLiteral("Out, min 0"), 0, 0),
             makeProduct(QStringLiteral("p5"), QStringLiteral("Negative"), -2, 5),
             makeProduct(QStringLiteral("p6"), QStringLiteral("One left"), 1, 10)});
    auto cubit = makeCubit();

    EXPECT_EQ(cubit->totalCount(), 6);
    // Out means exactly 0, whatever the minimum: p1 and p4. Low means above 0 and up to the
    // minimum: p2 with 5 of 5 and p6 with 1 of 10. The negative p5 is in neither count, but
    // sendData() still lists it as short. p3, with 6 of 5, is in none of them.
    EXPECT_EQ(cubit->outCount(), 2);
    EXPECT_EQ(cubit->lowCount(), 2);
    EXPECT_EQ(barcodesOf(cubit->sendData()),
              (QStringList{QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p4"), QStringLiteral("p5"),
                           QStringLiteral("p6")}));

    StockStateRecorder states(*cubit);
    const struct {
        QString filter;
        QStringList shown;
    } cases[] = {
        {StockCubit::kFilterAll, {"p1", "p2", "p3", "p4", "p5", "p6"}},
        {StockCubit::kFilterLow, {"p2", "p6"}},
        {StockCubit::kFilterOut, {"p1", "p4"}},
        {QStringLiteral("something else"), {"p1", "p2", "p3", "p4", "p5", "p6"}},
    };
    for (const auto& c : cases) {
        // Choosing a filter only stores it; filterProducts() then builds and emits the list.
        cubit->setSelectedFilter(c.filter);
        cubit->filterProducts();
        EXPECT_EQ(barcodesOf(states.lastList()), c.shown) << c.filter.toStdString();
    }
}

TEST_F(StockCubitTest, FirstLoadHappensAtCreationAndReloadsKeepTheFilter) {
    addRows({makeProduct(QStringLiteral("a"), QStringLiteral("A"), 0, 5),
             makeProduct(QStringLiteral("b"), QStringLiteral("B"), 9, 5)});
    auto cubit = makeCubit();
    ASSERT_TRUE(std::holds_alternative<StockSucssesState>(cubit->state()));

    // Stored but not applied: the load below has to pick the filter up by itself, which lists a
    // and the new c, both at 0, and leaves out b.
    cubit->setSelectedFilter(StockCubit::kFilterOut);
    addRows({makeProduct(QStringLiteral("c"), QStringLiteral("C"), 0, 1)});
    StockStateRecorder states(*cubit);
    cubit->loadData();
    processEvents();
    ASSERT_EQ(states.states().size(), 1);  // no loading state in between
    EXPECT_EQ(barcodesOf(states.lastList()), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

// A whole read is sorted and filtered on the worker under the filter of the
// moment it began; a filter chosen while it ran is the one the list lands in.
TEST_F(StockCubitTest, AReadLandsUnderTheFilterChosenWhileItRan) {
    addRows({makeProduct(QStringLiteral("a"), QStringLiteral("A"), 0, 5),
             makeProduct(QStringLiteral("b"), QStringLiteral("B"), 3, 5),
             makeProduct(QStringLiteral("c"), QStringLiteral("C"), 9, 5)});
    for (const StockCubit::Holding holding : {StockCubit::Holding::catalogue, StockCubit::Holding::shortOnly}) {
        auto cubit = makeCubit(true, holding);
        cubit->setSelectedFilter(StockCubit::kFilterLow);
        cubit->filterProducts();
        // Makes the two filters give different answers for the new read: with b at 0 nothing is
        // low any more, while a and b are both out. A result kept under the old filter would land
        // as an empty list.
        db().execute(QStringLiteral("UPDATE products SET stock = 0 WHERE id = 'b'"));
        StockStateRecorder states(*cubit);

        cubit->loadData();
        // Queued behind the start of the read, so ahead of its result.
        QMetaObject::invokeMethod(
            cubit.get(),
            [&cubit] {
                cubit->setSelectedFilter(StockCubit::kFilterOut);
                cubit->filterProducts();
            },
            Qt::QueuedConnection);
        processEvents();

        // One state from applying the new filter to the old figures, one from the read landing. A
        // third would mean the result was first shown under the filter of its start.
        ASSERT_EQ(states.states().size(), 2);
        EXPECT_EQ(barcodesOf(states.lastList()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_EQ(cubit->outCount(), 2);
        EXPECT_EQ(cubit->lowCount(), 0);
        // All three products count in both ways of holding, even where c, with 9 of 5, is not
        // kept.
        EXPECT_EQ(cubit->totalCount(), 3);
        // Puts b back to low so that the second way of holding starts from the same rows.
        db().execute(QStringLiteral("UPDATE products SET stock = 3 WHERE id = 'b'"));
    }
}

TEST_F(StockCubitTest, FailedLoadShowsTheMessageAndKeepsTheLastFigures) {
    addRows({makeProduct(QStringLiteral("a"), QStringLiteral("A"), 0, 5)});
    auto cubit = makeCubit();
    StockStateRecorder states(*cubit);

    store().close();
    cubit->loadData();
    processEvents();

    ASSERT_EQ(states.states().size(), 1);
    const auto* error = std::get_if<StockErrorState>(&states.states().last());
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->message.startsWith(QStringLiteral("خطأ في جلب المنتجات: "))) << error->message.toStdString();
    // The error state replaces what is shown, not what is held: counts and products stay as the
    // last good read left them.
    EXPECT_EQ(cubit->totalCount(), 1);
    EXPECT_EQ(cubit->outCount(), 1);
    EXPECT_EQ(cubit->allProducts().size(), 1);
}

TEST_F(StockCubitTest, ABrandNewHolderWithoutAStoreStartsInErrorAndRecoversOnTheNextLoad) {
    store().close();
    auto cubit = makeCubit();
    EXPECT_TRUE(std::holds_alternative<StockErrorState>(cubit->state()));
    // The same cubit is used on: opening the store again and loading once is enough, no new holder
    // is needed.
    store().initialize();
    cubit->loadData();
    processEvents();
    EXPECT_TRUE(std::holds_alternative<StockSucssesState>(cubit->state()));
}

// A row written behind the holder's back shows only after a reload, so the
// count tells whether a notice or an activity made it reload.
TEST_F(StockCubitTest, ReloadsOnProductAndSaleNoticesOnly) {
    auto cubit = makeCubit();
    const struct {
        QString entity;
        bool reloads;
    } cases[] = {{QStringLiteral("product"), true},
                 {QStringLiteral("sale"), true},
                 {QStringLiteral("stock"), true},
                 {QStringLiteral("category"), false},
                 {QStringLiteral("user"), false}};
    int rows = 0;
    for (const auto& c : cases) {
        // Each case needs an id of its own, since every row stays in the table and a reload is
        // recognised by the count going up by one.
        addRows({makeProduct(QStringLiteral("n") + QString::number(++rows), QStringLiteral("N"))});
        const int before = cubit->totalCount();
        // Sent without an id, so nothing tells the cubit which row to read and it has to read them
        // all.
        StateSynchronizer::notify(c.entity, QStringLiteral("create"));
        processEvents();
        EXPECT_EQ(cubit->totalCount() != before, c.reloads) << c.entity.toStdString();
        // Brings the cubit level after cases that must not reload. Otherwise the next case would
        // start with a row already waiting.
        cubit->loadData();
        processEvents();
    }
}

TEST_F(StockCubitTest, ReloadsWhenTheNewestActivityMayHaveChangedStock) {
    auto cubit = makeCubit();
    const struct {
        ActivityType type;
        bool reloads;
    } cases[] = {{ActivityType::sale, true},           {ActivityType::refund, true},
                 {ActivityType::productAdd, true},     {ActivityType::productUpdate, true},
                 {ActivityType::productDelete, true},  {ActivityType::productQuantityUpdate, true},
                 {ActivityType::restock, true},        {ActivityType::login, false},
                 {ActivityType::logout, false},        {ActivityType::invoiceDelete, false},
                 {ActivityType::settingsChange, false}};
    int rows = 0;
    for (const auto& c : cases) {
        addRows({makeProduct(QStringLiteral("k") + QString::number(++rows), QStringLiteral("K"))});
        const int before = cubit->totalCount();
        // Goes through the shared logger, whose broadcast the cubit follows, and sends no change
        // notice, so the entry alone has to cause the reload.
        ASSERT_TRUE(ActivityLogger::instance().logActivity(QStringLiteral("entry"), QStringLiteral("day-1"), c.type,
                                                           QStringLiteral("Sara")));
        processEvents();
        EXPECT_EQ(cubit->totalCount() != before, c.reloads) << activityTypeName(c.type).toStdString();
        cubit->loadData();
        processEvents();
    }
}

// A sale names its products: only they are read again and put in place.
// Stock changed behind the holder's back for a product not sold stays as
// it was, which tells a partial read from a full one.
TEST_F(StockCubitTest, ASaleRereadsOnlyItsProductsInPlaceOnceForItsNoticeAndEntry) {
    addRows({makeProduct(QStringLiteral("a"), QStringLiteral("A"), 9, 5),
             makeProduct(QStringLiteral("b"), QStringLiteral("B"), 9, 5),
             makeProduct(QStringLiteral("c"), QStringLiteral("C"), 9, 5)});
    auto cubit = makeCubit();
    StockStateRecorder states(*cubit);

    // a gets the stock its sale of 6 leaves, 9 - 6 = 3. c gets the same figure without any sale,
    // as the bait that a full read would pick up.
    db().execute(QStringLiteral("UPDATE products SET stock = 3 WHERE id IN ('a', 'c')"));
    Sale sold;
    sold.id = QStringLiteral("SINV-260100001");
    sold.date = QDateTime(QDate(2026, 1, 5), QTime(10, 0));
    SaleItem line;
    line.productId = QStringLiteral("a");
    line.name = QStringLiteral("A");
    line.quantity = 6;
    sold.saleItems = {line};
    SalesRepositoryImpl::insertSale(SqlOperations(db()), sold);
    // As checkout sends them: the notice, then the sale's activity entry.
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), sold.id);
    ASSERT_TRUE(ActivityLogger::instance().logActivity(QStringLiteral("sale"), QStringLiteral("day-1"),
                                                       ActivityType::sale, QStringLiteral("Sara")));
    processEvents();

    // The notice and the activity entry fall into the same turn and must end in one read. Two
    // states would mean that the entry, which names nothing, had caused a read of its own.
    ASSERT_EQ(states.states().size(), 1);
    EXPECT_EQ(barcodesOf(states.lastList()),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(cubit->allProducts().at(0).quantity, 3);
    // Still the old 9, so c was not read; that also leaves a as the only low product.
    EXPECT_EQ(cubit->allProducts().at(2).quantity, 9);
    EXPECT_EQ(cubit->lowCount(), 1);
}

TEST_F(StockCubitTest, ProductNoticesUpdateDropAndAddTheNamedProductsAsAFullReadWouldList) {
    addRows({makeProduct(QStringLiteral("a"), QStringLiteral("A"), 9, 5),
             makeProduct(QStringLiteral("b"), QStringLiteral("B"), 9, 5),
             makeProduct(QStringLiteral("c"), QStringLiteral("C"), 9, 5)});
    auto cubit = makeCubit();

    // Both rows change, but only b is named in a notice below. a is expected to stay at 9 until
    // the full read at the end.
    db().execute(QStringLiteral("UPDATE products SET stock = 1 WHERE id IN ('a', 'b')"));
    db().execute(QStringLiteral("DELETE FROM products WHERE id = 'c'"));
    addRows({makeProduct(QStringLiteral("d"), QStringLiteral("D"), 0, 5)});
    StateSynchronizer::notify(QStringLiteral("product"), QStringLiteral("update"), QStringLiteral("b"));
    StateSynchronizer::notify(QStringLiteral("product"), QStringLiteral("delete"), QStringLiteral("c"));
    StateSynchronizer::notify(QStringLiteral("product"), QStringLiteral("create"), QStringLiteral("d"));
    processEvents();

    // The dropped c closes up and the added d goes last, which is also the order in which the full
    // read lists them.
    EXPECT_EQ(barcodesOf(cubit->allProducts()),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    EXPECT_EQ(cubit->allProducts().at(0).quantity, 9) << "not named, not read";
    EXPECT_EQ(cubit->allProducts().at(1).quantity, 1);
    // d, with 0, is the one out and b, with 1 of 5, the one low. a is low in storage as well, but
    // counts by the 9 still held.
    EXPECT_EQ(cubit->outCount(), 1);
    EXPECT_EQ(cubit->lowCount(), 1);

    // A full read then agrees with what the notices put together, except
    // for the row changed without a notice.
    cubit->loadData();
    processEvents();
    EXPECT_EQ(barcodesOf(cubit->allProducts()),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    EXPECT_EQ(cubit->allProducts().at(0).quantity, 1);
}

// Without the catalogue the holder keeps only what the counts and alerts
// need. A burst of sales is one read of the sold rows: a product made short
// behind the holder's back stays unseen until a whole read, which tells the
// two apart.
TEST_F(StockCubitTest, WithoutTheCatalogueASaleBurstRereadsOnlyTheSoldRowsAndKeepsTheCountsRight) {
    addRows({makeProduct(QStringLiteral("a"), QStringLiteral("A"), 9, 5),
             makeProduct(QStringLiteral("b"), QStringLiteral("B"), 9, 5),
             makeProduct(QStringLiteral("c"), QStringLiteral("C"), 9, 5),
             makeProduct(QStringLiteral("d"), QStringLiteral("D"), 2, 5),
             makeProduct(QStringLiteral("e"), QStringLiteral("E"), 0, 5)});
    auto cubit = makeCubit(true, StockCubit::Holding::shortOnly);
    EXPECT_EQ(cubit->totalCount(), 5);
    EXPECT_EQ(cubit->lowCount(), 1);
    EXPECT_EQ(cubit->outCount(), 1);
    // The counts cover all five rows while only the two short ones are held. Later partial reads
    // therefore have to correct the counts for products that are not in the list.
    EXPECT_EQ(barcodesOf(cubit->allProducts()), (QStringList{QStringLiteral("d"), QStringLiteral("e")}));
    StockStateRecorder states(*cubit);

    db().execute(QStringLiteral("UPDATE products SET stock = 1 WHERE id = 'c'"));
    // d was restocked on another till before its sale.
    db().execute(QStringLiteral("UPDATE products SET stock = 9 WHERE id = 'd'"));
    // a goes from 9 to 0 and is out; b goes from 9 to 4 and is low; d goes from 9 to 8 and is no
    // longer short, so it leaves the list although it has just been sold.
    sell(QStringLiteral("SINV-260100001"), {{QStringLiteral("a"), 9}});
    sell(QStringLiteral("SINV-260100002"), {{QStringLiteral("b"), 5}, {QStringLiteral("d"), 1}});
    for (const QString& id : {QStringLiteral("SINV-260100001"), QStringLiteral("SINV-260100002")}) {
        StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), id);
        ASSERT_TRUE(ActivityLogger::instance().logActivity(QStringLiteral("sale"), QStringLiteral("day-1"),
                                                           ActivityType::sale, QStringLiteral("Sara")));
    }
    processEvents();

    // Two sales with a notice and an entry each, four messages in all, settle as one read and one
    // state.
    ASSERT_EQ(states.states().size(), 1);
    EXPECT_EQ(cubit->totalCount(), 5);
    EXPECT_EQ(cubit->outCount(), 2);  // e, and a sold to nothing
    EXPECT_EQ(cubit->lowCount(), 1);  // b; d is above its minimum again; c unseen
    // Products that have just become short are added behind those already held, so e comes before
    // a and b. The whole read further down puts them back in storage order.
    EXPECT_EQ(barcodesOf(cubit->sendData()),
              (QStringList{QStringLiteral("e"), QStringLiteral("a"), QStringLiteral("b")}));

    // A product added counts; a whole read finds c and lists by storage order.
    addRows({makeProduct(QStringLiteral("f"), QStringLiteral("F"), 7, 5)});
    StateSynchronizer::notify(QStringLiteral("product"), QStringLiteral("create"), QStringLiteral("f"));
    processEvents();
    // f has 7 of 5 and is not short, so it never enters the list, yet the total must go from 5 to
    // 6.
    EXPECT_EQ(cubit->totalCount(), 6);
    cubit->loadData();
    processEvents();
    EXPECT_EQ(cubit->lowCount(), 2);
    EXPECT_EQ(barcodesOf(cubit->allProducts()),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("e")}));
}

// The low-stock page lists every product while it is open; the holder lets
// them go after it closes and keeps its counts.
TEST_F(StockCubitTest, TheCatalogueIsHeldWhileAPageListsItAndLetGoAfter) {
    addRows({makeProduct(QStringLiteral("a"), QStringLiteral("A"), 9, 5),
             makeProduct(QStringLiteral("b"), QStringLiteral("B"), 3, 5),
             makeProduct(QStringLiteral("c"), QStringLiteral("C"), 0, 5)});
    auto cubit = makeCubit(true, StockCubit::Holding::shortOnly);
    StockStateRecorder states(*cubit);

    // Each call is a claim of its own and needs its own releaseCatalogue(). The products are let
    // go when the last claim is given back.
    cubit->holdCatalogue();
    cubit->holdCatalogue();  // a second page
    ASSERT_FALSE(states.states().isEmpty());
    // At this point only b and c are held. Showing them under the filter for all products would
    // pass a partial list off as the catalogue, so a loading state comes first.
    EXPECT_TRUE(std::holds_alternative<StockLoadingState>(states.states().first())) << "not a short list under all";
    processEvents();
    EXPECT_EQ(barcodesOf(states.lastList()),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    cubit->releaseCatalogue();
    EXPECT_EQ(cubit->allProducts().size(), 3) << "one page still lists them";
    cubit->releaseCatalogue();
    // No events are processed after the second release: the list shrinks to the short products
    // within the call, and the counts stay.
    EXPECT_EQ(barcodesOf(cubit->allProducts()), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(cubit->totalCount(), 3);
    EXPECT_EQ(cubit->lowCount(), 1);
    EXPECT_EQ(cubit->outCount(), 1);

    // Let go while the read of every product was still running.
    cubit->holdCatalogue();
    // The read asked for one line above has not landed yet. When it does, no page holds the
    // catalogue any more, so its result has to be cut down to the short products too.
    cubit->releaseCatalogue();
    processEvents();
    EXPECT_EQ(barcodesOf(cubit->allProducts()), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(cubit->totalCount(), 3);
}

TEST_F(StockCubitTest, CloseStopsFollowingBothStreams) {
    auto cubit = makeCubit();
    // Closed after the first load found an empty table. The row, the notice and the activity entry
    // come later, so a total above 0 would mean that one of the two streams was still followed.
    cubit->close();
    addRows({makeProduct(QStringLiteral("late"), QStringLiteral("Late"))});
    StateSynchronizer::notify(QStringLiteral("product"), QStringLiteral("create"));
    ActivityLogger::instance().logActivity(QStringLiteral("sale"), QStringLiteral("day-1"), ActivityType::sale,
                                           QStringLiteral("Sara"));
    processEvents();
    EXPECT_EQ(cubit->totalCount(), 0);
}

TEST_F(StockCubitTest, RestockShowsAtOnceStoresAndRecordsTheUnits) {
    addRows({makeProduct(QStringLiteral("cola"), QStringLiteral("Cola"), 3, 5),
             makeProduct(QStringLiteral("tea"), QStringLiteral("Tea"), 2, 5)});
    auto cubit = makeCubit();
    cubit->setSelectedFilter(StockCubit::kFilterLow);
    cubit->filterProducts();
    ASSERT_EQ(cubit->lowCount(), 2);
    StockStateRecorder states(*cubit);
    // Both recorders start after the set-up, so what they hold comes from the restock alone.
    NoticeRecorder notices;

    const Product shown = cubit->allProducts().first();
    cubit->restockProduct(shown, 10);

    // The first list after the restock already leaves the product out.
    ASSERT_FALSE(states.states().isEmpty());
    const auto* first = std::get_if<StockSucssesState>(&states.states().first());
    ASSERT_NE(first, nullptr);
    // 3 + 10 = 13 is above the minimum of 5, so cola drops out of the low filter and tea, with 2,
    // remains. No events have been processed since the call, so this is the immediate update and
    // not a reload.
    EXPECT_EQ(barcodesOf(first->products), QStringList{QStringLiteral("tea")});
    EXPECT_EQ(cubit->lowCount(), 1);
    EXPECT_EQ(cubit->allProducts().first().quantity, 13);
    EXPECT_EQ(storedStock(QStringLiteral("cola")), 13);
    EXPECT_TRUE(
        notices.events().contains(notice(QStringLiteral("product"), QStringLiteral("update"), QStringLiteral("cola"))));

    ASSERT_EQ(m_activities.size(), 1);
    // Recorded as a quantity update, with the units added and the new total as separate details.
    EXPECT_EQ(m_activities.first().type, ActivityType::productQuantityUpdate);
    EXPECT_EQ(m_activities.first().description, QStringLiteral("تحديث مخزون: Cola (+10)"));
    EXPECT_EQ(m_activities.first().details.value(QStringLiteral("barcode")).toString(), QStringLiteral("cola"));
    EXPECT_EQ(m_activities.first().details.value(QStringLiteral("quantityAdded")).toLongLong(), 10);
    EXPECT_EQ(m_activities.first().details.value(QStringLiteral("newTotal")).toInt(), 13);

    // The save's notice makes it settle on the stored values.
    processEvents();
    // The notice sent by the save makes the cubit read cola again. The figure must stay 13: adding
    // the units a second time would show 23.
    EXPECT_EQ(cubit->allProducts().first().quantity, 13);
}

// The list was loaded, then a sale on another till (or a writer that sends no
// notice) lowered the stock and an edit there changed the price: the restock
// adds to the stock stored now and writes nothing else.
TEST_F(StockCubitTest, RestockAddsToTheStockStoredNowNotTheStockLoaded) {
    addRows({makeProduct(QStringLiteral("cola"), QStringLiteral("Cola"), 3, 5)});
    auto cubit = makeCubit();
    ASSERT_EQ(cubit->allProducts().first().quantity, 3);
    // No notice is sent, so the cubit still holds 3 while storage has 1 and a new price.
    db().execute(QStringLiteral("UPDATE products SET stock = 1, price = 20 WHERE id = 'cola'"));

    cubit->restockProduct(cubit->allProducts().first(), 10);

    // 1 + 10 = 11. Saving the loaded figure plus the units would give 13 and bring back the stock
    // already sold; saving the whole loaded product would undo the price as well.
    EXPECT_EQ(storedStock(QStringLiteral("cola")), 11);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT price FROM products WHERE id = 'cola'")).toDouble(), 20);
    // The list takes over the total that was really stored, not its own 3 plus 10, and so does the
    // recorded activity.
    EXPECT_EQ(cubit->allProducts().first().quantity, 11);
    ASSERT_EQ(m_activities.size(), 1);
    EXPECT_EQ(m_activities.first().description, QStringLiteral("تحديث مخزون: Cola (+10)"));
    EXPECT_EQ(m_activities.first().details.value(QStringLiteral("newTotal")).toInt(), 11);
}

TEST_F(StockCubitTest, RestockThatCannotBeStoredChangesNothingAndIsNotRecorded) {
    addRows({makeProduct(QStringLiteral("cola"), QStringLiteral("Cola"), 3, 5)});
    auto cubit = makeCubit();
    int failures = 0;
    QObject::connect(cubit.get(), &StockCubit::restockFailed, [&] { ++failures; });
    StockStateRecorder states(*cubit);
    // Makes every update of the table fail while reads go on working, so the failure is met at the
    // write itself.
    db().execute(
        QStringLiteral("CREATE TRIGGER no_updates BEFORE UPDATE ON products "
                       "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));

    cubit->restockProduct(cubit->allProducts().first(), 4);

    EXPECT_EQ(failures, 1);
    // No state at all: the new figure must not be shown and then taken back. The failure is
    // announced through the restockFailed signal instead.
    EXPECT_TRUE(states.states().isEmpty());
    EXPECT_EQ(cubit->allProducts().first().quantity, 3);
    EXPECT_EQ(cubit->lowCount(), 1);
    EXPECT_EQ(storedStock(QStringLiteral("cola")), 3);
    EXPECT_TRUE(m_activities.isEmpty());
}

TEST_F(StockCubitTest, RestockIsRefusedWithoutTheRightOrAProperQuantity) {
    addRows({makeProduct(QStringLiteral("cola"), QStringLiteral("Cola"), 3, 5)});
    // The last case fits the 64-bit parameter, but 3 + 2147483647 does not fit the int that holds
    // a stock figure, so it has to be refused before it is added.
    const struct {
        const char* name;
        bool mayRestock;
        qint64 units;
    } cases[] = {{"cashier", false, 5},
                 {"zero units", true, 0},
                 {"negative units", true, -4},
                 {"more than a stock figure holds", true, qint64(std::numeric_limits<int>::max())}};
    for (const auto& c : cases) {
        // A fresh cubit for each case, because the right to restock is set when it is built.
        // m_activities is shared by all of them and has to stay empty throughout.
        auto cubit = makeCubit(c.mayRestock);
        StockStateRecorder states(*cubit);
        cubit->restockProduct(cubit->allProducts().first(), c.units);
        EXPECT_TRUE(states.states().isEmpty()) << c.name;
        EXPECT_EQ(cubit->allProducts().first().quantity, 3) << c.name;
        EXPECT_EQ(storedStock(QStringLiteral("cola")), 3) << c.name;
        EXPECT_TRUE(m_activities.isEmpty()) << c.name;
    }

    // A holder that was never given the check refuses too.
    auto unchecked = std::make_unique<StockCubit>(std::make_unique<ProductRepositoryImp>(store()));
    // Lets the first load land; without it the product list would be empty and first() below would
    // have nothing to return.
    processEvents();
    unchecked->restockProduct(unchecked->allProducts().first(), 5);
    EXPECT_EQ(storedStock(QStringLiteral("cola")), 3);
}

TEST_F(StockCubitTest, RestockOfAProductDeletedMeanwhileFailsAndDoesNotBringItBack) {
    addRows({makeProduct(QStringLiteral("cola"), QStringLiteral("Cola"), 3, 5)});
    auto cubit = makeCubit();
    int failures = 0;
    QObject::connect(cubit.get(), &StockCubit::restockFailed, [&] { ++failures; });
    // Deleted on another till: this holder still lists it.
    db().execute(QStringLiteral("DELETE FROM products WHERE id = 'cola'"));

    // The cubit passes on a product whose row is gone. The restock has to notice that no row was
    // changed and report a failure, not insert the product again, which the row count of 0
    // confirms.
    cubit->restockProduct(cubit->allProducts().first(), 5);

    EXPECT_EQ(failures, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toInt(), 0);
    EXPECT_TRUE(m_activities.isEmpty());
}

}  // namespace
