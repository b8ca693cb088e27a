#include "features/stock/state/stock_cubit.h"

#include "core/logging/file_logger.h"
#include "core/state/release_off_thread.h"
#include "core/services/activity_logger.h"
#include "core/state/state_synchronizer.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
const QString kSource = QStringLiteral("StockCubit");
// Fewer products than this leave the held list in place; more are left to a worker.
constexpr qsizetype kDroppedInPlace = 256;
}  // namespace

StockCubit::StockCubit(std::unique_ptr<ProductRepositoryInt> repository, Holding holding, QObject* parent,
                       FirstLoad firstLoad)
    : QObject(parent),
      m_repository(std::move(repository)),
      m_initialHolding(holding),
      m_holding(holding),
      m_burst([this](const ChangeSet& changes) { onChanges(changes); }),
      m_reload([this] { return takeRead(); }, [this](Fetched fetched) { applyRead(std::move(fetched)); }) {
    qRegisterMetaType<StockStates>();
    if (firstLoad == FirstLoad::now) loadData();
    m_activitySubscription = ActivityLogger::listen(this, [this](const QList<ActivityLog>& activities) {
        if (!activities.isEmpty() && reloadsOnActivity(activities.first().type)) m_burst.activity();
    });
    m_changeSubscription = StateSynchronizer::listen(this, [this](const DataChangeEvent& event) {
        if (reloadsOnChange(event.entity)) m_burst.notice(event);
    });
}

StockCubit::~StockCubit() { close(); }

void StockCubit::setRestockPermissionCheck(PermissionHook mayRestock) { m_mayRestock = std::move(mayRestock); }

void StockCubit::setActivityLogger(ActivityHook logActivity) { m_logActivity = std::move(logActivity); }

bool StockCubit::reloadsOnActivity(ActivityType newestKind) {
    switch (newestKind) {
        case ActivityType::sale:
        case ActivityType::refund:
        case ActivityType::productAdd:
        case ActivityType::productUpdate:
        case ActivityType::productDelete:
        case ActivityType::productQuantityUpdate:
        case ActivityType::restock:
            return true;
        default:
            return false;
    }
}

bool StockCubit::reloadsOnChange(const QString& entity) {
    return entity == QLatin1String("product") || entity == QLatin1String("stock") || entity == QLatin1String("sale");
}

void StockCubit::emitState(StockStates state) {
    // A filtered list of the whole catalogue is freed off this thread; the
    // list under "all" is the held one and only lets go of its share.
    if (auto* shown = std::get_if<StockSucssesState>(&m_state)) releaseOffThread(std::move(shown->products));
    m_state = std::move(state);
    emit stateChanged(m_state);
}

void StockCubit::recount() {
    m_totalCount = m_listIsCatalogue ? static_cast<int>(m_allProducts.size()) : m_activeCount;
    m_outCount = static_cast<int>(std::count_if(m_allProducts.cbegin(), m_allProducts.cend(), StockClass::isOut));
    m_lowCount = static_cast<int>(std::count_if(m_allProducts.cbegin(), m_allProducts.cend(), StockClass::isLow));
}

void StockCubit::loadData() {
    m_pendingAll = true;
    m_reload.schedule();
}

void StockCubit::holdCatalogue() {
    if (++m_catalogueHolds > 1 || holdsCatalogue()) return;
    m_holding = Holding::catalogue;
    // Until every product is in, the list under "all" would be short.
    if (m_selectedFilter != kFilterLow && m_selectedFilter != kFilterOut &&
        std::holds_alternative<StockSucssesState>(m_state))
        emitState(StockLoadingState{});
    loadData();
}

void StockCubit::releaseCatalogue() {
    if (m_catalogueHolds == 0 || --m_catalogueHolds > 0 || m_initialHolding == Holding::catalogue) return;
    m_holding = Holding::shortOnly;
    // A read of every product still running is cut down when it is back.
    if (auto* shown = std::get_if<StockSucssesState>(&m_state)) shown->products = QList<Product>();
    dropProductsNotShort();
    m_allProducts.squeeze();
    recount();
    filterProducts();
}

void StockCubit::dropProductsNotShort() {
    if (holdsCatalogue()) return;
    if (m_listIsCatalogue) m_activeCount = static_cast<int>(m_allProducts.size());
    m_listIsCatalogue = false;
    const auto notShort = [](const Product& held) { return !StockClass::isShortOrOut(held); };
    const auto dropped = std::count_if(m_allProducts.cbegin(), m_allProducts.cend(), notShort);
    if (dropped == 0) return;
    // After a sale only the few sold products that are not short go: taken
    // out where they stand rather than copying every short product, which
    // on a big store held the UI thread for milliseconds at each sale.
    if (dropped <= kDroppedInPlace && m_allProducts.isDetached()) {
        m_allProducts.removeIf(notShort);
        return;
    }
    // The short products are copied out and the rest (most of the catalogue
    // when a page lets it go) freed on a worker, not one by one here.
    QList<Product> kept;
    std::copy_if(m_allProducts.cbegin(), m_allProducts.cend(), std::back_inserter(kept), StockClass::isShortOrOut);
    releaseOffThread(std::exchange(m_allProducts, std::move(kept)));
}

void StockCubit::onChanges(const ChangeSet& changes) {
    if (m_closed) return;
    if (changes.everything) m_pendingAll = true;
    for (const QString& id : changes.productIds)
        if (!m_pendingProducts.contains(id)) m_pendingProducts << id;
    for (const QString& id : changes.saleIds)
        if (!m_pendingSales.contains(id)) m_pendingSales << id;
    m_reload.schedule();
}

std::optional<BackgroundReload<StockCubit::Fetched>::Read> StockCubit::takeRead() {
    if (!m_pendingAll && m_pendingProducts.isEmpty() && m_pendingSales.isEmpty()) return std::nullopt;
    Fetched asked;
    asked.everything = m_pendingAll;
    asked.holding = m_holding;
    asked.named = std::exchange(m_pendingProducts, {});
    const QStringList sales = std::exchange(m_pendingSales, {});
    m_pendingAll = false;
    // The repository outlives the read: the reload waits for it before the
    // holder lets the repository go.
    asked.filter = m_selectedFilter;
    ProductRepositoryInt* repository = m_repository.get();
    return [repository, asked, sales]() mutable {
        const bool shortOnly = asked.holding == Holding::shortOnly;
        if (asked.everything) {
            asked.products = shortOnly ? repository->getShortProducts() : repository->getAllProduct();
            if (asked.products) {
                QList<Product>& read = *asked.products;
                if (shortOnly) {
                    read.removeIf([](const Product& p) { return !StockClass::isShortOrOut(p); });
                    read.squeeze();
                }
                asked.outCount = static_cast<int>(std::count_if(read.cbegin(), read.cend(), StockClass::isOut));
                asked.lowCount = static_cast<int>(std::count_if(read.cbegin(), read.cend(), StockClass::isLow));
                asked.shown = passing(read, asked.filter);
                asked.counted = true;
            }
        } else {
            asked.namedProducts = repository->getActiveProducts(asked.named);
            asked.soldProducts = repository->getProductsSoldIn(sales);
        }
        // A sale adds and removes no product: only a change to the catalogue
        // is counted again.
        if (shortOnly && (asked.everything || !asked.named.isEmpty()))
            asked.activeCount = repository->countActiveProducts();
        return asked;
    };
}

void StockCubit::applyRead(Fetched fetched) {
    if (fetched.activeCount && !*fetched.activeCount) {
        if (fetched.everything) {
            emitState(StockErrorState{fetched.activeCount->error().message});
            return;
        }
        FileLogger::warning(QStringLiteral("Changed products could not be counted; reloading all"), kSource);
        loadData();
        return;
    }
    if (fetched.activeCount) m_activeCount = **fetched.activeCount;
    // Read before the catalogue was asked for: the read of it follows.
    if (fetched.holding == Holding::shortOnly && holdsCatalogue()) return;
    if (fetched.everything) {
        if (!fetched.products) {
            emitState(StockErrorState{fetched.products.error().message});
            return;
        }
        if (auto* shown = std::get_if<StockSucssesState>(&m_state)) shown->products = QList<Product>();
        releaseOffThread(std::exchange(m_allProducts, std::move(*fetched.products)));
        m_listIsCatalogue = fetched.holding == Holding::catalogue;
        if (!holdsCatalogue() && m_listIsCatalogue) {
            // Let go while it was read.
            dropProductsNotShort();
            m_allProducts.squeeze();
        } else if (fetched.counted && fetched.filter == m_selectedFilter) {
            // As the worker left it: nothing is walked here.
            m_totalCount = m_listIsCatalogue ? static_cast<int>(m_allProducts.size()) : m_activeCount;
            m_outCount = fetched.outCount;
            m_lowCount = fetched.lowCount;
            emitState(StockSucssesState{std::move(fetched.shown)});
            return;
        }
    } else {
        if (!fetched.namedProducts || !fetched.soldProducts) {
            // What changed could not be read: everything is read instead.
            FileLogger::warning(QStringLiteral("Changed products could not be read; reloading all"), kSource);
            loadData();
            return;
        }
        QList<Product> fresh = std::move(*fetched.namedProducts);
        fresh.append(*fetched.soldProducts);
        // The state on show shares the held list: letting go of it first lets
        // the merge write in place instead of copying every product. A new
        // state is emitted right after.
        if (auto* shown = std::get_if<StockSucssesState>(&m_state)) shown->products = QList<Product>();
        merge(fetched.named, fresh);
        dropProductsNotShort();
    }
    recount();
    filterProducts();
}

void StockCubit::merge(const QStringList& named, const QList<Product>& fresh) {
    // One entry per barcode: a product can be both named and sold.
    QHash<QString, qsizetype> wanted;
    for (qsizetype i = 0; i < fresh.size(); ++i)
        if (!wanted.contains(fresh.at(i).barcode)) wanted.insert(fresh.at(i).barcode, i);
    QSet<QString> gone;
    for (const QString& barcode : named)
        if (!wanted.contains(barcode)) gone.insert(barcode);
    if (!gone.isEmpty()) m_allProducts.removeIf([&](const Product& held) { return gone.contains(held.barcode); });

    // Read through a const view: only the rows that change make the list
    // its own copy.
    const QList<Product>& held = std::as_const(m_allProducts);
    for (qsizetype i = 0; i < held.size(); ++i) {
        const auto it = wanted.constFind(held.at(i).barcode);
        if (it == wanted.cend()) continue;
        m_allProducts[i] = fresh.at(*it);
        wanted.erase(it);
    }
    // New products: a full read lists them last, in storage order.
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        const auto it = wanted.constFind(fresh.at(i).barcode);
        if (it == wanted.cend() || *it != i) continue;
        m_allProducts.append(fresh.at(i));
    }
}

QList<Product> StockCubit::passing(const QList<Product>& products, const QString& filter) {
    QList<Product> shown;
    if (filter == kFilterLow) {
        std::copy_if(products.cbegin(), products.cend(), std::back_inserter(shown), StockClass::isLow);
    } else if (filter == kFilterOut) {
        std::copy_if(products.cbegin(), products.cend(), std::back_inserter(shown), StockClass::isOut);
    } else {
        shown = products;
    }
    return shown;
}

void StockCubit::filterProducts() { emitState(StockSucssesState{passing(m_allProducts, m_selectedFilter)}); }

QList<Product> StockCubit::sendData() const {
    QList<Product> shortProducts;
    std::copy_if(m_allProducts.cbegin(), m_allProducts.cend(), std::back_inserter(shortProducts), StockClass::isShort);
    return shortProducts;
}

void StockCubit::restockProduct(Product product, qint64 units) {
    // The page hides nothing from cashiers; the right is asked again here.
    if (!m_mayRestock || !m_mayRestock()) {
        FileLogger::warning(QStringLiteral("Refused restock: the current user may not restock"), kSource);
        return;
    }
    if (units < 1) {
        FileLogger::warning(QStringLiteral("Refused restock of fewer than 1 unit: ") + product.barcode, kSource);
        emit restockFailed();
        return;
    }

    // The store adds the units to the stock it holds now: a sale stored since
    // this list was loaded, here or on another till, stays counted.
    const auto stock = m_repository->addStock(product.barcode, units);
    if (!stock) {
        FileLogger::warning(QStringLiteral("Restock not stored: ") + product.barcode, kSource, stock.error().message);
        emit restockFailed();
        return;
    }
    // The state on show shares the held list: letting go of it first lets the
    // change write in place instead of copying every product.
    if (auto* shown = std::get_if<StockSucssesState>(&m_state)) shown->products = QList<Product>();
    for (Product& held : m_allProducts) {
        if (held.barcode == product.barcode) held.quantity = *stock;
    }
    dropProductsNotShort();
    recount();
    filterProducts();

    if (!m_logActivity) return;
    const ActivityDetails details{{QStringLiteral("barcode"), product.barcode},
                                  {QStringLiteral("quantityAdded"), units},
                                  {QStringLiteral("newTotal"), *stock}};
    try {
        m_logActivity(ActivityType::productQuantityUpdate,
                      QStringLiteral("تحديث مخزون: ") + product.name + QStringLiteral(" (+") + QString::number(units) +
                          QStringLiteral(")"),
                      details);
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to record the restock"), QString::fromUtf8(e.what()), kSource);
    }
}

void StockCubit::close() {
    m_closed = true;
    QObject::disconnect(m_activitySubscription);
    QObject::disconnect(m_changeSubscription);
}
