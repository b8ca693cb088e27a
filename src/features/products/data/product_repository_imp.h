#pragma once

#include "core/error/error_handler.h"
#include "features/products/data/demo_data_importer.h"
#include "shared/catalogue/product_repository_int.h"

// The catalogue over the `products` and `categories` tables. Holds no state
// of its own: several instances may share the one database.
class ProductRepositoryImp final : public ProductRepositoryInt, private RepositoryPersistenceMixin {
public:
    // `demoData` tells where the sample catalogue and its photos are; the
    // default is the bundled sample and the user's documents folder.
    explicit ProductRepositoryImp(StoreAccess store, DemoDataLocations demoData = {});

    Result<QList<Product>> getAllProduct() override;
    Result<QList<Product>> getActiveProducts(const QStringList& barcodes) override;
    Result<QList<Product>> getProductsSoldIn(const QStringList& saleIds) override;
    Result<QList<Product>> getShortProducts() override;
    Result<int> countActiveProducts() override;
    Result<bool> hasActiveProducts() override;
    Result<QList<Product>> getProductsPaginated(const QString& availability, const QString& category, int page,
                                                int pageSize, const QString& searchQuery,
                                                SearchMatch match = SearchMatch::wildcards) override;
    Result<QStringList> getProductCategories() override;
    Result<ProductSaveKind> saveProduct(const Product& product) override;
    Result<void> addProduct(const Product& product) override;
    Result<int> addStock(const QString& barcode, qint64 units) override;
    Result<void> deleteProduct(const QString& barcode) override;
    Result<bool> productExists(const QString& barcode) override;

    Result<QStringList> getAllCategory() override;
    Result<CategoryImages> getCategoryImages() override;
    Result<void> saveCategory(const QString& name, const std::optional<QString>& imagePath) override;
    Result<void> renameCategory(const QString& currentName, const QString& newName,
                                const std::optional<QString>& imagePath) override;
    Result<void> deleteCategory(const QString& category, bool forceDelete,
                                const std::optional<QString>& newCategory) override;

    Result<int> importDemoData() override;

    static inline const QString kSource = QStringLiteral("ProductRepository");

private:
    Result<QList<Product>> activeAmong(const QString& keyFilter, const QStringList& keys);
    // `mayUpdate` false: a stored barcode fails instead of being overwritten.
    Result<ProductSaveKind> writeProduct(const Product& product, bool mayUpdate, const QString& operation);

    StoreAccess m_store;
    DemoDataLocations m_demoData;
};
