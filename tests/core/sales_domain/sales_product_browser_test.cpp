// What the sales page can find: the whole catalogue, filtered and searched
// in the database and read a page at a time.
#include "../products/product_test_support.h"
#include "features/products/data/product_repository_imp.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/sales/domain/product_browsing.h"
#include "features/sales/state/sales_product_browser.h"
#include "support/test_persistence.h"

#include <gtest/gtest.h>

namespace {

namespace PB = ProductBrowsing;

// Runs the browser on a real product repository over the test database. Tests write rows straight
// into the tables and let the event loop run between a request and its check, because results are
// not there as soon as the request returns.
class SalesProductBrowserTest : public PersistenceTest {
protected:
    // The base set-up has to come first, since the store and the temporary paths used here belong
    // to it.
    void SetUp() override {
        PersistenceTest::SetUp();
        m_catalogue = std::make_unique<ProductRepositoryImp>(
            store(), DemoDataLocations{tempPath(QStringLiteral("no_uploads")), tempPath(QStringLiteral("documents"))});
        m_browser = std::make_unique<SalesProductBrowser>(*m_catalogue);
    }
    // The browser works on the catalogue and the store, so it is destroyed before the base class
    // tears its part down.
    void TearDown() override {
        m_browser.reset();
        PersistenceTest::TearDown();
    }

    // Writes the rows in one transaction and sends no notice, so a browser already showing
    // products has to be told or reloaded.
    void seed(const QList<Product>& products) {
        store().transaction([&](SqlOperations& tx) {
            for (const auto& product : products) insertProductRow(tx, product);
        });
    }
    // 120 products named so that they all sort before the shop's own.
    void seedFiller() {
        QList<Product> filler;
        // For i = 7 this gives the code 1000000000007 and the name "Bulk 007". The zero padding
        // makes text order follow number order, so row 70 of the list is "Bulk 070". Each has a
        // stock of 10 and a minimum of 5.
        for (int i = 0; i < 120; ++i)
            filler << makeProduct(QStringLiteral("1%1").arg(i, 12, 10, QLatin1Char('0')),
                                  QStringLiteral("Bulk %1").arg(i, 3, 10, QLatin1Char('0')), 10, 5,
                                  QStringLiteral("Bulk"));
        seed(filler);
    }

    SalesProductBrowser& browser() { return *m_browser; }

    // A stored sale of one unit of `barcode`, with the stock it leaves, and its notice.
    void sell(const QString& saleId, const QString& barcode, int stockLeft) {
        Sale sale;
        sale.id = saleId;
        sale.date = QDateTime(QDate(2026, 1, 5), QTime(10, 0));
        SaleItem line;
        line.productId = barcode;
        line.quantity = 1;
        sale.saleItems = {line};
        SalesRepositoryImpl::insertSale(SqlOperations(db()), sale);
        // The stock is set outright after the sale is stored, so stockLeft needn't be one less
        // than before. The id matches the barcode because the test products use their code as id.
        db().execute(QStringLiteral("UPDATE products SET stock = ? WHERE id = ?"), {stockLeft, barcode});
        // Sent last, so the read it causes finds both the sale and the new stock.
        StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), saleId);
    }
    // Recording starts at this call, so it belongs after the reads that set a test up. The
    // connected lambda shares ownership of the list, which therefore lives as long as the
    // connection.
    void recordChanges() {
        auto changes = std::make_shared<QList<SalesProductBrowser::Change>>();
        QObject::connect(&browser(), &SalesProductBrowser::productsChanged,
                         [changes](SalesProductBrowser::Change change) { *changes << change; });
        m_changes = changes;
    }
    // Needs recordChanges first; before that there is no list to read.
    QList<SalesProductBrowser::Change> changes() const { return *m_changes; }

private:
    // Declared before the browser, which refers to it: members are destroyed in reverse order, so
    // the catalogue outlives its user.
    std::unique_ptr<ProductRepositoryImp> m_catalogue;
    std::unique_ptr<SalesProductBrowser> m_browser;
    std::shared_ptr<QList<SalesProductBrowser::Change>> m_changes;
};

TEST_F(SalesProductBrowserTest, EveryProductIsReachableBeyondTheFirstPage) {
    seedFiller();
    seed({makeProduct(QStringLiteral("2001"), QStringLiteral("Strawberry Juice"), 8, 5, QStringLiteral("Drinks")),
          makeProduct(QStringLiteral("2002"), QStringLiteral("Turkish Coffee"), 8, 5, QStringLiteral("Hot Drinks"))});
    browser().setFilters(PB::kAll, PB::StockFilter::all, QString());
    processEvents();
    EXPECT_EQ(browser().products().size(), 50);
    EXPECT_TRUE(browser().hasMore());
    // The chips name the categories of products not yet on show.
    EXPECT_EQ(browser().categories(), (QStringList{QStringLiteral("All"), QStringLiteral("Bulk"),
                                                   QStringLiteral("Drinks"), QStringLiteral("Hot Drinks")}));

    // With 122 products and pages of 50, the rows on show go from 50 to 100 to 122. The short
    // third page ends the list.
    browser().loadMore();
    processEvents();
    browser().loadMore();
    processEvents();
    EXPECT_EQ(browser().products().size(), 122);
    EXPECT_FALSE(browser().hasMore());
    EXPECT_EQ(browser().products().last().name, QStringLiteral("Turkish Coffee"));
    browser().loadMore();  // nothing further to read
    EXPECT_EQ(browser().products().size(), 122);

    // The spaces around the text are dropped and case is ignored, so this finds "Strawberry
    // Juice". The product lies beyond the first page, so a search of the loaded rows alone would
    // miss it after a fresh start.
    browser().setFilters(PB::kAll, PB::StockFilter::all, QStringLiteral("  straw "));
    processEvents();
    EXPECT_EQ(namesOf(browser().products()), QStringList{QStringLiteral("Strawberry Juice")});
    browser().setFilters(QStringLiteral("Hot Drinks"), PB::StockFilter::all, QString());
    processEvents();
    EXPECT_EQ(namesOf(browser().products()), QStringList{QStringLiteral("Turkish Coffee")});
}

TEST_F(SalesProductBrowserTest, FiltersCombineInTheDatabase) {
    // Products made without a category argument fall under "Drinks", as the expected lists below
    // show.
    Product arabic = makeProduct(QStringLiteral("629ABC"), QStringLiteral("Orange Juice"), 9, 2);
    arabic.name_ar = QStringLiteral("عصير برتقال");
    // The last two numbers are stock and minimum. Lemon, with 2 of 2, is low and not in stock;
    // Apple juice at 0 and Mint at -2 are both out of stock; the cola, with 1 above a minimum of
    // 0, is in stock. The lower-case "drinks" is a category of its own.
    seed({arabic, makeProduct(QStringLiteral("111"), QStringLiteral("Apple juice"), 0, 2),
          makeProduct(QStringLiteral("222"), QStringLiteral("Kebab"), 5, 2, QStringLiteral("Grill")),
          makeProduct(QStringLiteral("333"), QStringLiteral("Drinks combo"), 5, 2, QStringLiteral("drinks")),
          makeProduct(QStringLiteral("444"), QStringLiteral("Lemon"), 2, 2),
          makeProduct(QStringLiteral("555"), QStringLiteral("Mint"), -2, 5),
          makeProduct(QStringLiteral("666"), QStringLiteral("100% Cola"), 1, 0)});
    // The expected names are in display order, which is compared too. The "%" row shows that a
    // typed percent sign is matched as a character; as a wildcard it would find every product.
    const struct {
        QString category;
        QString stock;
        QString search;
        QStringList expected;
    } cases[] = {
        {PB::kAll,
         PB::StockFilter::all,
         {},
         {"100% Cola", "Apple juice", "Drinks combo", "Kebab", "Lemon", "Mint", "Orange Juice"}},
        {QStringLiteral("Drinks"),
         PB::StockFilter::all,
         {},
         {"100% Cola", "Apple juice", "Lemon", "Mint", "Orange Juice"}},
        {PB::kAll, PB::StockFilter::inStock, {}, {"100% Cola", "Drinks combo", "Kebab", "Orange Juice"}},
        {PB::kAll, PB::StockFilter::lowStock, {}, {"Lemon"}},
        {PB::kAll, PB::StockFilter::outOfStock, {}, {"Apple juice", "Mint"}},
        {QStringLiteral("Drinks"), PB::StockFilter::inStock, QStringLiteral("JUICE"), {"Orange Juice"}},
        {PB::kAll, PB::StockFilter::all, QStringLiteral("abc"), {"Orange Juice"}},  // the code, in any case
        {PB::kAll, PB::StockFilter::all, QStringLiteral("%"), {"100% Cola"}},
        {PB::kAll, PB::StockFilter::all, QStringLiteral("عصير"), {"Orange Juice"}},  // the Arabic name too
        {QStringLiteral("Gone"), PB::StockFilter::all, {}, {}},
    };
    // One browser goes through all the rows, so each set of filters also has to replace the
    // results of the one before.
    for (const auto& c : cases) {
        browser().setFilters(c.category, c.stock, c.search);
        processEvents();
        EXPECT_EQ(namesOf(browser().products()), c.expected)
            << c.category.toStdString() << " / " << c.stock.toStdString() << " / " << c.search.toStdString();
    }
}

TEST_F(SalesProductBrowserTest, AReloadShowsNewStockAndKeepsTheRowsLoaded) {
    seedFiller();
    browser().setFilters(PB::kAll, PB::StockFilter::all, QString());
    processEvents();
    browser().loadMore();
    processEvents();
    ASSERT_EQ(browser().products().size(), 100);
    // Connected after both pages are loaded, so the list holds only what the reload and the later
    // page cause.
    QList<SalesProductBrowser::Change> changes;
    QObject::connect(&browser(), &SalesProductBrowser::productsChanged,
                     [&](SalesProductBrowser::Change change) { changes << change; });

    // Plain SQL sends no notice, so the new stock can reach the browser only through the reload.
    db().execute(QStringLiteral("UPDATE products SET stock = 3 WHERE name = 'Bulk 070'"));
    // "Zaatar" sorts after all the filler and lands in row 121, outside the 100 rows on show,
    // though its category must appear at once.
    seed({makeProduct(QStringLiteral("9"), QStringLiteral("Zaatar"), 4, 2, QStringLiteral("Bakery"))});
    browser().reload();
    processEvents();
    // A reload covers as many rows as were on show; reading just the first page would drop the
    // list to 50.
    EXPECT_EQ(browser().products().size(), 100);
    EXPECT_EQ(browser().products().at(70).quantity, 3);
    EXPECT_TRUE(browser().categories().contains(QStringLiteral("Bakery")));
    // The next page starts where the shown rows end.
    browser().loadMore();
    processEvents();
    // 120 filler products and Zaatar, with no row skipped or repeated where the pages meet.
    EXPECT_EQ(browser().products().size(), 121);
    EXPECT_EQ(browser().products().last().name, QStringLiteral("Zaatar"));
    // The reload reports a single refresh although it covers two pages' worth of rows.
    EXPECT_EQ(changes, (QList<SalesProductBrowser::Change>{SalesProductBrowser::Change::refreshed,
                                                           SalesProductBrowser::Change::appended}));

    // Setting the same filters again reads nothing.
    browser().setFilters(PB::kAll, PB::StockFilter::all, QStringLiteral(" "));
    processEvents();
    // A blank search equals the empty one already set. A new read would start again from the first
    // page and leave 50 rows.
    EXPECT_EQ(browser().products().size(), 121);
}

// Two sales in one turn: their products are read again by key, once, and put
// in place. A stock changed behind the browser's back for a product not sold
// stays as shown, which tells this read from a read of the pages.
TEST_F(SalesProductBrowserTest, SalesPutTheirProductsInPlaceWithOneReadPerBurst) {
    seedFiller();
    browser().setFilters(PB::kAll, PB::StockFilter::all, QString());
    processEvents();
    browser().loadMore();
    processEvents();
    ASSERT_EQ(browser().products().size(), 100);
    recordChanges();

    // No notice goes out for this product, so its row must keep showing 10.
    db().execute(QStringLiteral("UPDATE products SET stock = 1 WHERE name = 'Bulk 010'"));
    sell(QStringLiteral("SINV-260100001"), browser().products().at(70).barcode, 3);
    // Row 99 is the last one on show. Its stock drops to 0, but without a stock filter it stays in
    // the list.
    sell(QStringLiteral("SINV-260100002"), browser().products().at(99).barcode, 0);
    EXPECT_EQ(browser().products().at(70).quantity, 10);  // nothing read before the turn ends
    processEvents();

    // Two notices in one turn lead to one refresh.
    EXPECT_EQ(changes(), QList<SalesProductBrowser::Change>{SalesProductBrowser::Change::refreshed});
    EXPECT_EQ(browser().products().size(), 100);
    EXPECT_EQ(browser().products().at(70).quantity, 3);
    EXPECT_EQ(browser().products().at(99).quantity, 0);
    EXPECT_EQ(browser().products().at(10).quantity, 10);
    // The next page still starts where the shown rows end.
    browser().loadMore();
    processEvents();
    // The 100 rows on show plus the 20 that remain; the sales moved no rows.
    EXPECT_EQ(browser().products().size(), 120);
}

// Changes that can move rows in or out of the pages on show read the pages
// and the categories again.
TEST_F(SalesProductBrowserTest, ChangesThatMoveRowsReadThePagesOnShowAgain) {
    // The rows run in order on one database and build on each other: the Bread added by the second
    // is still expected in the third. Each change is a function so that it runs only after the
    // browser has loaded the row's filters.
    const struct {
        const char* what;
        QString stockFilter;
        std::function<void()> change;
        QStringList names;
        QString chip;
    } cases[] = {
        {"a sale that sells out, under the in-stock filter",
         PB::StockFilter::inStock,
         [this] { sell(QStringLiteral("SINV-260100001"), QStringLiteral("111"), 0); },
         {"Kebab"},
         QStringLiteral("Grill")},
        {"a product added",
         PB::StockFilter::all,
         [this] {
             seed({makeProduct(QStringLiteral("9"), QStringLiteral("Bread"), 4, 2, QStringLiteral("Bakery"))});
             StateSynchronizer::notify(QStringLiteral("product"), QStringLiteral("create"), QStringLiteral("9"));
         },
         {"Apple juice", "Bread", "Kebab"},
         QStringLiteral("Bakery")},
        {"a category renamed, with its products",
         PB::StockFilter::all,
         [this] {
             // The product's category column holds the name shown on the chip, so this one update
             // is enough for "Barbecue" to appear.
             db().execute(QStringLiteral("UPDATE products SET category_id = 'Barbecue' WHERE id = '222'"));
             StateSynchronizer::notify(QStringLiteral("category"), QStringLiteral("update"),
                                       QStringLiteral("Barbecue"));
         },
         {"Apple juice", "Bread", "Kebab"},
         QStringLiteral("Barbecue")},
    };
    seed({makeProduct(QStringLiteral("111"), QStringLiteral("Apple juice"), 5, 2),
          makeProduct(QStringLiteral("222"), QStringLiteral("Kebab"), 5, 2, QStringLiteral("Grill"))});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the stock of 0 left by the first row's sale. It sends no notice; the change of
        // filters below does the reading.
        db().execute(QStringLiteral("UPDATE products SET stock = 5"));
        browser().setFilters(PB::kAll, c.stockFilter, QString());
        processEvents();
        c.change();
        processEvents();
        EXPECT_EQ(namesOf(browser().products()), c.names);
        EXPECT_TRUE(browser().categories().contains(c.chip)) << browser().categories().join(u',').toStdString();
        // Moves to a category without products so that the next row's filters differ from the
        // current ones. The last two rows use the same filters, and setting equal filters reads
        // nothing, so without this step the third row would start from the rows already loaded.
        browser().setFilters(QStringLiteral("none"), c.stockFilter, QString());
        processEvents();
    }
}

}  // namespace
