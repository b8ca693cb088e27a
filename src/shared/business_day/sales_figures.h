#pragma once

#include "shared/business_day/daily_report.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariantList>

#include <optional>

class SqlOperations;

// Which sales, refunds and debit or credit notes a set of figures covers.
// The conditions are fixed texts of this module; only their values are bound.
struct FigureScope {
    QString sales;  // over `sales s`
    QVariantList salesArgs;
    QString notes;  // over `debit_credit_notes n`
    QVariantList notesArgs;

    // A business day: the sales and refunds stamped with its id, whatever
    // their times. Its notes are those stamped with its id and, of the notes
    // that carry no day, those issued from its opening to its close (to now
    // while it is open). A day without a row has only what carries its id.
    static FigureScope businessDay(const SqlOperations& ops, const QString& dayId);
    // What carries the day's id and nothing else: for the close, which has
    // just stamped the day's records that carried none.
    static FigureScope stampedDay(const QString& dayId);
    // Everything stored between the two instants, both included.
    static FigureScope period(const QDateTime& start, const QDateTime& end);
};

// What one payment method took in: its sales less its refunds, and the
// number and discounts of its sales.
struct MethodFigures {
    double total = 0;
    int count = 0;
    double discounts = 0;

    bool operator==(const MethodFigures&) const = default;
};

// The money of a day or a period, net of its refunds and of its debit and
// credit notes. Every amount is VAT included unless it says otherwise;
// refunds count by their absolute amount, as older files stored some negative.
struct SalesFigures {
    static constexpr double kDefaultVatRate = 0.15;

    double grossSales = 0;  // the sales' totals, after their discounts
    int invoices = 0;       // sales, refunds not counted
    double refunds = 0;
    int refundCount = 0;
    double creditNotes = 0;
    double debitNotes = 0;
    double discounts = 0;    // of the sales
    double averageBill = 0;  // of the sales; 0 without any
    double largestBill = 0;
    // On the sales − on the refunds − on the credit notes + on the debit
    // notes. Sales and refunds carry the store's rate; a note its own lines'.
    double vat = 0;
    double soldCost = 0;      // of the goods on the sales' lines
    double refundedCost = 0;  // of the goods the refunds took back

    double netSales() const { return grossSales - refunds - creditNotes + debitNotes; }
    // The goods that stayed sold are all that cost anything: a refunded unit
    // is back on the shelf.
    double netProfit() const { return netSales() - vat - (soldCost - refundedCost); }

    bool operator==(const SalesFigures&) const = default;

    // Puts these figures into the report's money fields, net revenue being net sales.
    void fill(DailyReport& report) const;

    // Whether `read` adds up the cost of the goods on the sales' lines. A
    // caller that walks the same lines in the same order anyway leaves them
    // out and adds each line with addLineCost instead of walking them twice.
    enum class LineCosts { read, leftOut };
    static SalesFigures read(const SqlOperations& ops, const FigureScope& scope, LineCosts costs = LineCosts::read);
    // One line's cost, added as the cost query adds it: the same term, so
    // lines given in the query's order give the same bits.
    void addLineCost(bool refund, double quantity, const std::optional<double>& wholesalePrice) {
        const double price = wholesalePrice.value_or(0.0);
        if (refund) {
            // abs() of the store keeps a negative zero, as this does.
            refundedCost += (quantity < 0 ? -quantity : quantity) * price;
        } else {
            soldCost += quantity * price;
        }
    }
    // Takes in the notes of `scope` and works out the VAT, for figures whose
    // sales and costs were read otherwise.
    void addNotes(const SqlOperations& ops, const FigureScope& scope);
    // Per payment method ("cash" for sales stored without one). A method
    // that only refunded has a negative total and a count of 0.
    static QMap<QString, MethodFigures> byPaymentMethod(const SqlOperations& ops, const FigureScope& scope);
    // The store's VAT rate as a fraction; the default while none is saved.
    static double vatRate(const SqlOperations& ops);
};
