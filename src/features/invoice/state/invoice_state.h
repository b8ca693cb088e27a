#pragma once

#include "features/sales/data/sale.h"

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
    QList<Sale> sales;  // filtered, newest first
    bool loading = false;
    QString searchQuery;  // "" applies no text filter
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;  // only its day counts
    InvoiceFilterType filterType = InvoiceFilterType::all;
    // Set when the stored sales could not be read: the list is then empty
    // because nothing could be read, not because nothing matched.
    std::optional<QString> error;

    bool isError() const { return error.has_value(); }

    static InvoiceState initial() { return {}; }
    // The list of the state it replaces stays shown while reading.
    static InvoiceState loadingState(const QString& searchQuery, std::optional<QDateTime> startDate,
                                     std::optional<QDateTime> endDate, InvoiceFilterType filterType,
                                     QList<Sale> sales) {
        return {std::move(sales), true, searchQuery, std::move(startDate), std::move(endDate), filterType, {}};
    }
    static InvoiceState loaded(QList<Sale> sales, const QString& searchQuery, std::optional<QDateTime> startDate,
                               std::optional<QDateTime> endDate, InvoiceFilterType filterType) {
        return {std::move(sales), false, searchQuery, std::move(startDate), std::move(endDate), filterType, {}};
    }
    static InvoiceState failed(const QString& message, const QString& searchQuery, std::optional<QDateTime> startDate,
                               std::optional<QDateTime> endDate, InvoiceFilterType filterType) {
        return {{}, false, searchQuery, std::move(startDate), std::move(endDate), filterType, message};
    }
};

Q_DECLARE_METATYPE(InvoiceState)
