#pragma once

#include "core/services/activity_log.h"
#include "core/state/background_reload.h"
#include "core/state/change_burst.h"
#include "shared/catalogue/product_repository_int.h"
#include "features/stock/state/stock_states.h"

#include <QObject>

#include <functional>
#include <memory>

// How a product's stock stands against its minimum.
namespace StockClass {
inline bool isOut(const Product& p) { return p.quantity == 0; }
inline bool isLow(const Product& p) { return p.quantity >= 1 && p.quantity <= p.minQuantity; }
// At or below the minimum: out, low and any negative stock. The alerts come from these.
inline bool isShort(const Product& p) { return p.quantity <= p.minQuantity; }
// What the holder keeps without the catalogue: the counts and alerts come from these.
inline bool isShortOrOut(const Product& p) { return isShort(p) || isOut(p); }
}  // namespace StockClass

// The out/low/total counts, the short products for the stock alerts, and for
// the low-stock page every active product under the chosen filter, with
// restocking. Reloads itself on product and sale changes.
//
// Reads run on a worker thread and their result is taken in on this object's
// thread; a load asked for while one runs follows it. A change notice that
// names its sale or product only re-reads those products and puts them in
// place.
//
// The whole catalogue is held only while a page lists it; otherwise the
// holder keeps the products out of stock or at or below their minimum (what
// the counts, the alerts and the low and out filters need) and the number of
// active products.
class StockCubit final : public QObject {
    Q_OBJECT
public:
    enum class Holding {
        catalogue,  // every active product
        shortOnly,  // the products out of stock or at or below their minimum
    };

    static inline const QString kFilterAll = QStringLiteral("all");
    static inline const QString kFilterLow = QStringLiteral("low");
    static inline const QString kFilterOut = QStringLiteral("out");

    // Writes one activity entry for the current user in the open business day.
    using ActivityHook = std::function<void(ActivityType, const QString& description, const ActivityDetails&)>;
    // Whether the current user may restock.
    using PermissionHook = std::function<bool()>;

    // When the first load runs: at once, or when the owner says the store is
    // open (a holder made before the store has opened would only log a failure).
    enum class FirstLoad { now, later };

    // Follows the activity log and the change notices from the start.
    explicit StockCubit(std::unique_ptr<ProductRepositoryInt> repository, Holding holding = Holding::catalogue,
                        QObject* parent = nullptr, FirstLoad firstLoad = FirstLoad::now);
    ~StockCubit() override;

    // Until a check is set, every restock is refused.
    void setRestockPermissionCheck(PermissionHook mayRestock);
    void setActivityLogger(ActivityHook logActivity);

    const StockStates& state() const { return m_state; }
    // Every active product, or only the short ones while the catalogue is not held.
    const QList<Product>& allProducts() const { return m_allProducts; }
    bool holdsCatalogue() const { return m_holding == Holding::catalogue; }
    const QString& selectedFilter() const { return m_selectedFilter; }
    // The page writes the filter, then asks for the list.
    void setSelectedFilter(const QString& filter) { m_selectedFilter = filter; }
    int lowCount() const { return m_lowCount; }
    int outCount() const { return m_outCount; }
    int totalCount() const { return m_totalCount; }

    // Reads what it holds again, off this thread; the state follows when the
    // read is back.
    void loadData();
    // A page that lists every product holds the catalogue while it shows; a
    // holder made with `Holding::shortOnly` reads it on the first hold and
    // lets it go after the last release.
    void holdCatalogue();
    void releaseCatalogue();
    void filterProducts();
    // The short products, in list order; reads and emits nothing.
    QList<Product> sendData() const;
    // Adds `units` (at least 1) to the stored stock of the product with that
    // product's barcode, shows the stock that results and records it. Takes a
    // copy: the list a caller picked it from is replaced by the reload it sets off.
    void restockProduct(Product product, qint64 units);

    // Stops following the activity log and the change notices.
    void close();

    // Whether an entry of this kind may have changed a stock figure.
    static bool reloadsOnActivity(ActivityType newestKind);
    static bool reloadsOnChange(const QString& entity);

signals:
    void stateChanged(const StockStates& state);
    // A restock could not be stored; the stock shown did not change.
    void restockFailed();

private:
    // What one read brings back: every product, or the products named by
    // barcode (those missing are gone) and those sold in the named sales.
    struct Fetched {
        bool everything = false;
        Holding holding = Holding::catalogue;
        QStringList named;
        Result<QList<Product>> products = QList<Product>();
        Result<QList<Product>> namedProducts = QList<Product>();
        Result<QList<Product>> soldProducts = QList<Product>();
        // Read with the short products only: a product added or deleted changes it.
        std::optional<Result<int>> activeCount;
        // What a read of everything becomes, worked out on the worker so that
        // taking it in is a swap: the counts, and the products passing
        // `filter` (the filter asked for when the read began).
        bool counted = false;
        int outCount = 0;
        int lowCount = 0;
        QString filter;
        QList<Product> shown;
    };

    void emitState(StockStates state);
    void recount();
    void onChanges(const ChangeSet& changes);
    std::optional<BackgroundReload<Fetched>::Read> takeRead();
    void applyRead(Fetched fetched);
    // Puts re-read products in place, drops the named ones no longer stored
    // and adds the new ones at the end, as a full read would order them.
    void merge(const QStringList& named, const QList<Product>& fresh);
    // Without the catalogue, only the short products stay.
    void dropProductsNotShort();
    // The held products passing `filter`: the list itself under "all".
    static QList<Product> passing(const QList<Product>& products, const QString& filter);

    std::unique_ptr<ProductRepositoryInt> m_repository;
    const Holding m_initialHolding;
    Holding m_holding;
    int m_catalogueHolds = 0;
    // Read while the holder holds only the short products.
    int m_activeCount = 0;
    // The list holds every active product, not only the short ones.
    bool m_listIsCatalogue = false;
    PermissionHook m_mayRestock;
    ActivityHook m_logActivity;
    StockStates m_state = StockLoadingState{};

    QList<Product> m_allProducts;
    QString m_selectedFilter = kFilterAll;
    int m_lowCount = 0;
    int m_outCount = 0;
    int m_totalCount = 0;

    // Work asked for and not yet read.
    bool m_pendingAll = false;
    QStringList m_pendingProducts;
    QStringList m_pendingSales;
    ChangeBurst m_burst;
    BackgroundReload<Fetched> m_reload;

    bool m_closed = false;
    QMetaObject::Connection m_activitySubscription;
    QMetaObject::Connection m_changeSubscription;
};
