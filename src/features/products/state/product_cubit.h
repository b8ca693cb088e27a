#pragma once

#include "core/state/background_reload.h"
#include "core/state/change_burst.h"
#include "shared/catalogue/product_repository_int.h"
#include "features/products/state/product_states.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>

// One activity-log entry that a product change writes. `kind` is the stored
// name of the activity kind ("productAdd", "productUpdate", "productDelete").
struct ProductActivity {
    QString kind;
    QString description;
    QVariantMap details;
};

// The product list the screens show, page by page with its filters, the
// category list with images, and every product and category change.
//
// Pages are read on a worker, one at a time: a list asked for again while one
// is read (a search at every keystroke) reads only the newest, and a page of
// a list that was replaced meanwhile is dropped.
//
// After a sale only the sold products' rows are read again (a lookup by key,
// on a worker) and put in place; the list's pages stay as they are. A
// stock-changing activity entry that no sale notice explains reloads the list.
class ProductCubit final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = ProductFilter::kPageSize;
    static constexpr int kCategoryLoadDelayMs = 200;

    // Writes one activity entry for the current user in the open business
    // day (opening one when none is open).
    using ActivityHook = std::function<void(const ProductActivity&)>;
    // Whether the current user may change the catalogue.
    using PermissionHook = std::function<bool()>;

    explicit ProductCubit(std::unique_ptr<ProductRepositoryInt> repository, QObject* parent = nullptr);
    ~ProductCubit() override;

    // Until a permission check is set, every catalogue change is refused.
    void setCatalogueManagerCheck(PermissionHook mayManageCatalogue);
    void setActivityLogger(ActivityHook logActivity);

    const ProductStates& state() const { return m_state; }

    const QList<Product>& products() const { return m_products; }
    const QStringList& categories() const { return m_categories; }
    const CategoryImages& categoryImages() const { return m_categoryImages; }
    const QString& selectedCategory() const { return m_selectedCategory; }
    const QString& selectedAvailability() const { return m_selectedAvailability; }
    const QString& searchQuery() const { return m_searchQuery; }
    int currentPage() const { return m_currentPage; }
    bool hasMore() const { return m_hasMore; }
    bool isLoadingMore() const { return m_isLoadingMore; }

    void getAllProducts();
    void loadMoreProducts();
    void searchProducts(const QString& query);
    void filterByCategory(const QString& category);
    void filterByAvailability(const QString& availability);
    void clearProducts();
    // Loads the names and images after a short pause, on a worker.
    void getAllCategories();

    // Stores an edited product (or one that was never stored) by its barcode.
    void saveProduct(const Product& product);
    // Stores a new product; a barcode already stored fails instead of
    // overwriting its product.
    void addProduct(const Product& product);
    void deleteProduct(const QString& barcode);
    void saveCategory(const QString& name, const std::optional<QString>& imagePath);
    void renameCategory(const QString& currentName, const QString& newName, const std::optional<QString>& imagePath);
    void deleteCategory(const QString& category, bool forceDelete = false,
                        const std::optional<QString>& newCategory = std::nullopt);
    // Adds the sample products and categories the store lacks; those it
    // holds stay as they are.
    void importDemoData();
    // Whether the store holds any product: importing the sample then asks
    // first. Nothing when the store could not say.
    std::optional<bool> storeHasProducts() const;

    // Whether the barcode is taken; nothing when the lookup itself failed,
    // which says nothing about the code being free.
    std::optional<bool> checkProductExists(const QString& barcode);

    // A sale was stored: the stock on show is brought up to date once the
    // turn has ended and the sale's notice has named what it sold.
    void productsSold();

    // Stops following the activity log.
    void close();

public slots:
    // The activity log changed; `newestKind` is the stored kind name of its
    // newest entry, empty when the log is empty.
    void onActivities(const QString& newestKind);

signals:
    void stateChanged(const ProductStates& state);

private:
    // One page of the list as it was asked for.
    struct PageRead {
        quint64 generation = 0;
        int page = 0;
        Result<QList<Product>> rows = QList<Product>();
    };

    void emitState(ProductStates state);
    std::optional<BackgroundReload<PageRead>::Read> takePageRead();
    void putPage(PageRead read);
    void onChanges(const ChangeSet& changes);
    // Reads the sold products' stored rows on a worker and puts them in
    // place of the rows on show.
    void refreshSold(const QStringList& saleIds);
    std::optional<BackgroundReload<Result<QList<Product>>>::Read> takeSoldRead();
    void putSoldInPlace(Result<QList<Product>> sold);
    bool mayManage(const char* operation) const;
    void logActivity(const ProductActivity& activity) const;
    // The category names and their images as one read found them.
    struct CategoryRead {
        std::optional<Result<QStringList>> names;
        std::optional<Result<CategoryImages>> images;
    };
    std::optional<BackgroundReload<CategoryRead>::Read> takeCategoryRead();
    void putCategories(CategoryRead read);
    void storeProduct(const Product& product, bool mayUpdate);

    std::unique_ptr<ProductRepositoryInt> m_repository;
    PermissionHook m_mayManageCatalogue;
    ActivityHook m_logActivity;
    ProductStates m_state = ProductInitialState{};

    QList<Product> m_products;
    QStringList m_categories;
    CategoryImages m_categoryImages;
    QString m_selectedCategory = ProductFilter::kAll;
    QString m_selectedAvailability = ProductFilter::kAll;
    QString m_searchQuery;
    int m_currentPage = 0;
    bool m_hasMore = true;
    bool m_isLoadingMore = false;
    bool m_closed = false;
    // Bumped by every reload: a page fetched for an older list is dropped.
    quint64 m_generation = 0;
    // The first page is asked for (and not yet taken by a read) / on its way.
    bool m_firstPageWanted = false;
    bool m_awaitingFirstPage = false;
    bool m_nextPageWanted = false;
    bool m_categoriesWanted = false;
    ChangeBurst m_burst;
    QMetaObject::Connection m_saleSubscription;
    QStringList m_pendingSales;
    // Last: they wait for a read still running before the repository goes.
    BackgroundReload<PageRead> m_pageRead;
    BackgroundReload<Result<QList<Product>>> m_soldRead;
    BackgroundReload<CategoryRead> m_categoryRead;
};
