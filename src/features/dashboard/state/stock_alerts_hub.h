#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>

// The one-shot alert raised when a product is saved at or below its minimum stock.
struct StockAlert {
    QString productName;
    int quantity = 0;
    bool outOfStock = false;  // set exactly when the quantity is 0
};
Q_DECLARE_METATYPE(StockAlert)

// The main window's line to the low-stock and stock-alert state holders.
// The catalogue plugs its holders in here (the loaders and the alert count)
// and reports what they emit; until it does, every load does nothing and the
// count is 0.
class StockAlertsHub final : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> loadStock;   // the low-stock holder's full reload
        std::function<void()> loadAlerts;  // the alert holder rebuilding its list
        std::function<int()> alertCount;   // the alert holder's total
    };

    static StockAlertsHub& instance();

    void setHooks(Hooks hooks);

    void loadStock() const;
    void loadAlerts() const;
    int alertCount() const;

    // Called by the holders' wiring.
    void reportStockReloaded() { emit stockReloaded(); }  // a reload ended successfully
    void reportAlertsChanged() { emit alertsChanged(); }  // any new state of the alert holder
    void reportAlert(const StockAlert& alert) { emit alertRaised(alert); }

signals:
    void stockReloaded();
    void alertsChanged();
    void alertRaised(const StockAlert& alert);

private:
    StockAlertsHub() = default;
    Hooks m_hooks;
};
