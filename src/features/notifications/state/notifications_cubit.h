#pragma once

#include "core/state/background_reload.h"
#include "features/notifications/state/notifications_states.h"

#include <QObject>
#include <QSet>

#include <functional>

// The stock alerts: one per product at or below its minimum stock, rebuilt
// from the low-stock holder's list, with read marks, a selection and a
// filter that last while the process runs.
class NotificationsCubit final : public QObject {
    Q_OBJECT
public:
    // Where a rebuild takes the products from: the low-stock holder's list,
    // handed over as it is held. The ones short of stock are picked from it.
    using ShortProducts = std::function<QList<Product>()>;

    // The products short of stock come from `shortProducts`; without a source
    // there are none.
    explicit NotificationsCubit(ShortProducts shortProducts = {}, QObject* parent = nullptr);
    ~NotificationsCubit() override;

    const NotificationsStates& state() const { return m_state; }
    const QList<NotifyItem>& items() const { return m_items; }
    const QSet<QString>& selectedIds() const { return m_selectedIds; }
    NotifyFilter selectedFilter() const { return m_selectedFilter; }
    int totalCount() const { return m_totalCount; }
    int unreadCount() const { return m_unreadCount; }
    int urgentCount() const { return m_urgentCount; }
    int readCount() const { return m_readCount; }

    // The list is made again from the source on a worker and replaces the
    // one shown when it is done: thousands of alerts at a supermarket's size
    // are no work for the turn that asked.
    void loadData();
    void filterData(NotifyFilter filter);
    // A product was just saved: its alert is replaced, or dropped when it is no longer short.
    void addItem(const Product& product);
    void markItemAsRead(const QString& id);
    void removeItem(const QString& id);
    void addSelected(const QString& id);
    void removeSelectedId(const QString& id);
    void markAllAsRead();
    void removeSelected();

    // Stops following the change notices.
    void close();

signals:
    void stateChanged(const NotificationsStates& state);

private:
    void recount();
    void emitList();
    void emitState(NotificationsStates state);

    std::optional<BackgroundReload<QList<NotifyItem>>::Read> takeRebuild();
    void putRebuilt(QList<NotifyItem> items);

    ShortProducts m_shortProducts;
    bool m_rebuildAsked = false;
    NotificationsStates m_state = NotificationsLoading{};
    QList<NotifyItem> m_items;
    QSet<QString> m_selectedIds;
    NotifyFilter m_selectedFilter = NotifyFilter::all;
    int m_totalCount = 0;
    int m_unreadCount = 0;
    int m_urgentCount = 0;
    int m_readCount = 0;
    QMetaObject::Connection m_changeSubscription;
    // Last: a rebuild still running is waited for before the rest goes.
    BackgroundReload<QList<NotifyItem>> m_rebuild;
};
