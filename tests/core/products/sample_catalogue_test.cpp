// The bundled sample menu, imported the way a new store imports it.
#include "core/state/background_reload.h"
#include "features/products/data/product_repository_imp.h"
#include "features/products/state/product_cubit.h"
#include "product_test_support.h"
#include "support/test_persistence.h"
#include "support/demo_data_importer_test_access.h"

#include <QFile>
#include <QSet>

#include <optional>

namespace {

// Gives an empty array for a file that can't be opened, just as for an empty one, so callers that
// care must check for emptiness themselves.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Checks length, digits and check digit. For 2000000000015 the weighted sum is 2 + 1 * 3 = 5, and
// 10 - 5 gives the final 5.
bool validEan13(const QString& code) {
    if (code.size() != 13) return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        if (!code.at(i).isDigit()) return false;
        // Weights alternate 1, 3, 1, 3 from the left, starting with 1 at index 0.
        sum += code.at(i).digitValue() * (i % 2 ? 3 : 1);
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten. A last character that
    // is no digit has the value -1 and never matches.
    return code.at(12).digitValue() == (10 - sum % 10) % 10;
}

class SampleCatalogueTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        DemoDataImporterTestAccess::resetNameSync();
        // The bundled sample; only the documents folder is the test's own.
        m_locations.documentsDir = tempPath(QStringLiteral("documents"));
    }

    // Product lines of the bundled file, as cells.
    QList<QStringList> sampleLines() const {
        // An unreadable file yields an empty list here, which the minimum count in the first test
        // catches.
        QList<QStringList> lines;
        const QStringList all = QString::fromUtf8(readFile(m_locations.dataFile())).split(QLatin1Char('\n'));
        // Starts at 1 to skip the heading line. Trimming drops a trailing carriage return, but
        // also trailing tabs, so a row with an empty last cell comes out with fewer than nine
        // cells.
        for (qsizetype i = 1; i < all.size(); ++i)
            if (!all.at(i).trimmed().isEmpty()) lines << all.at(i).trimmed().split(QLatin1Char('\t'));
        return lines;
    }

    // Passed to each repository and also used by the checks, so both sides look at the same
    // folders.
    DemoDataLocations m_locations;
};

TEST_F(SampleCatalogueTest, SampleFileIsAWellFormedMenu) {
    const auto lines = sampleLines();
    ASSERT_GE(lines.size(), 50);
    QSet<QString> barcodes;
    QSet<QString> categories;
    for (const auto& cells : lines) {
        SCOPED_TRACE(cells.join(QLatin1Char('|')).toStdString());
        // Must be an ASSERT: the lines below index cells up to 8.
        ASSERT_EQ(cells.size(), 9);
        EXPECT_TRUE(cells[1].startsWith(QLatin1Char('2')));  // the in-store range
        EXPECT_TRUE(validEan13(cells[1]));
        barcodes << cells[1];
        categories << cells[3];
        EXPECT_FALSE(cells[2].isEmpty());
        EXPECT_FALSE(cells[6].isEmpty());
        bool isNumber = false;
        EXPECT_GT(cells[4].toDouble(&isNumber), 0);
        EXPECT_TRUE(isNumber);
        // The photo name must already be in the form photoFileName returns, so that the name in
        // the file is also the name on disk.
        EXPECT_EQ(DemoDataImporter::photoFileName(cells[8]), cells[8]);
        EXPECT_TRUE(QFileInfo::exists(QDir(m_locations.photosDir()).filePath(cells[8])));
    }
    // The set drops duplicates, so equal sizes mean that no barcode occurs twice.
    EXPECT_EQ(barcodes.size(), lines.size());
    for (const auto& [category, photo] : DemoDataImporter::categoryPhotos()) {
        EXPECT_TRUE(categories.contains(category)) << category.toStdString();
        EXPECT_TRUE(QFileInfo::exists(QDir(m_locations.photosDir()).filePath(photo))) << photo.toStdString();
    }
    // At least one category has to be without a photo in categoryPhotos.
    EXPECT_GT(categories.size(), DemoDataImporter::categoryPhotos().size());
}

TEST_F(SampleCatalogueTest, ImportIntoAFreshDatabaseGivesEveryProductItsPhoto) {
    ProductRepositoryImp repository(store(), m_locations);
    // Built before the import, since it only sees notices sent after it is connected.
    NoticeRecorder notices;
    const auto imported = repository.importDemoData();
    ASSERT_TRUE(imported) << imported.error().message.toStdString();
    const auto lines = sampleLines();
    EXPECT_EQ(*imported, lines.size());
    // The whole import sends exactly one notice, with an empty id, not one for each product.
    EXPECT_EQ(notices.events(), QList<DataChangeEvent>{notice(QStringLiteral("product"), QStringLiteral("create"))});

    const auto products = repository.getAllProduct();
    ASSERT_TRUE(products);
    ASSERT_EQ(products->size(), lines.size());
    const QDir images(m_locations.productImagesDir());
    // Rows are paired by position, so getAllProduct must return the products in file order. The
    // size check above keeps lines.at(i) in range.
    for (int i = 0; i < products->size(); ++i) {
        const Product& product = products->at(i);
        const QStringList& cells = lines.at(i);
        SCOPED_TRACE(product.barcode.toStdString());
        EXPECT_EQ(product.barcode, cells[1]);
        EXPECT_EQ(product.name, cells[2]);
        EXPECT_EQ(product.name_ar, cells[6]);
        EXPECT_EQ(product.quantity, 50);
        ASSERT_TRUE(product.imagePath.has_value());
        EXPECT_EQ(*product.imagePath, images.filePath(cells[8]));
        EXPECT_EQ(readFile(*product.imagePath), readFile(QDir(m_locations.photosDir()).filePath(cells[8])));
        // Two unreadable files would compare equal as empty arrays, so the copy is also required
        // to have content.
        EXPECT_FALSE(readFile(*product.imagePath).isEmpty());
    }

    const auto categoryImages = repository.getCategoryImages();
    ASSERT_TRUE(categoryImages);
    for (const auto& [category, photo] : DemoDataImporter::categoryPhotos()) {
        SCOPED_TRACE(category.toStdString());
        const auto path = categoryImages->value(category);
        ASSERT_TRUE(path.has_value());
        // The prefix sets category pictures apart from product pictures, which lie in the same
        // folder.
        EXPECT_EQ(*path, images.filePath(QStringLiteral("cat_") + photo));
        EXPECT_FALSE(readFile(*path).isEmpty());
    }
}

TEST_F(SampleCatalogueTest, ManagerImportsThroughTheStateHolderAndPagesThroughIt) {
    // The cubit takes ownership of the repository, so the test reaches the data only through the
    // cubit.
    ProductCubit cubit(std::make_unique<ProductRepositoryImp>(store(), m_locations));
    // Answers the manager check with yes for this test.
    cubit.setCatalogueManagerCheck([] { return true; });
    // The categories are read a moment later and may land first or last: the
    // list's own state is looked for among those said.
    std::optional<ProductLoadedState> listed;
    // Each loaded state overwrites the one before, so listed ends up with the latest; other kinds
    // of state are ignored.
    QObject::connect(&cubit, &ProductCubit::stateChanged, &cubit, [&listed](const ProductStates& state) {
        if (const auto* loaded = std::get_if<ProductLoadedState>(&state)) listed = *loaded;
    });
    cubit.importDemoData();
    // Background work has to finish before the results are read, here and after each later
    // request.
    ASSERT_TRUE(BackgroundWork::settle());
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->products.size(), 50);
    EXPECT_EQ(cubit.products().size(), 50);
    cubit.loadMoreProducts();
    ASSERT_TRUE(BackgroundWork::settle());
    // One more load must bring the list from 50 to the full sample. A sample too long for two
    // loads would fail here and at hasMore.
    EXPECT_EQ(cubit.products().size(), sampleLines().size());
    EXPECT_FALSE(cubit.hasMore());

    cubit.filterByCategory(QStringLiteral("Shawarma"));
    // Category and search text apply together: both names found contain Plate and belong to the
    // chosen category. The comparison also fixes their order.
    cubit.searchProducts(QStringLiteral("Plate"));
    ASSERT_TRUE(BackgroundWork::settle());
    EXPECT_EQ(namesOf(cubit.products()),
              (QStringList{QStringLiteral("Beef Shawarma Plate"), QStringLiteral("Chicken Shawarma Plate")}));
}

}  // namespace
