/*
 * Computes the sales totals of a business day or a period from the stored sales, their lines and
 * the debit and credit notes. A FigureScope carries two SQL conditions with their arguments, one
 * over sales as `s` and one over notes as `n`; the queries append the text and bind the arguments,
 * so aliases and placeholder counts must agree. read() takes the sale totals, the line costs if
 * asked, and then the notes. fill() copies the result into a report, while byPaymentMethod()
 * queries the same scope on its own.
 */
#include "shared/business_day/sales_figures.h"

#include "core/data/sqlite/sql_operations.h"
#include "core/utils/clock.h"
#include "shared/sale_record/debit_credit_note.h"

namespace {

bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

double realOf(const SqlRow& row, const QString& column) {
    const QVariant value = row.value(column);
    return isNull(value) ? 0.0 : value.toDouble();
}

int wholeOf(const SqlRow& row, const QString& column) {
    const QVariant value = row.value(column);
    // Goes through double, so a count delivered as the text "3.0" still gives 3; a fraction is cut
    // toward zero.
    return isNull(value) ? 0 : static_cast<int>(value.toDouble());
}

SqlRow firstRow(const SqlOperations& ops, const QString& sql, const QVariantList& args) {
    const SqlRows rows = ops.select(sql, args);
    return rows.isEmpty() ? SqlRow() : rows.first();
}

}  // namespace

FigureScope FigureScope::stampedDay(const QString& dayId) {
    // Notes without a day stamp are left out, because in SQL a comparison with NULL is never true.
    return {QStringLiteral("s.shift_id = ?"), {dayId}, QStringLiteral("n.shift_id = ?"), {dayId}};
}

// Widens only the notes' half of the stamped scope; sales are matched by their day stamp alone.
FigureScope FigureScope::businessDay(const SqlOperations& ops, const QString& dayId) {
    FigureScope scope = stampedDay(dayId);
    const SqlRow day =
        firstRow(ops, QStringLiteral("SELECT open_time, close_time FROM sessions WHERE id = ?"), {dayId});
    const QVariant opened = day.value(QStringLiteral("open_time"));
    // Without an opening time there is no window to place unstamped notes in, so only stamped ones
    // count.
    if (isNull(opened) || opened.toString().isEmpty()) return scope;
    // Notes issued before they were stamped with their day belong to the day
    // that was open when they were issued: opening a day closes the one before.
    const QVariant closed = day.value(QStringLiteral("close_time"));
    // A day still open has no upper bound yet: unstamped notes from its opening onwards are its
    // own.
    if (isNull(closed) || closed.toString().isEmpty()) {
        scope.notes = QStringLiteral("(n.shift_id = ? OR (n.shift_id IS NULL AND n.created_at >= ?))");
        scope.notesArgs = {dayId, opened.toString()};
    } else {
        scope.notes =
            QStringLiteral("(n.shift_id = ? OR (n.shift_id IS NULL AND n.created_at >= ? AND n.created_at <= ?))");
        // The arguments follow the order of the placeholders. The stored times are bound as text,
        // unparsed, so the comparison relies on created_at using the same format.
        scope.notesArgs = {dayId, opened.toString(), closed.toString()};
    }
    return scope;
}

FigureScope FigureScope::period(const QDateTime& start, const QDateTime& end) {
    const QVariantList bounds{isoTimestamp(start), isoTimestamp(end)};
    // Goes by creation time and ignores day stamps. BETWEEN includes both ends, so two periods
    // sharing a bound would both count a sale made exactly then.
    return {QStringLiteral("s.created_at BETWEEN ? AND ?"), bounds, QStringLiteral("n.created_at BETWEEN ? AND ?"),
            bounds};
}

double SalesFigures::vatRate(const SqlOperations& ops) {
    const QVariant rate = ops.scalar(QStringLiteral("SELECT vat_rate FROM store_settings WHERE id = ?"),
                                     {QStringLiteral("store_settings_singleton")});
    // Only a missing rate falls back to the default; a stored 0 is kept and makes the VAT
    // contained in sales zero.
    return isNull(rate) ? kDefaultVatRate : rate.toDouble();
}

SalesFigures SalesFigures::read(const SqlOperations& ops, const FigureScope& scope, LineCosts costs) {
    // A CASE without ELSE yields NULL, which SUM, COUNT and AVG skip, so refunds do not pull the
    // average down. Sales of 100 and 50 with a refund of -30 give gross 150, refunds 30, two
    // invoices, average 75 and largest 100. With no rows the average and the largest are NULL,
    // which realOf() reads as 0.
    const SqlRow totals =
        firstRow(ops,
                 QStringLiteral("SELECT "
                                "COALESCE(SUM(CASE WHEN s.is_refund = 0 THEN s.total END), 0) AS gross, "
                                "COALESCE(SUM(CASE WHEN s.is_refund = 1 THEN abs(s.total) END), 0) AS refunds, "
                                "COUNT(CASE WHEN s.is_refund = 0 THEN 1 END) AS invoices, "
                                "COUNT(CASE WHEN s.is_refund = 1 THEN 1 END) AS refund_count, "
                                "COALESCE(SUM(CASE WHEN s.is_refund = 0 THEN s.discount_amount END), 0) AS discounts, "
                                "MAX(CASE WHEN s.is_refund = 0 THEN s.total ELSE 0 END) AS largest, "
                                "AVG(CASE WHEN s.is_refund = 0 THEN s.total END) AS average "
                                "FROM sales s WHERE ") +
                     scope.sales,
                 scope.salesArgs);
    SalesFigures figures;
    // The costs need a query of their own: joined to its lines, a sale of three lines would add
    // its total three times above. A line without a wholesale price counts as costing nothing.
    if (costs == LineCosts::read) {
        // Sale totals are after their discounts, so the cost of the goods is all
        // that is left to take off for the profit.
        const SqlRow lineCosts = firstRow(
            ops,
            QStringLiteral(
                "SELECT "
                "COALESCE(SUM(CASE WHEN s.is_refund = 0 THEN si.quantity * COALESCE(si.wholesale_price, 0) END), "
                "0) AS sold_cost, "
                "COALESCE(SUM(CASE WHEN s.is_refund = 1 THEN abs(si.quantity) * COALESCE(si.wholesale_price, 0) "
                "END), 0) AS refunded_cost "
                "FROM sales s JOIN sale_items si ON si.sale_id = s.id WHERE s.is_refund IN (0, 1) AND ") +
                scope.sales,
            scope.salesArgs);
        figures.soldCost = realOf(lineCosts, QStringLiteral("sold_cost"));
        figures.refundedCost = realOf(lineCosts, QStringLiteral("refunded_cost"));
    }
    figures.grossSales = realOf(totals, QStringLiteral("gross"));
    figures.invoices = wholeOf(totals, QStringLiteral("invoices"));
    figures.refunds = realOf(totals, QStringLiteral("refunds"));
    figures.refundCount = wholeOf(totals, QStringLiteral("refund_count"));
    figures.discounts = realOf(totals, QStringLiteral("discounts"));
    figures.averageBill = realOf(totals, QStringLiteral("average"));
    figures.largestBill = realOf(totals, QStringLiteral("largest"));
    // Must come after grossSales and refunds are set, since the VAT is worked out from them.
    figures.addNotes(ops, scope);
    return figures;
}

void SalesFigures::addNotes(const SqlOperations& ops, const FigureScope& scope) {
    // One argument per placeholder in the order of the text: the four types stand in the select
    // list, so the scope's arguments come after them.
    QVariantList noteArgs{DebitCreditNote::kCredit, DebitCreditNote::kCredit, DebitCreditNote::kDebit,
                          DebitCreditNote::kDebit};
    noteArgs += scope.notesArgs;
    const SqlRow notes =
        firstRow(ops,
                 QStringLiteral("SELECT "
                                "COALESCE(SUM(CASE WHEN n.type = ? THEN n.grand_total_change END), 0) AS credit_total, "
                                "COALESCE(SUM(CASE WHEN n.type = ? THEN n.vat_change END), 0) AS credit_vat, "
                                "COALESCE(SUM(CASE WHEN n.type = ? THEN n.grand_total_change END), 0) AS debit_total, "
                                "COALESCE(SUM(CASE WHEN n.type = ? THEN n.vat_change END), 0) AS debit_vat "
                                "FROM debit_credit_notes n WHERE ") +
                     scope.notes,
                 noteArgs);

    creditNotes = realOf(notes, QStringLiteral("credit_total"));
    debitNotes = realOf(notes, QStringLiteral("debit_total"));
    const double rate = vatRate(ops);
    // Totals include VAT, so this is the share of it inside a price: at a rate of 0.15 it is 0.15
    // / 1.15, and a total of 115 contains 15.
    const double contained = rate / (1 + rate);
    // Notes bring their own stored VAT instead of the share. At 0.15, gross 230 less refunds 115
    // contains 15; credit note VAT of 3 and debit note VAT of 1.5 make it 13.5.
    vat = (grossSales - refunds) * contained - realOf(notes, QStringLiteral("credit_vat")) +
          realOf(notes, QStringLiteral("debit_vat"));
}

// Sets the money totals and the invoice count only; the report's lists, times and names stay as
// the caller left them.
void SalesFigures::fill(DailyReport& report) const {
    report.grossSales = grossSales;
    report.grossRevenue = grossSales;
    report.totalInvoices = invoices;
    report.totalRefunds = refunds;
    report.creditNotes = creditNotes;
    report.debitNotes = debitNotes;
    report.netSales = netSales();
    report.netRevenue = netSales();
    report.totalDiscounts = discounts;
    report.vatAmount = vat;
    report.netProfit = netProfit();
    report.averageBill = averageBill;
    report.largestBill = largestBill;
}

// Totals are net of refunds, while counts and discounts cover sales only: a cash sale of 100 and a
// cash refund of 40 give total 60, count 1. A method with refunds alone shows a negative total and
// count 0.
QMap<QString, MethodFigures> SalesFigures::byPaymentMethod(const SqlOperations& ops, const FigureScope& scope) {
    // A refund gives its money back in the method it carries: the sale's
    // own since refunds keep it, cash on the rows older builds stored.
    const SqlRows rows = ops.select(
        QStringLiteral("SELECT COALESCE(s.payment_method, 'cash') AS method, "
                       "COALESCE(SUM(CASE WHEN s.is_refund = 0 THEN s.total ELSE -abs(s.total) END), 0) AS total, "
                       "COUNT(CASE WHEN s.is_refund = 0 THEN 1 END) AS cnt, "
                       "COALESCE(SUM(CASE WHEN s.is_refund = 0 THEN s.discount_amount END), 0) AS discounts "
                       "FROM sales s WHERE s.is_refund IN (0, 1) AND ") +
            scope.sales + QStringLiteral(" GROUP BY method"),
        scope.salesArgs);
    // Methods without a row in the scope are absent rather than zero, and the map iterates in key
    // order, not in that of the query.
    QMap<QString, MethodFigures> methods;
    for (const SqlRow& row : rows)
        methods.insert(row.value(QStringLiteral("method")).toString(),
                       {realOf(row, QStringLiteral("total")), wholeOf(row, QStringLiteral("cnt")),
                        realOf(row, QStringLiteral("discounts"))});
    return methods;
}
