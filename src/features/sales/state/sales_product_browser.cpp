#include "features/sales/state/sales_product_browser.h"

#include "core/state/state_synchronizer.h"
#include "features/sales/domain/product_browsing.h"

#include <QHash>

#include <utility>

SalesProductBrowser::SalesProductBrowser(ProductRepositoryInt& catalogue, QObject* parent)
    : QObject(parent),
      m_catalogue(catalogue),
      m_categories{ProductBrowsing::kAll},
      m_burst([this](const ChangeSet& changes) { onChanges(changes); }),
      m_reload([this] { return takeRead(); }, [this](Fetched fetched) { applyRead(std::move(fetched)); }) {
    StateSynchronizer::listen(this, [this](const DataChangeEvent& event) {
        if (event.entity == QLatin1String("sale") || event.entity == QLatin1String("product")) m_burst.notice(event);
        else if (event.entity == QLatin1String("category")) m_burst.everything();
    });
}

SalesProductBrowser::~SalesProductBrowser() = default;

Result<QList<Product>> SalesProductBrowser::readPage(ProductRepositoryInt& catalogue, const Filters& filters, int page,
                                                     int size) {
    const QString category = filters.category == ProductBrowsing::kAll ? ProductFilter::kAll : filters.category;
    return catalogue.getProductsPaginated(ProductBrowsing::availabilityWord(filters.stockFilter), category, page, size,
                                          filters.search, SearchMatch::literal);
}

void SalesProductBrowser::setFilters(const QString& category, const QString& stockFilter, const QString& searchText) {
    const QString search = searchText.trimmed();
    if (m_loaded && category == m_filters.category && stockFilter == m_filters.stockFilter && search == m_filters.search)
        return;
    const bool first = !m_loaded;
    m_filters = {category, stockFilter, search};
    m_loaded = true;
    ++m_generation;
    auto rows = readPage(m_catalogue, m_filters, 0, kPageSize);
    // A failed read shows the empty grid; the repository has logged why.
    m_products = rows ? std::move(*rows) : QList<Product>();
    m_hasMore = rows && m_products.size() >= kPageSize;
    if (first) loadCategories();
    emit productsChanged(Change::filtered);
}

void SalesProductBrowser::loadMore() {
    if (!m_loaded || !m_hasMore) return;
    auto rows = readPage(m_catalogue, m_filters, static_cast<int>(m_products.size() / kPageSize), kPageSize);
    // Left as it is: the next scroll asks for the same page again.
    if (!rows) return;
    m_hasMore = rows->size() >= kPageSize;
    if (rows->isEmpty()) return;
    ++m_generation;
    m_products.append(*rows);
    emit productsChanged(Change::appended);
}

void SalesProductBrowser::reload() {
    if (!m_loaded) return;
    m_pendingAll = true;
    m_reload.schedule();
}

void SalesProductBrowser::loadCategories() {
    auto names = m_catalogue.getProductCategories();
    if (names) showCategories(std::move(*names));
}

void SalesProductBrowser::showCategories(QStringList names) {
    const QStringList chips = ProductBrowsing::categoryChips(std::move(names));
    if (chips == m_categories) return;
    m_categories = chips;
    emit categoriesChanged();
}

void SalesProductBrowser::onChanges(const ChangeSet& changes) {
    // Nothing on show yet: the first filters read it all.
    if (!m_loaded) return;
    // A product added, renamed or deleted may move rows in or out of the
    // pages on show, so only a read of those pages tells.
    if (changes.everything || !changes.productIds.isEmpty()) m_pendingAll = true;
    for (const QString& id : changes.saleIds)
        if (!m_pendingSales.contains(id)) m_pendingSales << id;
    m_reload.schedule();
}

std::optional<BackgroundReload<SalesProductBrowser::Fetched>::Read> SalesProductBrowser::takeRead() {
    if (!m_pendingAll && m_pendingSales.isEmpty()) return std::nullopt;
    Fetched asked;
    asked.generation = m_generation;
    // Under a stock filter a sale may move its products in or out of the list.
    asked.everything = m_pendingAll || m_filters.stockFilter != ProductBrowsing::StockFilter::all;
    // Whole pages, so the next page starts where the shown rows end.
    const qsizetype shown = std::max<qsizetype>(m_products.size(), kPageSize);
    asked.size = static_cast<int>((shown + kPageSize - 1) / kPageSize * kPageSize);
    const QStringList sales = std::exchange(m_pendingSales, {});
    m_pendingAll = false;
    // The catalogue outlives the read: the reload waits for it before the
    // browser goes.
    ProductRepositoryInt* catalogue = &m_catalogue;
    return [catalogue, filters = m_filters, sales, asked]() mutable {
        if (asked.everything) {
            asked.rows = readPage(*catalogue, filters, 0, asked.size);
            asked.categories = catalogue->getProductCategories();
        } else {
            asked.rows = catalogue->getProductsSoldIn(sales);
        }
        return asked;
    };
}

void SalesProductBrowser::applyRead(Fetched fetched) {
    if (!fetched.everything) {
        if (!fetched.rows) {
            // The sold products could not be read: the pages are read instead.
            reload();
            return;
        }
        // Put in place by key: the rows on show stay where they are, whatever
        // was read or scrolled in meanwhile.
        QHash<QString, const Product*> sold;
        for (const Product& product : std::as_const(*fetched.rows)) sold.insert(product.barcode, &product);
        bool changed = false;
        const QList<Product>& shown = std::as_const(m_products);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const auto it = sold.constFind(shown.at(i).barcode);
            if (it == sold.cend()) continue;
            m_products[i] = **it;
            changed = true;
        }
        if (changed) emit productsChanged(Change::refreshed);
        return;
    }
    // Other filters or another page came in while reading: the rows now on
    // show are read instead.
    if (fetched.generation != m_generation) {
        reload();
        return;
    }
    if (fetched.rows) {
        m_products = std::move(*fetched.rows);
        m_hasMore = m_products.size() >= fetched.size;
        emit productsChanged(Change::refreshed);
    }
    if (fetched.categories) showCategories(std::move(*fetched.categories));
}
