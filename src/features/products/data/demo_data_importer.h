#pragma once

#include "core/data/persistence/store_access.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// Where the sample catalogue is read from and where its photos go. An empty
// field means the standard place: the bundled "assets/Uploads" folder and the
// user's documents folder.
struct DemoDataLocations {
    QString uploadsDir;
    QString documentsDir;

    QString resolvedUploadsDir() const;
    QString resolvedDocumentsDir() const;
    QString dataFile() const;          // <uploads>/demo-data.txt
    QString photosDir() const;         // <uploads>/Photos
    QString productImagesDir() const;  // <documents>/product_images
};

// Loads the bundled sample menu (categories, products, photos) into the
// catalogue. Holds no state; make one for each use.
class DemoDataImporter {
public:
    static inline const QString kDataFileName = QStringLiteral("demo-data.txt");
    static inline const QString kPhotosFolder = QStringLiteral("Photos");
    static inline const QString kProductImagesFolder = QStringLiteral("product_images");
    static inline const QString kCategoryPhotoPrefix = QStringLiteral("cat_");
    static constexpr int kImportedStock = 50;
    static constexpr int kImportedMinStock = 5;

    explicit DemoDataImporter(StoreAccess store, DemoDataLocations locations = {});

    // Writes every sample category and product (replacing earlier sample
    // rows) and gives the number of product lines written. Reading the file,
    // making the photo folder and storage errors throw.
    int importDemoData();

    // Re-applies the sample's names to the products with a sample barcode.
    // Runs at most once per process; never throws.
    void syncDemoProductNames();

    // The photos of the categories that have one, by category name.
    static const QList<QPair<QString, QString>>& categoryPhotos();
    // The bare file name a photo cell may name, or nothing when the cell
    // names none that can be used safely.
    static std::optional<QString> photoFileName(const QString& cell);
    // price × factor rounded to a whole number, halves away from zero.
    static double derivedPrice(double price, double factor);

private:
    friend class DemoDataImporterTestAccess;
    // Tests only: lets the name sync run again in this process.
    static void resetNameSync();
    QStringList readDataLines() const;
    std::optional<QString> copyAssetPhoto(const QString& fileName, const QString& prefix = {}) const;

    StoreAccess m_store;
    DemoDataLocations m_locations;
};
