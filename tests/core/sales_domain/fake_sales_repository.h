/*
 * Answers barcode look-ups from an in-memory hash and keeps a list of the codes asked for, so a
 * test can check both what came back and how often the repository was asked. A test fills the hash
 * through put, or sets lookupFailure to make look-ups fail. The operations other than the look-up
 * share one failure, produced by refuse.
 */
#pragma once

#include "shared/sale_record/sales_repository.h"

#include <QHash>

// Products by code, with every look-up counted; the other operations are
// not used by the sales screen's cart and refuse.
class FakeSalesRepository final : public SalesRepository {
public:
    QHash<QString, Product> products;
    // While this is set, a look-up fails even for a code that is in the hash.
    std::optional<Failure> lookupFailure;
    QStringList lookups;

    // A second put with the same barcode replaces the first, so a test can change the stock
    // between two look-ups.
    void put(const Product& product) { products.insert(product.barcode, product); }

    Result<std::optional<Product>> findProductByBarcode(const QString& code) override {
        // Recorded before the failure check, so failed, unknown and repeated codes are listed as
        // well.
        lookups.append(code);
        if (lookupFailure) return fail(*lookupFailure);
        const auto it = products.constFind(code);
        // An unknown code is a success holding no product, which callers can tell apart from a
        // failed look-up.
        if (it == products.constEnd()) return std::optional<Product>();
        return std::optional<Product>(*it);
    }

    Result<QList<Sale>> getRecentSales(int) override { return refuse<QList<Sale>>(); }
    Result<QList<Sale>> findSales(const SaleQuery&, int, int) override { return refuse<QList<Sale>>(); }
    Result<SaleTotals> countSales(const SaleQuery&) override { return refuse<SaleTotals>(); }
    Result<QList<Sale>> getSalesByIds(const QStringList&) override { return refuse<QList<Sale>>(); }
    Result<std::optional<Sale>> getSaleById(const QString&) override { return refuse<std::optional<Sale>>(); }
    Result<QList<Sale>> getSalesForSession(const QString&, std::optional<QDateTime>,
                                           std::optional<QDateTime>) override {
        return refuse<QList<Sale>>();
    }
    Result<void> saveSale(const Sale&) override { return refuse<void>(); }
    Result<void> updateSale(const Sale&) override { return refuse<void>(); }
    Result<void> updateProductQuantity(const QString&, int) override { return refuse<void>(); }
    Result<void> deleteSale(const QString&) override { return refuse<void>(); }
    Result<void> deleteSalesByQuery(const QString&) override { return refuse<void>(); }
    Result<void> deleteSalesInRange(const QDateTime&, const QDateTime&) override { return refuse<void>(); }
    Result<void> linkSalesToSession(const QStringList&, const QString&) override { return refuse<void>(); }

private:
    template <class T>
    static Result<T> refuse() {
        return fail(CacheFailure(QStringLiteral("not used by the sales screen")));
    }
};

inline Product sampleProduct(const QString& code, int stock, double price = 10, const QString& name = {}) {
    Product p;
    p.name = name.isEmpty() ? QStringLiteral("Item ") + code : name;
    p.name_ar = QStringLiteral("صنف ") + code;
    p.barcode = code;
    p.price = price;
    // With the default price of 10 both lower prices are 5.
    p.minPrice = price / 2;
    p.wholesalePrice = price / 2;
    p.quantity = stock;
    p.minQuantity = 2;
    p.category = QStringLiteral("Drinks");
    return p;
}
