#pragma once

#include "core/state/background_reload.h"
#include "core/state/change_burst.h"
#include "shared/catalogue/product.h"
#include "shared/catalogue/product_repository_int.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The sales page's window on the whole catalogue: the products of the chosen
// category, stock filter and search text, read by name a page at a time as
// the grid scrolls, and the categories of every active product for the chips.
//
// Every read runs on a worker thread, one at a time; what is asked meanwhile
// waits for it and only the newest filters are read. It follows the store's
// change notices by itself, once per burst: after a sale only the sold
// products are read again (by key) and put in place; any other change reads
// the rows on show and the categories again.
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
    ~SalesProductBrowser() override;

    // The category chip ("All" or a name), the stock filter (a value of
    // ProductBrowsing::StockFilter) and the search text (trimmed; any case;
    // its characters match only themselves). The first page is read again
    // only when one of them changed; the rows on show stay until it comes.
    void setFilters(const QString& category, const QString& stockFilter, const QString& searchText);
    // The next page, when the last one was full and no other read of the
    // list is on its way.
    void loadMore();
    // Reads again, on a worker, as many rows as are on show, and the
    // categories: the stock, names and prices may have changed since.
    void reload();

    const QList<Product>& products() const { return m_products; }
    const QStringList& categories() const { return m_categories; }
    bool hasMore() const { return m_hasMore; }

signals:
    void productsChanged(SalesProductBrowser::Change change);
    void categoriesChanged();

private:
    struct Filters {
        QString category;
        QString stockFilter;
        QString search;
    };
    // What a background read is for.
    enum class Read { sold, everything, filtered, nextPage };
    // What one background read brought.
    struct Fetched {
        // The rows on show when it was asked; a page read or new filters since
        // make a whole read stale.
        quint64 generation = 0;
        Read read = Read::sold;
        bool withCategories = false;
        int page = 0;
        int size = 0;
        Result<QList<Product>> rows = QList<Product>();
        Result<QStringList> categories = QStringList();
    };

    static Result<QList<Product>> readPage(ProductRepositoryInt& catalogue, const Filters& filters, int page, int size);
    void showCategories(QStringList names);
    void applyPage(Fetched fetched);
    void applySold(const QList<Product>& sold);
    void onChanges(const ChangeSet& changes);
    std::optional<BackgroundReload<Fetched>::Read> takeRead();
    void applyRead(Fetched fetched);

    ProductRepositoryInt& m_catalogue;
    Filters m_filters;
    bool m_loaded = false;
    QList<Product> m_products;
    QStringList m_categories;
    bool m_hasMore = false;
    quint64 m_generation = 0;
    bool m_pendingAll = false;
    bool m_pendingFilters = false;
    // Asked for by a scroll, until it is read or new filters make it moot.
    bool m_pageWanted = false;
    bool m_categoriesShown = false;
    QStringList m_pendingSales;
    ChangeBurst m_burst;
    // Last: it waits for a read still running before the rest goes.
    BackgroundReload<Fetched> m_reload;
};
