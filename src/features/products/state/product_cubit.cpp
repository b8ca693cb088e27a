/*
 * Holds the shown product list, its filters and the categories, and tells the screens about them
 * through emitState. A change to the catalogue is checked for permission, written through the
 * repository, reported as success or error, and followed by a fresh read. Reads take three steps:
 * a flag or list records what is wanted, a take function turns it into a job working on copies,
 * and a put function brings the result back. m_generation numbers the product lists, so a page
 * read for an older list is dropped. Changes made elsewhere are gathered in m_burst and refresh
 * sold rows in place or reload the list.
 */
#include "features/products/state/product_cubit.h"

#include "core/logging/file_logger.h"

#include <QHash>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
const QString kSource = QStringLiteral("ProductCubit");

// The kinds that make onActivities ask for a refresh. Adding a kind that logActivity writes, such
// as "productAdd", would bring a second refresh once that entry is reported back.
const QStringList kReloadingActivities = {QStringLiteral("sale"), QStringLiteral("refund"), QStringLiteral("restock"),
                                          QStringLiteral("productQuantityUpdate")};
}  // namespace

ProductCubit::ProductCubit(std::unique_ptr<ProductRepositoryInt> repository, QObject* parent)
    : QObject(parent),
      m_repository(std::move(repository)),
      m_burst([this](const ChangeSet& changes) { onChanges(changes); }),
      m_pageRead([this] { return takePageRead(); }, [this](PageRead read) { putPage(std::move(read)); }),
      m_soldRead([this] { return takeSoldRead(); },
                 [this](Result<QList<Product>> sold) { putSoldInPlace(std::move(sold)); }),
      m_categoryRead([this] { return takeCategoryRead(); },
                     [this](CategoryRead read) { putCategories(std::move(read)); }) {
    // Needed for the state to travel in a queued signal, where Qt has to copy it by its registered
    // type.
    qRegisterMetaType<ProductStates>();
    m_saleSubscription = StateSynchronizer::listen(this, [this](const DataChangeEvent& event) {
        // A sale is refreshed by its id, so an event without one has nothing to look up.
        if (event.entity == QLatin1String("sale") && !event.id.isEmpty()) m_burst.notice(event);
    });
}

ProductCubit::~ProductCubit() = default;

void ProductCubit::setCatalogueManagerCheck(PermissionHook mayManageCatalogue) {
    m_mayManageCatalogue = std::move(mayManageCatalogue);
}

void ProductCubit::setActivityLogger(ActivityHook logActivity) { m_logActivity = std::move(logActivity); }

// The state is stored before the signal goes out. Directly connected listeners run before this
// returns and may call back into the cubit, so a caller with work left has to check that its list
// is still the current one.
void ProductCubit::emitState(ProductStates state) {
    m_state = std::move(state);
    emit stateChanged(m_state);
}

// Refuses when no check has been set, so setCatalogueManagerCheck has to be called before any
// change can go through. The operation name is only used in the log.
bool ProductCubit::mayManage(const char* operation) const {
    // Hidden buttons are not a lock: every change asks again here.
    if (m_mayManageCatalogue && m_mayManageCatalogue()) return true;
    FileLogger::warning(
        QStringLiteral("Refused %1: the current user may not change the catalogue").arg(QLatin1String(operation)),
        kSource);
    return false;
}

void ProductCubit::logActivity(const ProductActivity& activity) const {
    if (!m_logActivity) return;
    // By now the change is already stored. A logger that throws must not stop the reload that
    // follows, so a standard exception is only written to the log file.
    try {
        m_logActivity(activity);
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to record product activity"), QString::fromUtf8(e.what()), kSource);
    }
}

void ProductCubit::getAllProducts() {
    // Every page read carries the number it was asked under, so raising it here makes putPage drop
    // the pages still on their way.
    const quint64 generation = ++m_generation;
    // A further page still on its way belongs to the list being replaced.
    m_isLoadingMore = false;
    m_nextPageWanted = false;
    emitState(ProductLoadingState{});
    if (generation != m_generation) return;  // a listener already started a newer reload

    m_currentPage = 0;
    m_hasMore = true;
    m_products = {};
    // Two flags with different lives: m_firstPageWanted ends when takePageRead picks up the
    // request, m_awaitingFirstPage only when the page is back, and it holds off loadMoreProducts
    // until then.
    m_firstPageWanted = m_awaitingFirstPage = true;
    m_pageRead.schedule();
}

void ProductCubit::loadMoreProducts() {
    // Not before the first page is in.
    if (m_isLoadingMore || !m_hasMore || m_awaitingFirstPage) return;
    const quint64 generation = m_generation;
    // Set before the state goes out, so a listener that asks for more during the signal is turned
    // away by the test above.
    m_isLoadingMore = true;
    emitState(ProductLoadedState{m_products});
    // A listener may have started a reload, which has already reset the flags. Going on would ask
    // for a further page of the replaced list.
    if (generation != m_generation) return;
    m_nextPageWanted = true;
    m_pageRead.schedule();
}

std::optional<BackgroundReload<ProductCubit::PageRead>::Read> ProductCubit::takePageRead() {
    // The page starts as 0 and the rows as an empty list that the read overwrites. A wanted first
    // page wins over a next page, since the reload makes that one pointless.
    PageRead asked{m_generation, 0, QList<Product>()};
    if (m_firstPageWanted) m_firstPageWanted = false;
    else if (m_nextPageWanted) asked.page = m_currentPage + 1;
    else return std::nullopt;
    m_nextPageWanted = false;
    // The repository outlives the read: the reload waits for it first.
    ProductRepositoryInt* repository = m_repository.get();
    // The filters are copied when the job is taken, so the read never touches members that may
    // change meanwhile. A later filter change raises the generation, and these rows are then
    // dropped.
    return [repository, asked, availability = m_selectedAvailability, category = m_selectedCategory,
            search = m_searchQuery]() mutable {
        asked.rows = repository->getProductsPaginated(availability, category, asked.page, kPageSize, search);
        return asked;
    };
}

void ProductCubit::putPage(PageRead read) {
    // The list was reloaded meanwhile: this page belongs to the old one.
    if (read.generation != m_generation) return;
    if (read.page == 0) {
        m_awaitingFirstPage = false;
        if (!read.rows) {
            emitState(ProductErrorState{ProductMsg::loadProductsFailed});
            return;
        }
        m_products = std::move(*read.rows);
        // A full page means there may be more. With a page size of 50, 37 rows end the list;
        // exactly 50 lead to one more read, which brings no rows and ends it.
        m_hasMore = m_products.size() >= kPageSize;
        emitState(ProductLoadedState{m_products});
        return;
    }
    // Cleared before the failure test, otherwise one failed page would block all further ones
    // until the next reload.
    m_isLoadingMore = false;
    // A failed page keeps its number: the next scroll asks for it again.
    if (!read.rows) return;
    m_currentPage = read.page;
    m_hasMore = read.rows->size() >= kPageSize;
    m_products.append(*read.rows);
    emitState(ProductLoadedState{m_products});
}

// The text joins the category and availability already chosen; each filter stays until it is set
// again or clearProducts resets it.
void ProductCubit::searchProducts(const QString& query) {
    m_searchQuery = query;
    getAllProducts();
}

void ProductCubit::filterByCategory(const QString& category) {
    m_selectedCategory = category;
    getAllProducts();
}

void ProductCubit::filterByAvailability(const QString& availability) {
    m_selectedAvailability = availability;
    getAllProducts();
}

void ProductCubit::clearProducts() {
    // No read follows, so the new number alone keeps a page still on its way from filling the
    // emptied list.
    ++m_generation;
    m_isLoadingMore = false;
    m_firstPageWanted = m_nextPageWanted = m_awaitingFirstPage = false;
    m_products = {};
    m_currentPage = 0;
    m_hasMore = true;
    m_searchQuery.clear();
    m_selectedCategory = ProductFilter::kAll;
    m_selectedAvailability = ProductFilter::kAll;
    emitState(ProductLoadedState{m_products});
}

void ProductCubit::getAllCategories() {
    // The home page asks at each visit: the window never waits for the store.
    QTimer::singleShot(kCategoryLoadDelayMs, this, [this] {
        m_categoriesWanted = true;
        m_categoryRead.schedule();
    });
}

std::optional<BackgroundReload<ProductCubit::CategoryRead>::Read> ProductCubit::takeCategoryRead() {
    if (!m_categoriesWanted) return std::nullopt;
    m_categoriesWanted = false;
    // The repository outlives the read: the reload waits for it first.
    ProductRepositoryInt* repository = m_repository.get();
    return [repository] {
        CategoryRead read;
        read.names = repository->getAllCategory();
        // Pictures are read only once the names are in, because without names the whole load is
        // reported as failed.
        if (*read.names) read.images = repository->getCategoryImages();
        return read;
    };
}

void ProductCubit::putCategories(CategoryRead read) {
    // Covers both names that were never read and names that failed. The categories loaded earlier
    // are kept.
    if (!read.names || !*read.names) {
        emitState(CategoryErrorState{ProductMsg::loadCategoriesFailed});
        return;
    }
    m_categories = std::move(**read.names);
    // Failed pictures do not fail the load: the categories are shown without them.
    m_categoryImages = read.images && *read.images ? std::move(**read.images) : CategoryImages{};
    emitState(CategoryLoadedState{m_categories});
}

void ProductCubit::saveProduct(const Product& product) { storeProduct(product, true); }

void ProductCubit::addProduct(const Product& product) { storeProduct(product, false); }

// Shared by saveProduct, which may overwrite a stored barcode, and addProduct, which only adds.
// Permission and the product's own rules are tested before the loading state, so a refused product
// never reaches the repository.
void ProductCubit::storeProduct(const Product& product, bool mayUpdate) {
    if (!mayManage(mayUpdate ? "saveProduct" : "addProduct")) {
        emitState(ProductErrorState{ProductMsg::saveProductFailed});
        return;
    }
    if (auto reason = product.problem()) {
        emitState(ProductErrorState{ProductMsg::saveProductFailed, std::move(reason)});
        return;
    }
    emitState(ProductLoadingState{});
    // The starting value is the answer for a successful addProduct, which only replaces it on
    // failure. saveProduct overwrites it with what the store really did.
    Result<ProductSaveKind> saved = ProductSaveKind::created;
    if (mayUpdate) {
        saved = m_repository->saveProduct(product);
    } else if (auto added = m_repository->addProduct(product); !added) {
        saved = fail(added.error());
    }
    if (!saved) {
        emitState(ProductErrorState{ProductMsg::saveProductFailed});
        return;
    }
    // The store knows whether the row was there; the shown page holds only
    // the products of the current filters.
    const bool isUpdate = *saved == ProductSaveKind::updated;
    // Sent before the reload, whose loading state would otherwise be followed by this message
    // instead of the list.
    emitState(ProductSuccessState{ProductMsg::productSaved});
    logActivity({isUpdate ? QStringLiteral("productUpdate") : QStringLiteral("productAdd"),
                 QString((isUpdate ? QStringLiteral("تحديث منتج: ") : QStringLiteral("إضافة منتج: ")) + product.name),
                 {{QStringLiteral("barcode"), product.barcode}, {QStringLiteral("price"), product.price}}});
    getAllProducts();
}

void ProductCubit::deleteProduct(const QString& barcode) {
    if (!mayManage("deleteProduct")) {
        emitState(ProductErrorState{ProductMsg::deleteProductFailed});
        return;
    }
    const auto shown = std::find_if(m_products.cbegin(), m_products.cend(),
                                    [&](const Product& product) { return product.barcode == barcode; });
    // A product no longer in the list is named by its code in the log.
    const QString name = shown != m_products.cend() ? shown->name : barcode;
    emitState(ProductLoadingState{});
    if (!m_repository->deleteProduct(barcode)) {
        emitState(ProductErrorState{ProductMsg::deleteProductFailed});
        return;
    }
    emitState(ProductSuccessState{ProductMsg::productDeleted});
    logActivity({QStringLiteral("productDelete"),
                 QString(QStringLiteral("حذف منتج: ") + name),
                 {{QStringLiteral("barcode"), barcode}}});
    getAllProducts();
}

void ProductCubit::saveCategory(const QString& name, const std::optional<QString>& imagePath) {
    if (!mayManage("saveCategory")) {
        emitState(CategoryErrorState{ProductMsg::saveCategoryFailed});
        return;
    }
    // Checked before the store is touched, and the reason travels with the error state so the
    // screen can say what is wrong with the name.
    if (auto reason = Product::categoryNameProblem(name)) {
        emitState(CategoryErrorState{ProductMsg::saveCategoryFailed, std::move(reason)});
        return;
    }
    emitState(ProductLoadingState{});
    if (!m_repository->saveCategory(name, imagePath)) {
        emitState(CategoryErrorState{ProductMsg::saveCategoryFailed});
        return;
    }
    emitState(CategorySuccessState{ProductMsg::categoryAdded});
    getAllCategories();
}

void ProductCubit::renameCategory(const QString& currentName, const QString& newName,
                                  const std::optional<QString>& imagePath) {
    if (!mayManage("renameCategory")) {
        emitState(CategoryErrorState{ProductMsg::saveCategoryFailed});
        return;
    }
    if (auto reason = Product::categoryNameProblem(newName)) {
        emitState(CategoryErrorState{ProductMsg::saveCategoryFailed, std::move(reason)});
        return;
    }
    emitState(ProductLoadingState{});
    if (!m_repository->renameCategory(currentName, newName, imagePath)) {
        emitState(CategoryErrorState{ProductMsg::saveCategoryFailed});
        return;
    }
    emitState(CategorySuccessState{ProductMsg::categoryUpdated});
    getAllCategories();
    // Products carry their category's name, so the shown rows have to be read again along with the
    // categories.
    getAllProducts();
}

void ProductCubit::deleteCategory(const QString& category, bool forceDelete,
                                  const std::optional<QString>& newCategory) {
    if (!mayManage("deleteCategory")) {
        emitState(CategoryErrorState{ProductMsg::deleteCategoryFailed});
        return;
    }
    emitState(ProductLoadingState{});
    const auto result = m_repository->deleteCategory(category, forceDelete, newCategory);
    if (!result) {
        // A cache error is taken as the refusal of a category that still holds products. Its state
        // carries the category name, so the user can be offered to move or delete the products;
        // other errors are plain failures.
        if (result.error().isCache()) emitState(CategoryErrorDeleteState{category, ProductMsg::categoryInUse});
        else emitState(CategoryErrorState{ProductMsg::deleteCategoryFailed});
        return;
    }
    emitState(CategorySuccessState{ProductMsg::categoryDeleted});
    getAllCategories();
    getAllProducts();
}

void ProductCubit::importDemoData() {
    if (!mayManage("importDemoData")) {
        emitState(ProductErrorState{ProductMsg::saveProductFailed});
        return;
    }
    emitState(ProductLoadingState{});
    const Result<int> added = m_repository->importDemoData();
    if (!added) {
        emitState(ProductErrorState{ProductMsg::saveProductFailed});
        return;
    }
    // An import that adds nothing is still a success: 0 says every sample was already there, 3
    // says some were added.
    emitState(ProductSuccessState{*added > 0 ? ProductMsg::demoProductsAdded : ProductMsg::demoProductsPresent});
    getAllCategories();
    getAllProducts();
}

// Gives no value when the store could not be read, so the caller can tell an empty store from an
// unknown one.
std::optional<bool> ProductCubit::storeHasProducts() const {
    const Result<bool> has = m_repository->hasActiveProducts();
    if (!has) return std::nullopt;
    return *has;
}

// No value means the check failed, not that the barcode is free; the forms have a separate message
// for that case.
std::optional<bool> ProductCubit::checkProductExists(const QString& barcode) {
    const auto exists = m_repository->productExists(barcode);
    if (!exists) return std::nullopt;
    return *exists;
}

void ProductCubit::close() {
    // Disconnecting stops new sale events only. A burst or a sold read already under way can still
    // arrive, so onChanges and putSoldInPlace test this flag.
    m_closed = true;
    QObject::disconnect(m_saleSubscription);
}

void ProductCubit::onActivities(const QString& newestKind) {
    // The cubit's own entries are left out: its operations reload by themselves.
    if (!m_closed && kReloadingActivities.contains(newestKind)) m_burst.activity();
}

// Carries no sale ids, so it is noted as general activity and passes through the burst instead of
// reloading at once.
void ProductCubit::productsSold() {
    if (!m_closed) m_burst.activity();
}

void ProductCubit::onChanges(const ChangeSet& changes) {
    if (m_closed) return;
    // Tested first because a full reload also brings in the sales gathered in the same burst.
    if (changes.everything) {
        getAllProducts();
        return;
    }
    if (!changes.saleIds.isEmpty()) refreshSold(changes.saleIds);
}

void ProductCubit::refreshSold(const QStringList& saleIds) {
    // Under an availability filter the stock decides which products the
    // pages hold, so only a reload tells.
    if (m_selectedAvailability != ProductFilter::kAll) {
        getAllProducts();
        return;
    }
    for (const QString& id : saleIds)
        if (!m_pendingSales.contains(id)) m_pendingSales << id;
    m_soldRead.schedule();
}

std::optional<BackgroundReload<Result<QList<Product>>>::Read> ProductCubit::takeSoldRead() {
    if (m_pendingSales.isEmpty()) return std::nullopt;
    // The repository outlives the read: the reload waits for it first.
    ProductRepositoryInt* repository = m_repository.get();
    // The exchange runs when the job is built, not when it runs: the job owns the gathered ids,
    // and sales noted from then on wait for the next read.
    return [repository, sales = std::exchange(m_pendingSales, {})] { return repository->getProductsSoldIn(sales); };
}

void ProductCubit::putSoldInPlace(Result<QList<Product>> sold) {
    if (m_closed) return;
    // The ids were already handed over and are gone, so only a full reload can catch up.
    if (!sold) {
        getAllProducts();
        return;
    }
    // By key: pages fetched or reloaded meanwhile keep their places.
    QHash<QString, const Product*> byBarcode;
    // The map points into sold, which has to stay unchanged until the loop ends; as_const keeps
    // the loop from detaching the list.
    for (const Product& product : std::as_const(*sold)) byBarcode.insert(product.barcode, &product);
    // A read-only view of the same list, so searching it does not detach and it still sees the
    // rows written below.
    const QList<Product>& shown = std::as_const(m_products);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto it = byBarcode.constFind(shown.at(i).barcode);
        // Only rows already shown are replaced, and they keep their place. A sold product on a
        // page not loaded yet is ignored and arrives with that page.
        if (it != byBarcode.cend()) m_products[i] = **it;
    }
    emitState(ProductLoadedState{m_products});
}
