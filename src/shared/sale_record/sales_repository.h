#pragma once

#include "core/error/failure.h"
#include "shared/catalogue/product.h"
#include "shared/sale_record/sale.h"
#include "shared/sale_record/sale_query.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The store of sales and refunds. Every operation reports failure as a
// CacheFailure whose message is written for the person at the counter.
class SalesRepository {
public:
    virtual ~SalesRepository() = default;

    // The newest `limit` sales and refunds, newest first, each with its lines.
    virtual Result<QList<Sale>> getRecentSales(int limit) = 0;
    // The documents the query keeps, newest first, with their lines: `limit`
    // of them after skipping `offset`.
    virtual Result<QList<Sale>> findSales(const SaleQuery& query, int offset, int limit) = 0;
    // The counts and the net amount of everything the query keeps.
    virtual Result<SaleTotals> countSales(const SaleQuery& query) = 0;
    // The stored sales and refunds among these ids, newest first, with lines.
    virtual Result<QList<Sale>> getSalesByIds(const QStringList& ids) = 0;
    // The stored sale or refund with this number, with its lines; nothing
    // when there is none. Found by its key, however old it is.
    virtual Result<std::optional<Sale>> getSaleById(const QString& id) = 0;
    // The sales of one business day: those stamped with its id and, when
    // `openedAt` is given, also those made after it and before `until` (now
    // when not given). Newest first, with lines.
    virtual Result<QList<Sale>> getSalesForSession(const QString& sessionId,
                                                   std::optional<QDateTime> openedAt = std::nullopt,
                                                   std::optional<QDateTime> until = std::nullopt) = 0;
    // The product whose id is `code`, active or not; nothing when there is none.
    virtual Result<std::optional<Product>> findProductByBarcode(const QString& code) = 0;
    // Stores a new sale or refund with its lines, all or nothing. A number
    // that is already stored fails the save and leaves the stored document.
    virtual Result<void> saveSale(const Sale& sale) = 0;
    // Rewrites a stored sale and its lines (the refunded quantities after a
    // refund); fails when no sale has that id.
    virtual Result<void> updateSale(const Sale& sale) = 0;
    // Sets the stock to an absolute value.
    virtual Result<void> updateProductQuantity(const QString& productId, int newStock) = 0;
    virtual Result<void> deleteSale(const QString& saleId) = 0;
    // Deletes the sales whose number, or a line's barcode or name, contains
    // the text. A text with nothing to match (blank, or only % and _) is refused.
    virtual Result<void> deleteSalesByQuery(const QString& query) = 0;
    // Deletes the sales made from the start of the first day to the end of the last.
    virtual Result<void> deleteSalesInRange(const QDateTime& firstDay, const QDateTime& lastDay) = 0;
    // Stamps the sales with the business day's id.
    virtual Result<void> linkSalesToSession(const QStringList& saleIds, const QString& sessionId) = 0;
};
