/*
 * Turns the state of four state holders and a background count of closed days into the badge texts
 * of the dashboard cards. A state holder's change is passed on as a signal naming the cards to
 * redraw, and the text is worked out only when asked for, from the holder's state at that moment.
 * The closed-day count is the exception: a worker reads it, and the last result is kept for later
 * calls.
 */
#include "features/dashboard/state/dashboard_counters.h"

#include "core/services/activity_logger.h"
#include "core/state/background_reload.h"
#include "core/state/worker_pools.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/notifications/state/notifications_cubit.h"
#include "features/products/state/product_cubit.h"
#include "features/stock/state/stock_cubit.h"

#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

QString dashboardCardTypeText(DashboardCardType type) {
    // Indexed by the enum's numeric value, so the order must match the declaration of
    // DashboardCardType; a value added there needs its name at the same position here.
    static const char* const names[] = {"sales",   "invoices", "products", "stockAlerts",  "stockSummary",
                                        "reports", "sessions", "settings", "notifications"};
    return QStringLiteral("DashboardCardType.") + QLatin1String(names[static_cast<int>(type)]);
}

DashboardCounters::DashboardCounters(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)) {
    using enum DashboardCardType;
    if (m_deps.invoices) {
        connect(m_deps.invoices, &InvoiceCubit::stateChanged, this, [this] {
            emit changed(sales);
            emit changed(invoices);
            emit changed(reports);
        });
    }
    if (m_deps.products) {
        connect(m_deps.products, &ProductCubit::stateChanged, this, [this] {
            emit changed(products);
            emit changed(stockSummary);
        });
    }
    // The products badge takes its number from the stock holder, so a stock change must announce
    // that card too.
    if (m_deps.stock)
        connect(m_deps.stock, &StockCubit::stateChanged, this, [this] {
            emit changed(stockAlerts);
            emit changed(products);
        });
    if (m_deps.alerts)
        connect(m_deps.alerts, &NotificationsCubit::stateChanged, this, [this] { emit changed(notifications); });
    // Connected before the first count starts, so that its end cannot be missed.
    connect(&m_count, &QFutureWatcherBase::finished, this, &DashboardCounters::countFinished);
    ActivityLogger::listen(this, [this](const QList<ActivityLog>&) { refreshClosedDays(); });
    refreshClosedDays();
}

DashboardCounters::~DashboardCounters() {
    // A count still running finds nobody to tell; it holds nothing of ours.
    m_count.disconnect(this);
}

QString DashboardCounters::netText(double net) {
    // Halves round away from zero: -2.5 gives "-3". Going through an integer drops the sign of a
    // negative zero, so -0.4 gives "0".
    const qint64 whole = std::llround(net);
    return QString::number(whole);
}

std::optional<QString> DashboardCounters::text(DashboardCardType type) const {
    auto number = [](qsizetype n) { return QString::number(n); };
    // Counted by the store over everything listed, not over the pages read.
    const SaleTotals totals = m_deps.invoices ? m_deps.invoices->state().totals : SaleTotals{};
    switch (type) {
        case DashboardCardType::sales:
            return number(totals.sales);
        case DashboardCardType::invoices:
            return number(totals.documents);
        case DashboardCardType::reports:
            return netText(totals.net);
        case DashboardCardType::products:
            // The store's active products, not the page or search the products
            // page left loaded.
            return number(m_deps.stock ? m_deps.stock->totalCount() : 0);
        case DashboardCardType::stockSummary:
            return number(m_deps.products ? m_deps.products->categories().size() : 0);
        case DashboardCardType::stockAlerts:
            // Low and sold-out products are added: 3 low and 2 out show "5".
            return number(m_deps.stock ? m_deps.stock->lowCount() + m_deps.stock->outCount() : 0);
        case DashboardCardType::notifications:
            return number(m_deps.alerts ? m_deps.alerts->totalCount() : 0);
        case DashboardCardType::sessions:
            // Reads 0 until the first count has arrived.
            return number(m_closedDays.value_or(0));
        case DashboardCardType::settings:
            return std::nullopt;
    }
    return std::nullopt;
}

void DashboardCounters::refreshClosedDays() {
    if (!m_deps.closedDayCount) return;
    if (m_counting) {
        // However many requests come during a count, they leave one flag: three activities cause a
        // single further read.
        m_countAgain = true;
        return;
    }
    m_counting = true;
    m_count.setFuture(QtConcurrent::run(
        &readPool(),
        [count = m_deps.closedDayCount, pending = std::make_shared<BackgroundWork::Hold>()] { return count(); }));
}

void DashboardCounters::countFinished() {
    m_counting = false;
    m_closedDays = m_count.result();
    // Set once, by the first result; later counts move only m_closedDays.
    if (!m_closedDaysAtOpen) {
        m_closedDaysAtOpen = m_closedDays;
        emit closedDaysAtOpenChanged();
    }
    emit changed(DashboardCardType::sessions);
    if (m_countAgain) {
        // Cleared before the restart, so that requests during the new count can set it again.
        m_countAgain = false;
        refreshClosedDays();
    }
}
