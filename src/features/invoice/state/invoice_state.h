#pragma once

#include "shared/sale_record/sale.h"
#include "shared/sale_record/sale_query.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// Which documents the invoice list shows.
enum class InvoiceFilterType {
    all,
    sales,     // every document that is not a refund
    refunded,  // refunds only
};

// The invoice list and the criteria it was filtered with. A new object for
// every change; made only through the named constructors.
struct InvoiceState {
    QList<Sale> sales;  // the pages read so far of what the criteria keep, newest first
    bool loading = false;
    QString searchQuery;  // "" applies no text filter
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;  // only its day counts
    InvoiceFilterType filterType = InvoiceFilterType::all;
    // Set when the stored sales could not be read: the list is then empty
    // because nothing could be read, not because nothing matched.
    std::optional<QString> error;
    // Everything the criteria keep in the store, not only the pages read.
    SaleTotals totals;

    bool isError() const { return error.has_value(); }
    bool hasMore() const { return sales.size() < totals.documents; }

    static InvoiceState initial() { return {}; }
    // The list of the state it replaces stays shown while reading.
    static InvoiceState loadingState(const QString& searchQuery, std::optional<QDateTime> startDate,
                                     std::optional<QDateTime> endDate, InvoiceFilterType filterType, QList<Sale> sales,
                                     SaleTotals totals = {}) {
        return {std::move(sales), true, searchQuery, std::move(startDate), std::move(endDate), filterType, {}, totals};
    }
    static InvoiceState loaded(QList<Sale> sales, const QString& searchQuery, std::optional<QDateTime> startDate,
                               std::optional<QDateTime> endDate, InvoiceFilterType filterType, SaleTotals totals) {
        return {std::move(sales), false, searchQuery, std::move(startDate), std::move(endDate), filterType, {}, totals};
    }
    static InvoiceState failed(const QString& message, const QString& searchQuery, std::optional<QDateTime> startDate,
                               std::optional<QDateTime> endDate, InvoiceFilterType filterType) {
        return {{}, false, searchQuery, std::move(startDate), std::move(endDate), filterType, message};
    }
};

Q_DECLARE_METATYPE(InvoiceState)
