#pragma once

#include "core/data/persistence/store_access.h"
#include "features/stock_summary/state/stock_summary_state.h"

#include <QFutureWatcher>
#include <QObject>

#include <expected>
#include <functional>

// The stock valuation of one visit of its page: computed once per load from
// the catalogue and the stored sales, kept by nobody after the page closes.
class StockSummaryCubit final : public QObject {
    Q_OBJECT
public:
    // Whether the signed-in user may see the store's stock values and costs.
    using AccessCheck = std::function<bool()>;

    static inline const QString kNotAllowedMessage = QStringLiteral("Only managers can view the stock summary");

    StockSummaryCubit(StoreAccess store, AccessCheck mayViewStockValues, QObject* parent = nullptr);
    ~StockSummaryCubit() override;

    const StockSummaryState& state() const { return m_state; }

    // Reads the figures off the UI thread and emits Loading, then Loaded or
    // Error. Does nothing once closed.
    void loadData();
    // Nothing is emitted after this; a read still running ends unseen.
    void close();
    bool isClosed() const { return m_closed; }

signals:
    void stateChanged(const StockSummaryState& state);

private:
    using Outcome = std::expected<StockSummaryFigures, QString>;

    void emitState(StockSummaryState state);
    void releaseFigures();
    void startRead();
    void readFinished();
    void fail(const QString& message);

    StoreAccess m_store;
    AccessCheck m_mayView;
    StockSummaryState m_state = StockSummaryInitial{};
    QFutureWatcher<Outcome> m_read;
    bool m_readAgain = false;
    bool m_closed = false;
};
