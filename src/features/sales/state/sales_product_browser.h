#pragma once

#include "features/products/data/product.h"
#include "features/products/data/product_repository_int.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The sales page's window on the whole catalogue: the products of the chosen
// category, stock filter and search text, read by name a page at a time as
// the grid scrolls, and the categories of every active product for the chips.
class SalesProductBrowser final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = ProductFilter::kPageSize;

    // How the list changed: other filters, the same rows read again, or
    // one more page at the end.
    enum class Change { filtered, refreshed, appended };
    Q_ENUM(Change)

    // `catalogue` must outlive the browser.
    explicit SalesProductBrowser(ProductRepositoryInt& catalogue, QObject* parent = nullptr);

    // The category chip ("All" or a name), the stock filter (a value of
    // ProductBrowsing::StockFilter) and the search text (trimmed; any case;
    // its characters match only themselves). The first page is read again
    // only when one of them changed.
    void setFilters(const QString& category, const QString& stockFilter, const QString& searchText);
    // The next page, when the last one was full.
    void loadMore();
    // Reads again as many rows as are on show, and the categories: the
    // stock, names and prices may have changed since.
    void reload();

    const QList<Product>& products() const { return m_products; }
    const QStringList& categories() const { return m_categories; }
    bool hasMore() const { return m_hasMore; }

signals:
    void productsChanged(SalesProductBrowser::Change change);
    void categoriesChanged();

private:
    Result<QList<Product>> page(int page, int size) const;
    void loadCategories();

    ProductRepositoryInt& m_catalogue;
    QString m_category;
    QString m_stockFilter;
    QString m_search;
    bool m_loaded = false;
    QList<Product> m_products;
    QStringList m_categories;
    bool m_hasMore = false;
};
