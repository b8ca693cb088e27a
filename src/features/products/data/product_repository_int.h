#pragma once

#include "core/error/failure.h"
#include "features/products/data/product.h"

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
    // One page of the product list, ordered by name.
    virtual Result<QList<Product>> getProductsPaginated(const QString& availability, const QString& category, int page,
                                                        int pageSize, const QString& searchQuery) = 0;
    // Inserts or updates by barcode.
    virtual Result<void> saveProduct(const Product& product) = 0;
    virtual Result<void> deleteProduct(const QString& barcode) = 0;
    virtual Result<bool> productExists(const QString& barcode) = 0;

    virtual Result<QStringList> getAllCategory() = 0;
    virtual Result<CategoryImages> getCategoryImages() = 0;
    // Inserts or replaces by name.
    virtual Result<void> saveCategory(const QString& name, const std::optional<QString>& imagePath) = 0;
    virtual Result<void> renameCategory(const QString& currentName, const QString& newName,
                                        const std::optional<QString>& imagePath) = 0;
    // Refuses a category that still holds products unless they are deleted
    // with it (`forceDelete`) or moved to `newCategory`.
    virtual Result<void> deleteCategory(const QString& category, bool forceDelete,
                                        const std::optional<QString>& newCategory) = 0;

    // Fills the catalogue with the bundled sample menu; gives the number of
    // sample products written.
    virtual Result<int> importDemoData() = 0;
};
