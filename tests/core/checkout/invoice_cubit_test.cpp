/*
 * Exercises the invoice list from its criteria to the state it shows: search text, dates and type
 * become a SaleQuery, a repository finds and counts the matching sales, and the cubit announces
 * the outcome through stateChanged. Tests of filtering, paging and deletion run on
 * SalesRepositoryImpl over the fixture's database; tests of failures, overlapping requests and
 * reload triggers use an in-memory repository instead. Reads finish asynchronously, so a test
 * makes its request, lets the event loop run until the state settles, and then checks the list.
 * The small builders at the top give each sale line the same worth, so expected totals can be
 * worked out by hand.
 */
#include "features/invoice/state/invoice_cubit.h"

#include "core/locale/localization.h"
#include "core/services/activity_logger.h"
#include "core/state/state_synchronizer.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "support/test_persistence.h"

#include <QSemaphore>
#include <QTest>

#include <atomic>

namespace {

// A fixed day keeps the date ranges and their expected results the same whenever the tests run.
const QDate kDay(2025, 6, 10);

// Each line is worth exactly 5, which is what lets sale() work out a total from the number of
// lines alone.
SaleItem line(const QString& productId, const QString& name) {
    SaleItem item;
    item.productId = productId;
    item.name = name;
    item.price = 5;
    item.quantity = 1;
    item.total = 5;
    return item;
}

// The total follows from the lines: two give 10, an empty list gives 0. A refund keeps a positive
// total and differs in its type index alone, so whoever adds up a net has to apply the minus sign.
Sale sale(const QString& id, const QDateTime& date, QList<SaleItem> lines, bool refund = false) {
    Sale s;
    s.id = id;
    s.date = date;
    s.saleItems = std::move(lines);
    // Counted on the sale's own list, because lines has already been moved from.
    s.items = static_cast<int>(s.saleItems.size());
    s.total = 5.0 * s.items;
    s.invoiceTypeIndex = refund ? 1 : 0;
    return s;
}

// Keeps the order of the sales, so comparing with an expected list checks the sorting as well as
// the membership.
QStringList ids(const QList<Sale>& sales) {
    QStringList result;
    for (const Sale& s : sales) result << s.id;
    return result;
}

// Runs the event loop for up to 5 seconds and gives false on a timeout. It returns at once when
// loading is already false, so it proves something only after a call that raises loading before
// returning.
bool waitUntilLoaded(const InvoiceCubit& cubit) {
    return QTest::qWaitFor([&] { return !cubit.state().loading; }, 5000);
}

// A sales store in memory whose reads can be held back and can fail.
class FakeSalesRepository final : public SalesRepository {
public:
    // Handed out in the order held here. Nothing sorts it, so a test has to put the newest sale
    // first itself.
    QList<Sale> stored;
    // Makes findSales and getSalesByIds fail until it is reset. countSales does not look at it, so
    // a failed page can come together with a good count.
    std::optional<Failure> readFailure;
    // Counts calls of findSales and no other method. It is atomic because a held read blocks its
    // own thread, which therefore cannot be the test's thread, and the test polls the number
    // meanwhile.
    std::atomic<int> reads{0};
    // When set, every read waits for one release.
    bool holdReads = false;
    // Starts without permits, so a held read blocks until the test calls release(), and each
    // permit lets one read through.
    QSemaphore released;

    Result<QList<Sale>> getRecentSales(int limit) override { return stored.mid(0, limit); }
    // Criteria are the store's own business, tested on the real one.
    Result<QList<Sale>> findSales(const SaleQuery& query, int offset, int limit) override {
        // Counted before the wait, so a test can see that a read has begun while it is still being
        // held.
        ++reads;
        if (holdReads) released.acquire();
        if (readFailure) return fail(*readFailure);
        QList<Sale> kept;
        for (const Sale& s : stored)
            if (query.kind != SaleQuery::Kind::refunds || s.isRefund()) kept << s;
        // Cut after filtering, so offset counts kept sales and not stored ones; an offset past the
        // end gives an empty page. Of the query only the kind has an effect here, not its dates or
        // text.
        return kept.mid(offset, limit);
    }
    // Neither holds nor fails, and refunds are counted like sales with no net worked out. Tests on
    // this repository can therefore rely on the number of documents, but not on the other totals.
    Result<SaleTotals> countSales(const SaleQuery& query) override {
        qint64 n = 0;
        for (const Sale& s : stored)
            if (query.kind != SaleQuery::Kind::refunds || s.isRefund()) ++n;
        return SaleTotals{n, n, 0};
    }
    // Answers in stored order, not in the order of the ids asked for; an id that is not stored is
    // left out without an error.
    Result<QList<Sale>> getSalesByIds(const QStringList& ids) override {
        if (readFailure) return fail(*readFailure);
        QList<Sale> found;
        for (const Sale& s : stored)
            if (ids.contains(s.id)) found << s;
        return found;
    }
    // From here on the overrides just satisfy the interface: lookups succeed with nothing found,
    // and writes succeed without changing stored.
    Result<std::optional<Sale>> getSaleById(const QString&) override { return std::optional<Sale>(); }
    Result<QList<Sale>> getSalesForSession(const QString&, std::optional<QDateTime>,
                                           std::optional<QDateTime>) override {
        return QList<Sale>{};
    }
    Result<std::optional<Product>> findProductByBarcode(const QString&) override { return std::optional<Product>(); }
    Result<void> saveSale(const Sale&) override { return {}; }
    Result<void> updateSale(const Sale&) override { return {}; }
    Result<void> updateProductQuantity(const QString&, int) override { return {}; }
    Result<void> deleteSale(const QString&) override { return {}; }
    Result<void> deleteSalesByQuery(const QString&) override { return {}; }
    Result<void> deleteSalesInRange(const QDateTime&, const QDateTime&) override { return {}; }
    Result<void> linkSalesToSession(const QStringList&, const QString&) override { return {}; }
};

// Sets the type and nothing else, as that is all the reload cases need to tell entries apart.
ActivityLog entry(ActivityType type) {
    ActivityLog log;
    log.type = type;
    return log;
}

}  // namespace

// Newest first, as the store hands them out.
class InvoiceFilterTest : public PersistenceTest {
protected:
    // The rows are chosen to pull the cases apart. Latte is on both a refund and a sale, so text
    // and type can be combined. The sale at 23:59:59.500 would be lost if an end day stopped at
    // its last whole second. The outer two rows lie one day to either side of kDay.
    const QList<Sale> m_sales{
        sale(QStringLiteral("CN250600001"), QDateTime(kDay.addDays(1), QTime(8, 0)),
             {line(QStringLiteral("6281000000011"), QStringLiteral("Latte"))}, true),
        sale(QStringLiteral("SINV-250600003"), QDateTime(kDay, QTime(23, 59, 59, 500)),
             {line(QStringLiteral("6281000000028"), QStringLiteral("قهوة عربية"))}),
        sale(QStringLiteral("SINV-250600002"), QDateTime(kDay, QTime(12, 0)),
             {line(QStringLiteral("ABC-1"), QStringLiteral("Cheese Burger")),
              line(QStringLiteral("6281000000011"), QStringLiteral("Latte"))}),
        sale(QStringLiteral("SINV-250600001"), QDateTime(kDay.addDays(-1), QTime(9, 0)),
             {line(QStringLiteral("6281000000035"), QStringLiteral("Mineral Water"))}),
    };
};

// Each case goes through queryOf and then through both findSales and countSales, so the list and
// the totals are held to the same expectation.
TEST_F(InvoiceFilterTest, TypeDatesAndTextNarrowTheListInOrder) {
    using T = InvoiceFilterType;
    const std::optional<QDateTime> none;
    // The two bounds treat the time differently. A start at 12:00 keeps the 12:00 sale and drops
    // what came earlier that day, while an end at 10:00 still keeps the sale at 23:59:59.500.
    const auto at = [](int dayOffset, QTime time = QTime(0, 0)) {
        return std::optional<QDateTime>(QDateTime(kDay.addDays(dayOffset), time));
    };
    struct Case {
        const char* name;
        QString search;
        std::optional<QDateTime> start, end;
        T type;
        QStringList expected;
    };
    // The single blank matches the three sales with a two-word product name and misses the refund,
    // whose one product is Latte. In the one-day case both bounds are midnight of kDay, and the
    // end still reaches over the whole day. A start after the end is an empty result here, not an
    // error.
    std::vector<Case> cases{
        {"nothing set keeps all",
         {},
         none,
         none,
         T::all,
         {"CN250600001", "SINV-250600003", "SINV-250600002", "SINV-250600001"}},
        {"sales only", {}, none, none, T::sales, {"SINV-250600003", "SINV-250600002", "SINV-250600001"}},
        {"refunds only", {}, none, none, T::refunded, {"CN250600001"}},
        {"id search is case-sensitive", "sinv", none, none, T::all, {}},
        {"id search", "SINV-2506000", none, none, T::all, {"SINV-250600003", "SINV-250600002", "SINV-250600001"}},
        {"product id search is case-sensitive", "abc", none, none, T::all, {}},
        {"product id search", "ABC", none, none, T::all, {"SINV-250600002"}},
        {"name search ignores case", "LATTE", none, none, T::all, {"CN250600001", "SINV-250600002"}},
        {"Arabic name", "عربية", none, none, T::all, {"SINV-250600003"}},
        {"blanks are not trimmed", " ", none, none, T::all, {"SINV-250600003", "SINV-250600002", "SINV-250600001"}},
        {"a trailing blank is part of the text", "Latte ", none, none, T::all, {}},
        {"type and search: a text only a refund has", "CN25", none, none, T::sales, {}},
        {"type and search", "latte", none, none, T::sales, {"SINV-250600002"}},
        {"start only: from that moment on",
         {},
         at(0, QTime(12, 0)),
         none,
         T::all,
         {"CN250600001", "SINV-250600003", "SINV-250600002"}},
        {"end only: the whole end day, its last second included",
         {},
         none,
         at(0, QTime(10, 0)),
         T::all,
         {"SINV-250600003", "SINV-250600002", "SINV-250600001"}},
        {"one day", {}, at(0), at(0), T::all, {"SINV-250600003", "SINV-250600002"}},
        {"start after end", {}, at(1), at(0), T::all, {}},
    };
    for (const Sale& s : m_sales) SalesRepositoryImpl::insertSale(SqlOperations(db()), s);
    // LIKE's own marks in a name search match only themselves.
    cases.push_back({"percent matches itself", "%", none, none, T::all, {}});
    // No stored sale contains these marks, so a percent or underscore acting as a wildcard would
    // show up as sales where none are expected.
    cases.push_back({"underscore matches itself", "_", none, none, T::all, {}});
    cases.push_back({"backslash matches itself", "\\", none, none, T::all, {}});
    SalesRepositoryImpl repository{storeAccess()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SaleQuery query = InvoiceCubit::queryOf(c.search, c.start, c.end, c.type);
        // The limit of 100 is far above the four stored sales, so paging never shortens the list
        // being compared.
        const QStringList got = ids(repository.findSales(query, 0, 100).value());
        EXPECT_EQ(got, c.expected) << got.join(QLatin1Char(' ')).toStdString();
        const SaleTotals totals = repository.countSales(query).value();
        EXPECT_EQ(totals.documents, c.expected.size());
        // Every stored sale costs 5 per line; the refund takes its 5 off.
        double net = 0;
        qint64 saleCount = 0;
        // With nothing set this adds up to 5 + 10 + 5 - 5 = 15 over 3 sales, while documents is 4
        // because it includes the refund.
        for (const Sale& s : m_sales) {
            if (!c.expected.contains(s.id)) continue;
            net += s.isRefund() ? -s.total : s.total;
            saleCount += s.isRefund() ? 0 : 1;
        }
        EXPECT_EQ(totals.sales, saleCount);
        EXPECT_DOUBLE_EQ(totals.net, net);
    }
}

class InvoiceCubitTest : public PersistenceTest {
protected:
    // Goes straight to the table and not through the cubit, so the tests call it before their
    // first loadSales().
    void store(const Sale& s) { SalesRepositoryImpl::insertSale(SqlOperations(db()), s); }
};

TEST_F(InvoiceCubitTest, LoadsStoredSalesWithTheirLinesNewestFirstAndKeepsTheListWhileReloading) {
    // Stored oldest first, so the newest-first list expected below cannot simply be the order of
    // insertion.
    store(sale(QStringLiteral("SINV-250600001"), QDateTime(kDay, QTime(9, 0)), {line("P1", "Tea")}));
    store(sale(QStringLiteral("SINV-250600002"), QDateTime(kDay, QTime(10, 0)),
               {line("P2", "Coffee"), line("P1", "Tea")}));
    InvoiceCubit cubit(std::make_shared<SalesRepositoryImpl>(storeAccess()));
    // Keeps a copy of each announced state, because the loading state has been replaced by the
    // time the wait ends.
    QList<InvoiceState> seen;
    QObject::connect(&cubit, &InvoiceCubit::stateChanged, [&](const InvoiceState& s) { seen << s; });

    cubit.loadSales();
    ASSERT_TRUE(waitUntilLoaded(cubit));
    EXPECT_EQ(ids(cubit.state().sales), (QStringList{"SINV-250600002", "SINV-250600001"}));
    EXPECT_EQ(cubit.state().sales.first().saleItems.size(), 2);
    EXPECT_FALSE(cubit.state().isError());

    cubit.setSearchQuery(QStringLiteral("coffee"));
    ASSERT_TRUE(waitUntilLoaded(cubit));
    // Two requests announce at least a loading and a settled state each, which makes four. The
    // last entry is the settled search result, so the one before it is that search's loading
    // state.
    ASSERT_GE(seen.size(), 4);
    const InvoiceState& loading = seen.at(seen.size() - 2);
    EXPECT_TRUE(loading.loading);
    EXPECT_EQ(loading.searchQuery, QStringLiteral("coffee"));
    EXPECT_EQ(loading.sales.size(), 2);  // the old list stays shown
    EXPECT_EQ(ids(cubit.state().sales), QStringList{"SINV-250600002"});

    // Resetting reads again by itself; no loadSales() is needed for the full list to return.
    cubit.resetFilters();
    ASSERT_TRUE(waitUntilLoaded(cubit));
    EXPECT_EQ(cubit.state().searchQuery, QString());
    EXPECT_EQ(cubit.state().sales.size(), 2);
}

TEST_F(InvoiceCubitTest, AFailedReadIsAnErrorStateWithItsMessage) {
    auto repository = std::make_shared<FakeSalesRepository>();
    repository->stored = {sale(QStringLiteral("SINV-250600001"), QDateTime(kDay, QTime(9, 0)), {})};
    InvoiceCubit cubit(repository);
    cubit.loadSales();
    ASSERT_TRUE(waitUntilLoaded(cubit));
    // The list has to hold a sale first, or finding it empty after the failure would prove
    // nothing.
    ASSERT_EQ(cubit.state().sales.size(), 1);

    repository->readFailure = CacheFailure(QStringLiteral("فشل في جلب آخر المبيعات: disk I/O error"));
    // Unlike a reload, which keeps the old list on show, a failure empties it; the chosen filter
    // survives, so a retry uses the same criteria.
    cubit.setFilterType(InvoiceFilterType::refunded);
    ASSERT_TRUE(waitUntilLoaded(cubit));
    EXPECT_TRUE(cubit.state().isError());
    EXPECT_EQ(cubit.state().error, QStringLiteral("فشل في جلب آخر المبيعات: disk I/O error"));
    EXPECT_TRUE(cubit.state().sales.isEmpty());
    EXPECT_EQ(cubit.state().filterType, InvoiceFilterType::refunded);

    // The next good read clears the error.
    repository->readFailure.reset();
    // The refund filter is still set and the one stored sale is no refund, so this good read finds
    // nothing. That is why the error is checked and not the list.
    cubit.loadSales();
    ASSERT_TRUE(waitUntilLoaded(cubit));
    EXPECT_FALSE(cubit.state().isError());
}

TEST_F(InvoiceCubitTest, RequestsDuringAReadFoldIntoOneLaterReadThatDecidesTheList) {
    auto repository = std::make_shared<FakeSalesRepository>();
    repository->holdReads = true;
    InvoiceCubit cubit(repository);

    cubit.loadSales();
    // Waits until the first read is parked on the semaphore, so the requests below surely arrive
    // while it is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->reads == 1; }, 5000));
    // A sale is stored while the first read runs, then two reloads are asked for.
    repository->stored = {sale(QStringLiteral("SINV-250600001"), QDateTime(kDay, QTime(9, 0)), {})};
    cubit.loadSales();
    cubit.setDate(QDateTime(kDay, QTime(0, 0)), std::nullopt);
    EXPECT_TRUE(cubit.state().loading);

    // One permit lets the first read finish and no more. The follow-up read then blocks in its
    // turn, which keeps the moment between the two open for the check on loading.
    repository->released.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->reads == 2; }, 5000));
    EXPECT_TRUE(cubit.state().loading);  // the first read's result is not shown
    repository->released.release();
    ASSERT_TRUE(waitUntilLoaded(cubit));
    // Three requests, two reads: the one that was running and a single later one standing for both
    // requests made meanwhile.
    EXPECT_EQ(repository->reads, 2);
    EXPECT_EQ(ids(cubit.state().sales), QStringList{"SINV-250600001"});
    EXPECT_EQ(cubit.state().startDate, QDateTime(kDay, QTime(0, 0)));
}

// The store filters and counts: a sale beyond the first page, older than
// any page read, is found by its day and by its number, and the totals count
// everything the criteria keep, not the pages read.
TEST_F(InvoiceCubitTest, FiltersReachSalesBeyondThePagesReadAndTotalsCountThemAll) {
    // Five sales of 5, one a day, with day 4 a refund: 5 documents, 4 sales and a net of 4 * 5 - 5
    // = 15.
    for (int day = 1; day <= 5; ++day)
        store(sale(QStringLiteral("SINV-25060000%1").arg(day), QDateTime(QDate(2025, 6, day), QTime(9, 0)),
                   {line("P1", "Tea")}, day == 4));
    // A page size of 2 spreads the five sales over pages of 2, 2 and 1, so the oldest one is out
    // of reach of the first two reads.
    InvoiceCubit cubit(
        InvoiceCubit::Dependencies{.repository = std::make_shared<SalesRepositoryImpl>(storeAccess()), .pageSize = 2});
    cubit.loadSales();
    ASSERT_TRUE(waitUntilLoaded(cubit));
    EXPECT_EQ(ids(cubit.state().sales), (QStringList{"SINV-250600005", "SINV-250600004"}));
    EXPECT_EQ(cubit.state().totals.documents, 5);
    EXPECT_EQ(cubit.state().totals.sales, 4);
    EXPECT_DOUBLE_EQ(cubit.state().totals.net, 15.0);

    cubit.loadMore();
    // Waits for the length of the list and not for loading, so the test does not depend on whether
    // fetching a further page raises that flag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cubit.state().sales.size() == 4; }, 5000));
    cubit.loadMore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cubit.state().sales.size() == 5; }, 5000));
    EXPECT_FALSE(cubit.state().hasMore());
    EXPECT_EQ(ids(cubit.state().sales).last(), QStringLiteral("SINV-250600001"));

    // Both bounds are the same midnight, yet the 9:00 sale is found, because the end stands for
    // its whole day.
    cubit.setDate(QDateTime(QDate(2025, 6, 1), QTime(0, 0)), QDateTime(QDate(2025, 6, 1), QTime(0, 0)));
    ASSERT_TRUE(waitUntilLoaded(cubit));
    EXPECT_EQ(ids(cubit.state().sales), QStringList{"SINV-250600001"});
    EXPECT_EQ(cubit.state().totals.documents, 1);

    cubit.resetFilters();
    // Asked for without waiting for the reset's read. Loading drops once the latest criteria have
    // been read, so one wait covers both requests.
    cubit.setSearchQuery(QStringLiteral("0600002"));
    ASSERT_TRUE(waitUntilLoaded(cubit));
    EXPECT_EQ(ids(cubit.state().sales), QStringList{"SINV-250600002"});
}

// A sale's notice reloads the first page and the totals, with the criteria
// in force.
TEST_F(InvoiceCubitTest, ASaleStoredAfterAReadIsListedAndCountedWithTheCriteriaInForce) {
    auto repository = std::make_shared<FakeSalesRepository>();
    repository->stored = {sale(QStringLiteral("SINV-250600002"), QDateTime(kDay, QTime(10, 0)), {}),
                          sale(QStringLiteral("SINV-250600001"), QDateTime(kDay, QTime(9, 0)), {})};
    InvoiceCubit cubit(repository);
    cubit.loadSales();
    ASSERT_TRUE(waitUntilLoaded(cubit));

    // Put in front because this repository does not sort. The cubit has settled by now, so the
    // sale can reach the list only through a new read.
    repository->stored.prepend(sale(QStringLiteral("SINV-250600003"), QDateTime(kDay, QTime(11, 0)), {}));
    // As checkout sends them: the notice, the activity entry, the list told.
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), QStringLiteral("SINV-250600003"));
    cubit.onActivities({entry(ActivityType::sale)});
    cubit.salesStored();
    // Checked before the event loop runs again: the list has to be marked busy within the call
    // itself, or the wait that follows could end on the old list.
    EXPECT_TRUE(cubit.state().loading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cubit.state().loading; }, 5000));
    EXPECT_EQ(ids(cubit.state().sales), (QStringList{"SINV-250600003", "SINV-250600002", "SINV-250600001"}));
    EXPECT_EQ(cubit.state().totals.documents, 3);

    cubit.setFilterType(InvoiceFilterType::refunded);
    ASSERT_TRUE(waitUntilLoaded(cubit));
    repository->stored.prepend(sale(QStringLiteral("CN250600001"), QDateTime(kDay, QTime(12, 0)), {}, true));
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), QStringLiteral("CN250600001"));
    // No activity entry this time. The refund filter stays in force: a reload that dropped it
    // would list all four stored sales and not just the refund.
    cubit.salesStored();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cubit.state().loading; }, 5000));
    EXPECT_EQ(ids(cubit.state().sales), QStringList{"CN250600001"});
}

TEST_F(InvoiceCubitTest, ReloadsOnlyWhenTheNewestActivityIsASaleARefundOrAnInvoiceDeletion) {
    auto repository = std::make_shared<FakeSalesRepository>();
    InvoiceCubit cubit(repository);
    // Each list starts with the newest entry, and the number is how many reads it should cause. A
    // sale behind a newer login causes none, while an invoice deletion ahead of an older login
    // causes one.
    const std::vector<std::pair<QList<ActivityLog>, int>> cases{
        {{}, 0},
        {{entry(ActivityType::login), entry(ActivityType::sale)}, 0},
        {{entry(ActivityType::productUpdate)}, 0},
        {{entry(ActivityType::sale)}, 1},
        {{entry(ActivityType::refund)}, 1},
        {{entry(ActivityType::invoiceDelete), entry(ActivityType::login)}, 1},
    };
    for (const auto& [activities, expectedReads] : cases) {
        repository->reads = 0;
        cubit.onActivities(activities);
        // Returns at once where no reload is due. Where one is due, the check relies on
        // onActivities() having raised loading before it returned.
        ASSERT_TRUE(waitUntilLoaded(cubit));
        EXPECT_EQ(repository->reads, expectedReads);
    }

    // Through the real broadcast; after close it no longer listens.
    repository->reads = 0;
    ActivityLogger::instance().logActivity(QStringLiteral("عملية بيع"), QStringLiteral("1"), ActivityType::sale,
                                           QStringLiteral("Sara"));
    // Waits for the read to begin first: the broadcast may arrive after logActivity() has
    // returned, and until then loading is still false and waitUntilLoaded() would pass too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->reads == 1; }, 5000));
    ASSERT_TRUE(waitUntilLoaded(cubit));
    cubit.close();
    ActivityLogger::instance().logActivity(QStringLiteral("عملية بيع"), QStringLiteral("1"), ActivityType::sale,
                                           QStringLiteral("Sara"));
    // Gives a queued broadcast the chance to arrive, so an unchanged count means that the closed
    // cubit ignored it.
    processEvents();
    EXPECT_EQ(repository->reads, 1);
}

// Deleting is a manager's act, checked by the list itself and not only by
// the buttons it is offered through; a bulk delete needs both days, so no
// search text alone can pick what goes.
TEST_F(InvoiceCubitTest, DeletesAreAManagersAndABulkDeleteTakesAWholeDateRange) {
    // The refusal messages are compared as English text further down, so the language must be set
    // before any delete is tried.
    Localization::instance().setLanguageCode(QStringLiteral("en"));
    const QDate day(2025, 6, 10);
    // The four sales sit right on the edges of the day: the last millisecond before it, its first
    // instant, its last millisecond and the first instant after it. A bound that is off by one
    // millisecond changes which ones remain.
    store(sale(QStringLiteral("SINV-250600001"), QDateTime(day.addDays(-1), QTime(23, 59, 59, 999)),
               {line("P1", "Tea")}));
    store(sale(QStringLiteral("SINV-250600002"), QDateTime(day, QTime(0, 0)), {line("P1", "Tea")}));
    store(sale(QStringLiteral("CN250600001"), QDateTime(day, QTime(23, 59, 59, 999)), {line("P1", "Tea")}, true));
    store(sale(QStringLiteral("SINV-250600003"), QDateTime(day.addDays(1), QTime(0, 0)), {line("P1", "Tea")}));
    // Reads the database through a fresh repository, so it shows what is really stored whatever
    // the cubit's list holds at that moment.
    const auto storedIds = [&] {
        return ids(SalesRepositoryImpl(storeAccess()).findSales(SaleQuery{}, 0, 100).value());
    };

    User signedIn{.username = QStringLiteral("sara"), .name = QStringLiteral("Sara")};
    InvoiceCubit cubit(InvoiceCubit::Dependencies{
        .repository = std::make_shared<SalesRepositoryImpl>(storeAccess()),
        .signedInUser = [&] { return std::optional<User>(signedIn); },
        .ensureBusinessDay = [](const QString&) { return Result<QString>(QStringLiteral("1")); },
        .store = storeAccess(),
        .activityLog = &ActivityLogger::instance(),
    });
    cubit.loadSales();
    ASSERT_TRUE(waitUntilLoaded(cubit));
    // Both are midnight of the same day, which a bulk delete takes as that whole day and not as an
    // empty span.
    const std::optional<QDateTime> from = QDateTime(day, QTime(0, 0)), to = QDateTime(day, QTime(0, 0));

    // A cashier is refused both, and nothing goes.
    EXPECT_FALSE(cubit.deleteSale(QStringLiteral("SINV-250600002")).has_value());
    EXPECT_FALSE(cubit.deleteInvoices(from, to, {}).has_value());
    EXPECT_EQ(storedIds().size(), 4);

    signedIn.userType = UserType::manager;
    const QString noRange = QStringLiteral("A date range must be specified to delete invoices");
    const QString backwards = QStringLiteral("From Date is later than To Date: nothing was deleted");
    struct Case {
        const char* name;
        std::optional<QDateTime> start, end;
        QString message;
    };
    // A range that runs backwards holds no day: refused, never reported as deleted.
    for (const Case& c :
         {Case{"no dates", {}, {}, noRange}, Case{"start only", from, {}, noRange}, Case{"end only", {}, to, noRange},
          Case{"from later than to", QDateTime(day.addDays(1), QTime(0, 0)), to, backwards}}) {
        SCOPED_TRACE(c.name);
        // The text would match three of the four stored sales, so the unchanged count shows that
        // it cannot stand in for a missing or backwards range.
        const Result<void> refused = cubit.deleteInvoices(c.start, c.end, QStringLiteral("SINV"));
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().message, c.message);
        EXPECT_EQ(storedIds().size(), 4);
    }

    // The whole day goes, its refund and its last millisecond included,
    // whatever the search text; the days around it stay.
    ASSERT_TRUE(cubit.deleteInvoices(from, to, QStringLiteral("no such text")).has_value());
    EXPECT_EQ(storedIds(), (QStringList{"SINV-250600003", "SINV-250600001"}));
    ASSERT_TRUE(waitUntilLoaded(cubit));
    ASSERT_TRUE(cubit.deleteSale(QStringLiteral("SINV-250600001")).has_value());
    EXPECT_EQ(storedIds(), QStringList{"SINV-250600003"});
    // The length is part of the condition so that a settled list still showing the deleted sale
    // cannot end the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cubit.state().loading && cubit.state().sales.size() == 1; }, 5000));
    EXPECT_EQ(cubit.state().totals.documents, 1);
}

// A delete the list made itself is read back once: its activity entry, which
// comes a turn later, folds into that read instead of marking the list busy
// again after it has landed, when a tap on a card would find no card.
TEST_F(InvoiceCubitTest, ADeleteFromTheListIsReadBackOnceAndTheListStaysSettled) {
    // Deleting does not touch stored, so the list read back still holds both sales. The test
    // therefore judges the number of reads and the loading flag, not the content.
    auto repository = std::make_shared<FakeSalesRepository>();
    repository->stored = {sale(QStringLiteral("SINV-250600002"), QDateTime(kDay, QTime(12, 0)), {line("P1", "Tea")}),
                          sale(QStringLiteral("SINV-250600001"), QDateTime(kDay, QTime(9, 0)), {line("P1", "Tea")})};
    InvoiceCubit cubit(InvoiceCubit::Dependencies{
        .repository = repository,
        .signedInUser =
            [] {
                return std::optional<User>(User{
                    .username = QStringLiteral("mona"), .name = QStringLiteral("Mona"), .userType = UserType::manager});
            },
        .ensureBusinessDay = [](const QString&) { return Result<QString>(QStringLiteral("1")); },
        .store = storeAccess(),
        .activityLog = &ActivityLogger::instance(),
    });
    cubit.loadSales();
    ASSERT_TRUE(waitUntilLoaded(cubit));

    int busyAfterLanding = 0;
    bool landed = false;
    QObject::connect(&cubit, &InvoiceCubit::stateChanged, &cubit, [&](const InvoiceState& state) {
        // Tested before landed is updated, so the loading state of the expected read is not
        // counted. Loading then settled gives 0; a further loading state after that gives 1.
        if (state.loading && landed) ++busyAfterLanding;
        landed = landed || !state.loading;
    });
    // Takes the first load out of the count, leaving just the reads that the delete causes.
    repository->reads = 0;
    ASSERT_TRUE(cubit.deleteSale(QStringLiteral("SINV-250600002")).has_value());
    EXPECT_TRUE(cubit.state().loading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return landed; }, 5000));
    // The late activity entry needs turns of the event loop to arrive, and a stray read needs time
    // to start. Checking as soon as the list lands would pass before either could happen.
    for (int turn = 0; turn < 20; ++turn) processEvents();
    QTest::qWait(50);
    EXPECT_EQ(repository->reads, 1);
    EXPECT_EQ(busyAfterLanding, 0);
    EXPECT_FALSE(cubit.state().loading);
}
