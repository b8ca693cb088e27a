#pragma once

#include "shared/sale_record/sale.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// One product line of a day's report.
struct ProductPerformanceModel {
    QString productId;
    QString productName;
    int quantitySold = 0;
    double revenue = 0;
    double profit = 0;
    double profitMargin = 0;  // a percentage

    bool operator==(const ProductPerformanceModel&) const = default;
};

// One cashier line of a day's report.
struct CashierPerformanceModel {
    QString cashierName;
    int orderCount = 0;
    double totalSales = 0;
    double averageSale = 0;

    bool operator==(const CashierPerformanceModel&) const = default;
};

// The stretch of time a summary report covers when it is not one business day.
struct ReportPeriod {
    QDateTime start;
    QDateTime end;

    bool operator==(const ReportPeriod&) const = default;
};

// The figures of one business day; computed from the stored sales, never stored.
struct DailyReport {
    QDateTime date;
    double grossSales = 0;  // sales after their discounts, refunds not deducted
    int totalInvoices = 0;
    double totalRefunds = 0;
    // The day's debit and credit notes, VAT included.
    double creditNotes = 0;
    double debitNotes = 0;
    double netSales = 0;  // gross sales − refunds − credit notes + debit notes
    QList<ProductPerformanceModel> topProducts;
    QList<Sale> transactions;  // sales and refunds, oldest first
    std::optional<QString> closedByUserName;
    double grossRevenue = 0;
    double netRevenue = 0;
    double totalDiscounts = 0;
    // The VAT of the sales less that of the refunds and credit notes, plus
    // that of the debit notes.
    double vatAmount = 0;
    double netProfit = 0;  // net sales without VAT − cost of the goods that stayed sold
    double averageBill = 0;
    double largestBill = 0;
    QString shiftName;
    QString userName;
    std::optional<QDateTime> openTime;
    std::optional<QDateTime> closeTime;
    QString terminalName;
    QMap<QString, double> paymentTotals;
    QMap<QString, int> paymentCounts;
    QMap<int, double> hourlySales;
    QList<CashierPerformanceModel> cashierPerformance;
    // Set when the figures sum a period (or a day picked on the analytics
    // page): the document then names that period instead of a business day.
    std::optional<ReportPeriod> period;

    int totalTransactions() const { return static_cast<int>(transactions.size()); }
    // "3h 5m"; "--" while the open or close time is unknown.
    QString sessionDuration() const;
};
