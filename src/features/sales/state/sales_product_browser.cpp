#include "features/sales/state/sales_product_browser.h"

#include "features/sales/domain/product_browsing.h"

SalesProductBrowser::SalesProductBrowser(ProductRepositoryInt& catalogue, QObject* parent)
    : QObject(parent), m_catalogue(catalogue), m_categories{ProductBrowsing::kAll} {}

Result<QList<Product>> SalesProductBrowser::page(int page, int size) const {
    const QString category = m_category == ProductBrowsing::kAll ? ProductFilter::kAll : m_category;
    return m_catalogue.getProductsPaginated(ProductBrowsing::availabilityWord(m_stockFilter), category, page, size,
                                            m_search, SearchMatch::literal);
}

void SalesProductBrowser::setFilters(const QString& category, const QString& stockFilter, const QString& searchText) {
    const QString search = searchText.trimmed();
    if (m_loaded && category == m_category && stockFilter == m_stockFilter && search == m_search) return;
    const bool first = !m_loaded;
    m_category = category;
    m_stockFilter = stockFilter;
    m_search = search;
    m_loaded = true;
    auto rows = page(0, kPageSize);
    // A failed read shows the empty grid; the repository has logged why.
    m_products = rows ? std::move(*rows) : QList<Product>();
    m_hasMore = rows && m_products.size() >= kPageSize;
    if (first) loadCategories();
    emit productsChanged(Change::filtered);
}

void SalesProductBrowser::loadMore() {
    if (!m_loaded || !m_hasMore) return;
    auto rows = page(static_cast<int>(m_products.size() / kPageSize), kPageSize);
    // Left as it is: the next scroll asks for the same page again.
    if (!rows) return;
    m_hasMore = rows->size() >= kPageSize;
    if (rows->isEmpty()) return;
    m_products.append(*rows);
    emit productsChanged(Change::appended);
}

void SalesProductBrowser::reload() {
    if (!m_loaded) return;
    // Whole pages, so the next page starts where the shown rows end.
    const qsizetype shown = std::max<qsizetype>(m_products.size(), kPageSize);
    const int size = static_cast<int>((shown + kPageSize - 1) / kPageSize * kPageSize);
    auto rows = page(0, size);
    if (rows) {
        m_products = std::move(*rows);
        m_hasMore = m_products.size() >= size;
        emit productsChanged(Change::refreshed);
    }
    loadCategories();
}

void SalesProductBrowser::loadCategories() {
    auto names = m_catalogue.getProductCategories();
    if (!names) return;
    const QStringList chips = ProductBrowsing::categoryChips(std::move(*names));
    if (chips == m_categories) return;
    m_categories = chips;
    emit categoriesChanged();
}
