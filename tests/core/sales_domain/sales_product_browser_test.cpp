// What the sales page can find: the whole catalogue, filtered and searched
// in the database and read a page at a time.
#include "../products/product_test_support.h"
#include "features/products/data/product_repository_imp.h"
#include "features/sales/domain/product_browsing.h"
#include "features/sales/state/sales_product_browser.h"
#include "support/test_persistence.h"

#include <gtest/gtest.h>

namespace {

namespace PB = ProductBrowsing;

class SalesProductBrowserTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        m_catalogue = std::make_unique<ProductRepositoryImp>(
            DemoDataLocations{tempPath(QStringLiteral("no_uploads")), tempPath(QStringLiteral("documents"))});
        m_browser = std::make_unique<SalesProductBrowser>(*m_catalogue);
    }
    void TearDown() override {
        m_browser.reset();
        PersistenceTest::TearDown();
    }

    void seed(const QList<Product>& products) {
        store().transaction([&](SqlOperations& tx) {
            for (const auto& product : products) insertProductRow(tx, product);
        });
    }
    // 120 products named so that they all sort before the shop's own.
    void seedFiller() {
        QList<Product> filler;
        for (int i = 0; i < 120; ++i)
            filler << makeProduct(QStringLiteral("1%1").arg(i, 12, 10, QLatin1Char('0')),
                                  QStringLiteral("Bulk %1").arg(i, 3, 10, QLatin1Char('0')), 10, 5,
                                  QStringLiteral("Bulk"));
        seed(filler);
    }

    SalesProductBrowser& browser() { return *m_browser; }

private:
    std::unique_ptr<ProductRepositoryImp> m_catalogue;
    std::unique_ptr<SalesProductBrowser> m_browser;
};

TEST_F(SalesProductBrowserTest, EveryProductIsReachableBeyondTheFirstPage) {
    seedFiller();
    seed({makeProduct(QStringLiteral("2001"), QStringLiteral("Strawberry Juice"), 8, 5, QStringLiteral("Drinks")),
          makeProduct(QStringLiteral("2002"), QStringLiteral("Turkish Coffee"), 8, 5, QStringLiteral("Hot Drinks"))});
    browser().setFilters(PB::kAll, PB::StockFilter::all, QString());
    EXPECT_EQ(browser().products().size(), 50);
    EXPECT_TRUE(browser().hasMore());
    // The chips name the categories of products not yet on show.
    EXPECT_EQ(browser().categories(), (QStringList{QStringLiteral("All"), QStringLiteral("Bulk"),
                                                   QStringLiteral("Drinks"), QStringLiteral("Hot Drinks")}));

    browser().loadMore();
    browser().loadMore();
    EXPECT_EQ(browser().products().size(), 122);
    EXPECT_FALSE(browser().hasMore());
    EXPECT_EQ(browser().products().last().name, QStringLiteral("Turkish Coffee"));
    browser().loadMore();  // nothing further to read
    EXPECT_EQ(browser().products().size(), 122);

    browser().setFilters(PB::kAll, PB::StockFilter::all, QStringLiteral("  straw "));
    EXPECT_EQ(namesOf(browser().products()), QStringList{QStringLiteral("Strawberry Juice")});
    browser().setFilters(QStringLiteral("Hot Drinks"), PB::StockFilter::all, QString());
    EXPECT_EQ(namesOf(browser().products()), QStringList{QStringLiteral("Turkish Coffee")});
}

TEST_F(SalesProductBrowserTest, FiltersCombineInTheDatabase) {
    Product arabic = makeProduct(QStringLiteral("629ABC"), QStringLiteral("Orange Juice"), 9, 2);
    arabic.name_ar = QStringLiteral("عصير برتقال");
    seed({arabic, makeProduct(QStringLiteral("111"), QStringLiteral("Apple juice"), 0, 2),
          makeProduct(QStringLiteral("222"), QStringLiteral("Kebab"), 5, 2, QStringLiteral("Grill")),
          makeProduct(QStringLiteral("333"), QStringLiteral("Drinks combo"), 5, 2, QStringLiteral("drinks")),
          makeProduct(QStringLiteral("444"), QStringLiteral("Lemon"), 2, 2),
          makeProduct(QStringLiteral("555"), QStringLiteral("Mint"), -2, 5),
          makeProduct(QStringLiteral("666"), QStringLiteral("100% Cola"), 1, 0)});
    const struct {
        QString category;
        QString stock;
        QString search;
        QStringList expected;
    } cases[] = {
        {PB::kAll, PB::StockFilter::all, {}, {"100% Cola", "Apple juice", "Drinks combo", "Kebab", "Lemon", "Mint",
                                              "Orange Juice"}},
        {QStringLiteral("Drinks"), PB::StockFilter::all, {}, {"100% Cola", "Apple juice", "Lemon", "Mint", "Orange Juice"}},
        {PB::kAll, PB::StockFilter::inStock, {}, {"100% Cola", "Drinks combo", "Kebab", "Orange Juice"}},
        {PB::kAll, PB::StockFilter::lowStock, {}, {"Lemon"}},
        {PB::kAll, PB::StockFilter::outOfStock, {}, {"Apple juice", "Mint"}},
        {QStringLiteral("Drinks"), PB::StockFilter::inStock, QStringLiteral("JUICE"), {"Orange Juice"}},
        {PB::kAll, PB::StockFilter::all, QStringLiteral("abc"), {"Orange Juice"}},  // the code, in any case
        {PB::kAll, PB::StockFilter::all, QStringLiteral("%"), {"100% Cola"}},
        {PB::kAll, PB::StockFilter::all, QStringLiteral("عصير"), {}},  // the Arabic name is not searched
        {QStringLiteral("Gone"), PB::StockFilter::all, {}, {}},
    };
    for (const auto& c : cases) {
        browser().setFilters(c.category, c.stock, c.search);
        EXPECT_EQ(namesOf(browser().products()), c.expected)
            << c.category.toStdString() << " / " << c.stock.toStdString() << " / " << c.search.toStdString();
    }
}

TEST_F(SalesProductBrowserTest, AReloadShowsNewStockAndKeepsTheRowsLoaded) {
    seedFiller();
    browser().setFilters(PB::kAll, PB::StockFilter::all, QString());
    browser().loadMore();
    ASSERT_EQ(browser().products().size(), 100);
    QList<SalesProductBrowser::Change> changes;
    QObject::connect(&browser(), &SalesProductBrowser::productsChanged,
                     [&](SalesProductBrowser::Change change) { changes << change; });

    db().execute(QStringLiteral("UPDATE products SET stock = 3 WHERE name = 'Bulk 070'"));
    seed({makeProduct(QStringLiteral("9"), QStringLiteral("Zaatar"), 4, 2, QStringLiteral("Bakery"))});
    browser().reload();
    EXPECT_EQ(browser().products().size(), 100);
    EXPECT_EQ(browser().products().at(70).quantity, 3);
    EXPECT_TRUE(browser().categories().contains(QStringLiteral("Bakery")));
    // The next page starts where the shown rows end.
    browser().loadMore();
    EXPECT_EQ(browser().products().size(), 121);
    EXPECT_EQ(browser().products().last().name, QStringLiteral("Zaatar"));
    EXPECT_EQ(changes, (QList<SalesProductBrowser::Change>{SalesProductBrowser::Change::refreshed,
                                                            SalesProductBrowser::Change::appended}));

    // Setting the same filters again reads nothing.
    browser().setFilters(PB::kAll, PB::StockFilter::all, QStringLiteral(" "));
    EXPECT_EQ(browser().products().size(), 121);
}

}  // namespace
