/*
 * Checks how the analytics state holder turns a set of repository reads into the states it
 * publishes. Most tests start a load against a fake repository, run the event loop until the
 * load's future finishes, then compare the emitted kinds, the recorded calls and the final state.
 * The fake answers from worker threads, can fail chosen operations and can hold a summary read at
 * a semaphore, which lets a test decide which load ends first. The clock is fixed for these tests,
 * so default periods are exact. The last test runs on a real store and compares reads on one
 * thread with reads on the default pool.
 */
#include "features/analytics/state/arp_cubit.h"

#include "core/analytics/arp_rows.h"
#include "features/analytics/data/arp_repository_impl.h"
#include "support/test_persistence.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <mutex>
#include <thread>

namespace {

QDateTime at(const char* text) { return parseIsoTimestamp(QLatin1String(text)); }

// The id fills both text fields and the numbers are constant, so an expected product can be
// rebuilt from its id alone.
ProductPerformanceModel product(const char* id) { return {QLatin1String(id), QLatin1String(id), 1, 1, 0, 0}; }

template <class Key>
ArpAmounts<Key> amounts(const Key& key, double amount) {
    ArpAmounts<Key> out;
    out.add(key, amount);
    return out;
}

// Each operation gives a value of its own, so a test can see which one
// filled which field, or fails when it is named in `failing`. Records every
// call with its arguments and whether it ran on the UI thread.
class FakeArpRepository final : public ArpRepository {
public:
    // Worker threads read this set without the lock, so change it only while no load is running.
    QSet<QString> failing;
    // The amounts differ from each other, so a value copied into the wrong summary field is
    // noticed. Two of the three transactions are refunds, marked by invoiceTypeIndex 1, while
    // totalInvoices is 7, which keeps the two sources of counts apart.
    std::optional<DailyReport> report = [] {
        DailyReport day;
        day.grossSales = 500;
        day.totalRefunds = 40;
        day.netSales = 455;
        day.totalInvoices = 7;
        day.netProfit = 300;
        day.vatAmount = 59.35;
        day.totalDiscounts = 12;
        Sale refund;
        refund.invoiceTypeIndex = 1;
        day.transactions = {Sale{}, refund, refund};
        return day;
    }();
    // A summary read whose start is this waits for `gate`.
    std::optional<QDateTime> gatedStart;
    // Starts without permits, so a gated read blocks its worker thread until the test releases it;
    // one release lets one read through.
    QSemaphore gate;
    // Released by each read of the lowest stocks.
    QSemaphore stocksRead;

    // Returns a copy made under the lock, since workers may still be appending.
    QStringList calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    bool anyOnUiThread() const {
        std::lock_guard lock(m_mutex);
        return m_onUiThread;
    }

    Result<ArpSummaryModel> getSummary(const QDateTime& start, const QDateTime& end) override {
        // The wait comes before answer(), so a held summary read appears in calls() only after the
        // gate has opened.
        if (gatedStart && start == *gatedStart) gate.acquire();
        ArpSummaryModel summary;
        // The start's day of the month serves as a marker of which load filled the state: a period
        // from 2 February gives 2.
        summary.invoiceCount = start.date().day();
        return answer("getSummary", period(start, end), summary);
    }
    Result<Products> getTopProducts(const QDateTime& start, const QDateTime& end, int limit) override {
        return answer("getTopProducts", period(start, end) + QStringLiteral(" %1").arg(limit),
                      Products{product("top")});
    }
    Result<Products> getTopProductsForMonth(const QString& month) override {
        return answer("getTopProductsForMonth", month, Products{});
    }
    Result<Products> getSlowMovingProducts(const QDateTime& start, const QDateTime& end, int limit) override {
        return answer("getSlowMovingProducts", period(start, end) + QStringLiteral(" %1").arg(limit),
                      Products{product("slow")});
    }
    Result<ArpAmounts<QString>> getDailySales(const QDateTime& start, const QDateTime& end) override {
        return answer("getDailySales", period(start, end), amounts<QString>("daily", 1));
    }
    Result<ArpAmounts<int>> getHourlySales(const QDateTime& start, const QDateTime& end) override {
        return answer("getHourlySales", period(start, end), amounts(7, 2));
    }
    Result<ArpAmounts<QString>> getMonthlySales(const QDateTime& start, const QDateTime& end) override {
        return answer("getMonthlySales", period(start, end), amounts<QString>("monthly", 3));
    }
    Result<ArpAmounts<QString>> getYearlySales(const QDateTime& start, const QDateTime& end) override {
        return answer("getYearlySales", period(start, end), amounts<QString>("yearly", 4));
    }
    Result<ArpAmounts<QString>> getSalesByCategory(const QDateTime& start, const QDateTime& end) override {
        return answer("getSalesByCategory", period(start, end), amounts<QString>("category", 5));
    }
    Result<ArpAmounts<QString>> getPaymentMethodSales(const QDateTime& start, const QDateTime& end) override {
        return answer("getPaymentMethodSales", period(start, end), amounts<QString>("payment", 6));
    }
    Result<QList<CashierPerformanceModel>> getCashierPerformance(const QDateTime& start,
                                                                 const QDateTime& end) override {
        return answer("getCashierPerformance", period(start, end),
                      QList<CashierPerformanceModel>{{QStringLiteral("cashier"), 1, 1, 1}});
    }
    Result<QList<ArpInventoryRow>> getInventoryDepletionReport() override {
        auto rows = answer("getInventoryDepletionReport", {}, QList<ArpInventoryRow>{{"inv", "inv", 0, 5}});
        // Released after answer() has recorded the call, and also when the read fails. Tests that
        // do not acquire it just leave the permits unused.
        stocksRead.release();
        return rows;
    }
    Result<Products> getTopProductsForSession(const QString& sessionId, int limit) override {
        return answer("getTopProductsForSession", sessionId + QStringLiteral(" %1").arg(limit),
                      Products{product("dayTop")});
    }
    Result<ArpAmounts<int>> getHourlySalesForSession(const QString& sessionId) override {
        return answer("getHourlySalesForSession", sessionId, amounts(3, 9));
    }
    Result<ArpAmounts<QString>> getCategorySalesForSession(const QString& sessionId) override {
        return answer("getCategorySalesForSession", sessionId, amounts<QString>("dayCategory", 8));
    }
    Result<std::optional<DailyReport>> getReportForSession(const QString& sessionId) override {
        // An empty report is still a successful answer, which is a different case from a failing
        // read.
        return answer("getReportForSession", sessionId, report);
    }

private:
    static QString period(const QDateTime& start, const QDateTime& end) {
        // Both bounds keep their milliseconds, so the recorded text shows exactly how a period was
        // widened.
        return isoTimestamp(start) + QLatin1Char('|') + isoTimestamp(end);
    }

    template <class T>
    Result<T> answer(const char* operation, const QString& args, T value) {
        const QString name = QLatin1String(operation);
        {
            // Reads run in parallel, so the list and the flag change under the lock.
            std::lock_guard lock(m_mutex);
            m_calls << (args.isEmpty() ? name : name + QLatin1Char(' ') + args);
            // Once set, the flag stays set: a single call on the UI thread is enough to fail the
            // check.
            m_onUiThread = m_onUiThread || QThread::currentThread() == QCoreApplication::instance()->thread();
        }
        // The call is recorded before this point, so failed operations appear in calls() too.
        if (failing.contains(name)) return fail(CacheFailure(name + QStringLiteral(" failed")));
        return value;
    }

    // Mutable so that the const getters can lock it.
    mutable std::mutex m_mutex;
    QStringList m_calls;
    bool m_onUiThread = false;
};

// Runs the event loop until the load has published, as the UI thread would.
void waitFor(const QFuture<void>& load) {
    QElapsedTimer timer;
    timer.start();
    // A load that never ends fails the test after 20 seconds instead of hanging the run.
    while (!load.isFinished() && timer.elapsed() < 20000) {
        // States are expected on this thread, so blocking on the future could hold up the very
        // delivery being waited for. Short loops of 2 ms keep events moving.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A fatal assertion in a helper leaves only the helper, so the calling test carries on after
    // this failure.
    ASSERT_TRUE(load.isFinished());
}

QString kindOf(const ArpState& state) {
    if (std::holds_alternative<ArpInitial>(state)) return QStringLiteral("Initial");
    if (std::holds_alternative<ArpLoading>(state)) return QStringLiteral("Loading");
    // The message name is part of the text, so tests can tell errors apart by comparing strings.
    if (const auto* error = std::get_if<ArpError>(&state)) return QStringLiteral("Error ") + arpMsgName(error->msg);
    return QStringLiteral("Loaded");
}

// The default period under the fixed clock, in the form the fake records.
const QString kPeriod = QStringLiteral("2025-03-01T00:00:00.000|2025-03-31T23:59:59.999");

}  // namespace

class ArpCubitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default period counts back from now, so a fixed time is what lets tests compare it
        // exactly.
        Clock::setFixed(at("2025-03-31T15:20:00.000"));
        m_cubit = std::make_unique<ArpCubit>(ArpCubit::Dependencies{m_repo});
        // Connected without a receiver object, so the lambda runs directly in the emitting thread.
        // That is what makes the thread check below meaningful.
        QObject::connect(m_cubit.get(), &ArpCubit::stateChanged, [this](const ArpState& state) {
            m_emitted << kindOf(state);
            m_emittedOnUiThread = m_emittedOnUiThread && QThread::currentThread() == qApp->thread();
        });
    }
    void TearDown() override {
        // The holder goes first: it waits for its reads, which then finish under the fixed clock
        // and while the fixture's members still exist.
        m_cubit.reset();
        Clock::reset();
    }

    const ArpLoaded& loaded() const {
        // When the state is of another kind, the failure is recorded and this empty value is
        // returned, so the caller's comparisons go on without a null pointer.
        static const ArpLoaded none;
        const auto* state = std::get_if<ArpLoaded>(&m_cubit->state());
        EXPECT_NE(state, nullptr) << kindOf(m_cubit->state()).toStdString();
        return state ? *state : none;
    }
    QStringList callsNamed(const QString& name) const {
        // Matches the bare name or the name followed by a space. A plain prefix test would also
        // count getTopProductsForSession as getTopProducts.
        QStringList out;
        for (const QString& call : m_repo->calls())
            if (call == name || call.startsWith(name + QLatin1Char(' '))) out << call;
        return out;
    }

    std::shared_ptr<FakeArpRepository> m_repo = std::make_shared<FakeArpRepository>();
    std::unique_ptr<ArpCubit> m_cubit;
    QStringList m_emitted;
    bool m_emittedOnUiThread = true;
};

TEST_F(ArpCubitTest, StartsInitialAndLoadsTheLastThirtyDaysOffTheUiThread) {
    EXPECT_EQ(kindOf(m_cubit->state()), QStringLiteral("Initial"));
    // Creating the holder must not read anything.
    EXPECT_TRUE(m_repo->calls().isEmpty());

    waitFor(m_cubit->loadAnalytics());
    EXPECT_EQ(m_emitted, (QStringList{"Loading", "Loaded"}));
    EXPECT_FALSE(m_repo->anyOnUiThread());
    EXPECT_TRUE(m_emittedOnUiThread);

    // Thirty days before 15:20 is the 1st at 15:20, widened to whole days.
    EXPECT_EQ(m_cubit->startDate(), at("2025-03-01T00:00:00.000"));
    EXPECT_EQ(m_cubit->endDate(), at("2025-03-31T23:59:59.999"));
    QStringList calls = m_repo->calls();
    // Parallel reads are recorded in varying order, so the lists are compared sorted. The numbers
    // after some periods are the row limits: 5 for slow products and 10 for top ones.
    calls.sort();
    EXPECT_EQ(
        calls,
        (QStringList{"getCashierPerformance " + kPeriod, "getDailySales " + kPeriod, "getHourlySales " + kPeriod,
                     "getInventoryDepletionReport", "getMonthlySales " + kPeriod, "getPaymentMethodSales " + kPeriod,
                     "getSalesByCategory " + kPeriod, "getSlowMovingProducts " + kPeriod + " 5",
                     "getSummary " + kPeriod, "getTopProducts " + kPeriod + " 10", "getYearlySales " + kPeriod}));

    const ArpLoaded& state = loaded();
    EXPECT_EQ(state.summary.invoiceCount, 1);
    EXPECT_EQ(state.topProducts, QList<ProductPerformanceModel>{product("top")});
    EXPECT_EQ(state.dailySales, amounts<QString>("daily", 1));
    // The trend and the daily sales hold the same figures although the list above has only one
    // getDailySales call.
    EXPECT_EQ(state.dailyTrend, amounts<QString>("daily", 1));
    EXPECT_EQ(state.hourlySales, amounts(7, 2));
    EXPECT_EQ(state.categorySales, amounts<QString>("category", 5));
    EXPECT_EQ(state.monthlySales, amounts<QString>("monthly", 3));
    EXPECT_EQ(state.yearlySales, amounts<QString>("yearly", 4));
    EXPECT_EQ(state.paymentMethodSales, amounts<QString>("payment", 6));
    EXPECT_EQ(state.slowMovingProducts, QList<ProductPerformanceModel>{product("slow")});
    EXPECT_EQ(state.inventoryReport.size(), 1);
    EXPECT_EQ(state.cashierPerformance.size(), 1);
}

TEST_F(ArpCubitTest, BoundsWidenToWholeDaysWhateverTheirTimes) {
    // The start is later in the day than the end. After widening, the period runs from midnight to
    // the last millisecond of that day.
    waitFor(m_cubit->loadAnalytics(at("2025-03-31T14:30:00.000"), at("2025-03-31T10:00:00.000")));
    EXPECT_EQ(callsNamed("getSummary"), QStringList{"getSummary 2025-03-31T00:00:00.000|2025-03-31T23:59:59.999"});
}

TEST_F(ArpCubitTest, TheFirstFailingDecidingReadNamesTheErrorAndOthersBecomeEmpty) {
    // The field day selects a load for one day instead of a period; expected is the text kindOf
    // gives.
    struct Case {
        QSet<QString> failing;
        bool day;
        QString expected;
    };
    // The failing sets overlap to fix the order of precedence. With all three deciding reads
    // failing, the summary names the error; without it the products do, then the daily sales. For
    // a day the report comes before its top products. The last two cases fail the remaining reads
    // together and must still load.
    const QList<Case> cases{
        {{"getSummary", "getTopProducts", "getDailySales"}, false, "Error ArpMsg.loadDataFailed"},
        {{"getTopProducts", "getDailySales"}, false, "Error ArpMsg.loadProductsFailed"},
        {{"getDailySales"}, false, "Error ArpMsg.loadDailySalesFailed"},
        {{"getReportForSession", "getTopProductsForSession"}, true, "Error ArpMsg.loadDayDataFailed"},
        {{"getTopProductsForSession"}, true, "Error ArpMsg.loadProductsFailed"},
        {{"getHourlySales", "getSalesByCategory", "getMonthlySales", "getYearlySales", "getPaymentMethodSales",
          "getSlowMovingProducts", "getInventoryDepletionReport", "getCashierPerformance"},
         false,
         "Loaded"},
        {{"getHourlySalesForSession", "getCategorySalesForSession", "getPaymentMethodSales", "getSlowMovingProducts",
          "getInventoryDepletionReport", "getCashierPerformance"},
         true,
         "Loaded"},
    };
    for (const auto& c : cases) {
        m_repo->failing = c.failing;
        const std::optional<QString> day = c.day ? std::optional<QString>("1741590000000") : std::nullopt;
        waitFor(m_cubit->loadAnalytics(std::nullopt, std::nullopt, day));
        EXPECT_EQ(kindOf(m_cubit->state()), c.expected) << c.expected.toStdString();
        // Only the cases that end as Loaded get here: each failed read leaves its field empty.
        if (const auto* state = std::get_if<ArpLoaded>(&m_cubit->state())) {
            EXPECT_TRUE(state->hourlySales.isEmpty() && state->categorySales.isEmpty() &&
                        state->monthlySales.isEmpty() && state->yearlySales.isEmpty() &&
                        state->paymentMethodSales.isEmpty() && state->slowMovingProducts.isEmpty() &&
                        state->inventoryReport.isEmpty() && state->cashierPerformance.isEmpty());
            // The deciding reads succeeded, so their fields must be filled.
            EXPECT_FALSE(state->topProducts.isEmpty());
            EXPECT_FALSE(state->dailySales.isEmpty());
        }
    }

    m_repo->failing.clear();
    // The report read now succeeds but finds nothing, which has an error of its own, apart from
    // loadDayDataFailed.
    m_repo->report.reset();
    waitFor(m_cubit->loadAnalytics(std::nullopt, std::nullopt, QStringLiteral("1741590000000")));
    EXPECT_EQ(kindOf(m_cubit->state()), QStringLiteral("Error ArpMsg.noDataForDay"));
}

TEST_F(ArpCubitTest, ADayLoadsItsOwnFiguresAndThePeriodsSharedOnes) {
    waitFor(m_cubit->loadAnalytics(at("2025-03-01T09:00:00.000"), at("2025-03-31T09:00:00.000"),
                                   QStringLiteral("1741590000000")));
    const ArpLoaded& state = loaded();
    ArpSummaryModel summary;
    // Some report values fill two fields: the 7 invoices are also the customer count, the 40 of
    // refunds also the refund amount, and the net profit of 300 also the gross profit.
    summary.invoiceCount = 7;
    summary.totalRefunds = 40;
    summary.refundAmount = 40;
    summary.netProfit = 300;
    summary.grossRevenue = 500;
    // The day's own figures, as its report has them; only the comparisons stay 0.
    summary.refundCount = 2;
    summary.grossProfit = 300;
    summary.customerCount = 7;
    summary.vatAmount = 59.35;
    summary.discountAmount = 12;
    summary.netSales = 455;
    EXPECT_EQ(state.summary, summary);
    // A day has one daily entry, its net sales of 455 under kDayKey, built from the report without
    // a getDailySales call.
    EXPECT_EQ(state.dailySales, amounts(ArpCubit::kDayKey, 455.0));
    EXPECT_EQ(state.topProducts, QList<ProductPerformanceModel>{product("dayTop")});
    EXPECT_EQ(state.hourlySales, amounts(3, 9));
    EXPECT_EQ(state.categorySales, amounts<QString>("dayCategory", 8));
    // These three series have no meaning for a single day and are not read.
    EXPECT_TRUE(state.dailyTrend.isEmpty());
    EXPECT_TRUE(state.monthlySales.isEmpty());
    EXPECT_TRUE(state.yearlySales.isEmpty());
    // Payment methods still come from the period around the day, as do the slow products and the
    // cashiers.
    EXPECT_EQ(state.paymentMethodSales, amounts<QString>("payment", 6));

    QStringList calls = m_repo->calls();
    calls.sort();
    // The exact list also proves that the period's summary, products and series were not read and
    // then thrown away.
    EXPECT_EQ(calls,
              (QStringList{"getCashierPerformance " + kPeriod, "getCategorySalesForSession 1741590000000",
                           "getHourlySalesForSession 1741590000000", "getInventoryDepletionReport",
                           "getPaymentMethodSales " + kPeriod, "getReportForSession 1741590000000",
                           "getSlowMovingProducts " + kPeriod + " 5", "getTopProductsForSession 1741590000000 10"}));
}

TEST_F(ArpCubitTest, RefreshRepeatsTheLastRequestAndAPeriodAloneForgetsTheDay) {
    waitFor(m_cubit->loadAnalytics(at("2025-03-01T00:00:00.000"), at("2025-03-31T00:00:00.000"), QStringLiteral("D")));
    waitFor(m_cubit->refreshData());
    EXPECT_EQ(callsNamed("getReportForSession"), (QStringList{"getReportForSession D", "getReportForSession D"}));
    // Refreshing a day must repeat the day, not fall back to its period.
    EXPECT_TRUE(callsNamed("getSummary").isEmpty());

    // Leaving out the day argument clears the remembered day. The end comes out as 31 March, which
    // both the clock's today and the previous request's end would give.
    waitFor(m_cubit->loadAnalytics(at("2025-02-01T00:00:00.000"), std::nullopt));
    EXPECT_FALSE(m_cubit->sessionId().has_value());
    waitFor(m_cubit->refreshData());
    EXPECT_EQ(callsNamed("getSummary"), (QStringList{"getSummary 2025-02-01T00:00:00.000|2025-03-31T23:59:59.999",
                                                     "getSummary 2025-02-01T00:00:00.000|2025-03-31T23:59:59.999"}));

    // An empty day id is no day: the period loads, and so does its refresh.
    waitFor(m_cubit->loadAnalytics(std::nullopt, std::nullopt, QString()));
    waitFor(m_cubit->refreshData());
    // The holder keeps the empty id as it was given; a missing id would fail this comparison.
    EXPECT_EQ(m_cubit->sessionId(), QString());
    // Two more summaries join the two above, while the day's report stays at its earlier two
    // reads.
    EXPECT_EQ(callsNamed("getSummary").size(), 4);
    EXPECT_EQ(callsNamed("getReportForSession").size(), 2);
}

TEST_F(ArpCubitTest, EveryLoadPublishesLoadingEvenWhenItFailsTheSameWay) {
    m_repo->failing = {"getSummary"};
    waitFor(m_cubit->loadAnalytics());
    waitFor(m_cubit->refreshData());
    // The Loading between two equal errors is what shows that the refresh did something.
    EXPECT_EQ(m_emitted,
              (QStringList{"Loading", "Error ArpMsg.loadDataFailed", "Loading", "Error ArpMsg.loadDataFailed"}));
}

TEST_F(ArpCubitTest, TheLoadThatFinishesLastStays) {
    // Only the January load stops at the gate, so the February one can overtake it.
    m_repo->gatedStart = at("2025-01-01T00:00:00.000");
    const QFuture<void> slow = m_cubit->loadAnalytics(at("2025-01-01T00:00:00.000"), at("2025-01-31T00:00:00.000"));
    waitFor(m_cubit->loadAnalytics(at("2025-02-02T00:00:00.000"), at("2025-02-28T00:00:00.000")));
    EXPECT_EQ(loaded().summary.invoiceCount, 2);
    // Proves the overlap: had January finished already, the rest would not test the order of
    // finishing.
    EXPECT_FALSE(slow.isFinished());

    m_repo->gate.release();
    waitFor(slow);
    // January was asked for first but ends last, so its 1 replaces February's 2. The order of
    // finishing decides, not the order of the requests.
    EXPECT_EQ(loaded().summary.invoiceCount, 1);
    // The second load begins while the state is already Loading, and no second Loading is emitted.
    EXPECT_EQ(m_emitted, (QStringList{"Loading", "Loaded", "Loaded"}));
}

// The lowest stocks are read beside the period's figures, not after them:
// on a store their scan of the catalogue is tens of milliseconds.
TEST_F(ArpCubitTest, ThePeriodsLowestStocksAreReadWhileItsFiguresAreStillBeingRead) {
    // This is the start of the default period, so the load below is held at its summary read.
    m_repo->gatedStart = at("2025-03-01T00:00:00.000");
    const QFuture<void> load = m_cubit->loadAnalytics();
    // With the summary held, this succeeds only if the stocks are read without waiting for it.
    // Otherwise it gives up after 10 seconds.
    const bool readBeside = m_repo->stocksRead.tryAcquire(1, 10000);
    // The gate opens before the result is checked, so the load can finish even when the check
    // fails.
    m_repo->gate.release();
    waitFor(load);
    EXPECT_TRUE(readBeside);
    EXPECT_EQ(loaded().inventoryReport.size(), 1);
    EXPECT_EQ(callsNamed("getInventoryDepletionReport").size(), 1);
}

TEST_F(ArpCubitTest, AClosedHolderPublishesNothingAndWaitsForItsReadsWhenDestroyed) {
    m_repo->gatedStart = at("2025-03-01T00:00:00.000");
    const QFuture<void> load = m_cubit->loadAnalytics();
    // Closed while the summary read is held. The future still finishes, but the result is dropped
    // and no Loaded follows.
    m_cubit->close();
    m_repo->gate.release();
    waitFor(load);
    EXPECT_EQ(m_emitted, QStringList{"Loading"});

    // Destroyed with a read still waiting: it ends before the holder goes.
    waitFor(m_cubit->loadAnalytics());
    // A load requested after close finishes without a summary read. Such a read would block,
    // because the gate has no permit left and the start still matches.
    EXPECT_EQ(m_emitted, QStringList{"Loading"});
    // Its signal is not connected, so its states do not reach m_emitted.
    auto another = std::make_unique<ArpCubit>(ArpCubit::Dependencies{m_repo});
    another->loadAnalytics();
    // The gate must open from another thread, because the reset below blocks this one until the
    // held read ends. The 100 ms give the destructor time to start waiting.
    std::thread opener([this] {
        QThread::msleep(100);
        m_repo->gate.release();
    });
    another.reset();
    opener.join();
    // One read from the first load and one from the destroyed holder, which was recorded only
    // after the gate opened.
    EXPECT_EQ(callsNamed("getSummary").size(), 2);
}

class ArpCubitOnStoreTest : public PersistenceTest {};

TEST_F(ArpCubitOnStoreTest, ReadsOneAfterTheOtherGiveWhatParallelReadsGive) {
    using namespace ArpRows;
    product(db(), "A", "Cola", "Drinks", 3);
    product(db(), "B", "Chips", QVariant(), 1);
    // Spreads the sales over 28 days and the hours from 8 to 19, with refunds, missing payment
    // methods and a product without a category, so each grouping has several rows to compare.
    for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("S%1").arg(i);
        sale(db(), {.id = id,
                    .total = 10.0 + i,
                    .createdAt = QStringLiteral("2025-03-%1T%2:15:00.000")
                                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                     .arg(8 + i % 12, 2, 10, QLatin1Char('0')),
                    .refund = i % 9 == 8,
                    .method = i % 3 ? QVariant("mada") : QVariant()});
        line(db(), id, i % 2 ? "A" : "B", i % 2 ? "Cola" : "Chips", 1 + i % 3, 10.0 + i, 2);
    }
    // Gives back a copy of the state, since the holder is destroyed when the lambda returns.
    const auto loadWith = [this](QThreadPool* pool) {
        ArpCubit cubit(ArpCubit::Dependencies{std::make_shared<ArpRepositoryImpl>(store()), pool});
        waitFor(cubit.loadAnalytics(at("2025-03-01T00:00:00.000"), at("2025-03-31T00:00:00.000")));
        return cubit.state();
    };
    QThreadPool single;
    // One thread forces the reads to run one after the other.
    single.setMaxThreadCount(1);
    const ArpState inSequence = loadWith(&single);
    // Fatal because std::get below would throw on any other kind of state.
    ASSERT_EQ(kindOf(inSequence), QStringLiteral("Loaded"));
    // Refunds are those where i % 9 is 8, namely 8, 17, 26 and 35, so 40 sales leave 36 invoices.
    EXPECT_EQ(std::get<ArpLoaded>(inSequence).summary.invoiceCount, 36);
    // A null pool leaves the choice to the holder. Comparing the whole state covers every field,
    // so a result that depends on the order of reads would show.
    EXPECT_EQ(loadWith(nullptr), inSequence);
}
