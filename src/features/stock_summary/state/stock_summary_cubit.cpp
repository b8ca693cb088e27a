#include "features/stock_summary/state/stock_summary_cubit.h"

#include "core/data/sqlite/sqlite_manager.h"
#include "core/logging/file_logger.h"
#include "core/state/release_off_thread.h"
#include "core/state/worker_pools.h"
#include "core/utils/money.h"
#include "features/stock_summary/data/stock_summary_query.h"

#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace {
const QString kSource = QStringLiteral("StockSummaryCubit");
}

StockSummaryCubit::StockSummaryCubit(StoreAccess store, AccessCheck mayViewStockValues, QObject* parent)
    : QObject(parent), m_store(std::move(store)), m_mayView(std::move(mayViewStockValues)) {
    connect(&m_read, &QFutureWatcherBase::finished, this, &StockSummaryCubit::readFinished);
}

StockSummaryCubit::~StockSummaryCubit() {
    close();
    // The read uses the store it was started on; let it end before the
    // store can go away with the rest of the process.
    m_read.waitForFinished();
    // The finished read keeps its own copy of the figures: the watcher lets
    // go of it here and the last copy goes on a worker, with the state's
    // share dropped first. Freed with the watcher, a hundred thousand
    // products held the window as the page closed.
    QFuture<Outcome> read = m_read.future();
    m_read.setFuture(QFuture<Outcome>());
    releaseFigures();
    readPool().start([read = std::move(read)]() mutable { read = QFuture<Outcome>(); });
}

void StockSummaryCubit::loadData() {
    if (m_closed) return;
    emitState(StockSummaryLoading{});
    // The figures show what every product cost: a cashier reaching the page
    // by some other way than the side bar gets no figures.
    if (!m_mayView || !m_mayView()) {
        FileLogger::warning(QStringLiteral("Stock summary refused: the user is not a manager"), kSource);
        emitState(StockSummaryError{kNotAllowedMessage});
        return;
    }
    // A second request while reading reads again after the first: it may
    // have been asked for because the data changed.
    if (m_read.isRunning()) {
        m_readAgain = true;
        return;
    }
    startRead();
}

void StockSummaryCubit::startRead() {
    m_readAgain = false;
    SqliteManager* store = nullptr;
    try {
        store = &m_store.get();
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
        return;
    }
    m_read.setFuture(QtConcurrent::run(&readPool(), [store]() -> Outcome {
        try {
            return store->read([](SqlOperations& ops) { return computeStockSummary(ops.connection()); });
        } catch (const DatabaseException& error) {
            return std::unexpected(error.message());
        } catch (const std::exception& error) {
            return std::unexpected(QString::fromUtf8(error.what()));
        }
    }));
}

void StockSummaryCubit::readFinished() {
    if (m_closed) return;
    if (m_readAgain) {
        startRead();
        return;
    }
    const Outcome outcome = m_read.result();
    if (!outcome) {
        fail(outcome.error());
        return;
    }
    FileLogger::debug(QStringLiteral("Stock summary: historic value ") +
                          Money::formatNumber(outcome->grandTotalHistoricValue) + QStringLiteral(", current value ") +
                          Money::formatNumber(outcome->grandTotalCurrentValue),
                      kSource);
    emitState(StockSummaryLoaded{outcome->categories, outcome->grandTotalHistoricValue, outcome->grandTotalCurrentValue,
                                 outcome->totalExpectedProfit});
}

void StockSummaryCubit::fail(const QString& message) {
    FileLogger::error(QStringLiteral("Stock summary failed: ") + message, message, kSource);
    emitState(StockSummaryError{message});
}

void StockSummaryCubit::close() { m_closed = true; }

void StockSummaryCubit::emitState(StockSummaryState state) {
    if (m_closed || state == m_state) return;
    releaseFigures();
    m_state = std::move(state);
    emit stateChanged(m_state);
}

void StockSummaryCubit::releaseFigures() {
    // A category lists every product it ever sold: a hundred thousand names
    // at a supermarket, freed on a worker unless the page still shows them.
    if (auto* loaded = std::get_if<StockSummaryLoaded>(&m_state)) releaseOffThread(std::move(loaded->categories), 1);
}
