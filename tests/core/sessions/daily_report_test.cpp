/*
 * Checks the daily report and the payment breakdown that SessionRepositoryImpl computes for one
 * business day. A test puts a day, its catalogue and its sales into the store through the
 * fixture's helpers, then asks for the figures by day id. Small days are compared with figures
 * worked out by hand. Larger pseudo-random days are compared with SQL grouping or SalesFigures
 * over the same rows, partly to the last bit, so a change in the order of adding shows. The last
 * test goes through SessionManager instead, closing a day of 40000 sales and checking the report
 * it returns.
 */
#include "shared/business_day/session_repository_impl.h"
#include "core/services/activity_logger.h"
#include "core/data/sqlite/sql_operations.h"
#include "shared/business_day/sales_figures.h"
#include "shared/business_day/session_manager.h"
#include "support/test_persistence.h"
#include "support/session_manager_test_access.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace {

const QString kDay = QStringLiteral("1772341200000");
// Opening time of the stored day. With the closing time of 11:05 written by storeDay it gives the
// "3h 5m" expected of sessionDuration.
const QDateTime kOpen(QDate(2026, 3, 1), QTime(8, 0));

// Puts every time on the date of kOpen, so tests vary only hour and minute.
QDateTime at(int hour, int minute) { return QDateTime(QDate(2026, 3, 1), QTime(hour, minute)); }

// One sold line. price and cost are per unit; storeSale writes product as both the product id and
// the line's name, so a line of Tea is named "P1" in the report's transactions while the best
// sellers show the catalogue name.
struct Line {
    QString product;
    int quantity;
    double price;
    double cost;
};

class DailyReportTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // Holds the time at noon, after the day's 11:05 close. The day-close test moves it on from
        // here.
        Clock::setFixed(at(12, 0));
    }

    // Writes a day that is already closed, opened by Sara and closed by Omar. The two names differ
    // so that a report mixing up opener and closer fails.
    void storeDay(const QString& id) {
        db().execute(QStringLiteral("INSERT INTO sessions (id, open_time, close_time, user_id, user_name, is_open, "
                                    "shift_name, closed_by_user_name) VALUES (?, ?, ?, 'Sara', 'Sara', 0, "
                                    "'الوردية الصباحية', 'Omar')"),
                     {id, isoTimestamp(kOpen), isoTimestamp(at(11, 5))});
    }

    // The catalogue price is 1 for each product, unlike most of the sold lines, so a best seller's
    // revenue taken from the catalogue instead of the sale line would not match. A null nameAr
    // leaves the product with its plain name only.
    void storeProduct(const QString& id, const QString& name, const QVariant& nameAr) {
        db().execute(QStringLiteral("INSERT INTO products (id, name, name_ar, barcode, price, created_at) "
                                    "VALUES (?, ?, ?, ?, 1, '2026-01-01T00:00:00.000')"),
                     {id, name, nameAr, id});
    }

    // Stores a sale with its lines. The total is written as given and is not worked out from the
    // lines, so a test that compares both must pass matching numbers. A refund is stored with a
    // positive total and positive quantities; only its invoice type marks it, and the report has
    // to apply the sign.
    void storeSale(const QString& id, const QString& day, const QDateTime& when, double total, const QVariant& payment,
                   const QVariant& cashier, const QList<Line>& lines, bool refund = false, double discount = 0) {
        Sale sale;
        sale.id = id;
        sale.total = total;
        sale.date = when;
        sale.sessionId = day;
        sale.invoiceTypeIndex = refund ? 1 : 0;
        sale.discountAmount = discount;
        // A null cashier leaves the optional name unset, which the report has to show as "Unknown"
        // among the cashiers.
        if (!cashier.isNull()) sale.cashierName = cashier.toString();
        store().insert(QStringLiteral("sales"), sale.toRow(), ConflictAlgorithm::Abort);
        // The payment method is set by a separate statement so that a null QVariant reaches the
        // column as SQL NULL, whatever toRow wrote there.
        db().execute(QStringLiteral("UPDATE sales SET payment_method = ? WHERE id = ?"), {payment, id});
        // Numbers the lines within the sale, giving ids such as S1_0 and S1_1, unique as long as
        // the sale ids are.
        int n = 0;
        for (const auto& line : lines) {
            db().execute(QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, product_name, quantity, "
                                        "price, subtotal, wholesale_price) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("%1_%2").arg(id).arg(n++), id, line.product, line.product, line.quantity,
                          line.price, line.price * line.quantity, line.cost});
        }
    }

    // The day of the fixture: four sales (one discounted, one with neither
    // payment method nor cashier), a refund, three payment methods, two
    // cashiers, a line of a product no longer in the catalogue, and a sale of
    // another day that must stay out.
    void storeFixture() {
        storeDay(kDay);
        storeProduct(QStringLiteral("P1"), QStringLiteral("Tea"), QStringLiteral("شاي"));
        storeProduct(QStringLiteral("P2"), QStringLiteral("Cake"), QStringLiteral(""));
        // Two Teas at 30 and a Cake at 40 make 100; the discount of 10 gives the stored total of
        // 90.
        storeSale("S1", kDay, at(9, 15), 90, "cash", "Sara", {{"P1", 2, 30, 20}, {"P2", 1, 40, 25}}, false, 10);
        storeSale("S2", kDay, at(10, 5), 57.5, "mada", "Omar", {{"P1", 1, 30, 20}, {"P3", 1, 27.5, 10}});
        storeSale("S3", kDay, at(10, 40), 46, "card", "Sara", {{"P2", 1, 46, 25}});
        // No lines here: the sale counts in the day's totals, in the cash and in its hour, but
        // adds nothing to cost or best sellers.
        storeSale("S4", kDay, at(10, 50), 6.5, QVariant(), QVariant(), {});
        storeSale("R1", kDay, at(11, 0), 30, "cash", "Sara", {{"P1", 1, 30, 20}}, true);
        // Its 1000 and ten Teas are large enough to upset nearly any figure if the filter by day
        // were lost.
        storeSale("SX", QStringLiteral("other-day"), at(9, 30), 1000, "cash", "Sara", {{"P1", 10, 30, 20}});
    }

    // Clears the settings first, so at most the one row written here exists and the helper can be
    // called repeatedly. With no rate the table stays empty, and the report is then expected to
    // use 15 %.
    void setVatRate(const std::optional<double>& rate) {
        db().execute(QStringLiteral("DELETE FROM store_settings"));
        if (rate)
            db().execute(QStringLiteral("INSERT INTO store_settings (id, store_name, vat_rate) "
                                        "VALUES ('store_settings_singleton', 'Shop', ?)"),
                         {*rate});
    }

    // Initialised while the fixture is constructed, so storeAccess() is called before SetUp runs.
    SessionRepositoryImpl repo{storeAccess()};
};

}  // namespace

TEST_F(DailyReportTest, DayFiguresFromTheStoredSales) {
    storeFixture();
    struct Case {
        const char* what;
        std::optional<double> storedRate;
        double rate;
    };
    // The same stored sales are read under both rates; only VAT and net profit may move between
    // the cases.
    const std::vector<Case> cases{{"no settings row", std::nullopt, 0.15}, {"store rate 5 %", 0.05, 0.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setVatRate(c.storedRate);
        // The result has two layers: the outer one says whether the day could be read, the inner
        // one whether there is a report for it. Both are asserted before the report is used.
        const auto read = repo.generateDailyReport(kDay);
        ASSERT_TRUE(read.has_value());
        const std::optional<DailyReport>& report = *read;
        ASSERT_TRUE(report.has_value());

        // 90 + 57.5 + 46 + 6.5. The refund is not subtracted here but only in the net figures.
        EXPECT_DOUBLE_EQ(report->grossSales, 200);
        EXPECT_EQ(report->totalInvoices, 4);
        EXPECT_DOUBLE_EQ(report->totalRefunds, 30);
        EXPECT_DOUBLE_EQ(report->netSales, 170);
        EXPECT_DOUBLE_EQ(report->grossRevenue, 200);
        // Totals are already after their discounts: the discount is not taken off twice.
        EXPECT_DOUBLE_EQ(report->totalDiscounts, 10);
        EXPECT_DOUBLE_EQ(report->netRevenue, 170);
        // The refund's VAT is given back with it.
        const double vat = 170 * c.rate / (1 + c.rate);
        // Prices include VAT, so the tax is the share rate / (1 + rate) of the net 170: about
        // 22.17 at 15 % and 8.10 at 5 %.
        EXPECT_DOUBLE_EQ(report->vatAmount, vat);
        // Cost of the sold lines, the other day's left out: 65 + 30 + 25; the
        // refunded Tea's 20 is back on the shelf.
        EXPECT_DOUBLE_EQ(report->netProfit, 170 - vat - (120 - 20));
        // 200 over four sales; the refund enters neither the sum nor the count.
        EXPECT_DOUBLE_EQ(report->averageBill, 50);
        EXPECT_DOUBLE_EQ(report->largestBill, 90);

        // The cash refund comes off the cash.
        EXPECT_EQ(report->paymentTotals, (QMap<QString, double>{{"cash", 66.5}, {"mada", 57.5}, {"card", 46}}));
        // Cash counts S1 and S4, since a sale without a payment method is taken as cash. Its total
        // is 90 + 6.5 - 30 = 66.5: the refund lowers the amount but not the count.
        EXPECT_EQ(report->paymentCounts, (QMap<QString, int>{{"cash", 2}, {"mada", 1}, {"card", 1}}));
        // Hour 11 has no entry at all, because only the refund falls in it. Hour 10 is 57.5 + 46 +
        // 6.5.
        EXPECT_EQ(report->hourlySales, (QMap<int, double>{{9, 90}, {10, 110}}));

        // Looked up by name so that this test does not depend on the order of the cashiers, which
        // the test of the grouped sums checks.
        QHash<QString, CashierPerformanceModel> cashiers;
        for (const auto& line : report->cashierPerformance) cashiers.insert(line.cashierName, line);
        ASSERT_EQ(cashiers.size(), 3);
        // 90 + 46 over two sales. The refund Sara handled is not taken off her figures.
        EXPECT_EQ(cashiers.value("Sara"), (CashierPerformanceModel{"Sara", 2, 136, 68}));
        EXPECT_EQ(cashiers.value("Omar"), (CashierPerformanceModel{"Omar", 1, 57.5, 57.5}));
        EXPECT_EQ(cashiers.value("Unknown"), (CashierPerformanceModel{"Unknown", 1, 6.5, 6.5}));

        // P3 left the catalogue; the refunded Tea counts net of it and falls behind the Cake.
        ASSERT_EQ(report->topProducts.size(), 2);
        // Sold once at 40 and once at 46, each at a cost of 25: 86 - 50 leaves a profit of 36.
        const auto& cake = report->topProducts[0];
        EXPECT_EQ(cake.productName, QStringLiteral("Cake"));
        EXPECT_DOUBLE_EQ(cake.revenue, 86);
        EXPECT_DOUBLE_EQ(cake.profit, 36);
        // Three sold at 30 and one returned leave two: revenue 90 - 30 = 60, cost 60 - 20 = 40,
        // profit 20. Without the refund Tea would have 90 and rank above the Cake's 86.
        const auto& tea = report->topProducts[1];
        EXPECT_EQ(tea.productId, QStringLiteral("P1"));
        EXPECT_EQ(tea.productName, QStringLiteral("شاي"));
        EXPECT_EQ(tea.quantitySold, 2);
        EXPECT_DOUBLE_EQ(tea.revenue, 60);
        EXPECT_DOUBLE_EQ(tea.profit, 20);
        EXPECT_DOUBLE_EQ(tea.profitMargin, 20.0 / 60 * 100);

        QStringList ids;
        for (const auto& sale : report->transactions) ids << sale.id;
        // Transactions run in time order with the refund among them, and SX of the other day is
        // absent. This makes five transactions against four invoices.
        EXPECT_EQ(ids, (QStringList{"S1", "S2", "S3", "S4", "R1"}));
        EXPECT_EQ(report->totalTransactions(), 5);
        const Sale& refund = report->transactions.last();
        EXPECT_EQ(refund.invoiceTypeIndex, 1);
        EXPECT_EQ(refund.date, at(11, 0));
        EXPECT_EQ(refund.sessionId, kDay);
        // The transaction keeps the missing cashier as missing; "Unknown" appears only in the
        // cashier figures.
        EXPECT_FALSE(report->transactions[3].cashierName.has_value());
        // Each transaction carries its own lines, in the order they were stored (the datasheet lists them).
        auto lineNames = [](const Sale& sale) {
            QStringList names;
            for (const SaleItem& item : sale.saleItems)
                names << item.name + QLatin1Char('x') + QString::number(item.quantity);
            return names;
        };
        EXPECT_EQ(lineNames(report->transactions[0]), (QStringList{"P1x2", "P2x1"}));
        EXPECT_EQ(lineNames(report->transactions[1]), (QStringList{"P1x1", "P3x1"}));
        EXPECT_TRUE(report->transactions[3].saleItems.isEmpty());
        EXPECT_EQ(lineNames(refund), QStringList{"P1x1"});
        EXPECT_DOUBLE_EQ(report->transactions[0].saleItems[0].total, 60);

        EXPECT_EQ(report->date, kOpen);
        EXPECT_EQ(report->openTime, kOpen);
        EXPECT_EQ(report->closeTime, at(11, 5));
        EXPECT_EQ(report->userName, QStringLiteral("Sara"));
        EXPECT_EQ(report->closedByUserName, QStringLiteral("Omar"));
        EXPECT_EQ(report->shiftName, QStringLiteral("الوردية الصباحية"));
        EXPECT_EQ(report->sessionDuration(), QStringLiteral("3h 5m"));
    }
}

// The fifteen best sellers are those still in the catalogue: a product gone
// since does not take a place, so the sixteenth comes in.
TEST_F(DailyReportTest, TopProductsAreTheFifteenBestSellersStillInTheCatalogue) {
    storeDay(kDay);
    QList<Line> lines;
    for (int i = 1; i <= 16; ++i) {
        const QString id = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        storeProduct(id, QStringLiteral("Product ") + id, QVariant());
        // Prices fall from 99 for P01 to 84 for P16, so the ranking by revenue is the numeric
        // order of the ids.
        lines.append({id, 1, 100.0 - i, 1});
    }
    // At 500 this outranks all the others. If the limit of fifteen were applied before the
    // catalogue check, it would use up a place and P15 would be missing.
    lines.append({QStringLiteral("GONE"), 1, 500, 1});
    storeSale("S1", kDay, at(9, 0), 2000, "cash", "Sara", lines);
    // A refund took back more P16s than the day sold: it is no best seller.
    storeSale("R1", kDay, at(9, 30), 98, "cash", "Sara", {{QStringLiteral("P16"), 5, 100, 1}}, true);

    const auto read = repo.generateDailyReport(kDay);
    ASSERT_TRUE(read.has_value() && read->has_value());
    const DailyReport& report = **read;
    QStringList ids;
    // P16 ends with 1 - 5 = -4 pieces, so it must not appear. The expected list is P01 to P15.
    for (const auto& product : report.topProducts) ids << product.productId;
    QStringList expected;
    for (int i = 1; i <= 15; ++i) expected << QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(report.topProducts.first().productName, QStringLiteral("Product P01"));
    EXPECT_DOUBLE_EQ(report.topProducts.first().revenue, 99);
}

// The best sellers' figures are exactly those of the store's own grouping of
// the day's lines: each product's lines summed in the order the day read
// them (fractions make a different order show in the last digits), a
// refund's lines taking back, a product gone since left out, and equal
// revenues ranked by product id, greater first, whatever order they were
// sold in.
TEST_F(DailyReportTest, TopProductsAddUpAsTheStoreGroupsTheDaysLines) {
    storeDay(kDay);
    for (int i = 0; i < 24; ++i) {
        const QString id = QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0'));
        storeProduct(id, QStringLiteral("Product ") + id, QVariant());
    }
    storeProduct(QStringLiteral("T1"), QStringLiteral("Tie one"), QVariant());
    storeProduct(QStringLiteral("T2"), QStringLiteral("Tie two"), QVariant());
    // Both products come to 4 x 150.3 with the same cost, an exact tie. T1 is sold first, so T2
    // coming out ahead cannot be the order of sale.
    storeSale("TIE", kDay, at(8, 30), 1202.4, "cash", "Sara", {{"T1", 4, 150.3, 7.1}, {"T2", 4, 150.3, 7.1}});
    // A fixed seed makes the same sales on each run. The unsigned arithmetic wraps around by
    // definition, and the shift drops the low bits, which repeat soonest in such a generator.
    quint32 seed = 7;
    const auto next = [&seed](quint32 below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int sale = 0; sale < 30; ++sale) {
        QList<Line> lines;
        for (int n = 0; n < 6; ++n) {
            const QString id =
                next(9) == 0 ? QStringLiteral("GONE") : QStringLiteral("Q%1").arg(next(24), 2, 10, QLatin1Char('0'));
            // Quantities run from 1 to 4, prices from 0.17 to 40.07 and costs from 0.03 to 15. A
            // braced list is evaluated left to right, so the draws keep their order; adding or
            // moving a draw changes all the later data.
            lines.append({id, int(1 + next(4)), 0.1 * (1 + next(400)) + 0.07, 0.03 * (1 + next(500))});
        }
        // Sales 6, 13, 20 and 27 become refunds, so there are lines to take back as well as to
        // add.
        const bool refund = sale % 7 == 6;
        storeSale(QStringLiteral("%1%2").arg(refund ? "R" : "S").arg(sale), kDay, at(9, sale), 10, "cash", "Sara",
                  lines, refund);
    }

    // The reference ranking. direction is 1 for a sale and -1 for a refund, and abs() keeps the
    // sign from depending on how a quantity is stored. The catalogue check stands in HAVING,
    // before LIMIT, so products that are gone take none of the fifteen places.
    const SqlRows rows =
        db().select(QStringLiteral("SELECT p.id AS id, top.qty AS qty, top.revenue AS revenue, top.cost AS cost "
                                   "FROM (SELECT si.product_id, SUM(direction * abs(si.quantity)) AS qty, "
                                   "SUM(direction * si.price * abs(si.quantity)) AS revenue, "
                                   "SUM(direction * si.wholesale_price * abs(si.quantity)) AS cost "
                                   "FROM (SELECT id, 1 - 2 * is_refund AS direction FROM sales "
                                   "WHERE shift_id = ? AND is_refund IN (0, 1)) s "
                                   "JOIN sale_items si ON si.sale_id = s.id GROUP BY si.product_id "
                                   "HAVING qty > 0 AND EXISTS (SELECT 1 FROM products e WHERE e.id = si.product_id) "
                                   "ORDER BY revenue DESC LIMIT 15) top "
                                   "JOIN products p ON p.id = top.product_id ORDER BY top.revenue DESC"),
                    {kDay});
    const auto read = repo.generateDailyReport(kDay);
    ASSERT_TRUE(read.has_value() && read->has_value());
    const QList<ProductPerformanceModel>& top = (*read)->topProducts;
    ASSERT_EQ(top.size(), rows.size());
    // Without this, two equally short lists would pass. The catalogue has 26 products, so the
    // limit has something to cut.
    ASSERT_EQ(top.size(), 15);
    for (qsizetype i = 0; i < top.size(); ++i) {
        SCOPED_TRACE(top[i].productId.toStdString());
        const double revenue = rows[i].value("revenue").toDouble();
        EXPECT_EQ(top[i].productId, rows[i].value("id").toString());
        EXPECT_EQ(top[i].quantitySold, int(rows[i].value("qty").toDouble()));
        // Compared with EXPECT_EQ, not EXPECT_DOUBLE_EQ, which would let the small differences of
        // another order of adding through.
        EXPECT_EQ(top[i].revenue, revenue);
        EXPECT_EQ(top[i].profit, revenue - rows[i].value("cost").toDouble());
    }
    const auto tie = std::find_if(top.cbegin(), top.cend(), [](const auto& p) { return p.productId.startsWith('T'); });
    ASSERT_NE(tie, top.cend());
    // The first T found must not be the last entry, as the one after it is read below.
    ASSERT_NE(tie + 1, top.cend());
    EXPECT_EQ(tie->productId, QStringLiteral("T2"));
    EXPECT_EQ((tie + 1)->productId, QStringLiteral("T1"));
}

// The payment methods, hours and cashiers add up in one walk over the day's
// sales; each figure must be what the store's own grouped sums give, to the
// last bit: many fractional totals per group, added in another order, come
// out different. Also: a time the store cannot read lands in hour 0 with the
// midnight sales, a row neither sale nor refund counts nowhere, and cashiers
// come in the store's order.
TEST_F(DailyReportTest, MethodsHoursAndCashiersAddUpAsTheStoresGroupedSums) {
    storeDay(kDay);
    const QVariant methods[] = {"cash", "mada", QVariant()};
    // "Sara" and "sara" differ only in case and have to stay two cashiers. The null one becomes
    // "Unknown".
    const QVariant cashiers[] = {"Sara", "Omar", "sara", "Zed", QVariant()};
    quint32 seed = 11;
    const auto next = [&seed](quint32 below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int sale = 0; sale < 90; ++sale) {
        const bool refund = sale % 9 == 4;
        const QString id = QStringLiteral("%1%2").arg(refund ? "R" : "S").arg(sale);
        // Hours come out as 0, 9, 10 or 11, with totals from 0.17 to 900.07. The minute wraps at
        // 60, so later sales share times with earlier ones.
        storeSale(id, kDay, at(next(3) == 0 ? 0 : 9 + int(next(3)), sale % 60), 0.1 * (1 + next(9000)) + 0.07,
                  methods[next(3)], cashiers[next(5)], {}, refund, 0.01 * next(300));
    }
    // None of these numbers leaves 4 when divided by 9, so the ids start with S and the rows
    // exist; the same goes for S7 below.
    db().execute(QStringLiteral("UPDATE sales SET created_at = 'not a time' WHERE id IN ('S1', 'S2', 'S3')"));
    db().execute(QStringLiteral("UPDATE sales SET is_refund = 2 WHERE id = 'S7'"));

    const auto read = repo.generateDailyReport(kDay);
    ASSERT_TRUE(read.has_value() && read->has_value());
    const DailyReport& report = **read;
    // Compares the bits of the two doubles, so not even the last digit may differ.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };

    // The methods as every other page reads them: a change of their rule
    // there must show here.
    QMap<QString, double> totals;
    QMap<QString, int> counts;
    const SqlOperations ops(db());
    const QMap<QString, MethodFigures> byMethod =
        SalesFigures::byPaymentMethod(ops, FigureScope::businessDay(ops, kDay));
    for (auto method = byMethod.cbegin(); method != byMethod.cend(); ++method) {
        totals.insert(method.key(), method->total);
        counts.insert(method.key(), method->count);
    }
    EXPECT_EQ(report.paymentCounts, counts);
    // The keys are asserted first because value() returns 0 for a missing key, which would hide
    // that a method is absent.
    ASSERT_EQ(report.paymentTotals.keys(), totals.keys());
    for (const QString& method : totals.keys())
        EXPECT_TRUE(same(report.paymentTotals.value(method), totals.value(method))) << method.toStdString();

    QMap<int, double> hours;
    bool orderShows = false;
    for (const SqlRow& row :
         db().select(QStringLiteral("SELECT CAST(strftime('%H', created_at) AS INTEGER) AS hour, SUM(total) AS total, "
                                    "group_concat(total, ' ') AS terms FROM sales "
                                    "WHERE is_refund = 0 AND shift_id = ? GROUP BY hour ORDER BY hour"),
                     {kDay})) {
        // strftime gives NULL for an unreadable time, a group of its own in SQL, and toInt() turns
        // that into 0. Adding rather than assigning merges it with the midnight group, as the
        // report does.
        hours[row.value("hour").toInt()] += row.value("total").toDouble();
        // Adds the same totals from last to first. If no hour gave a different sum that way, the
        // bitwise comparisons would prove nothing about the order of adding.
        double backwards = 0;
        const QStringList terms = row.value("terms").toString().split(' ');
        for (auto term = terms.crbegin(); term != terms.crend(); ++term) backwards += term->toDouble();
        orderShows = orderShows || !same(backwards, row.value("total").toDouble());
    }
    ASSERT_TRUE(orderShows) << "the fixture's sums must depend on their order";
    ASSERT_EQ(report.hourlySales.keys(), (QList<int>{0, 9, 10, 11}));
    for (const int hour : hours.keys()) EXPECT_TRUE(same(report.hourlySales.value(hour), hours.value(hour))) << hour;

    const SqlRows byCashier = db().select(
        QStringLiteral("SELECT cashier_name, COUNT(*) AS cnt, SUM(total) AS total, AVG(total) AS average FROM sales "
                       "WHERE is_refund = 0 AND shift_id = ? GROUP BY cashier_name"),
        {kDay});
    // Rows and cashiers are then compared by position, so equal sizes are needed before indexing,
    // and the order of the cashiers is checked too.
    ASSERT_EQ(report.cashierPerformance.size(), byCashier.size());
    QStringList names;
    for (qsizetype i = 0; i < byCashier.size(); ++i) {
        const SqlRow& row = byCashier[i];
        const CashierPerformanceModel& cashier = report.cashierPerformance[i];
        names << cashier.cashierName;
        EXPECT_EQ(cashier.orderCount, row.value("cnt").toInt());
        EXPECT_TRUE(same(cashier.totalSales, row.value("total").toDouble())) << cashier.cashierName.toStdString();
        EXPECT_TRUE(same(cashier.averageSale, row.value("average").toDouble())) << cashier.cashierName.toStdString();
    }
    // NULL sorts first, then the names by byte value, which puts the capitals before "sara".
    EXPECT_EQ(names, (QStringList{"Unknown", "Omar", "Sara", "Zed", "sara"}));
}

// Products gone from the catalogue can fill more places than the fifteen
// and then some: the best sellers still come from further down the ranking.
TEST_F(DailyReportTest, TopProductsReachPastManyBestSellersGoneFromTheCatalogue) {
    storeDay(kDay);
    QList<Line> lines;
    for (int i = 0; i < 40; ++i) {
        // Of forty products only P20, P22 and so on to P38 stay: ten in the catalogue, thirty
        // gone.
        const QString id = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        // The odd ones and the twenty best are gone.
        if (i % 2 == 0 && i >= 20) storeProduct(id, QStringLiteral("Product ") + id, QVariant());
        lines.append({id, 1, 1000.0 - i, 1});
    }
    storeSale("S1", kDay, at(9, 0), 30000, "cash", "Sara", lines);
    storeProduct(QStringLiteral("LAST"), QStringLiteral("Last"), QVariant());
    QList<Line> more;
    // Ten lines of 1 to 10 add up to 55, so LAST ranks 41st of all products sold. Finding it means
    // the search went through the whole ranking.
    for (int i = 0; i < 10; ++i) more.append({QStringLiteral("LAST"), 1, 1.0 + i, 1});
    storeSale("S2", kDay, at(9, 5), 55, "cash", "Sara", more);

    const auto read = repo.generateDailyReport(kDay);
    ASSERT_TRUE(read.has_value() && read->has_value());
    QStringList ids;
    for (const auto& product : (*read)->topProducts) ids << product.productId;
    QStringList expected;
    // Eleven products are left, fewer than fifteen: the list is shorter then, not filled up with
    // products that are gone.
    for (int i = 20; i < 40; i += 2) expected << QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
    expected << QStringLiteral("LAST");
    EXPECT_EQ(ids, expected);
}

// Uses the same day as the report test and expects the same totals and counts per method, here
// with the discounts added. Once the global persistence manager is taken away, the call has to
// report a failure rather than an empty breakdown.
TEST_F(DailyReportTest, PaymentBreakdownPerMethod) {
    storeFixture();
    const auto read = repo.getPaymentBreakdown(kDay);
    ASSERT_TRUE(read.has_value());
    const QMap<QString, QVariantMap>& breakdown = *read;
    ASSERT_EQ(breakdown.size(), 3);
    // The cash refund is given back in cash: 96.5 of sales, 30 refunded.
    EXPECT_EQ(breakdown.value("cash"), (QVariantMap{{"total", 66.5}, {"count", 2}, {"discounts", 10.0}}));
    EXPECT_EQ(breakdown.value("mada"), (QVariantMap{{"total", 57.5}, {"count", 1}, {"discounts", 0.0}}));

    setGlobalPersistenceManager(nullptr);
    EXPECT_FALSE(repo.getPaymentBreakdown(kDay).has_value());
}

TEST_F(DailyReportTest, NoReportWithoutSalesAndAFailureWhenTheSalesCannotBeRead) {
    storeDay(kDay);
    // The read succeeds but there is no report, as the day has no sales. A day with only a refund
    // gives the same answer below.
    EXPECT_FALSE(repo.generateDailyReport(kDay).value().has_value());
    storeSale("R1", kDay, at(9, 0), 20, "cash", "Sara", {}, true);
    EXPECT_FALSE(repo.generateDailyReport(kDay).value().has_value());

    storeSale("S1", kDay, at(9, 5), 115, "cash", "Sara", {});
    const std::optional<DailyReport> one = repo.generateDailyReport(kDay).value();
    ASSERT_TRUE(one.has_value());
    // 115 sold less 20 refunded is 95. No settings are stored, so the 15 % applies: about 12.39.
    EXPECT_DOUBLE_EQ(one->vatAmount, 95 * 0.15 / 1.15);
    EXPECT_DOUBLE_EQ(one->netSales, 95);

    db().execute(QStringLiteral("DROP TABLE sale_items"));
    EXPECT_FALSE(repo.generateDailyReport(kDay).has_value());  // unreadable: a failure, not an empty day
}

// Seconds are cut off, not rounded, so 3 h 5 min 59 s reads "3h 5m". Days are counted in hours,
// and a missing opening or closing time gives "--".
TEST(DailyReportModel, SessionDurationInWholeHoursAndMinutes) {
    const QDateTime open(QDate(2026, 3, 1), QTime(8, 0));
    struct Case {
        std::optional<QDateTime> open, close;
        QString expected;
    };
    const std::vector<Case> cases{
        {open, open.addSecs(3 * 3600 + 5 * 60 + 59), "3h 5m"},
        {open, open, "0h 0m"},
        {open, open.addDays(2).addSecs(60), "48h 1m"},
        {open, std::nullopt, "--"},
        {std::nullopt, open, "--"},
    };
    for (const auto& c : cases) {
        DailyReport report;
        report.openTime = c.open;
        report.closeTime = c.close;
        EXPECT_EQ(report.sessionDuration(), c.expected);
    }
}

// Runs the real closing path over a large day, with a second day of the same size in the tables
// that must not leak into the figures.
TEST_F(DailyReportTest, DayCloseOverFortyThousandSales) {
    SessionManager& manager = SessionManager::instance();
    manager.initialize(repo, ActivityLogger::instance());
    const auto day = manager.ensureSessionId(QStringLiteral("Sara"));
    ASSERT_TRUE(day.has_value());

    constexpr int kSales = 40000;
    // One statement, one transaction: the day's sales with a line each, plus
    // a day before it with as many again.
    store().transaction([&](SqlOperations& tx) {
        // The other day's sales carry the same date but start at midnight, before this day's at
        // noon. If they got in, the first transaction below would show the wrong time.
        for (const auto& [shift, hour] : {std::pair{*day, 12}, std::pair{QStringLiteral("yesterday"), 0}}) {
            // The recursion counts i from 0 to kSales - 1. Totals cycle through 10 to 14,
            // averaging 12, so 40000 sales make 480000. Two sales share each second, so the times
            // span 5 h 33 min 19 s, and the shift at the front of the id keeps the two days' ids
            // apart.
            tx.execute(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                    "INSERT INTO sales (id, total, created_at, cashier_name, shift_id, session_id, is_refund, "
                    "payment_method, discount_amount) "
                    "SELECT ? || '-' || i, 10 + (i % 5), "
                    "printf('2026-03-01T%02d:%02d:%02d.000', ? + (i / 2) / 3600, ((i / 2) / 60) % 60, (i / 2) % 60), "
                    "CASE WHEN i % 2 = 0 THEN 'Sara' ELSE 'Omar' END, ?, ?, 0, "
                    "CASE i % 3 WHEN 0 THEN 'cash' WHEN 1 THEN 'mada' ELSE 'card' END, 0 FROM n"),
                {kSales, shift, hour, shift, shift});
            // A single line per sale, priced at the sale's total and costing 4, so the day's cost
            // is 4 x 40000 = 160000.
            tx.execute(
                QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, product_name, quantity, price, "
                               "subtotal, wholesale_price) SELECT id || '_0', id, 'P1', 'Tea', 1, total, total, 4 "
                               "FROM sales WHERE shift_id = ?"),
                {shift});
        }
    });

    // Moves the clock to 08:00 the next day, past the last sale at 17:33:19, before the day is
    // closed.
    Clock::advance(20 * 3600 * 1000LL);
    const auto report = manager.closeCurrentSession(QStringLiteral("sara"), QStringLiteral("Sara"), {}, {}, kSales,
                                                    480000, 0, 480000, {});
    // The manager is a singleton that was given this test's repo. It is reset before the
    // assertions, because a failing ASSERT leaves the test at once and would skip a later reset.
    SessionManagerTestAccess::reset(manager);
    ASSERT_TRUE(report.has_value()) << report.error().message.toStdString();
    EXPECT_EQ(report->totalInvoices, kSales);
    EXPECT_EQ(report->totalTransactions(), kSales);
    EXPECT_DOUBLE_EQ(report->grossSales, kSales * 12.0);
    // Revenue without its 15 % VAT, less the cost of 4 per sale: about 257391.30.
    EXPECT_DOUBLE_EQ(report->netProfit, kSales * 12.0 * (1 - 0.15 / 1.15) - kSales * 4.0);
    EXPECT_EQ(
        report->paymentCounts.value("cash") + report->paymentCounts.value("mada") + report->paymentCounts.value("card"),
        kSales);
    EXPECT_EQ(report->transactions.first().date, QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    // Read from the table itself, to show that closing was stored and not only reported.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT is_open FROM sessions WHERE id = ?"), {*day}).toInt(), 0);
}
