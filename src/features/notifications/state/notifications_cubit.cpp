/*
 * Keeps a list of stock alerts and publishes it through stateChanged, narrowed by the selected
 * filter. A product or product_stock change notice, or a direct call, asks for a rebuild:
 * takeRebuild supplies the work, and putRebuilt swaps the result in. The other mutators edit the
 * list or the selection in place. Code that changes the items must recount before it emits, so
 * that listeners reading the counters during the signal see numbers matching the new list.
 */
#include "features/notifications/state/notifications_cubit.h"

#include "core/logging/file_logger.h"
#include "core/state/release_off_thread.h"
#include "core/state/state_synchronizer.h"
#include "features/stock/state/stock_cubit.h"

#include <algorithm>

namespace {
const QString kSource = QStringLiteral("NotificationsCubit");

bool passes(const NotifyItem& item, NotifyFilter filter) {
    switch (filter) {
        case NotifyFilter::unread:
            return !item.isRead;
        case NotifyFilter::urgent:
            return item.priority == NotifyPriority::high;
        case NotifyFilter::all:
            break;
    }
    return true;
}
}  // namespace

// An empty source is replaced by one returning an empty list, because calling an empty
// std::function throws and takeRebuild calls it unchecked.
NotificationsCubit::NotificationsCubit(ShortProducts shortProducts, QObject* parent)
    : QObject(parent),
      m_shortProducts(shortProducts ? std::move(shortProducts) : ShortProducts([] { return QList<Product>(); })),
      m_rebuild([this] { return takeRebuild(); }, [this](QList<NotifyItem> items) { putRebuilt(std::move(items)); }) {
    qRegisterMetaType<NotificationsStates>();
    m_changeSubscription = StateSynchronizer::listen(this, [this](const DataChangeEvent& event) {
        if (event.entity != QLatin1String("product") && event.entity != QLatin1String("product_stock")) return;
        FileLogger::debug(QStringLiteral("NotificationsCubit auto-refreshing due to ") + event.entity +
                              QLatin1Char(' ') + event.action,
                          kSource);
        loadData();
    });
}

NotificationsCubit::~NotificationsCubit() { close(); }

// The state is stored before the signal goes out, so a slot calling state() sees the same value it
// was handed.
void NotificationsCubit::emitState(NotificationsStates state) {
    m_state = std::move(state);
    emit stateChanged(m_state);
}

// The counters cover the whole list, whatever the filter shows. With 5 items of which 2 are
// unread, the read count is 5 - 2 = 3; urgent items are counted whether read or not.
void NotificationsCubit::recount() {
    m_totalCount = static_cast<int>(m_items.size());
    m_unreadCount = static_cast<int>(
        std::count_if(m_items.cbegin(), m_items.cend(), [](const NotifyItem& i) { return !i.isRead; }));
    m_urgentCount = static_cast<int>(std::count_if(
        m_items.cbegin(), m_items.cend(), [](const NotifyItem& i) { return i.priority == NotifyPriority::high; }));
    m_readCount = m_totalCount - m_unreadCount;
}

void NotificationsCubit::emitList() {
    // Every item shown: the list itself, shared rather than copied item by item.
    if (m_selectedFilter == NotifyFilter::all) return emitState(NotificationsLoaded{m_items});
    QList<NotifyItem> shown;
    std::copy_if(m_items.cbegin(), m_items.cend(), std::back_inserter(shown),
                 [this](const NotifyItem& item) { return passes(item, m_selectedFilter); });
    emitState(NotificationsLoaded{std::move(shown)});
}

void NotificationsCubit::loadData() {
    m_rebuildAsked = true;
    m_rebuild.schedule();
}

std::optional<BackgroundReload<QList<NotifyItem>>::Read> NotificationsCubit::takeRebuild() {
    // Reading the flag also clears it, so several loadData calls made before this point share one
    // rebuild, and a call with nothing asked yields no work.
    if (!std::exchange(m_rebuildAsked, false)) return std::nullopt;
    // Taken here, on this thread: the holder's list is shared, not copied,
    // and the worker only reads it.
    return [products = m_shortProducts()] {
        QList<NotifyItem> items;
        for (const Product& product : products)
            if (StockClass::isShort(product)) items.append(NotifyItem::fromProduct(product));
        return items;
    };
}

void NotificationsCubit::putRebuilt(QList<NotifyItem> items) {
    // The new list enters m_items in the same step that takes the old one out, so the recount
    // below already works on the new items.
    releaseOffThread(std::exchange(m_items, std::move(items)));
    recount();
    emitList();
}

void NotificationsCubit::filterData(NotifyFilter filter) {
    m_selectedFilter = filter;
    emitList();
}

// An item's id is matched to the product's barcode. Removing the old alert first prevents a
// duplicate and puts the renewed one at the front.
void NotificationsCubit::addItem(const Product& product) {
    const auto removed = m_items.removeIf([&](const NotifyItem& item) { return item.id == product.barcode; });
    if (StockClass::isShort(product)) {
        m_items.prepend(NotifyItem::fromProduct(product));
        recount();
        // Sent before the list, so the state left in m_state is the loaded list, not this notice.
        // The last value is true only at quantity 0.
        emitState(NotificationsError{product.name, product.quantity, product.quantity == 0});
        emitList();
        return;
    }
    // The product is not short and had no alert, so nothing changed and nothing is emitted.
    if (removed == 0) return;
    recount();
    emitList();
}

void NotificationsCubit::markItemAsRead(const QString& id) {
    for (NotifyItem& item : m_items) {
        // The mark is flipped, so a second call with the same id makes the item unread again.
        if (item.id == id) item.isRead = !item.isRead;
    }
    recount();
    m_selectedIds.remove(id);
    emitList();
}

void NotificationsCubit::removeItem(const QString& id) {
    m_items.removeIf([&](const NotifyItem& item) { return item.id == id; });
    recount();
    m_selectedIds.remove(id);
    emitList();
}

void NotificationsCubit::addSelected(const QString& id) {
    m_selectedIds.insert(id);
    emitList();
}

void NotificationsCubit::removeSelectedId(const QString& id) {
    m_selectedIds.remove(id);
    emitList();
}

void NotificationsCubit::markAllAsRead() {
    for (NotifyItem& item : m_items) item.isRead = true;
    recount();
    m_selectedIds.clear();
    emitList();
}

void NotificationsCubit::removeSelected() {
    m_items.removeIf([this](const NotifyItem& item) { return m_selectedIds.contains(item.id); });
    recount();
    // Cleared only after the removal, whose test reads this set.
    m_selectedIds.clear();
    emitList();
}

// Only the notices stop; a direct loadData call still schedules a rebuild.
void NotificationsCubit::close() { QObject::disconnect(m_changeSubscription); }
