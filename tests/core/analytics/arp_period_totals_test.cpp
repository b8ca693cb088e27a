#include "features/analytics/data/arp_repository_impl.h"

#include "core/analytics/arp_rows.h"
#include "core/data/sqlite/sqlite_manager.h"
#include "support/sqlite_manager_test_access.h"
#include "features/analytics/data/arp_period_totals.h"
#include "features/analytics/data/arp_sold_products.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shared/business_day/sales_figures.h"
#include "support/test_persistence.h"

#include <cmath>

using namespace ArpRows;

namespace {

QDateTime at(const char* text) { return parseIsoTimestamp(QLatin1String(text)); }

// Rows of a query as text, amounts to the cent's ten-thousandth, so sums
// taken in another order compare equal.
QStringList rowsOf(SqliteConnection& db, const QString& sql) {
    QStringList out;
    for (const SqlRow& row : db.select(sql)) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i) {
            const QVariant& cell = row.at(i);
            if (cell.typeId() == QMetaType::Double)
                cells << QString::number(std::round(cell.toDouble() * 1e6) / 1e6, 'f', 6);
            else cells << cell.toString();
        }
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

const QString kProductFigures = QStringLiteral(
    "sold_lines, sold_qty, sold_revenue, sold_cost, refunded_lines, refunded_qty, refunded_revenue, refunded_cost");

// The kept totals beside the same totals worked out afresh from the rows.
struct Totals {
    QStringList kept;
    QStringList fresh;
};

Totals saleTotals(SqliteConnection& db) {
    return {rowsOf(db, QStringLiteral("SELECT * FROM derived_sales_days ORDER BY 1, 2, 3, 4, 5, 6")),
            rowsOf(db, QStringLiteral("SELECT * FROM (%1) ORDER BY 1, 2, 3, 4, 5, 6")
                           .arg(SqliteManager::saleTotalsSql(QStringLiteral("true"))))};
}

Totals dayTotals(SqliteConnection& db) {
    return {
        rowsOf(
            db,
            QStringLiteral("SELECT day, product_key, %1 FROM derived_product_days ORDER BY 1, 2").arg(kProductFigures)),
        rowsOf(db, QStringLiteral("SELECT day, product_key, %1 FROM (%2) ORDER BY 1, 2")
                       .arg(kProductFigures, SqliteManager::productTotalsSql(QStringLiteral("true"))))};
}

Totals monthTotals(SqliteConnection& db) {
    QStringList sums;
    for (const QString& figure : kProductFigures.split(QStringLiteral(", ")))
        sums << QStringLiteral("%1(%2)").arg(figure.endsWith(QLatin1String("_lines")) ? "SUM" : "TOTAL", figure);
    return {
        rowsOf(db, QStringLiteral("SELECT month, product_key, %1 FROM derived_product_months ORDER BY 1, 2")
                       .arg(kProductFigures)),
        rowsOf(db, QStringLiteral("SELECT substr(day, 1, 7), product_key, %1 FROM (%2) GROUP BY 1, 2 ORDER BY 1, 2")
                       .arg(sums.join(QStringLiteral(", ")), SqliteManager::productTotalsSql(QStringLiteral("true"))))};
}

}  // namespace

// Two months of a small store: sales, a refund, a sale without payment
// method or cashier, a product sold under two names.
class ArpPeriodTotalsTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        product(db(), "A", "Cola", "Drinks");
        product(db(), "B", "Chips", QVariant());
        sale(db(), {.id = "S1", .total = 34, .createdAt = "2025-02-27T10:15:00.000", .discount = 2});
        line(db(), "S1", "A", "Cola", 2.5, 25, 4);
        line(db(), "S1", "B", "Chips", 1, 9, 3);
        sale(db(), {.id = "S2",
                    .total = 13,
                    .createdAt = "2025-03-01T14:40:00.000",
                    .cashier = QVariant(),
                    .method = QVariant()});
        line(db(), "S2", "A", "Cola 1L", 0.4, 4, 4);
        line(db(), "S2", "B", "Chips", 3, 9, 1);
        sale(db(), {.id = "S3", .total = 40, .createdAt = "2025-03-01T18:05:00.000", .method = "mada"});
        line(db(), "S3", "A", "Cola", 4, 40, 4);
        sale(db(), {.id = "R1", .total = 10, .createdAt = "2025-03-02T09:00:00.000", .refund = true});
        line(db(), "R1", "A", "Cola", 1, 10, 4);
        sale(db(), {.id = "S4", .total = 9, .createdAt = "2025-03-02T11:30:00.000", .method = "card"});
        line(db(), "S4", "B", "Chips", 1, 9, 3);
    }

    void expectTotalsKept(const char* after) {
        for (const auto& [name, totals] :
             {std::pair("sales per day", saleTotals(db())), std::pair("lines per day", dayTotals(db())),
              std::pair("lines per month", monthTotals(db()))}) {
            EXPECT_FALSE(totals.fresh.isEmpty() && !totals.kept.isEmpty()) << after << ": " << name;
            EXPECT_EQ(totals.kept, totals.fresh) << after << ": " << name;
        }
    }

    SalesRepositoryImpl sales{storeAccess()};
};

// Every way the till and the manager write or remove sales and lines
// leaves the kept totals what the rows add up to.
TEST_F(ArpPeriodTotalsTest, KeptTotalsFollowEveryWriteAndDeletion) {
    expectTotalsKept("the first sales");

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const QList<Step> steps{
        {"a line's quantity and cost changed",
         [&] {
             db().execute(
                 QStringLiteral("UPDATE sale_items SET quantity = 5, wholesale_price = 3.5 WHERE sale_id = 'S3'"));
         }},
        {"a line renamed",
         [&] {
             db().execute(QStringLiteral(
                 "UPDATE sale_items SET product_name = 'Cola' WHERE sale_id = 'S2' AND product_id = 'A'"));
         }},
        {"a sale moved to another month",
         [&] {
             db().execute(QStringLiteral("UPDATE sales SET created_at = '2025-02-28T23:00:00.000' WHERE id = 'S4'"));
         }},
        {"a sale turned into a refund",
         [&] { db().execute(QStringLiteral("UPDATE sales SET is_refund = 1 WHERE id = 'S4'")); }},
        {"a sale's method and cashier changed",
         [&] {
             db().execute(
                 QStringLiteral("UPDATE sales SET payment_method = 'card', cashier_name = 'Huda' WHERE id = 'S2'"));
         }},
        {"a sale stored again over itself",
         [&] {
             db().execute(
                 QStringLiteral("INSERT OR REPLACE INTO sales (id, total, created_at, is_refund) "
                                "VALUES ('S3', 44, '2025-03-03T08:00:00.000', 0)"));
         }},
        {"a line stored by a statement with its own conflict clause",
         [&] {
             db().execute(
                 QStringLiteral("INSERT OR ABORT INTO sale_items (id, sale_id, product_id, product_name, "
                                "quantity, price, subtotal, wholesale_price) "
                                "VALUES ('L9', 'S3', 'A', 'Cola', 1, 4, 4, 4)"));
         }},
        {"a line before its sale, then the sale",
         [&] {
             line(db(), "S5", "B", "Chips", 2, 18, 3);
             sale(db(), {.id = "S5", .total = 18, .createdAt = "2025-03-05T12:00:00.000"});
         }},
        {"a record neither sale nor refund",
         [&] {
             db().execute(
                 QStringLiteral("INSERT INTO sales (id, total, created_at, is_refund) "
                                "VALUES ('Q1', 5, '2025-03-05T13:00:00.000', NULL)"));
             line(db(), "Q1", "A", "Cola", 1, 5, 4);
         }},
        {"an invoice deleted", [&] { ASSERT_TRUE(sales.deleteSale(QStringLiteral("S1")).has_value()); }},
        {"invoices deleted by a search",
         [&] { ASSERT_TRUE(sales.deleteSalesByQuery(QStringLiteral("S5")).has_value()); }},
        {"the invoices of days deleted",
         [&] {
             ASSERT_TRUE(
                 sales.deleteSalesInRange(at("2025-03-01T00:00:00.000"), at("2025-03-02T00:00:00.000")).has_value());
         }},
        {"a line removed alone", [&] { db().execute(QStringLiteral("DELETE FROM sale_items WHERE id = 'L9'")); }},
    };
    for (const Step& step : steps) {
        step.run();
        expectTotalsKept(step.name);
    }
    // Left with lines: S4 (moved, now a refund) and S3 (stored again); the
    // deleted days keep no totals behind.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT DISTINCT day FROM derived_product_days ORDER BY 1")),
              (QStringList{"2025-02-28", "2025-03-03"}));
}

// A file whose totals went missing (an older build, a copy) gets them from
// its rows when it opens.
TEST_F(ArpPeriodTotalsTest, AFileWithoutTheTotalsGainsThemWhenItOpens) {
    const Totals before = dayTotals(db());
    for (const char* table :
         {"derived_sales_days", "derived_product_names", "derived_product_days", "derived_product_months"})
        db().execute(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    EXPECT_TRUE(SqliteManagerTestAccess::lacksDerived(db()));
    SqliteManagerTestAccess::ensureSalesDays(db());
    EXPECT_EQ(dayTotals(db()).kept, before.kept);
    expectTotalsKept("the totals built again");
    EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA user_version")).toInt(), 6);
}

// The figures of a period match what its sales, lines and notes add up
// to, and the day's figures of the close, whether its bounds take whole
// days or cut into them; a deleted invoice is gone from both.
TEST_F(ArpPeriodTotalsTest, PeriodFiguresAgreeWithTheDaysFiguresAndTheLines) {
    note(db(), {.id = "CN1", .invoice = "S3", .net = 8, .vat = 1.2, .createdAt = "2025-03-01T20:00:00.000"});
    note(db(),
         {.id = "DN1", .type = "debit", .invoice = "S2", .net = 2, .vat = 0.3, .createdAt = "2025-03-02T10:00:00.000"});
    ASSERT_TRUE(sales.deleteSale(QStringLiteral("S4")).has_value());
    ArpRepositoryImpl repo{storeAccess()};

    const QList<std::pair<const char*, const char*>> periods{
        {"2025-02-01T00:00:00.000", "2025-03-31T23:59:59.999"},  // whole months
        {"2025-03-01T00:00:00.000", "2025-03-02T23:59:59.999"},  // whole days inside a month
        {"2025-02-27T12:00:00.000", "2025-03-01T18:05:00.000"},  // cut at both ends, the last sale on the bound
        {"2025-03-01T15:00:00.000", "2025-03-01T19:00:00.000"},  // inside one day
    };
    for (const auto& [from, to] : periods) {
        SCOPED_TRACE(std::string(from) + " .. " + to);
        const QDateTime start = at(from), end = at(to);
        const ArpPeriodFigures figures = repo.getPeriodFigures(start, end, 10, 5);
        ASSERT_TRUE(figures.summary.has_value()) << figures.summary.error().message.toStdString();
        const SalesFigures day = SalesFigures::read(SqlOperations(db()), FigureScope::period(start, end));
        const ArpSummaryModel& s = *figures.summary;
        EXPECT_EQ(s.invoiceCount, day.invoices);
        EXPECT_EQ(s.refundCount, day.refundCount);
        EXPECT_NEAR(s.grossRevenue, day.grossSales, 1e-9);
        EXPECT_NEAR(s.totalRefunds, day.refunds, 1e-9);
        EXPECT_NEAR(s.discountAmount, day.discounts, 1e-9);
        EXPECT_NEAR(s.vatAmount, day.vat, 1e-9);
        EXPECT_NEAR(s.netSales, day.netSales(), 1e-9);
        EXPECT_NEAR(s.netProfit, day.netProfit(), 1e-9);

        // The best sellers as the lines themselves add up, refunds taken back.
        SqlOperations ops(db());
        const auto lines = ArpSoldProducts::sum(
            ops,
            QStringLiteral("SELECT si.product_id, si.product_name, si.quantity, si.subtotal, si.wholesale_price, "
                           "s.is_refund FROM sales s JOIN sale_items si ON si.sale_id = s.id "
                           "WHERE s.is_refund IN (0, 1) AND s.created_at BETWEEN ? AND ?"),
            {isoTimestamp(start), isoTimestamp(end)}, ArpSoldProducts::Key::IdAndName);
        ASSERT_TRUE(figures.topProducts.has_value());
        EXPECT_EQ(*figures.topProducts, ArpSoldProducts::mostSold(lines, 10));

        // One read gives what each figure's own operation gives.
        EXPECT_EQ(*figures.summary, *repo.getSummary(start, end));
        EXPECT_EQ(*figures.dailySales, *repo.getDailySales(start, end));
        EXPECT_EQ(*figures.hourlySales, *repo.getHourlySales(start, end));
        EXPECT_EQ(*figures.categorySales, *repo.getSalesByCategory(start, end));
        EXPECT_EQ(*figures.paymentMethodSales, *repo.getPaymentMethodSales(start, end));
        EXPECT_EQ(*figures.cashierPerformance, *repo.getCashierPerformance(start, end));
        EXPECT_EQ(*figures.slowMovingProducts, *repo.getSlowMovingProducts(start, end, 5));
    }

    // Cut inside the first of March: S3 (18:05) is in, S2 (14:40) is not.
    const auto daily = repo.getDailySales(at("2025-03-01T15:00:00.000"), at("2025-03-01T19:00:00.000"));
    ASSERT_TRUE(daily.has_value());
    EXPECT_EQ(daily->entries(), (QList<std::pair<QString, double>>{{"2025-03-01", 40}}));
}

// A product sold under several names adds them up in the order the names
// were first sold, whatever order their texts sort in: the figures of a
// period stay the sums the store has always given, to the last digit.
TEST_F(ArpPeriodTotalsTest, AProductsNamesAddUpInTheOrderTheyWereFirstSold) {
    sale(db(), {.id = "S6", .total = 0.6, .createdAt = "2025-04-10T10:00:00.000"});
    line(db(), "S6", "A", "Zeta Cola", 1, 0.1, 0);
    line(db(), "S6", "A", "Mid Cola", 1, 0.2, 0);
    line(db(), "S6", "A", "Alpha Cola", 1, 0.3, 0);
    ArpRepositoryImpl repo{storeAccess()};
    const volatile double first = 0.1, second = 0.2, third = 0.3;
    const double inOrderSold = first + second + third;
    ASSERT_NE(inOrderSold, third + second + first);  // the order shows in the last digit

    for (const auto& [from, to] : {std::pair("2025-04-01T00:00:00.000", "2025-04-30T23:59:59.999"),
                                   std::pair("2025-04-10T00:00:00.000", "2025-04-10T23:59:59.999")}) {
        SCOPED_TRACE(from);
        const ArpPeriodFigures figures = repo.getPeriodFigures(at(from), at(to), 10, 5);
        ASSERT_TRUE(figures.categorySales.has_value());
        EXPECT_EQ(figures.categorySales->entries(), (QList<std::pair<QString, double>>{{"Drinks", inOrderSold}}));
        ASSERT_TRUE(figures.slowMovingProducts.has_value());
        const auto cola =
            std::ranges::find(*figures.slowMovingProducts, QStringLiteral("A"), &ProductPerformanceModel::productId);
        ASSERT_NE(cola, figures.slowMovingProducts->end());
        EXPECT_EQ(cola->quantitySold, 3);
        EXPECT_EQ(cola->revenue, inOrderSold);
    }
}

// A store with many more products than a handful, each sold under one to
// three names first sold in an order unlike their ids', some refunded: every
// product's figures from the kept totals are those its lines add up to.
TEST_F(ArpPeriodTotalsTest, ManyProductsUnderSeveralNamesAddUpAsTheirLines) {
    constexpr int kProducts = 300;
    const auto idOf = [](int i) { return QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')); };
    for (int i = 0; i < kProducts; ++i)
        product(db(), idOf(i), QStringLiteral("Item %1").arg(i), QStringLiteral("C%1").arg(i % 7));
    // Amounts in halves, so every order of adding gives the same sums.
    for (int round = 0; round < 3; ++round) {
        const QString id = QStringLiteral("T%1").arg(round);
        sale(db(),
             {.id = id, .total = 1, .createdAt = round == 0 ? "2025-05-03T10:00:00.000" : "2025-06-11T16:00:00.000"});
        for (int n = 0; n < kProducts; ++n) {
            const int i = (n * 7 + round * 101) % kProducts;
            if (round > 0 && i % (round + 2) != 0) continue;
            const QString name =
                round == 0 ? QStringLiteral("Item %1").arg(i) : QStringLiteral("Item %1 v%2").arg(i).arg(round);
            line(db(), id, idOf(i), name, 1 + (i % 4) * 0.5, 2.5 * (i % 9 + 1), i % 5);
        }
    }
    sale(db(), {.id = "TR", .total = 1, .createdAt = "2025-06-12T09:00:00.000", .refund = true});
    for (int i = 0; i < kProducts; i += 11)
        line(db(), "TR", idOf(i), QStringLiteral("Item %1").arg(i), 0.5, 1.5, i % 5);

    ArpRepositoryImpl repo{storeAccess()};
    SqlOperations ops(db());
    for (const auto& [from, to] : {std::pair("2025-05-01T00:00:00.000", "2025-06-30T23:59:59.999"),
                                   std::pair("2025-05-03T09:00:00.000", "2025-06-12T08:00:00.000")}) {
        SCOPED_TRACE(from);
        const QDateTime start = at(from), end = at(to);
        const ArpPeriodFigures figures = repo.getPeriodFigures(start, end, -1, -1);
        const QVariantList bounds{isoTimestamp(start), isoTimestamp(end)};
        const QString lines = QStringLiteral(
            "SELECT si.product_id, si.product_name, si.quantity, si.subtotal, si.wholesale_price, s.is_refund "
            "FROM sales s JOIN sale_items si ON si.sale_id = s.id WHERE s.is_refund %1 AND s.created_at BETWEEN ? AND "
            "?");
        const auto net =
            ArpSoldProducts::sum(ops, lines.arg(QStringLiteral("IN (0, 1)")), bounds, ArpSoldProducts::Key::IdAndName);
        const auto sold = ArpSoldProducts::fromCatalogue(
            ops, ArpSoldProducts::sum(ops, lines.arg(QStringLiteral("= 0")), bounds, ArpSoldProducts::Key::Id), -1,
            ArpRepositoryImpl::kUncategorised);
        ASSERT_TRUE(figures.topProducts.has_value());
        EXPECT_EQ(*figures.topProducts, ArpSoldProducts::mostSold(net, -1));
        ASSERT_TRUE(figures.categorySales.has_value());
        EXPECT_EQ(figures.categorySales->entries(), sold.categories.entries());
        ASSERT_TRUE(figures.slowMovingProducts.has_value());
        EXPECT_EQ(*figures.slowMovingProducts, sold.fewest);
        ASSERT_TRUE(figures.summary.has_value());
        const SalesFigures day = SalesFigures::read(ops, FigureScope::period(start, end));
        EXPECT_DOUBLE_EQ(figures.summary->netProfit, day.netProfit());
    }
}

// The names' order is read on a connection of its own, so it may be older
// than the totals it is read beside: names first sold after it still count,
// each in its place among the products' ids.
TEST_F(ArpPeriodTotalsTest, NamesFirstSoldAfterTheirOrderWasReadStillCount) {
    SqlOperations ops(db());
    const ArpPeriodTotals::NameOrder older = ArpPeriodTotals::nameOrder(ops);
    sale(db(), {.id = "S7", .total = 20, .createdAt = "2025-03-02T12:00:00.000"});
    line(db(), "S7", "AB", "Water", 2, 6, 1);     // an id between two read before
    line(db(), "S7", "A", "Cola Zero", 1, 5, 2);  // a new name of a product read before
    line(db(), "S7", "Z", "Ice", 3, 9, 1);        // an id after every one read before
    ASSERT_EQ(ArpPeriodTotals::nameOrder(ops).names.size(), older.names.size() + 3);

    const auto text = [](const ArpPeriodTotals::Products& products) {
        QStringList out;
        for (const auto& n : products.net)
            out << QStringLiteral("net %1 %2 %3 %4").arg(n.key).arg(n.quantity).arg(n.revenue).arg(n.cost);
        for (const auto& s : products.sold)
            out << QStringLiteral("sold %1 %2 %3 %4")
                       .arg(QString::fromStdString(s.id))
                       .arg(s.quantity)
                       .arg(s.revenue)
                       .arg(s.cost);
        out << QStringLiteral("cost %1 %2").arg(products.soldCost).arg(products.refundedCost);
        return out;
    };
    const QString from = QStringLiteral("2025-02-01T00:00:00.000"), to = QStringLiteral("2025-03-31T23:59:59.999");
    const QStringList period = text(ArpPeriodTotals::products(ops, from, to));
    EXPECT_TRUE(period.contains(QStringLiteral("sold AB 2 6 2"))) << period.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text(ArpPeriodTotals::products(ops, from, to, &older)), period);
}

// A month's best sellers are read from its totals alone: each name's sales
// less refunds are those of the month read as a period, to the last bit, and
// a name whose lines were all taken out of the month is not there.
TEST_F(ArpPeriodTotalsTest, AMonthsNetSalesAreThoseOfTheMonthReadAsAPeriod) {
    sale(db(), {.id = "S5", .total = 5, .createdAt = "2025-03-20T10:00:00.000"});
    line(db(), "S5", "B", "Chips Gone", 1, 5, 2);
    db().execute(QStringLiteral("DELETE FROM sale_items WHERE sale_id = 'S5'"));
    SqlOperations ops(db());
    const auto text = [](std::vector<ArpPeriodTotals::NetSold> net) {
        std::ranges::sort(net, {}, &ArpPeriodTotals::NetSold::key);
        QStringList out;
        for (const auto& n : net)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(n.key)
                       .arg(n.quantity, 0, 'g', 17)
                       .arg(n.revenue, 0, 'g', 17)
                       .arg(n.cost, 0, 'g', 17);
        return out;
    };
    for (const auto& [month, from, to, names] :
         {std::tuple("2025-02", "2025-02-01T00:00:00.000", "2025-02-28T23:59:59.999", 2),
          std::tuple("2025-03", "2025-03-01T00:00:00.000", "2025-03-31T23:59:59.999", 3),
          std::tuple("2025-04", "2025-04-01T00:00:00.000", "2025-04-30T23:59:59.999", 0)}) {
        SCOPED_TRACE(month);
        const QStringList ofMonth = text(ArpPeriodTotals::netOfMonth(ops, QLatin1String(month)));
        EXPECT_EQ(ofMonth.size(), names);
        EXPECT_EQ(ofMonth, text(ArpPeriodTotals::products(ops, QLatin1String(from), QLatin1String(to)).net));
    }
}
