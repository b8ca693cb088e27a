/*
 * Loads the analytics figures on pool threads and publishes them as a single state. loadAnalytics
 * settles the bounds and starts either a day load or a period load, whose reads each fill a slot
 * of their own. A shared count falls as reads end, and the last one queues finish on this object's
 * thread, where the slots become a loaded or an error state. The current state, the bounds and the
 * list of running reads are used on that thread alone, so they need no lock. Closing stops further
 * states, and destruction waits for the reads.
 */
#include "features/analytics/state/arp_cubit.h"

#include "core/utils/clock.h"

#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <functional>

QString arpMsgText(ArpMsg msg, bool english) {
    switch (msg) {
        case ArpMsg::loadDayDataFailed:
            return english ? QStringLiteral("Failed to load day data") : QStringLiteral("فشل تحميل بيانات اليوم");
        case ArpMsg::noDataForDay:
            return english ? QStringLiteral("No data found for this day")
                           : QStringLiteral("لم يتم العثور على بيانات لهذا اليوم");
        case ArpMsg::loadProductsFailed:
            return english ? QStringLiteral("Failed to load products") : QStringLiteral("فشل تحميل المنتجات");
        case ArpMsg::loadDataFailed:
            return english ? QStringLiteral("Failed to load data") : QStringLiteral("فشل تحميل البيانات");
        case ArpMsg::loadDailySalesFailed:
            return english ? QStringLiteral("Failed to load daily sales")
                           : QStringLiteral("فشل تحميل المبيعات اليومية");
    }
    // A value that no case handles gives an empty text. With no default label, compiler warnings
    // can point out a message added without a case.
    return {};
}

// These names are the same in both languages, unlike the texts above.
QString arpMsgName(ArpMsg msg) {
    switch (msg) {
        case ArpMsg::loadDayDataFailed:
            return QStringLiteral("ArpMsg.loadDayDataFailed");
        case ArpMsg::noDataForDay:
            return QStringLiteral("ArpMsg.noDataForDay");
        case ArpMsg::loadProductsFailed:
            return QStringLiteral("ArpMsg.loadProductsFailed");
        case ArpMsg::loadDataFailed:
            return QStringLiteral("ArpMsg.loadDataFailed");
        case ArpMsg::loadDailySalesFailed:
            return QStringLiteral("ArpMsg.loadDailySalesFailed");
    }
    return {};
}

// One load: its reads count down to the moment it can be published.
struct ArpCubit::Load {
    // One for the starter, so the count cannot reach zero while reads are still being started.
    std::atomic<int> pending{1};
    // Turns the reads into the state to publish; runs on the holder's thread.
    std::function<ArpState()> settle;
    // Carries no value, just the end of the load, whether it succeeded or not. If finish never
    // gets to run, destroying the promise cancels the future, so nobody waits on it for ever.
    QPromise<void> published;
};

// What the period load and the day load both read over the period.
struct ArpCubit::SharedReads {
    Result<ArpAmounts<QString>> paymentMethodSales;
    Result<ArpRepository::Products> slowMovingProducts;
    Result<QList<ArpInventoryRow>> inventoryReport;
    Result<QList<CashierPerformanceModel>> cashierPerformance;

    // A failed one of these is shown as nothing rather than failing the page.
    void fill(ArpLoaded& loaded) const {
        loaded.paymentMethodSales = paymentMethodSales.value_or(ArpAmounts<QString>{});
        loaded.slowMovingProducts = slowMovingProducts.value_or(ArpRepository::Products{});
        loaded.inventoryReport = inventoryReport.value_or(QList<ArpInventoryRow>{});
        loaded.cashierPerformance = cashierPerformance.value_or(QList<CashierPerformanceModel>{});
    }
};

// A period's figures come in one read, the period's sales and lines read once for all of them;
// the lowest stocks, which no period bounds, on a reader of their own beside it.
struct ArpCubit::PeriodReads {
    Result<ArpPeriodFigures> figures;
    Result<QList<ArpInventoryRow>> inventoryReport;

    // The order of the checks decides which message shows when several reads failed. Summary, top
    // products and daily sales are required; the figures after them turn empty on failure.
    ArpState settle() const {
        // Failure has two layers: the whole read may fail, for instance when startRead caught an
        // exception, or a single figure inside it may.
        if (!figures) return ArpError{ArpMsg::loadDataFailed};
        const ArpPeriodFigures& read = *figures;
        if (!read.summary) return ArpError{ArpMsg::loadDataFailed};
        if (!read.topProducts) return ArpError{ArpMsg::loadProductsFailed};
        if (!read.dailySales) return ArpError{ArpMsg::loadDailySalesFailed};
        ArpLoaded loaded;
        loaded.summary = *read.summary;
        loaded.topProducts = *read.topProducts;
        loaded.dailySales = *read.dailySales;
        loaded.hourlySales = read.hourlySales.value_or(ArpAmounts<int>{});
        loaded.categorySales = read.categorySales.value_or(ArpAmounts<QString>{});
        // The trend line and the daily chart show the same series in a period load.
        loaded.dailyTrend = *read.dailySales;
        loaded.monthlySales = read.monthlySales.value_or(ArpAmounts<QString>{});
        loaded.yearlySales = read.yearlySales.value_or(ArpAmounts<QString>{});
        // The temporary gathers the results so that period and day loads apply the same rule in
        // fill().
        SharedReads{read.paymentMethodSales, read.slowMovingProducts, inventoryReport, read.cashierPerformance}.fill(
            loaded);
        return loaded;
    }
};

// Deriving from SharedReads lets startShared write straight into this object's slots.
struct ArpCubit::DayReads : SharedReads {
    Result<std::optional<DailyReport>> report;
    Result<ArpRepository::Products> topProducts;
    Result<ArpAmounts<int>> hourlySales;
    Result<ArpAmounts<QString>> categorySales;

    ArpState settle() const {
        if (!report) return ArpError{ArpMsg::loadDayDataFailed};
        // A read that succeeded without finding a report gets its own message. Both this check and
        // the one before must pass before the double dereference below.
        if (!report->has_value()) return ArpError{ArpMsg::noDataForDay};
        if (!topProducts) return ArpError{ArpMsg::loadProductsFailed};
        const DailyReport& day = **report;
        // A day has no window to compare with; every other figure is the
        // day's own, as its daily report shows it.
        ArpLoaded loaded;
        loaded.summary.invoiceCount = day.totalInvoices;
        loaded.summary.totalRefunds = day.totalRefunds;
        loaded.summary.netProfit = day.netProfit;
        loaded.summary.grossRevenue = day.grossSales;
        loaded.summary.refundAmount = day.totalRefunds;
        // The day's report gives refunds as an amount, so their number is counted from its
        // transactions.
        loaded.summary.refundCount = static_cast<int>(
            std::ranges::count_if(day.transactions, [](const Sale& record) { return record.isRefund(); }));
        loaded.summary.grossProfit = day.netProfit;
        loaded.summary.customerCount = day.totalInvoices;
        loaded.summary.vatAmount = day.vatAmount;
        loaded.summary.discountAmount = day.totalDiscounts;
        loaded.summary.netSales = day.netSales;
        loaded.topProducts = *topProducts;
        // A day is one bar under a fixed key. The trend, monthly and yearly series are not set and
        // keep their defaults.
        loaded.dailySales.add(kDayKey, day.netSales);
        loaded.hourlySales = hourlySales.value_or(ArpAmounts<int>{});
        loaded.categorySales = categorySales.value_or(ArpAmounts<QString>{});
        fill(loaded);
        return loaded;
    }
};

// Members are initialised in the order they are declared, so m_ownPool has to be declared before
// m_pool, which takes its pointer. A pool passed in is used as it is, without changing its thread
// count.
ArpCubit::ArpCubit(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      m_repository(std::move(dependencies.repository)),
      m_ownPool(dependencies.pool ? nullptr : std::make_unique<QThreadPool>()),
      m_pool(dependencies.pool ? dependencies.pool : m_ownPool.get()) {
    if (m_ownPool) {
        // A period is two reads and a day four, plus the figures both share.
        m_ownPool->setMaxThreadCount(4);
        m_ownPool->setObjectName(QStringLiteral("analytics reads"));
    }
}

ArpCubit::~ArpCubit() {
    // Closing comes first, so nothing is emitted from here on.
    close();
    // Running reads still use `this` when they call release, so the object must outlive them.
    for (auto& read : m_running) read.waitForFinished();
}

// Reads under way run to their end and their futures still finish; only the state is held back.
void ArpCubit::close() { m_closed = true; }

QFuture<void> ArpCubit::loadAnalytics(std::optional<QDateTime> start, std::optional<QDateTime> end,
                                      std::optional<QString> sessionId) {
    auto load = std::make_shared<Load>();
    load->published.start();
    QFuture<void> published = load->published.future();
    // A closed holder returns a future that is already finished, so a caller waiting on it does
    // not hang.
    if (m_closed) {
        load->published.finish();
        return published;
    }
    emitState(ArpLoading{});

    const QDateTime now = Clock::now();
    // A bound comes from the argument, else from the previous load, else from the default window
    // that ends now.
    const QDateTime from = start ? *start : m_startDate ? *m_startDate : now.addSecs(-kDefaultPeriodSeconds);
    const QDateTime to = end ? *end : m_endDate ? *m_endDate : now;
    // Bounds are widened to whole local days: 3 March 14:00 to 5 March 09:00 becomes the start of
    // the 3rd to the end of the 5th. They are kept, so a later refresh covers the same days.
    m_startDate = from.toLocalTime().date().startOfDay();
    m_endDate = to.toLocalTime().date().endOfDay();
    // Unlike the bounds, the session is replaced on each call, so loading without one goes back to
    // the period figures.
    m_sessionId = std::move(sessionId);

    // An empty session id counts as none.
    if (m_sessionId && !m_sessionId->isEmpty()) loadDay(load, *m_sessionId, *m_startDate, *m_endDate);
    else loadPeriod(load, *m_startDate, *m_endDate);
    // Gives up the starter's share of the count, so it must come after all reads are started. If
    // they are already done, this call is the one that queues finish.
    release(load);
    return published;
}

// The members are passed by value, so loadAnalytics can overwrite them while it works.
QFuture<void> ArpCubit::refreshData() { return loadAnalytics(m_startDate, m_endDate, m_sessionId); }

// The slot is held by reference and must outlive the read. It does because the lambda keeps
// `load`, whose settle function owns the object the slot belongs to; settle therefore has to be
// assigned before the first read starts.
template <class Value, class Read>
void ArpCubit::startRead(const std::shared_ptr<Load>& load, Value& slot, Read read) {
    // Counted before the read is queued; a quick read could otherwise bring the count to zero
    // while others are still to be started.
    ++load->pending;
    m_running.append(QtConcurrent::run(m_pool, [this, load, &slot, read = std::move(read)] {
        try {
            slot = read();
        } catch (const std::exception& e) {
            // The repository reports its failures as values; this keeps a
            // stray exception from leaving the load waiting for ever.
            slot = fail(Failure(QString::fromUtf8(e.what())));
        }
        // Placed after the try block so that the count falls on success and on failure, and after
        // the slot is written, so the thread that settles sees the result.
        release(load);
    }));
}

void ArpCubit::startShared(const std::shared_ptr<Load>& load, SharedReads& reads, const QDateTime& start,
                           const QDateTime& end) {
    // The reads hold their own copy of the repository handle and do not reach it through `this`.
    const auto repo = m_repository;
    startRead(load, reads.paymentMethodSales, [repo, start, end] { return repo->getPaymentMethodSales(start, end); });
    startRead(load, reads.slowMovingProducts,
              [repo, start, end] { return repo->getSlowMovingProducts(start, end, 5); });
    startRead(load, reads.inventoryReport, [repo] { return repo->getInventoryDepletionReport(); });
    startRead(load, reads.cashierPerformance, [repo, start, end] { return repo->getCashierPerformance(start, end); });
}

void ArpCubit::loadPeriod(const std::shared_ptr<Load>& load, const QDateTime& start, const QDateTime& end) {
    auto reads = std::make_shared<PeriodReads>();
    // The lambda shares ownership of the reads, which keeps their slots alive until the load
    // itself is gone.
    load->settle = [reads] { return reads->settle(); };
    const auto repo = m_repository;
    startRead(load, reads->figures,
              [repo, start, end] { return Result<ArpPeriodFigures>(repo->getPeriodFigures(start, end, 10, 5)); });
    startRead(load, reads->inventoryReport, [repo] { return repo->getInventoryDepletionReport(); });
}

void ArpCubit::loadDay(const std::shared_ptr<Load>& load, const QString& sessionId, const QDateTime& start,
                       const QDateTime& end) {
    auto reads = std::make_shared<DayReads>();
    load->settle = [reads] { return reads->settle(); };
    const auto repo = m_repository;
    startRead(load, reads->report, [repo, sessionId] { return repo->getReportForSession(sessionId); });
    startRead(load, reads->topProducts, [repo, sessionId] { return repo->getTopProductsForSession(sessionId, 10); });
    startRead(load, reads->hourlySales, [repo, sessionId] { return repo->getHourlySalesForSession(sessionId); });
    startRead(load, reads->categorySales, [repo, sessionId] { return repo->getCategorySalesForSession(sessionId); });
    // These figures follow the date bounds and not the session, except the inventory, which takes
    // neither.
    startShared(load, *reads, start, end);
}

void ArpCubit::release(const std::shared_ptr<Load>& load) {
    // The decrement is atomic, so exactly one caller sees zero and finish runs once per load. With
    // two reads the count goes from 3 to 0, the starter's share included. The call is queued even
    // from this object's own thread, so loadAnalytics returns its future before finish runs.
    if (--load->pending > 0) return;
    // Results are handed back on the holder's own thread.
    QMetaObject::invokeMethod(
        this, [this, load] { finish(load); }, Qt::QueuedConnection);
}

void ArpCubit::finish(const std::shared_ptr<Load>& load) {
    // The read that queued this call may still be winding down and count as running; it then stays
    // listed for a later finish or the destructor.
    m_running.removeIf([](const QFuture<void>& read) { return read.isFinished(); });
    if (!m_closed) emitState(load->settle());
    // Finished after the state is emitted, so whoever waits on the future finds the new state in
    // place, and also when closed, so the wait ends.
    load->published.finish();
}

void ArpCubit::emitState(ArpState state) {
    // A state equal to the current one sends no signal, so a refresh that is started while loading
    // does not announce loading twice.
    if (m_closed || state == m_state) return;
    // Stored before the signal goes out, so a slot that asks for the current state gets the new
    // one.
    m_state = std::move(state);
    emit stateChanged(m_state);
}
