// The stock valuation reads what each product's sold lines add up to, and
// the invoice list and home page what the stored documents add up to, from
// totals the store keeps as lines and sales are written. Whatever is
// written, they must equal adding the stored rows up afresh.
#include "shared/sale_record/sales_repository_impl.h"
#include "support/test_persistence.h"

#include <functional>
#include <utility>

namespace {

// Turns each row into one line of text, its fields joined by '|', so two result sets compare as
// plain string lists and a mismatch prints readably. Doubles are fixed at six decimals, which
// keeps tiny rounding differences between a running total and a fresh sum from failing the
// comparison; 8.0 becomes "8.000000".
QStringList described(const SqlRows& rows) {
    QStringList out;
    for (const SqlRow& row : rows) {
        QStringList fields;
        for (int i = 0; i < row.size(); ++i)
            fields << (row.at(i).typeId() == QMetaType::Double ? QString::number(row.at(i).toDouble(), 'f', 6)
                                                               : row.at(i).toString());
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// Holds the two sides of each comparison: kept() reads the stored totals, addedUp() recomputes
// them from the rows, and wholeStoreFigures() does the same for documents through the repository.
// sale(), line() and run() write the rows that both sides are then measured against.
class SoldTotalsTest : public PersistenceTest {
protected:
    // The casts to REAL matter because described() formats by type: a quantity stored as an
    // integer would otherwise print as "3" instead of "3.000000" and differ from addedUp(). The
    // column order must match the first six columns there.
    QStringList kept() {
        return described(db().select(
            QStringLiteral("SELECT product_id, line_count, CAST(sold_qty AS REAL), CAST(refunded_qty AS REAL), "
                           "CAST(sold_cost AS REAL), product_name FROM derived_product_sales ORDER BY product_id")));
    }
    // The lines of stored sales that are not refund documents, per product;
    // the name is that of the newest line.
    QStringList addedUp() {
        // The inner join leaves out lines whose sale row doesn't exist, and sold cost counts only
        // units not refunded. MAX(si.rowid) does more than report a number: SQLite takes the bare
        // product_name column from the row holding that maximum, so removing it would leave the
        // choice of name undefined.
        return described(db().select(QStringLiteral(
            "SELECT si.product_id, COUNT(*), CAST(SUM(si.quantity) AS REAL), "
            "CAST(SUM(COALESCE(si.refunded_quantity, 0)) AS REAL), "
            "CAST(SUM((si.quantity - COALESCE(si.refunded_quantity, 0)) * COALESCE(si.wholesale_price, 0)) AS REAL), "
            "si.product_name, MAX(si.rowid) FROM sale_items si JOIN sales s ON s.id = si.sale_id "
            "WHERE s.is_refund = 0 GROUP BY si.product_id ORDER BY si.product_id")));
    }
    QStringList addedUpWithoutRowids() {
        QStringList rows = addedUp();
        // Fields 0 to 5 are the ones kept() also returns; the seventh, the highest rowid, is only
        // there to pick the name and is cut off.
        for (QString& row : rows) row = row.section(QLatin1Char('|'), 0, 5);
        return rows;
    }

    // Every document gets a total of 10 and the same day in March 2026. The figures expected at
    // the end of both tests rest on that total, and clearing a day in April relies on these
    // documents being dated elsewhere.
    void sale(const QString& id, bool refund = false) {
        store().insert(QStringLiteral("sales"),
                       {{QStringLiteral("id"), id},
                        {QStringLiteral("total"), 10.0},
                        {QStringLiteral("created_at"), QStringLiteral("2026-03-01T10:00:00.000")},
                        {QStringLiteral("is_refund"), refund ? 1 : 0}});
    }
    // Nothing here requires the sale to exist, which lets a test write lines ahead of their sale.
    void line(const QString& id, const QString& saleId, const QString& product, double quantity, double wholesale,
              const QString& name, double refunded = 0) {
        store().insert(QStringLiteral("sale_items"), {{QStringLiteral("id"), id},
                                                      {QStringLiteral("sale_id"), saleId},
                                                      {QStringLiteral("product_id"), product},
                                                      {QStringLiteral("product_name"), name},
                                                      {QStringLiteral("quantity"), quantity},
                                                      {QStringLiteral("price"), 5.0},
                                                      {QStringLiteral("subtotal"), 5.0 * quantity},
                                                      {QStringLiteral("wholesale_price"), wholesale},
                                                      {QStringLiteral("refunded_quantity"), refunded}});
    }
    // Raw SQL bypasses the repository, so the totals can stay right only through what the database
    // itself does on a write.
    void run(const QString& sql) { db().execute(sql); }

    // The documents of each kind as the whole store's figures give them, and
    // as a count over the rows does (a range that holds every date).
    static QString figures(const Result<SaleTotals>& totals) {
        // A failed count becomes text with its message, so it shows up in the failed comparison
        // instead of being read as a value.
        if (!totals) return QStringLiteral("failed: ") + totals.error().message;
        return QStringLiteral("%1 %2 %3").arg(totals->documents).arg(totals->sales).arg(totals->net, 0, 'f', 6);
    }
    // Returns three strings in a fixed order: all documents, sales, refunds. With counted set, the
    // lower date bound makes the query a ranged one without excluding any document written here.
    QStringList wholeStoreFigures(SalesRepositoryImpl& repository, bool counted) {
        QStringList out;
        for (const SaleQuery::Kind kind : {SaleQuery::Kind::all, SaleQuery::Kind::sales, SaleQuery::Kind::refunds}) {
            SaleQuery query;
            query.kind = kind;
            if (counted) query.from = QDateTime(QDate(1970, 1, 1), QTime(0, 0));
            out << figures(repository.countSales(query));
        }
        return out;
    }
};

// The steps share one store and run in order, each building on the rows left by the one before, so
// reordering or removing one changes what later steps and the closing figures see.
TEST_F(SoldTotalsTest, TheTotalsFollowEveryWriteOfLinesAndSales) {
    SalesRepositoryImpl repository{storeAccess()};
    const struct {
        const char* step;
        std::function<void()> write;
    } steps[] = {
        {"a sale with its lines",
         [&] {
             sale(QStringLiteral("S1"));
             line(QStringLiteral("S1-1"), QStringLiteral("S1"), QStringLiteral("P1"), 3, 4, QStringLiteral("Cola"));
             line(QStringLiteral("S1-2"), QStringLiteral("S1"), QStringLiteral("P2"), 1, 2.5, QStringLiteral("Water"));
         }},
        {"lines written before their sale",
         [&] {
             // Until the sale row arrives the join finds nothing for this line, so inserting the
             // sale has to bring in lines already stored.
             line(QStringLiteral("S2-1"), QStringLiteral("S2"), QStringLiteral("P1"), 2, 4, QStringLiteral("Cola"));
             sale(QStringLiteral("S2"));
         }},
        {"a refund document and the refunded unit on its sale",
         [&] {
             // The refund document's own line must not count for P1; the refund shows only through
             // refunded_quantity on S1-1. P1 then has 5 sold, 1 refunded and a cost of (3 - 1) * 4
             // + 2 * 4 = 16.
             sale(QStringLiteral("CN1"), true);
             line(QStringLiteral("CN1-1"), QStringLiteral("CN1"), QStringLiteral("P1"), 1, 4, QStringLiteral("Cola"));
             run(QStringLiteral("UPDATE sale_items SET refunded_quantity = 1 WHERE id = 'S1-1'"));
         }},
        {"a newer line names the product",
         [&] {
             sale(QStringLiteral("S3"));
             // This line has the highest rowid for P1, so the product's name becomes "Cola Zero"
             // until the next step deletes it.
             line(QStringLiteral("S3-1"), QStringLiteral("S3"), QStringLiteral("P1"), 1, 4.2,
                  QStringLiteral("Cola Zero"));
         }},
        {"deleting the newest line gives back the name before it",
         [&] { run(QStringLiteral("DELETE FROM sale_items WHERE sale_id = 'S3'")); }},
        {"a sale replaced under its own number", [&] { sale(QStringLiteral("S2")); }},
        {"a sale turned into a refund", [&] { run(QStringLiteral("UPDATE sales SET is_refund = 1 WHERE id = 'S2'")); }},
        {"and back", [&] { run(QStringLiteral("UPDATE sales SET is_refund = 0 WHERE id = 'S2'")); }},
        {"a sale renumbered away from its lines",
         [&] { run(QStringLiteral("UPDATE sales SET id = 'S2-old' WHERE id = 'S2'")); }},
        {"and its lines following it",
         [&] { run(QStringLiteral("UPDATE sale_items SET sale_id = 'S2-old' WHERE sale_id = 'S2'")); }},
        {"a sale row deleted without its lines", [&] { run(QStringLiteral("DELETE FROM sales WHERE id = 'S1'")); }},
        {"a line moved to another product and repriced",
         [&] {
             sale(QStringLiteral("S4"));
             line(QStringLiteral("S4-1"), QStringLiteral("S4"), QStringLiteral("P3"), 2, 1, QStringLiteral("Chips"));
             // One update changes product, quantity, cost and name together. P3 loses its only
             // line and so drops out of addedUp(), which means no row with a zero count may remain
             // for it; P4 gains 5 units costing 7.5.
             run(
                 QStringLiteral("UPDATE sale_items SET product_id = 'P4', quantity = 5, wholesale_price = 1.5, "
                                "product_name = 'Nuts' WHERE id = 'S4-1'"));
         }},
        {"a sale and its lines deleted by the repository",
         [&] { ASSERT_TRUE(repository.deleteSale(QStringLiteral("S2-old"))); }},
        {"a sale saved again with other lines",
         [&] {
             // The sale keeps its id but gets a new total and a single line for a new product, P5,
             // with 2 units at 3 each.
             Sale again;
             again.id = QStringLiteral("S4");
             again.total = 12;
             again.date = QDateTime(QDate(2026, 3, 1), QTime(11, 0));
             SaleItem item;
             item.productId = QStringLiteral("P5");
             item.name = QStringLiteral("Tea");
             item.price = 6;
             item.quantity = 2;
             item.total = 12;
             item.wholesalePrice = 3;
             again.saleItems = {item};
             ASSERT_TRUE(repository.updateSale(again));
         }},
        {"another day with a sale and a refund",
         [&] {
             // The sale and refund cancel out at 7.5 each, so the net doesn't move and only the
             // document counts reveal them.
             for (const auto& [id, refund] : {std::pair{QStringLiteral("S5"), 0}, std::pair{QStringLiteral("CN5"), 1}})
                 store().insert(QStringLiteral("sales"),
                                {{QStringLiteral("id"), id},
                                 {QStringLiteral("total"), 7.5},
                                 {QStringLiteral("created_at"), QStringLiteral("2026-04-02T09:30:00.000")},
                                 {QStringLiteral("is_refund"), refund}});
         }},
        {"that day's invoices cleared by the repository",
         [&] {
             // Both bounds are midnight of the same day, yet the documents at 09:30 have to go for
             // the closing count of three to hold, so the end bound covers its whole day.
             ASSERT_TRUE(repository.deleteSalesInRange(QDateTime(QDate(2026, 4, 2), QTime(0, 0)),
                                                       QDateTime(QDate(2026, 4, 2), QTime(0, 0))));
         }},
    };
    for (const auto& step : steps) {
        step.write();
        // Checking after each step, with its description attached, points to the write that first
        // made the totals drift.
        EXPECT_EQ(kept(), addedUpWithoutRowids()) << step.step;
        EXPECT_EQ(wholeStoreFigures(repository, false), wholeStoreFigures(repository, true)) << step.step;
    }
    // Guards against the comparisons above having passed merely because both sides were empty.
    EXPECT_FALSE(kept().isEmpty());
    // Left in the store are S3 with 10, S4 with 12 and the refund CN1 with 10: three documents,
    // two of them sales, and a net of 10 + 12 - 10 = 12.
    EXPECT_EQ(wholeStoreFigures(repository, false),
              (QStringList{QStringLiteral("3 2 12.000000"), QStringLiteral("2 2 22.000000"),
                           QStringLiteral("1 0 -10.000000")}));
}

TEST_F(SoldTotalsTest, AFileFromBeforeTheTotalsHasThemAddedUpAtOpen) {
    sale(QStringLiteral("S1"));
    // One of three units is refunded, so the rebuilt row must show a cost of (3 - 1) * 4 = 8.
    line(QStringLiteral("S1-1"), QStringLiteral("S1"), QStringLiteral("P1"), 3, 4, QStringLiteral("Cola"), 1);
    sale(QStringLiteral("CN1"), true);
    line(QStringLiteral("CN1-1"), QStringLiteral("CN1"), QStringLiteral("P1"), 1, 4, QStringLiteral("Cola"));
    // What an older build left: the lines, and no totals or triggers.
    for (const SqlRow& row : db().select(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'derived_product_sales%'")))
        run(QStringLiteral("DROP TRIGGER ") + row.at(0).toString());
    run(QStringLiteral("DROP TABLE derived_product_sales"));
    for (const SqlRow& row : db().select(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'derived_sales_totals%'")))
        run(QStringLiteral("DROP TRIGGER ") + row.at(0).toString());
    run(QStringLiteral("DROP TABLE derived_sales_totals"));
    // Reopening is what triggers the rebuild; the expectations below read totals that no longer
    // existed a moment ago.
    store().close();
    store().initialize();
    EXPECT_EQ(kept(), QStringList{QStringLiteral("P1|1|3.000000|1.000000|8.000000|Cola")});
    SalesRepositoryImpl repository{storeAccess()};
    EXPECT_EQ(wholeStoreFigures(repository, false),
              (QStringList{QStringLiteral("2 1 0.000000"), QStringLiteral("1 1 10.000000"),
                           QStringLiteral("1 0 -10.000000")}));

    // The table kept but its triggers lost, and a sale written meanwhile:
    // the totals are added up again at the next open, not left stale.
    for (const SqlRow& row : db().select(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'derived_sales_totals%'")))
        run(QStringLiteral("DROP TRIGGER ") + row.at(0).toString());
    // With no triggers left, this sale doesn't reach the totals table, which still says two
    // documents with a net of 0.
    sale(QStringLiteral("S2"));
    store().close();
    store().initialize();
    EXPECT_EQ(wholeStoreFigures(repository, false), wholeStoreFigures(repository, true));
    // The literal pins the result itself: a third document and a second sale raise the net from 0
    // to 10, where stale totals would still read "2 1 0.000000".
    EXPECT_EQ(wholeStoreFigures(repository, false).value(0), QStringLiteral("3 2 10.000000"));
}

}  // namespace
