#pragma once

#include "core/error/failure.h"
#include "shared/catalogue/product.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The stored words the product list filters by, whatever the language of the
// screens: the screens translate their labels into these.
namespace ProductFilter {
inline const QString kAll = QStringLiteral("الكل");
inline const QString kAvailable = QStringLiteral("متوفر");
inline const QString kLow = QStringLiteral("منخفض");
inline const QString kOut = QStringLiteral("غير متوفر");
inline constexpr int kPageSize = 50;
}  // namespace ProductFilter

// Category name → photo path (absent when the category has none).
using CategoryImages = QMap<QString, std::optional<QString>>;

// How a page search matches its text: the product list lets the typed % and
// _ act as wildcards; the till's browsing matches the text as it stands.
enum class SearchMatch { wildcards, literal };

// What a product save did to the store.
enum class ProductSaveKind { created, updated };

// The catalogue: products and their categories.
class ProductRepositoryInt {
public:
    virtual ~ProductRepositoryInt() = default;

    // Every active product, in storage order.
    virtual Result<QList<Product>> getAllProduct() = 0;
    // The active products among these barcodes, in storage order.
    virtual Result<QList<Product>> getActiveProducts(const QStringList& barcodes) = 0;
    // The active products on the lines of these sales, in storage order.
    virtual Result<QList<Product>> getProductsSoldIn(const QStringList& saleIds) = 0;
    // The active products out of stock or at or below their minimum, in
    // storage order: the few a stock alert is about, without the catalogue.
    virtual Result<QList<Product>> getShortProducts() {
        auto all = getAllProduct();
        if (!all) return all;
        all->removeIf([](const Product& p) { return p.quantity > p.minQuantity && p.quantity != 0; });
        return all;
    }
    // How many active products there are.
    virtual Result<int> countActiveProducts() {
        const auto all = getAllProduct();
        if (!all) return fail(all.error());
        return static_cast<int>(all->size());
    }
    // Whether any active product is stored.
    virtual Result<bool> hasActiveProducts() {
        const auto count = countActiveProducts();
        if (!count) return fail(count.error());
        return *count > 0;
    }
    // One page of the product list, ordered by name.
    virtual Result<QList<Product>> getProductsPaginated(const QString& availability, const QString& category, int page,
                                                        int pageSize, const QString& searchQuery,
                                                        SearchMatch match = SearchMatch::wildcards) = 0;
    // The category of every active product, once each, in text order.
    virtual Result<QStringList> getProductCategories() = 0;
    // Inserts or updates by barcode; tells which it did.
    virtual Result<ProductSaveKind> saveProduct(const Product& product) = 0;
    // Inserts a new product only: a barcode already stored fails and leaves
    // the stored product as it was.
    virtual Result<void> addProduct(const Product& product) = 0;
    // Adds `units` to the stock as it stands in the store now, not as some
    // earlier read saw it; gives the new stock. Changes no other column.
    virtual Result<int> addStock(const QString& barcode, qint64 units) = 0;
    // Fails when no row with that barcode was there to delete.
    virtual Result<void> deleteProduct(const QString& barcode) = 0;
    virtual Result<bool> productExists(const QString& barcode) = 0;

    virtual Result<QStringList> getAllCategory() = 0;
    virtual Result<CategoryImages> getCategoryImages() = 0;
    // Inserts or replaces by name.
    virtual Result<void> saveCategory(const QString& name, const std::optional<QString>& imagePath) = 0;
    // Fails when no category of the current name is stored.
    virtual Result<void> renameCategory(const QString& currentName, const QString& newName,
                                        const std::optional<QString>& imagePath) = 0;
    // Refuses a category that still holds products unless they are deleted
    // with it (`forceDelete`) or moved to `newCategory`.
    virtual Result<void> deleteCategory(const QString& category, bool forceDelete,
                                        const std::optional<QString>& newCategory) = 0;

    // Adds the bundled sample menu's products and categories that the store
    // does not hold yet; a stored one is never changed. Gives the number of
    // products added.
    virtual Result<int> importDemoData() = 0;
};
