#include "features/stock_summary/state/stock_summary_cubit.h"

#include "support/stock_rows.h"
#include "support/test_persistence.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

using namespace StockRows;

namespace {

const QString kGeneral = StockSummaryCategoryModel::kGeneralCategory;
const QString kDeleted = StockSummaryCategoryModel::kDeletedCategory;

// Runs the event loop until the read has handed its result back.
void waitForResult(StockSummaryCubit& cubit) {
    QElapsedTimer timer;
    timer.start();
    while (std::holds_alternative<StockSummaryLoading>(cubit.state()) && timer.elapsed() < 20000) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

const StockSummaryCategoryModel* row(const StockSummaryLoaded& loaded, const QString& category) {
    for (const auto& r : loaded.categories)
        if (r.categoryId == category) return &r;
    return nullptr;
}

QStringList names(const StockSummaryLoaded& loaded) {
    QStringList out;
    for (const auto& r : loaded.categories) out << r.categoryId;
    return out;
}

}  // namespace

class StockSummaryTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        m_cubit = std::make_unique<StockSummaryCubit>(storeAccess(), [this] { return m_manager; });
        QObject::connect(m_cubit.get(), &StockSummaryCubit::stateChanged,
                         [this](const StockSummaryState& state) { m_emitted.append(state); });
    }
    void TearDown() override {
        m_cubit.reset();
        PersistenceTest::TearDown();
    }

    StockSummaryLoaded load() {
        m_cubit->loadData();
        waitForResult(*m_cubit);
        const auto* loaded = std::get_if<StockSummaryLoaded>(&m_cubit->state());
        if (!loaded) {
            const auto* error = std::get_if<StockSummaryError>(&m_cubit->state());
            ADD_FAILURE() << "not loaded: " << (error ? error->message.toStdString() : "no error either");
            return {};
        }
        return *loaded;
    }

    // Drinks: 10 units at cost 4, price 6 (over two products), one inactive
    // product whose stock is not counted; three Drinks sold at cost 4, one of
    // them refunded, and the refund document itself.
    void seedDrinks() {
        product(db(), {"D1", "Cola", "Drinks", 6, 4, 6});
        product(db(), {"D2", "Water", "Drinks", 6, 4, 4});
        product(db(), {"D3", "Old juice", "Drinks", 9, 5, 100, false});
        sale(db(), "SINV-1");
        line(db(), "SINV-1", "D1", "Cola", 3, 4, 1);
        sale(db(), "CN-1", true, "SINV-1");
        line(db(), "CN-1", "D1", "Cola", 1, 4);
    }

    bool m_manager = true;
    std::unique_ptr<StockSummaryCubit> m_cubit;
    QList<StockSummaryState> m_emitted;
};

TEST_F(StockSummaryTest, EmptyStoreLoadsNoRowsAndZeroTotals) {
    const StockSummaryLoaded loaded = load();
    EXPECT_TRUE(loaded.categories.isEmpty());
    EXPECT_EQ(loaded.grandTotalHistoricValue, 0);
    EXPECT_EQ(loaded.grandTotalCurrentValue, 0);
    EXPECT_EQ(loaded.totalExpectedProfit, 0);
    ASSERT_EQ(m_emitted.size(), 2);
    EXPECT_TRUE(std::holds_alternative<StockSummaryLoading>(m_emitted[0]));
    EXPECT_TRUE(std::holds_alternative<StockSummaryLoaded>(m_emitted[1]));
}

TEST_F(StockSummaryTest, CategoryFiguresCountNetSalesAtTheirStoredCost) {
    seedDrinks();
    // The cost has gone up from 4 to 5 since the sale: the stock on hand counts
    // at 5, the sold units keep the 4 stored on their line.
    db().execute(QStringLiteral("UPDATE products SET wholesale_price = 5 WHERE id = 'D1'"));
    const StockSummaryLoaded loaded = load();
    const auto* drinks = row(loaded, QStringLiteral("Drinks"));
    ASSERT_TRUE(drinks);
    EXPECT_EQ(drinks->productCount, 2);
    EXPECT_EQ(drinks->totalQuantity, 10);
    EXPECT_DOUBLE_EQ(drinks->totalCurrentValue, 6 * 5 + 4 * 4);
    EXPECT_DOUBLE_EQ(drinks->expectedSellValue, 60);
    EXPECT_DOUBLE_EQ(drinks->profitMarginPercent(), (60.0 - 46) / 46 * 100);
    // 3 sold, 1 refunded on the sale's line; the refund document adds nothing.
    EXPECT_EQ(drinks->totalOutputs, 2);
    EXPECT_DOUBLE_EQ(drinks->totalHistoricValue, 46 + 2 * 4);
    EXPECT_FALSE(drinks->isDeletedProducts);
    EXPECT_EQ(drinks->productDetails.toList(), (QList<ProductSalesDetail>{{"Cola", 3, 1, 2}}));
    EXPECT_DOUBLE_EQ(loaded.grandTotalHistoricValue, 54);
    EXPECT_DOUBLE_EQ(loaded.grandTotalCurrentValue, 46);
    EXPECT_DOUBLE_EQ(loaded.totalExpectedProfit, 14);
}

// The till in the middle of a sale holds its connection and an open write;
// the valuation reads on its own connection what was committed.
TEST_F(StockSummaryTest, TheValuationReadsWhileTheTillIsInTheMiddleOfASale) {
    seedDrinks();
    SqliteTransaction saleInProgress(db());
    db().execute(QStringLiteral("UPDATE products SET stock = stock - 1 WHERE id = 'D1'"));
    const auto* drinks = row(load(), QStringLiteral("Drinks"));
    ASSERT_TRUE(drinks);
    EXPECT_EQ(drinks->totalQuantity, 10);
}

TEST_F(StockSummaryTest, SalesOfAnInactiveProductCountInItsCategory) {
    seedDrinks();
    sale(db(), "SINV-2");
    line(db(), "SINV-2", "D3", "Old juice", 2, 5);
    const auto* drinks = row(load(), QStringLiteral("Drinks"));
    ASSERT_TRUE(drinks);
    EXPECT_EQ(drinks->productCount, 2);
    EXPECT_EQ(drinks->totalOutputs, 4);
    EXPECT_DOUBLE_EQ(drinks->totalHistoricValue, 40 + 8 + 10);
    EXPECT_EQ(drinks->productDetails.size(), 2);
}

TEST_F(StockSummaryTest, DeletedProductsHaveTheirOwnRowAfterTheStockRows) {
    seedDrinks();
    product(db(), {"S1", "Chips", "Snacks", 3, 2, 5});
    sale(db(), "SINV-2");
    line(db(), "SINV-2", "GONE", "Discontinued bar", 4, 1.5, 4);  // sold and fully refunded
    line(db(), "SINV-2", "GONE2", "Old gum", 2, 0.5);
    const StockSummaryLoaded loaded = load();
    EXPECT_EQ(names(loaded), (QStringList{"Drinks", "Snacks", kDeleted}));
    const auto* deleted = row(loaded, kDeleted);
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(deleted->isDeletedProducts);
    EXPECT_EQ(deleted->productCount, 0);
    EXPECT_EQ(deleted->totalQuantity, 0);
    EXPECT_EQ(deleted->totalCurrentValue, 0);
    EXPECT_EQ(deleted->totalOutputs, 2);
    EXPECT_DOUBLE_EQ(deleted->totalHistoricValue, 1.0);
    EXPECT_EQ(deleted->productDetails.toList(),
              (QList<ProductSalesDetail>{{"Discontinued bar", 4, 4, 0}, {"Old gum", 2, 0, 2}}));
    EXPECT_DOUBLE_EQ(loaded.grandTotalHistoricValue, 48 + 10 + 1);
}

// Sold rows come in product order, where categories take turns: each
// category gathers all of its own, whichever came between, and a category
// known only from its sales still follows the stock rows.
TEST_F(StockSummaryTest, CategoriesTakingTurnsInProductOrderEachGatherTheirOwnSales) {
    product(db(), {"A1", "Cola", "Drinks", 6, 4, 10});
    product(db(), {"B1", "Chips", "Snacks", 3, 2, 5});
    product(db(), {"C1", "Water", "Drinks", 2, 1, 8});
    product(db(), {"D1", "Soap", "Care", 5, 3, 1, false});
    sale(db(), "SINV-1");
    line(db(), "SINV-1", "A1", "Cola", 3, 4, 1);
    line(db(), "SINV-1", "B1", "Chips", 2, 2);
    line(db(), "SINV-1", "C1", "Water", 5, 1);
    line(db(), "SINV-1", "D1", "Soap", 1, 3);
    line(db(), "SINV-1", "E1", "Gone gum", 4, 0.5);
    const StockSummaryLoaded loaded = load();
    EXPECT_EQ(names(loaded), (QStringList{"Drinks", "Snacks", "Care", kDeleted}));
    const auto* drinks = row(loaded, QStringLiteral("Drinks"));
    ASSERT_TRUE(drinks);
    EXPECT_EQ(drinks->productDetails.toList(), (QList<ProductSalesDetail>{{"Cola", 3, 1, 2}, {"Water", 5, 0, 5}}));
    EXPECT_EQ(drinks->totalOutputs, 7);
    EXPECT_DOUBLE_EQ(drinks->totalHistoricValue, 10 * 4 + 8 * 1 + 2 * 4 + 5 * 1);
    const auto* snacks = row(loaded, QStringLiteral("Snacks"));
    ASSERT_TRUE(snacks);
    EXPECT_EQ(snacks->productDetails.toList(), (QList<ProductSalesDetail>{{"Chips", 2, 0, 2}}));
    EXPECT_DOUBLE_EQ(snacks->totalHistoricValue, 5 * 2 + 2 * 2);
    const auto* care = row(loaded, QStringLiteral("Care"));
    ASSERT_TRUE(care);
    EXPECT_EQ(care->productCount, 0);
    EXPECT_EQ(care->productDetails.toList(), (QList<ProductSalesDetail>{{"Soap", 1, 0, 1}}));
    const auto* deleted = row(loaded, kDeleted);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->productDetails.toList(), (QList<ProductSalesDetail>{{"Gone gum", 4, 0, 4}}));
}

// Each sold product finds its own product among ids that sort around it:
// gone ones before, between and after the existing ones, an id that begins
// another, products never sold in between, and ids past ASCII, which the
// store orders by their bytes.
TEST_F(StockSummaryTest, EachSoldProductFindsItsOwnCategoryAmongNearbyIds) {
    product(db(), {"A", "Apple juice", "Drinks", 6, 4, 1});
    product(db(), {"AB", "Almond bar", "Snacks", 3, 2, 1});
    product(db(), {"M", "Mild soap", "Care", 5, 3, 1});
    product(db(), {"Z", "Zesty water", "Drinks", 2, 1, 1});
    product(db(), {"\u00c91", "\u00c9clair", "Snacks", 4, 2, 1});
    sale(db(), "SINV-1");
    for (const auto& [id, name] : QList<std::pair<QString, QString>>{{"0", "Gone first"},
                                                                     {"A", "Apple juice"},
                                                                     {"AA", "Gone between"},
                                                                     {"AB", "Almond bar"},
                                                                     {"Z", "Zesty water"},
                                                                     {"Zz", "Gone after Z"},
                                                                     {"\u00c91", "\u00c9clair"},
                                                                     {"\u00ff", "Gone last"}})
        line(db(), "SINV-1", id, name, 1, 1);
    const StockSummaryLoaded loaded = load();
    const auto detailNames = [&](const QString& category) {
        QStringList out;
        if (const auto* found = row(loaded, category))
            for (const auto& detail : found->productDetails.toList()) out << detail.productName;
        return out;
    };
    EXPECT_EQ(detailNames("Drinks"), (QStringList{"Apple juice", "Zesty water"}));
    EXPECT_EQ(detailNames("Snacks"), (QStringList{"Almond bar", "\u00c9clair"}));
    EXPECT_EQ(detailNames("Care"), QStringList());
    EXPECT_EQ(detailNames(kDeleted), (QStringList{"Gone first", "Gone between", "Gone after Z", "Gone last"}));
}

// A supermarket's thousands of sold products, their categories taking turns
// in product order and their names not all ASCII: each category lists every
// one of its own, in product order, under its own name and figures.
TEST_F(StockSummaryTest, ThousandsOfSoldProductsEachKeepTheirNameAndPlaceInTheirCategory) {
    constexpr int kProducts = 9000;
    const QStringList categories{QStringLiteral("Drinks"), QStringLiteral("Snacks"), QStringLiteral("مخبوزات")};
    // Ids P00000… in the order the store sorts them; every seventh product is
    // gone from the catalogue, and the categories take irregular turns.
    db().execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
            "INSERT INTO products (id, name, barcode, category_id, price, wholesale_price, stock, is_active, "
            "created_at) "
            "SELECT printf('P%05d', i), 'x', printf('P%05d', i), CASE (i * i + i / 5) % 3 WHEN 0 THEN 'Drinks' "
            "WHEN 1 THEN 'Snacks' ELSE 'مخبوزات' END, 2, 1, 1, 1, '2025-01-01T00:00:00.000' FROM n WHERE i % 7 <> 3")
            .arg(kProducts));
    sale(db(), QStringLiteral("SINV-1"));
    db().execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                                "INSERT INTO sale_items (id, sale_id, product_id, product_name, quantity, price, "
                                "subtotal, wholesale_price, refunded_quantity) SELECT 'L' || i, 'SINV-1', "
                                "printf('P%05d', i), 'منتج ' || i || ' item', i % 5 + 1, 2, 2, 1, i % 2 FROM n")
                     .arg(kProducts));
    QHash<QString, QList<ProductSalesDetail>> expected;
    for (int i = 0; i < kProducts; ++i) {
        const QString category = i % 7 == 3 ? kDeleted : categories.at((i * i + i / 5) % 3);
        expected[category].append({QStringLiteral("منتج %1 item").arg(i), i % 5 + 1, i % 2, i % 5 + 1 - i % 2});
    }
    const StockSummaryLoaded loaded = load();
    EXPECT_EQ(names(loaded), (QStringList{"Drinks", "Snacks", "مخبوزات", kDeleted}));
    for (const QString& category : expected.keys()) {
        const auto* found = row(loaded, category);
        ASSERT_TRUE(found) << category.toStdString();
        EXPECT_EQ(found->productDetails.toList(), expected.value(category)) << category.toStdString();
        qint64 net = 0;
        for (const auto& detail : expected.value(category)) net += detail.netQuantity;
        EXPECT_EQ(found->totalOutputs, net) << category.toStdString();
    }
}

// Products without a category are shown as the general category, together
// with a category of that name; their sales belong to that row too, not to
// the deleted products.
TEST_F(StockSummaryTest, ProductsWithoutCategoryJoinTheGeneralCategory) {
    product(db(), {"G1", "Bag", QVariant(), 2, 1, 10});
    product(db(), {"G2", "Box", kGeneral, 5, 3, 2});
    sale(db(), "SINV-1");
    line(db(), "SINV-1", "G1", "Bag", 1, 1);
    const StockSummaryLoaded loaded = load();
    EXPECT_EQ(names(loaded), (QStringList{kGeneral}));
    const auto& general = loaded.categories.first();
    EXPECT_EQ(general.productCount, 2);
    EXPECT_EQ(general.totalQuantity, 12);
    EXPECT_DOUBLE_EQ(general.totalCurrentValue, 16);
    EXPECT_DOUBLE_EQ(general.expectedSellValue, 30);
    EXPECT_EQ(general.totalOutputs, 1);
    EXPECT_FALSE(general.isDeletedProducts);
}

TEST_F(StockSummaryTest, ProfitMargin) {
    struct Case {
        double sell, cost, margin;
    };
    for (const Case& c : {Case{60, 40, 50}, Case{30, 0, 0}, Case{0, 0, 0}, Case{40, 40, 0}, Case{30, 40, -25}}) {
        StockSummaryCategoryModel model;
        model.expectedSellValue = c.sell;
        model.totalCurrentValue = c.cost;
        EXPECT_DOUBLE_EQ(model.profitMarginPercent(), c.margin) << c.sell << " / " << c.cost;
    }
}

TEST_F(StockSummaryTest, AFailedQueryGivesAnErrorAndNoRows) {
    seedDrinks();
    // The sold figures come from totals kept per product, the stock from the catalogue.
    db().execute(QStringLiteral("DROP TABLE derived_product_sales"));
    m_cubit->loadData();
    waitForResult(*m_cubit);
    const auto* error = std::get_if<StockSummaryError>(&m_cubit->state());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message.contains(QStringLiteral("derived_product_sales"))) << error->message.toStdString();
    for (const auto& state : m_emitted) EXPECT_FALSE(std::holds_alternative<StockSummaryLoaded>(state));
}

TEST_F(StockSummaryTest, AClosedStoreGivesAnError) {
    setGlobalPersistenceManager(nullptr);
    m_cubit->loadData();
    waitForResult(*m_cubit);
    EXPECT_TRUE(std::holds_alternative<StockSummaryError>(m_cubit->state()));
}

TEST_F(StockSummaryTest, ACashierGetsNoFigures) {
    seedDrinks();
    m_manager = false;
    m_cubit->loadData();
    waitForResult(*m_cubit);
    EXPECT_EQ(m_cubit->state(), StockSummaryState(StockSummaryError{StockSummaryCubit::kNotAllowedMessage}));
}

TEST_F(StockSummaryTest, NothingIsEmittedAfterClose) {
    seedDrinks();
    m_cubit->loadData();  // the read is running
    m_cubit->close();
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(m_emitted.size(), 1);
    EXPECT_TRUE(std::holds_alternative<StockSummaryLoading>(m_emitted[0]));
    m_cubit->loadData();
    EXPECT_EQ(m_emitted.size(), 1);
}

TEST_F(StockSummaryTest, ALaterLoadShowsNewSales) {
    seedDrinks();
    EXPECT_EQ(row(load(), QStringLiteral("Drinks"))->totalOutputs, 2);
    sale(db(), "SINV-2");
    line(db(), "SINV-2", "D2", "Water", 5, 4);
    EXPECT_EQ(row(load(), QStringLiteral("Drinks"))->totalOutputs, 7);
    ASSERT_EQ(m_emitted.size(), 4);
    EXPECT_TRUE(std::holds_alternative<StockSummaryLoading>(m_emitted[2]));
}

// Two reads keep their products apart: they are the same figures while
// nothing changed between them, and differ once a sold product's name or
// quantity did, though their categories' totals may not.
TEST_F(StockSummaryTest, ValuationsReadApartCompareByTheirProducts) {
    seedDrinks();
    product(db(), {"D4", "Tonic", "Drinks", 3, 2, 1});
    sale(db(), "SINV-2");
    line(db(), "SINV-2", "D2", "Water", 2, 4);
    line(db(), "SINV-2", "D4", "Tonic", 1, 2);
    const StockSummaryLoaded first = load();
    const StockSummaryLoaded again = load();
    EXPECT_EQ(again, first);

    // Another line of the same product under a new name: the newest line names it.
    sale(db(), "SINV-3");
    line(db(), "SINV-3", "D4", "Tonic water", 0, 2);
    const StockSummaryLoaded renamed = load();
    const auto* before = row(first, QStringLiteral("Drinks"));
    const auto* after = row(renamed, QStringLiteral("Drinks"));
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->totalOutputs, before->totalOutputs);
    EXPECT_FALSE(after->productDetails == before->productDetails);
    EXPECT_EQ(after->productDetails.at(2).productName, QStringLiteral("Tonic water"));
}
