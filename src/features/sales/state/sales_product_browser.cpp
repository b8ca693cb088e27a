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
    if (m_loaded && category == m_filters.category && stockFilter == m_filters.stockFilter &&
        search == m_filters.search)
        return;
    m_filters = {category, stockFilter, search};
    m_loaded = true;
    ++m_generation;
    // Each key of a search asks again: only the newest filters are read, and
    // no page is added to rows that are about to be replaced.
    m_pendingFilters = true;
    m_pageWanted = false;
    m_hasMore = false;
    m_reload.schedule();
}

void SalesProductBrowser::loadMore() {
    if (!m_loaded || !m_hasMore || m_pendingFilters || m_pageWanted) return;
    m_pageWanted = true;
    m_reload.schedule();
}

void SalesProductBrowser::reload() {
    if (!m_loaded) return;
    m_pendingAll = true;
    m_reload.schedule();
}

void SalesProductBrowser::showCategories(QStringList names) {
    const QStringList chips = ProductBrowsing::categoryChips(std::move(names));
    m_categoriesShown = true;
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
    Fetched asked;
    asked.generation = m_generation;
    QStringList sales;
    if (m_pendingFilters) {
        // Read after every change noticed so far, so it answers those too.
        asked.read = Read::filtered;
        asked.size = kPageSize;
        asked.withCategories = m_pendingAll || !m_categoriesShown;
        m_pendingFilters = m_pendingAll = false;
        m_pendingSales.clear();
    } else if (m_pendingAll || !m_pendingSales.isEmpty()) {
        // Under a stock filter a sale may move its products in or out of the list.
        const bool everything = m_pendingAll || m_filters.stockFilter != ProductBrowsing::StockFilter::all;
        asked.read = everything ? Read::everything : Read::sold;
        asked.withCategories = everything;
        // Whole pages, so the next page starts where the shown rows end.
        const qsizetype shown = std::max<qsizetype>(m_products.size(), kPageSize);
        asked.size = static_cast<int>((shown + kPageSize - 1) / kPageSize * kPageSize);
        sales = std::exchange(m_pendingSales, {});
        m_pendingAll = false;
    } else if (m_pageWanted) {
        asked.read = Read::nextPage;
        asked.page = static_cast<int>(m_products.size() / kPageSize);
        asked.size = kPageSize;
    } else {
        return std::nullopt;
    }
    // The catalogue outlives the read: the reload waits for it before the
    // browser goes.
    ProductRepositoryInt* catalogue = &m_catalogue;
    return [catalogue, filters = m_filters, sales, asked]() mutable {
        if (asked.read == Read::sold) asked.rows = catalogue->getProductsSoldIn(sales);
        else asked.rows = readPage(*catalogue, filters, asked.page, asked.size);
        if (asked.withCategories) asked.categories = catalogue->getProductCategories();
        return asked;
    };
}

void SalesProductBrowser::applyRead(Fetched fetched) {
    if (fetched.read == Read::sold) {
        // The sold products could not be read: the pages are read instead.
        if (fetched.rows) applySold(*fetched.rows);
        else reload();
        return;
    }
    if (fetched.read == Read::nextPage) m_pageWanted = false;
    if (fetched.generation != m_generation) {
        // Newer filters bring rows of their own. Another page came in while
        // the rows on show were read: they are read again.
        if (fetched.read == Read::everything) reload();
        return;
    }
    applyPage(std::move(fetched));
}

void SalesProductBrowser::applySold(const QList<Product>& sold) {
    // Put in place by key: the rows on show stay where they are, whatever
    // was read or scrolled in meanwhile.
    QHash<QString, const Product*> byCode;
    for (const Product& product : sold) byCode.insert(product.barcode, &product);
    bool changed = false;
    const QList<Product>& shown = std::as_const(m_products);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto it = byCode.constFind(shown.at(i).barcode);
        if (it == byCode.cend()) continue;
        m_products[i] = **it;
        changed = true;
    }
    if (changed) emit productsChanged(Change::refreshed);
}

void SalesProductBrowser::applyPage(Fetched fetched) {
    if (fetched.read == Read::nextPage) {
        // Left as it is: the next scroll asks for the same page again.
        if (!fetched.rows) return;
        m_hasMore = fetched.rows->size() >= kPageSize;
        if (fetched.rows->isEmpty()) return;
        ++m_generation;
        m_products.append(*fetched.rows);
        emit productsChanged(Change::appended);
        return;
    }
    if (fetched.read == Read::filtered) {
        // A failed read shows the empty grid; the repository has logged why.
        m_products = fetched.rows ? std::move(*fetched.rows) : QList<Product>();
        m_hasMore = fetched.rows && m_products.size() >= kPageSize;
        emit productsChanged(Change::filtered);
    } else if (fetched.rows) {
        m_products = std::move(*fetched.rows);
        m_hasMore = m_products.size() >= fetched.size;
        emit productsChanged(Change::refreshed);
    }
    if (fetched.withCategories && fetched.categories) showCategories(std::move(*fetched.categories));
}
