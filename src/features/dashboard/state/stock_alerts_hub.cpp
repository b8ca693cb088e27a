/*
 * Passes load requests and the alert count through to replaceable hooks, on one shared instance
 * that is never deleted.
 */
#include "features/dashboard/state/stock_alerts_hub.h"

StockAlertsHub& StockAlertsHub::instance() {
    static StockAlertsHub* hub = new StockAlertsHub();
    return *hub;
}

void StockAlertsHub::setHooks(Hooks hooks) {
    m_hooks = std::move(hooks);
    // New hooks may bring another count, so listeners must ask again.
    emit alertsChanged();
}

void StockAlertsHub::loadStock() const {
    if (m_hooks.loadStock) m_hooks.loadStock();
}

void StockAlertsHub::loadAlerts() const {
    if (m_hooks.loadAlerts) m_hooks.loadAlerts();
}

int StockAlertsHub::alertCount() const { return m_hooks.alertCount ? m_hooks.alertCount() : 0; }
