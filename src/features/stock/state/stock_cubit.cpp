#include "features/stock/state/stock_cubit.h"

#include "core/logging/file_logger.h"
#include "core/services/activity_logger.h"
#include "core/state/state_synchronizer.h"

#include <algorithm>
#include <iterator>

namespace {
const QString kSource = QStringLiteral("StockCubit");
}  // namespace

StockCubit::StockCubit(std::unique_ptr<ProductRepositoryInt> repository, QObject* parent)
    : QObject(parent), m_repository(std::move(repository)) {
    qRegisterMetaType<StockStates>();
    loadData();
    m_activitySubscription = ActivityLogger::listen(this, [this](const QList<ActivityLog>& activities) {
        if (!activities.isEmpty() && reloadsOnActivity(activities.first().type)) loadData();
    });
    m_changeSubscription = StateSynchronizer::listen(this, [this](const DataChangeEvent& event) {
        if (reloadsOnChange(event.entity)) loadData();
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
    case ActivityType::restock: return true;
    default: return false;
    }
}

bool StockCubit::reloadsOnChange(const QString& entity) {
    return entity == QLatin1String("product") || entity == QLatin1String("stock") || entity == QLatin1String("sale");
}

void StockCubit::emitState(StockStates state) {
    m_state = std::move(state);
    emit stateChanged(m_state);
}

void StockCubit::recount() {
    m_totalCount = static_cast<int>(m_allProducts.size());
    m_outCount = static_cast<int>(std::count_if(m_allProducts.cbegin(), m_allProducts.cend(), StockClass::isOut));
    m_lowCount = static_cast<int>(std::count_if(m_allProducts.cbegin(), m_allProducts.cend(), StockClass::isLow));
}

void StockCubit::loadData() {
    auto products = m_repository->getAllProduct();
    if (!products) {
        emitState(StockErrorState{products.error().message});
        return;
    }
    m_allProducts = std::move(*products);
    recount();
    filterProducts();
}

void StockCubit::filterProducts() {
    QList<Product> shown;
    if (m_selectedFilter == kFilterLow) {
        std::copy_if(m_allProducts.cbegin(), m_allProducts.cend(), std::back_inserter(shown), StockClass::isLow);
    } else if (m_selectedFilter == kFilterOut) {
        std::copy_if(m_allProducts.cbegin(), m_allProducts.cend(), std::back_inserter(shown), StockClass::isOut);
    } else {
        shown = m_allProducts;
    }
    emitState(StockSucssesState{std::move(shown)});
}

QList<Product> StockCubit::sendData() const {
    QList<Product> shortProducts;
    std::copy_if(m_allProducts.cbegin(), m_allProducts.cend(), std::back_inserter(shortProducts),
                 StockClass::isShort);
    return shortProducts;
}

void StockCubit::restockProduct(Product product, qint64 units) {
    // The page hides nothing from cashiers; the right is asked again here.
    if (!m_mayRestock || !m_mayRestock()) {
        FileLogger::warning(QStringLiteral("Refused restock: the current user may not restock"), kSource);
        return;
    }
    if (units < 1) return;

    // The store adds the units to the stock it holds now: a sale stored since
    // this list was loaded, here or on another till, stays counted.
    const auto stock = m_repository->addStock(product.barcode, units);
    if (!stock) {
        FileLogger::warning(QStringLiteral("Restock not stored: ") + product.barcode, kSource, stock.error().message);
        emit restockFailed();
        return;
    }
    for (Product& held : m_allProducts) {
        if (held.barcode == product.barcode) held.quantity = *stock;
    }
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
    QObject::disconnect(m_activitySubscription);
    QObject::disconnect(m_changeSubscription);
}
