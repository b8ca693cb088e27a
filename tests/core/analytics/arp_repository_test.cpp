/*
 * Runs the analytics repository against rows written into a test store and compares the results
 * with sums worked out by hand. The ArpRows helpers write through db(), and the repository reads
 * the same tables through the access it was built with. Fixtures with data call their base's SetUp
 * first and then add rows that several tests share, so a sale added to one shifts the expected
 * numbers of many tests. The later tests leave the figures aside and cover a closed store, an
 * unreadable record and a read made beside an open write transaction.
 */
#include "features/analytics/data/arp_repository_impl.h"

#include "core/analytics/arp_rows.h"
#include "support/log_capture.h"
#include "support/test_persistence.h"

#include <functional>
#include <future>

using namespace ArpRows;

namespace {

// Takes the same text form as the rows' createdAt, so a bound and a stored time can be set equal
// or one millisecond apart.
QDateTime at(const char* text) { return parseIsoTimestamp(QLatin1String(text)); }

// Gives "id/name" in list order, so one comparison checks ranking as well as content. The name
// belongs to the key because a product sold under two names gives two rows, A/Cola and A/Cola 1L.
QStringList productKeys(const QList<ProductPerformanceModel>& products) {
    QStringList out;
    for (const auto& p : products) out << p.productId + QLatin1Char('/') + p.productName;
    return out;
}

// Writes each row as name, order count, total and average, such as "Sara 2 44 22"; whole doubles
// print without decimals. Each arg() fills the lowest marker left, so a cashier name holding a %
// and a digit would take in a later value.
QStringList cashierRows(const QList<CashierPerformanceModel>& cashiers) {
    QStringList out;
    for (const auto& c : cashiers)
        out << QStringLiteral("%1 %2 %3 %4").arg(c.cashierName).arg(c.orderCount).arg(c.totalSales).arg(c.averageSale);
    return out;
}

// Turns the amounts into a list of pairs, so that a comparison covers the order of the keys and
// not just their values.
template <class Key>
QList<std::pair<Key, double>> entries(const ArpAmounts<Key>& amounts) {
    return amounts.entries();
}

}  // namespace

class ArpRepositoryTest : public PersistenceTest {
protected:
    // Built with the fixture object, before SetUp runs; each test gets its own.
    ArpRepositoryImpl repo{storeAccess()};
};

// Two sales, one refund and one sale of the week before, over a week.
class ArpSummaryTest : public ArpRepositoryTest {
protected:
    // S1's lines add up to its total, 80 + 35 = 115, and cost 2 * 20 + 15 = 55 wholesale.
    void SetUp() override {
        ArpRepositoryTest::SetUp();
        sale(db(), {.id = "S1", .total = 115, .createdAt = "2025-03-10T09:00:00.000", .discount = 5});
        line(db(), "S1", "P1", "Cola", 2, 80, 20);
        line(db(), "S1", "P2", "Chips", 1, 35, 15);
        sale(db(), {.id = "S2", .total = 230, .createdAt = "2025-03-12T18:30:00.000"});
        line(db(), "S2", "P1", "Cola", 4, 230, 20);
        // Its line would add 20 to the cost if refund lines counted.
        sale(db(), {.id = "R1", .total = 40, .createdAt = "2025-03-13T11:00:00.000", .refund = true});
        line(db(), "R1", "P1", "Cola", 1, 40, 20);
        // Falls in the seven days before m_start, the window that growth is measured against. It
        // has no lines, so it brings revenue but no cost.
        sale(db(), {.id = "S0", .total = 100, .createdAt = "2025-03-05T12:00:00.000"});
    }
    // The bounds span seven whole days to the last millisecond, so the window before runs from 3
    // March to the end of 9 March.
    const QDateTime m_start = at("2025-03-10T00:00:00.000");
    const QDateTime m_end = at("2025-03-16T23:59:59.999");
};

// Gross figures count S1 and S2, 115 + 230 = 345. The refund R1 stays out of the gross and the
// invoice count and shows as 40 in the refunds, which brings net sales to 305.
TEST_F(ArpSummaryTest, FiguresOfThePeriodAndGrowthAgainstThePreviousWindow) {
    const auto summary = repo.getSummary(m_start, m_end);
    ASSERT_TRUE(summary.has_value()) << summary.error().message.toStdString();
    EXPECT_EQ(summary->invoiceCount, 2);
    EXPECT_EQ(summary->customerCount, 2);
    EXPECT_DOUBLE_EQ(summary->grossRevenue, 345);
    EXPECT_DOUBLE_EQ(summary->totalRefunds, 40);
    EXPECT_DOUBLE_EQ(summary->refundAmount, 40);
    EXPECT_EQ(summary->refundCount, 1);
    EXPECT_DOUBLE_EQ(summary->discountAmount, 5);
    // Net of the refund: 305, of which the VAT; the refunded Cola's cost is no cost.
    const double vat = 305 * 0.15 / 1.15;
    EXPECT_DOUBLE_EQ(summary->netSales, 305);
    EXPECT_DOUBLE_EQ(summary->vatAmount, vat);
    // Prices contain the VAT, so 305 * 0.15 / 1.15, about 39.78, is taken out of net sales. Cost
    // is 40 + 15 + 80 - 20 = 115, which leaves about 150.22.
    EXPECT_DOUBLE_EQ(summary->netProfit, 305 - vat - (2 * 20 + 15 + 4 * 20 - 20));
    EXPECT_DOUBLE_EQ(summary->grossProfit, summary->netProfit);
    // The week before holds one sale of 100.
    EXPECT_DOUBLE_EQ(summary->revenueGrowth, 245);
    EXPECT_DOUBLE_EQ(summary->profitGrowth, 245);
    EXPECT_DOUBLE_EQ(summary->invoiceGrowth, 100);
    // Growth is in percent: revenue gives (345 - 100) / 100 = 245 and one invoice becoming two
    // gives 100. The average order is 345 / 2 = 172.5 against 100, hence 72.5.
    EXPECT_DOUBLE_EQ(summary->averageOrderGrowth, 72.5);
}

TEST_F(ArpSummaryTest, VatUsesTheStoresRate) {
    // The rate has to be stored before getSummary runs. At 5 percent the same 305 contains about
    // 14.52 of VAT.
    vatRate(db(), 0.05);
    const auto summary = repo.getSummary(m_start, m_end);
    ASSERT_TRUE(summary.has_value());
    EXPECT_NEAR(summary->vatAmount, 305 * 0.05 / 1.05, 1e-9);
}

// Notes issued in the period lower (credit) or raise (debit) its net sales
// and its VAT by their own amounts; those of other weeks do not count.
TEST_F(ArpSummaryTest, NotesOfThePeriodCountInItsNetSalesVatAndProfit) {
    // Takes 20 + 3 = 23 off net sales and 3 off the VAT.
    note(db(), {.id = "CN1", .invoice = "S1", .net = 20, .vat = 3, .createdAt = "2025-03-11T10:00:00.000"});
    // Raises net sales by 8 + 1.2 = 9.2. Its time is the last millisecond of the period, which
    // still counts.
    note(db(),
         {.id = "DN1", .type = "debit", .invoice = "S2", .net = 8, .vat = 1.2, .createdAt = "2025-03-16T23:59:59.999"});
    // One millisecond before the period starts, so neither its 50 nor its 7.5 may show in the
    // period's figures.
    note(db(), {.id = "CN0", .invoice = "S0", .net = 50, .vat = 7.5, .createdAt = "2025-03-09T23:59:59.999"});
    const auto summary = repo.getSummary(m_start, m_end);
    ASSERT_TRUE(summary.has_value());
    const double vat = 305 * 0.15 / 1.15 - 3 + 1.2;
    EXPECT_DOUBLE_EQ(summary->netSales, 305 - 23 + 9.2);
    EXPECT_NEAR(summary->vatAmount, vat, 1e-9);
    // Notes change net sales and VAT but no wholesale cost, which stays at 115: profit is 291.2
    // less the adjusted VAT less 115.
    EXPECT_NEAR(summary->netProfit, 305 - 23 + 9.2 - vat - 115, 1e-9);
    // The sales themselves are what they were.
    EXPECT_DOUBLE_EQ(summary->grossRevenue, 345);
}

TEST_F(ArpSummaryTest, NothingToCompareWithGivesNoGrowthAndAnEmptyPeriodGivesZeros) {
    // Without S0 the previous window is empty. Its zero cannot be divided by, and growth is then
    // expected as 0, not as infinite or 100 percent.
    db().execute(QStringLiteral("DELETE FROM sales WHERE id = 'S0'"));
    const auto alone = repo.getSummary(m_start, m_end);
    ASSERT_TRUE(alone.has_value());
    EXPECT_DOUBLE_EQ(alone->grossRevenue, 345);
    EXPECT_EQ(alone->revenueGrowth, 0);
    EXPECT_EQ(alone->invoiceGrowth, 0);
    EXPECT_EQ(alone->averageOrderGrowth, 0);

    const auto empty = repo.getSummary(at("2024-01-01T00:00:00.000"), at("2024-01-31T23:59:59.999"));
    ASSERT_TRUE(empty.has_value());
    // Compares the whole model with a default one, so the compared figures must stay at their
    // defaults when nothing was sold.
    EXPECT_EQ(*empty, ArpSummaryModel{});
}

TEST_F(ArpRepositoryTest, PeriodBoundsAreInclusiveToTheMillisecondAndADayIsComparedWithTheDayBefore) {
    // The totals are 10 times different powers of two, so a sum tells which rows went into it: 30
    // can only be 10 + 20, the first and last millisecond of the day. The other rows lie on the
    // bounds of the day before or one millisecond outside the two days.
    const QList<std::pair<const char*, double>> stored{
        {"2025-03-10T00:00:00.000", 10}, {"2025-03-10T23:59:59.999", 20}, {"2025-03-11T00:00:00.000", 320},
        {"2025-03-09T23:59:59.999", 40}, {"2025-03-09T00:00:00.000", 80}, {"2025-03-08T23:59:59.999", 160},
    };
    int n = 0;
    for (const auto& [time, total] : stored)
        sale(db(), {.id = QStringLiteral("S%1").arg(++n), .total = total, .createdAt = QLatin1String(time)});

    const auto summary = repo.getSummary(at("2025-03-10T00:00:00.000"), at("2025-03-10T23:59:59.999"));
    ASSERT_TRUE(summary.has_value());
    EXPECT_DOUBLE_EQ(summary->grossRevenue, 30);
    // The day before counts 40 + 80.
    EXPECT_DOUBLE_EQ(summary->revenueGrowth, -75);
}

// March: sales with refunds, a product sold under two names, a deleted
// product, fractions of units, sales without payment method or cashier.
class ArpGroupingTest : public ArpRepositoryTest {
protected:
    // B has no category, C is inactive, and X, sold in S1, gets no product row, which is how a
    // deleted product looks to the queries.
    void SetUp() override {
        ArpRepositoryTest::SetUp();
        product(db(), "A", "Cola", "Drinks", 3);
        product(db(), "B", "Chips", QVariant(), -2);
        product(db(), "C", "Water", "Drinks", 50, 5, false);
        product(db(), "D", "Bread", "Bakery", 0);
        product(db(), "E", "Tea", "Drinks", 7);
        product(db(), "F", "Milk", "Dairy", 1);

        sale(db(), {.id = "S1", .total = 34, .createdAt = "2025-03-02T10:15:00.000"});
        line(db(), "S1", "A", "Cola", 2.5, 25, 4);
        line(db(), "S1", "X", "Gone", 1, 9, 3);
        sale(db(), {.id = "S2",
                    .total = 13,
                    .createdAt = "2025-03-02T14:40:00.000",
                    .cashier = QVariant(),
                    .userId = "omar",
                    .method = QVariant()});
        line(db(), "S2", "A", "Cola", 0.4, 4, 4);
        line(db(), "S2", "B", "Chips", 3, 9, 1);
        // S6 and S7 have no lines: they count in figures taken from sale totals and are absent
        // from those taken from lines.
        sale(db(),
             {.id = "S6", .total = 7, .createdAt = "2025-03-03T10:30:00.000", .cashier = QVariant(), .userId = "lina"});
        // The line carries Cola's product id under another name, which splits the product in the
        // best sellers but not in the slow movers.
        sale(db(), {.id = "S3", .total = 10, .createdAt = "2025-03-20T10:05:00.000", .method = "mada"});
        line(db(), "S3", "A", "Cola 1L", 1, 10, 4);
        sale(db(), {.id = "S4",
                    .total = 5,
                    .createdAt = "2025-03-25T23:59:00.000",
                    .cashier = QVariant(),
                    .userId = QVariant(),
                    .method = "card"});
        line(db(), "S4", "D", "Bread", 1, 5, 2);
        // The refund totals 50 while its line is worth 10, so Cola's best-seller revenue of 29 -
        // 10 = 19 shows that the line is what gets taken back.
        sale(db(),
             {.id = "R1", .total = 50, .createdAt = "2025-03-21T09:00:00.000", .refund = true, .cashier = "Huda"});
        line(db(), "R1", "A", "Cola", 1, 10, 4);
        // First millisecond after March; its ten units would put Cola on top if the end bound let
        // it in.
        sale(db(), {.id = "S5", .total = 100, .createdAt = "2025-04-01T00:00:00.000"});
        line(db(), "S5", "A", "Cola", 10, 100, 4);
        sale(db(), {.id = "S7", .total = 3, .createdAt = "2024-12-31T21:00:00.000"});
    }
    const QDateTime m_start = at("2025-03-01T00:00:00.000");
    const QDateTime m_end = at("2025-03-31T23:59:59.999");
};

TEST_F(ArpGroupingTest, TopProductsAreNetOfRefundsPerProductAndName) {
    const auto top = repo.getTopProducts(m_start, m_end, 10);
    ASSERT_TRUE(top.has_value());
    // Chips leads with 3 units. The other four show 1 unit each and follow by revenue: 19, 10, 9
    // and 5.
    EXPECT_EQ(productKeys(*top), (QStringList{"B/Chips", "A/Cola", "A/Cola 1L", "X/Gone", "D/Bread"}));
    // 2.5 + 0.4 units less the one refunded show as 1; the refunded unit's
    // revenue and cost are taken back with it.
    const ProductPerformanceModel& cola = top->at(1);
    EXPECT_EQ(cola.quantitySold, 1);
    EXPECT_DOUBLE_EQ(cola.revenue, 19);
    // Cost uses the exact 1.9 units at 4 each, 7.6, so profit is 11.4 and the margin 11.4 / 19 =
    // 60 percent. Costing the displayed 1 unit would give a profit of 15.
    EXPECT_DOUBLE_EQ(cola.profit, 19 - 1.9 * 4);
    EXPECT_DOUBLE_EQ(cola.profitMargin, 60);

    const auto two = repo.getTopProducts(m_start, m_end, 2);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(productKeys(*two), (QStringList{"B/Chips", "A/Cola"}));
}

// Best sellers level in units and revenue rank by id, then name, wherever
// the list is cut: in the middle of such a group the list still takes the
// first of them by their texts, not by the order they were first sold in.
TEST_F(ArpGroupingTest, BestSellersLevelInUnitsAndRevenueRankByIdAndNameWhereverTheListEnds) {
    sale(db(), {.id = "M1", .total = 0, .createdAt = "2025-05-10T10:00:00.000"});
    // The lines go in out of ranking order, Zed before Gamma and Beta before Alpha, so insertion
    // order cannot pass for the right one. Frac's 2.9 units rank as 2, which puts it behind C/Zed
    // by id instead of second.
    for (const auto& [id, name, quantity, subtotal] :
         {std::tuple("C", "Zed", 2.0, 10.0), std::tuple("B", "Gamma", 2.0, 10.0), std::tuple("A", "Beta", 2.0, 10.0),
          std::tuple("F", "Frac", 2.9, 10.0), std::tuple("A", "Alpha", 2.0, 10.0), std::tuple("E", "Rich", 2.0, 12.0),
          std::tuple("D", "Top", 3.0, 5.0)})
        line(db(), "M1", id, name, quantity, subtotal, 1);
    const QStringList ranked{"D/Top", "E/Rich", "A/Alpha", "A/Beta", "B/Gamma", "C/Zed", "F/Frac"};
    const QDateTime from = at("2025-05-01T00:00:00.000"), to = at("2025-05-31T23:59:59.999");
    // Tries each cut from an empty list to one more than there are entries. Limits 3 to 6 end
    // inside the group of five that share 2 units and a revenue of 10.
    for (int limit = 0; limit <= ranked.size() + 1; ++limit) {
        SCOPED_TRACE(limit);
        const QStringList expected = ranked.first(std::min<qsizetype>(limit, ranked.size()));
        const auto top = repo.getTopProducts(from, to, limit);
        ASSERT_TRUE(top.has_value());
        EXPECT_EQ(productKeys(*top), expected);
        // The combined figures must cut their best sellers at the same place as the single query
        // does.
        const ArpPeriodFigures figures = repo.getPeriodFigures(from, to, limit, 5);
        ASSERT_TRUE(figures.topProducts.has_value());
        EXPECT_EQ(productKeys(*figures.topProducts), expected);
    }
    const auto month = repo.getTopProductsForMonth(QStringLiteral("2025-05"));
    ASSERT_TRUE(month.has_value());
    EXPECT_EQ(productKeys(*month), ranked);
    // A limit of -1 cuts nothing: all seven entries come back.
    const auto all = repo.getTopProducts(from, to, -1);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(productKeys(*all), ranked);
}

TEST_F(ArpGroupingTest, MonthProductsTakeTheSalesOfThatCalendarMonth) {
    // April holds S5 alone. Text that is not a year and a two-digit month matches no sales and
    // gives an empty list, not an error.
    const QList<std::pair<QString, QStringList>> cases{
        {"2025-03", {"B/Chips", "A/Cola", "A/Cola 1L", "X/Gone", "D/Bread"}},
        {"2025-04", {"A/Cola"}},
        {"2025-3", {}},
        {"March", {}},
    };
    for (const auto& [month, expected] : cases) {
        const auto top = repo.getTopProductsForMonth(month);
        ASSERT_TRUE(top.has_value()) << month.toStdString();
        EXPECT_EQ(productKeys(*top), expected) << month.toStdString();
    }
}

TEST_F(ArpGroupingTest, CategoriesPutDeletedAndUncategorisedProductsTogether) {
    const auto categories = repo.getSalesByCategory(m_start, m_end);
    ASSERT_TRUE(categories.has_value());
    // Drinks is 25 + 4 + 10 = 39, so the refunded 10 is not taken off here, unlike in the best
    // sellers. Chips and the deleted X bring 9 each to the shared group.
    EXPECT_EQ(entries(*categories), (QList<std::pair<QString, double>>{
                                        {"Drinks", 39}, {ArpRepositoryImpl::kUncategorised, 18}, {"Bakery", 5}}));
}

TEST_F(ArpGroupingTest, SlowMoversListEveryExistingProductFewestUnitsFirst) {
    // Six products exist, so a limit of 5 leaves one out: Chips, whose 3 units are level with
    // Cola's.
    const auto slow = repo.getSlowMovingProducts(m_start, m_end, 5);
    ASSERT_TRUE(slow.has_value());
    // Never sold first (the inactive one too); the deleted product is not a product.
    EXPECT_EQ(productKeys(*slow), (QStringList{"C/Water", "E/Tea", "F/Milk", "D/Bread", "A/Cola"}));
    EXPECT_EQ(slow->at(0).quantitySold, 0);
    EXPECT_EQ(slow->at(0).revenue, 0);
    // Cola is one row across both names: 2.5 + 0.4 + 1 = 3.9 units, shown as 3. Taking the
    // refunded unit off would leave 2.
    EXPECT_EQ(slow->at(4).quantitySold, 3);
}

TEST_F(ArpGroupingTest, PaymentMethodsCountSalesWithoutMethodAsCash) {
    const auto methods = repo.getPaymentMethodSales(m_start, m_end);
    ASSERT_TRUE(methods.has_value());
    // These are S1, S2 and S6. The refund of 50, also stored as cash, is not among them.
    EXPECT_DOUBLE_EQ(methods->value("cash"), 34 + 13 + 7);
    EXPECT_DOUBLE_EQ(methods->value("mada"), 10);
    EXPECT_DOUBLE_EQ(methods->value("card"), 5);
    // Rules out a fourth key for the missing method.
    EXPECT_EQ(methods->size(), 3);
}

TEST_F(ArpGroupingTest, CashiersAreTheNamesShownWithTheirSalesOnly) {
    // Sara's 44 is S1 and S3, 34 + 10, over two orders. Rows are expected by total, largest first.
    const auto cashiers = repo.getCashierPerformance(m_start, m_end);
    ASSERT_TRUE(cashiers.has_value());
    // Sales without a cashier name go under their user, else the general
    // cashier; a cashier with refunds only is a row of zeros.
    EXPECT_EQ(cashierRows(*cashiers), (QStringList{"Sara 2 44 22", "omar 1 13 13", "lina 1 7 7",
                                                   ArpRepositoryImpl::kGeneralCashier + " 1 5 5", "Huda 0 0 0"}));
}

TEST_F(ArpGroupingTest, SalesByDayHourMonthAndYearLeaveRefundsOut) {
    const auto daily = repo.getDailySales(m_start, m_end);
    ASSERT_TRUE(daily.has_value());
    // 47 is S1 and S2, 34 + 13. Days without sales have no entry, and 21 March, which has just the
    // refund, has none either.
    EXPECT_EQ(entries(*daily), (QList<std::pair<QString, double>>{
                                   {"2025-03-02", 47}, {"2025-03-03", 7}, {"2025-03-20", 10}, {"2025-03-25", 5}}));

    const auto hourly = repo.getHourlySales(m_start, m_end);
    ASSERT_TRUE(hourly.has_value());
    // Hours are summed across days: S1, S6 and S3 give 34 + 7 + 10 = 51 at 10 o'clock.
    EXPECT_EQ(entries(*hourly), (QList<std::pair<int, double>>{{10, 51}, {14, 13}, {23, 5}}));

    // Wider than the fixture's period, so that S7 adds another year and S5 another month. March is
    // 47 + 7 + 10 + 5 = 69.
    const QDateTime from = at("2024-12-01T00:00:00.000");
    const QDateTime to = at("2025-04-30T23:59:59.999");
    const auto monthly = repo.getMonthlySales(from, to);
    ASSERT_TRUE(monthly.has_value());
    EXPECT_EQ(entries(*monthly),
              (QList<std::pair<QString, double>>{{"2024-12", 3}, {"2025-03", 69}, {"2025-04", 100}}));
    const auto yearly = repo.getYearlySales(from, to);
    ASSERT_TRUE(yearly.has_value());
    EXPECT_EQ(entries(*yearly), (QList<std::pair<QString, double>>{{"2024", 3}, {"2025", 169}}));
}

TEST_F(ArpGroupingTest, InventoryRowsAreTheFiveLowestStocks) {
    const auto rows = repo.getInventoryDepletionReport();
    ASSERT_TRUE(rows.has_value());
    QStringList ids;
    for (const auto& row : *rows) ids << row.id;
    // The stocks are -2, 0, 1, 3 and 7; Water with 50 comes sixth and drops out. A negative stock
    // is listed as it stands.
    EXPECT_EQ(ids, (QStringList{"B", "D", "F", "A", "E"}));
    EXPECT_EQ(rows->first(), (ArpInventoryRow{"B", "Chips", -2, 5}));
}

// One business day: two sales (one after midnight), a refund, and a sale of another day.
class ArpDayTest : public ArpRepositoryTest {
protected:
    void SetUp() override {
        ArpRepositoryTest::SetUp();
        // A day without a readable opening time is dated Clock::now(), which can be compared
        // exactly only while the clock stands still.
        Clock::setFixed(at("2025-06-01T12:00:00.000"));
        product(db(), "A", "Cola", "Drinks");
        product(db(), "B", "Chips", QVariant());
        day(db(), kDay, "2025-03-10T07:00:00.000");
        sale(db(), {.id = "D1", .total = 100, .createdAt = "2025-03-10T09:00:00.000", .day = kDay});
        line(db(), "D1", "A", "Cola", 1, 100, 40);
        // After midnight but under the same day id, so a selection by calendar date would lose it.
        sale(db(), {.id = "D2", .total = 50, .createdAt = "2025-03-11T02:00:00.000", .day = kDay});
        line(db(), "D2", "B", "Chips", 2, 50, 10);
        sale(db(), {.id = "DR", .total = 20, .createdAt = "2025-03-10T12:00:00.000", .refund = true, .day = kDay});
        line(db(), "DR", "A", "Cola", 1, 20, 40);
        // Same calendar date and product as D1 under another day id; its 999 would stand out in a
        // sum it slipped into.
        sale(db(), {.id = "O1", .total = 999, .createdAt = "2025-03-10T10:00:00.000", .day = "other"});
        line(db(), "O1", "A", "Cola", 9, 999, 1);
    }
    static inline const QString kDay = QStringLiteral("1741590000000");
};

TEST_F(ArpDayTest, ReportOfTheDayFromItsStoredSales) {
    const auto report = repo.getReportForSession(kDay);
    ASSERT_TRUE(report.has_value()) << report.error().message.toStdString();
    // The result tells whether reading worked, the optional inside it whether there is a report.
    // Both must hold before ** is used.
    ASSERT_TRUE(report->has_value());
    const DailyReport& day = **report;
    // The report is dated by the day's opening time, not by its first sale or the clock.
    EXPECT_EQ(day.date, at("2025-03-10T07:00:00.000"));
    EXPECT_DOUBLE_EQ(day.grossSales, 150);
    EXPECT_EQ(day.totalInvoices, 2);
    EXPECT_DOUBLE_EQ(day.totalRefunds, 20);
    EXPECT_DOUBLE_EQ(day.netSales, 130);
    EXPECT_DOUBLE_EQ(day.vatAmount, 130 * 0.15 / 1.15);
    // The refund took the day's one Cola back: its cost is no cost, and it is no best seller.
    EXPECT_DOUBLE_EQ(day.netProfit, 130 - 130 * 0.15 / 1.15 - 2 * 10);
    EXPECT_EQ(productKeys(day.topProducts), (QStringList{"B/Chips"}));
    QStringList ids;
    for (const auto& sale : day.transactions) ids << sale.id + (sale.isRefund() ? QStringLiteral("*") : QString());
    // Sales and refunds stand in one list ordered by time, so D2 from the next morning comes last.
    EXPECT_EQ(ids, (QStringList{"D1", "DR*", "D2"}));
    EXPECT_EQ(day.transactions.first().date, at("2025-03-10T09:00:00.000"));
    // day() stores 'Ali' as the session's user but names nobody as having closed it; the one must
    // not stand in for the other.
    EXPECT_FALSE(day.closedByUserName.has_value());
}

TEST_F(ArpDayTest, PerDayFiguresFollowTheDayIdNotTheCalendar) {
    const auto hourly = repo.getHourlySalesForSession(kDay);
    ASSERT_TRUE(hourly.has_value());
    // Ordered by hour number, so 2 o'clock of the next morning comes before 9 o'clock of the day
    // itself.
    EXPECT_EQ(entries(*hourly), (QList<std::pair<int, double>>{{2, 50}, {9, 100}}));

    const auto categories = repo.getCategorySalesForSession(kDay);
    ASSERT_TRUE(categories.has_value());
    // The refund of 20 is not taken off Drinks.
    EXPECT_EQ(entries(*categories),
              (QList<std::pair<QString, double>>{{"Drinks", 100}, {ArpRepositoryImpl::kUncategorised, 50}}));

    // Cola keeps 100 - 20 = 80 of revenue against 50 for Chips, but its net units are 0, so Chips
    // leads.
    const auto top = repo.getTopProductsForSession(kDay, 1);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(productKeys(*top), QStringList{"B/Chips"});
}

TEST_F(ArpDayTest, DaysWithoutSalesOrReadableOpeningStillGiveAReport) {
    day(db(), "empty", "2025-04-01T08:00:00.000");
    day(db(), "unreadable", "yesterday");
    sale(db(), {.id = "U1", .total = 12, .createdAt = "2025-04-02T09:00:00.000", .day = "unreadable"});
    // No session row is stored for this day; just the sale names it.
    sale(db(), {.id = "N1", .total = 8, .createdAt = "2025-04-03T09:00:00.000", .day = "no-row"});

    struct Case {
        QString id;
        QDateTime date;
        double gross;
    };
    const QList<Case> cases{
        {"empty", at("2025-04-01T08:00:00.000"), 0},
        {"unreadable", Clock::now(), 12},
        {"no-row", Clock::now(), 8},
        // Text that would widen the day if it reached the query as SQL.
        {"x' OR '1'='1", Clock::now(), 0},
    };
    for (const auto& c : cases) {
        const auto report = repo.getReportForSession(c.id);
        ASSERT_TRUE(report.has_value() && report->has_value()) << c.id.toStdString();
        EXPECT_EQ((*report)->date, c.date) << c.id.toStdString();
        EXPECT_DOUBLE_EQ((*report)->grossSales, c.gross) << c.id.toStdString();
    }
    const auto empty = repo.getReportForSession("empty");
    EXPECT_TRUE((*empty)->topProducts.isEmpty());
    EXPECT_TRUE((*empty)->transactions.isEmpty());
    EXPECT_EQ((*empty)->netProfit, 0);
}

TEST_F(ArpDayTest, ARecordThatCannotBeReadFailsTheReport) {
    LogCapture log;
    // sale() takes the id as text, so this row is written directly: X'01' is a blob literal, and
    // the report must fail rather than skip the sale.
    db().execute(QStringLiteral("INSERT INTO sales (id, total, created_at, shift_id, is_refund) "
                                "VALUES (X'01', 5, '2025-03-10T10:00:00.000', ?, 0)"),
                 {kDay});
    const auto report = repo.getReportForSession(kDay);
    ASSERT_FALSE(report.has_value());
    EXPECT_EQ(report.error().message, QStringLiteral("فشل في بناء التقرير: a sale's id is not text"));
    EXPECT_TRUE(report.error().isCache());
    // The failure is logged once, where the report is built; getReportForSession passes it on
    // without a second entry.
    EXPECT_EQ(log.count("[ERROR   ] ArpRepository._buildReport failed"), 1);
    EXPECT_EQ(log.count("[ERROR   ] ArpRepository.getReportForSession failed"), 0);
}

TEST_F(ArpRepositoryTest, EveryOperationTurnsAClosedStoreIntoItsFailure) {
    // The repository outlives its open store here, so each call has to come back with an error.
    store().close();
    const QDateTime start = at("2025-03-01T00:00:00.000");
    const QDateTime end = at("2025-03-31T23:59:59.999");
    // Success becomes nullopt, which equals no expected text, so an operation that wrongly
    // succeeds fails its case.
    const auto message = [](const auto& result) -> std::optional<QString> {
        if (result) return std::nullopt;
        return result.error().message;
    };
    // One operation with its call, the wording expected before the store's message, and whether
    // the repository logs the failure under that name.
    struct Case {
        const char* operation;
        std::function<std::optional<QString>()> run;
        QString prefix;
        bool logged;
    };
    // The calls capture by reference, which holds because they run within this test. The last
    // three, for a single day's figures, hand the error on unlogged.
    const QList<Case> cases{
        {"getSummary", [&] { return message(repo.getSummary(start, end)); }, "فشل في تحميل الملخص: ", true},
        {"getTopProducts", [&] { return message(repo.getTopProducts(start, end, 10)); },
         "فشل في تحميل المنتجات: ", true},
        {"getTopProductsForMonth", [&] { return message(repo.getTopProductsForMonth("2025-03")); },
         "فشل في تحميل أفضل المنتجات للشهر: ", true},
        {"getDailySales", [&] { return message(repo.getDailySales(start, end)); },
         "فشل في تحميل المبيعات اليومية: ", true},
        {"getHourlySales", [&] { return message(repo.getHourlySales(start, end)); },
         "فشل في تحميل المبيعات بالساعة: ", true},
        {"getMonthlySales", [&] { return message(repo.getMonthlySales(start, end)); },
         "فشل في تحميل المبيعات الشهرية: ", true},
        {"getYearlySales", [&] { return message(repo.getYearlySales(start, end)); },
         "فشل في تحميل المبيعات السنوية: ", true},
        {"getSalesByCategory", [&] { return message(repo.getSalesByCategory(start, end)); },
         "فشل في تحميل مبيعات الأقسام: ", true},
        {"getSlowMovingProducts", [&] { return message(repo.getSlowMovingProducts(start, end, 5)); }, "", true},
        {"getPaymentMethodSales", [&] { return message(repo.getPaymentMethodSales(start, end)); }, "", true},
        {"getCashierPerformance", [&] { return message(repo.getCashierPerformance(start, end)); }, "", true},
        {"getInventoryDepletionReport", [&] { return message(repo.getInventoryDepletionReport()); }, "", true},
        {"getReportForSession", [&] { return message(repo.getReportForSession("1")); },
         "فشل في تحميل تقرير اليوم: ", true},
        {"getTopProductsForSession", [&] { return message(repo.getTopProductsForSession("1", 10)); }, "", false},
        {"getHourlySalesForSession", [&] { return message(repo.getHourlySalesForSession("1")); }, "", false},
        {"getCategorySalesForSession", [&] { return message(repo.getCategorySalesForSession("1")); }, "", false},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that the count belongs to this operation alone.
        LogCapture log;
        EXPECT_EQ(c.run(), c.prefix + SqliteManager::kNotInitialized) << c.operation;
        EXPECT_EQ(log.count(QStringLiteral("[ERROR   ] ArpRepository.") + QLatin1String(c.operation) +
                            QStringLiteral(" failed")),
                  c.logged ? 1 : 0)
            << c.operation;
    }
}

TEST_F(ArpRepositoryTest, ReadsNeitherWaitForNorSeeTheTillsUnfinishedWrite) {
    sale(db(), {.id = "S1", .total = 100, .createdAt = "2025-03-10T09:00:00.000"});
    // Held in an optional so that the transaction can be ended at a chosen point below. S2 is
    // written inside it and stays uncommitted while the read is awaited.
    auto checkout = std::make_optional<SqliteTransaction>(db());
    sale(db(), {.id = "S2", .total = 50, .createdAt = "2025-03-10T10:00:00.000"});

    // Needs its own thread: a read that blocked on this one would never let it reach the commit.
    auto read = std::async(std::launch::async, [this] {
        return repo.getSummary(at("2025-03-10T00:00:00.000"), at("2025-03-10T23:59:59.999"));
    });
    // A read behind the till's connection would wait until the checkout ends.
    const bool inTime = read.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // The commit comes before the checks. A future from std::async waits for its task when
    // destroyed, and this one is destroyed before checkout, so leaving the test early with the
    // write still open could hang on a blocked read.
    checkout->commit();
    checkout.reset();
    EXPECT_TRUE(inTime);
    const auto summary = read.get();
    ASSERT_TRUE(summary.has_value()) << summary.error().message.toStdString();
    // S1 alone; 150 would mean that the read saw S2.
    EXPECT_DOUBLE_EQ(summary->grossRevenue, 100);
}
