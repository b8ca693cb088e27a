#pragma once

#include "core/data/persistence/store_access.h"
#include "core/data/sqlite/sql_operations.h"
#include "shared/sale_record/sales_repository.h"

class SalesRepositoryImpl : public SalesRepository {
public:
    // Statements that list ids stay well under SQLite's limit on bound values.
    static constexpr int kIdsPerStatement = 500;

    explicit SalesRepositoryImpl(StoreAccess store) : m_store(std::move(store)) {}

    Result<QList<Sale>> getRecentSales(int limit) override;
    Result<QList<Sale>> findSales(const SaleQuery& query, int offset, int limit) override;
    Result<SaleTotals> countSales(const SaleQuery& query) override;
    Result<QList<Sale>> getSalesByIds(const QStringList& ids) override;
    Result<std::optional<Sale>> getSaleById(const QString& id) override;
    Result<QList<Sale>> getSalesForSession(const QString& sessionId, std::optional<QDateTime> openedAt = std::nullopt,
                                           std::optional<QDateTime> until = std::nullopt) override;
    Result<std::optional<Product>> findProductByBarcode(const QString& code) override;
    Result<void> saveSale(const Sale& sale) override;
    Result<void> updateSale(const Sale& sale) override;
    Result<void> updateProductQuantity(const QString& productId, int newStock) override;
    Result<void> deleteSale(const QString& saleId) override;
    Result<void> deleteSalesByQuery(const QString& query) override;
    Result<void> deleteSalesInRange(const QDateTime& firstDay, const QDateTime& lastDay) override;
    Result<void> linkSalesToSession(const QStringList& saleIds, const QString& sessionId) override;

    // Building blocks for a caller's own write transaction (checkout draws the
    // number, stores the sale and lowers the stock in one). They throw
    // DatabaseException; the caller sends the change notice after the commit.
    static void insertSale(const SqlOperations& tx, const Sale& sale);
    static void writeProductQuantity(const SqlOperations& tx, const QString& productId, int newStock);
    // The `sale_items` row of one line, its id ending in `microseconds`.
    static SqlValues saleItemRow(const QString& saleId, const SaleItem& item, qint64 microseconds);

    // The sale with this number and its lines, read through `ops`; nothing when none.
    static std::optional<Sale> readSale(const SqlOperations& ops, const QString& id);

private:
    static QList<Sale> readWithLines(const SqlOperations& ops, const SqlRows& saleRows);

    StoreAccess m_store;
};
