#pragma once

#include "core/services/activity_log.h"
#include "features/dashboard/state/dashboard_card_type.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class InvoiceCubit;
class NotificationsCubit;
class ProductCubit;
class StockCubit;
struct Sale;

// The live numbers on the home page's cards. Each follows the state holder
// that owns it; the closed-day count is read again after every activity.
// Lives as long as the page that shows it.
class DashboardCounters final : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        // Any of them may be missing; its counters then read 0.
        InvoiceCubit* invoices = nullptr;
        ProductCubit* products = nullptr;
        StockCubit* stock = nullptr;
        NotificationsCubit* alerts = nullptr;
        // The number of closed business days; runs on a worker thread.
        std::function<int()> closedDayCount;
    };

    explicit DashboardCounters(Dependencies dependencies, QObject* parent = nullptr);
    ~DashboardCounters() override;

    // The badge text of a card; nothing for a card without a badge.
    std::optional<QString> text(DashboardCardType type) const;
    // The first closed-day count read for this page; absent until it arrives.
    std::optional<int> closedDaysAtOpen() const { return m_closedDaysAtOpen; }
    // Whether a closed-day count is being read.
    bool isCounting() const { return m_counting; }

    // Reads the closed-day count again (folded into one read while one runs).
    void refreshClosedDays();

    // The net of sales minus refunds as the card shows it: whole riyals; a rounded zero has no minus sign.
    static QString netText(double net);

signals:
    void changed(DashboardCardType type);
    void closedDaysAtOpenChanged();

private:
    void countFinished();

    Dependencies m_deps;
    std::optional<int> m_closedDays;
    std::optional<int> m_closedDaysAtOpen;
    QFutureWatcher<int> m_count;
    bool m_counting = false;
    bool m_countAgain = false;
};
