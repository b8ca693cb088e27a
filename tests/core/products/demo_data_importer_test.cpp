/*
 * Imports tab-separated sample data into a real store and checks the product rows, categories and
 * copied photos that result. A test writes the data file and photos under temporary folders, runs
 * the importer and then reads the tables with plain SQL, so the repository's own reading code is
 * not part of the check. Importing again has to leave stored rows as they are. The last tests
 * cover the name sync, which runs once per process and therefore needs a reset before each test.
 */
#include "features/products/data/demo_data_importer.h"
#include "features/products/data/product_repository_imp.h"
#include "product_test_support.h"
#include "support/test_persistence.h"
#include "support/demo_data_importer_test_access.h"

#include <QFile>

namespace {

// Nine tab-separated columns. Lines may stop early, and the cells they lack count as not given.
const QString kHeader = QStringLiteral("No\tBarcode\tName\tCategory\tPrice\tUnit\tName (Arabic)\tNote\tPhoto");

QString line(const QStringList& cells) { return cells.join(QLatin1Char('\t')); }

QByteArray readFile(const QString& path) {
    // A file that cannot be opened gives empty bytes, so a comparison with the expected content
    // fails instead of stopping the test.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncate lets a test call writeData several times, with each call replacing the data of the
    // one before.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class DemoDataImporterTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // The sync keeps its "already ran" mark for the process, and tests share one process.
        // Without the reset the result of the sync tests would depend on which test ran first.
        DemoDataImporterTestAccess::resetNameSync();
        m_locations = {tempPath(QStringLiteral("uploads")), tempPath(QStringLiteral("documents"))};
        // The photo and documents folders are made here but the product images folder is not, so a
        // test can see whether the importer created it.
        QDir().mkpath(m_locations.photosDir());
        QDir().mkpath(m_locations.resolvedDocumentsDir());
    }

    void writeData(const QStringList& lines, const QString& ending = QStringLiteral("\n")) {
        // The last line gets the ending too; a test that needs a file without one writes it
        // directly.
        writeFile(m_locations.dataFile(), lines.join(ending).toUtf8() + ending.toUtf8());
    }
    void addPhoto(const QString& name) {
        // The content carries the file's name, so a copy can be traced back to its source.
        writeFile(QDir(m_locations.photosDir()).filePath(name), QByteArray("picture of ") + name.toUtf8());
    }
    // A new importer for each call, so a repeated import can rely only on what is in the store and
    // on disk.
    int importNow() { return DemoDataImporter(store(), m_locations).importDemoData(); }

    SqlRow productRow(const QString& barcode) {
        const auto rows = db().select(QStringLiteral("SELECT * FROM products WHERE id = ?"), {barcode});
        // A missing product gives an empty row whose values are null. A check for a null column
        // therefore says something only when the product is known to exist, which the tests settle
        // through the import count.
        return rows.isEmpty() ? SqlRow() : rows.first();
    }
    QVariant categoryImage(const QString& name) {
        return db().scalar(QStringLiteral("SELECT image_path FROM categories WHERE name = ?"), {name});
    }
    // A table name cannot be bound as a parameter, so it is joined into the text; callers pass
    // fixed names.
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
    QString imagesDir() const { return m_locations.productImagesDir(); }

    DemoDataLocations m_locations;
};

TEST_F(DemoDataImporterTest, HeaderOnlyImportsNothingAndMakesNoFolder) {
    // Both line endings are tried, since a carriage return left on a line must not turn it into
    // data.
    for (const QString& ending : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        writeData({kHeader}, ending);
        EXPECT_EQ(importNow(), 0);
        writeFile(m_locations.dataFile(), kHeader.toUtf8());  // no line feed at all
        EXPECT_EQ(importNow(), 0);
        writeData({kHeader, QString(), QStringLiteral("   ")}, ending);  // blank lines only
        EXPECT_EQ(importNow(), 0);
    }
    // Six imports have run by now, and none made the folder, as there was nothing to put into it.
    EXPECT_FALSE(QFileInfo::exists(imagesDir()));
    EXPECT_EQ(count(QStringLiteral("products")), 0);
    EXPECT_EQ(count(QStringLiteral("categories")), 0);
}

TEST_F(DemoDataImporterTest, ShortLinesGiveCategoriesOrNothing) {
    // Three cells stop before the category and add nothing. Four cells add the category but no
    // product, as the price is missing. Five cells are enough for a product, even with a price
    // that cannot be read.
    writeData(
        {kHeader, line({QStringLiteral("1"), QStringLiteral("2001"), QStringLiteral("Tea")}),
         line({QStringLiteral("2"), QStringLiteral("2002"), QStringLiteral("Karak"), QStringLiteral("Hot Drinks")}),
         line({QStringLiteral("3"), QStringLiteral("2003"), QStringLiteral("Bread"), QStringLiteral("Bakery"),
               QStringLiteral("abc")})});
    EXPECT_EQ(importNow(), 1);
    EXPECT_EQ(count(QStringLiteral("products")), 1);
    // Ordered by rowid, so the rows come in the order they were inserted: Hot Drinks, then Bakery.
    const auto categories = db().select(QStringLiteral("SELECT id, name, image_path FROM categories ORDER BY rowid"));
    ASSERT_EQ(categories.size(), 2);
    // A category's id is its name.
    EXPECT_EQ(categories.at(0).value(QStringLiteral("id")).toString(), QStringLiteral("Hot Drinks"));
    EXPECT_EQ(categories.at(1).value(QStringLiteral("name")).toString(), QStringLiteral("Bakery"));
    EXPECT_TRUE(categories.at(1).value(QStringLiteral("image_path")).isNull());  // not in the photo table

    // A price that is not a number gives zero prices.
    const SqlRow bread = productRow(QStringLiteral("2003"));
    EXPECT_EQ(bread.value(QStringLiteral("price")).toDouble(), 0);
    EXPECT_EQ(bread.value(QStringLiteral("wholesale_price")).toDouble(), 0);
    EXPECT_EQ(bread.value(QStringLiteral("min_price")).toDouble(), 0);
}

TEST_F(DemoDataImporterTest, ProductValuesAreDerivedFromTheLine) {
    // The fixed time is what created_at is compared with at the end.
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(7, 15, 30)));
    writeData({kHeader,
               line({QStringLiteral("1"), QStringLiteral("2010"), QStringLiteral("Juice"), QStringLiteral("Drinks"),
                     QStringLiteral("10"), QStringLiteral("pcs"), QStringLiteral("عصير")}),
               line({QStringLiteral("2"), QStringLiteral("2005"), QString(), QStringLiteral("Drinks"),
                     QStringLiteral("5"), QStringLiteral("pcs"), QStringLiteral("لبن")}),
               line({QStringLiteral("3"), QStringLiteral("2015"), QStringLiteral("Cake"), QStringLiteral("Desserts"),
                     QStringLiteral("15")}),
               line({QStringLiteral("4"), QStringLiteral("2006"), QStringLiteral("Gum"), QStringLiteral("Desserts"),
                     QStringLiteral("0.6")})});
    EXPECT_EQ(importNow(), 4);

    // The wholesale price is 70 % and the minimum 85 % of the price, rounded to whole numbers with
    // halves going up. For 15 that is 10.5 to 11 and 12.75 to 13. The minimum is capped at the
    // price: 0.51 would round to 1, above 0.6, so 0.6 is stored. An empty name takes the Arabic
    // one, and a missing Arabic name takes the other.
    const struct {
        QString barcode;
        QString name;
        QString nameAr;
        double price, wholesale, minimum;
    } cases[] = {
        {QStringLiteral("2010"), QStringLiteral("Juice"), QStringLiteral("عصير"), 10, 7, 9},   // 8.5 rounds up
        {QStringLiteral("2005"), QStringLiteral("لبن"), QStringLiteral("لبن"), 5, 4, 4},       // 3.5 up, 4.25 down
        {QStringLiteral("2015"), QStringLiteral("Cake"), QStringLiteral("Cake"), 15, 11, 13},  // 10.5 up, 12.75 up
        {QStringLiteral("2006"), QStringLiteral("Gum"), QStringLiteral("Gum"), 0.6, 0,
         0.6},  // 0.51 would round above the price
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.barcode.toStdString());
        const SqlRow row = productRow(c.barcode);
        EXPECT_EQ(row.value(QStringLiteral("barcode")).toString(), c.barcode);
        EXPECT_EQ(row.value(QStringLiteral("name")).toString(), c.name);
        EXPECT_EQ(row.value(QStringLiteral("name_ar")).toString(), c.nameAr);
        EXPECT_EQ(row.value(QStringLiteral("price")).toDouble(), c.price);
        EXPECT_EQ(row.value(QStringLiteral("wholesale_price")).toDouble(), c.wholesale);
        EXPECT_EQ(row.value(QStringLiteral("min_price")).toDouble(), c.minimum);
        // Stock and minimum stock are not in the data; new sample products start with 50 and 5.
        EXPECT_EQ(row.value(QStringLiteral("stock")).toInt(), 50);
        EXPECT_EQ(row.value(QStringLiteral("min_stock")).toInt(), 5);
        EXPECT_EQ(row.value(QStringLiteral("is_active")).toInt(), 1);
        EXPECT_TRUE(row.value(QStringLiteral("image_path")).isNull());
        EXPECT_EQ(row.value(QStringLiteral("created_at")).toString(), QStringLiteral("2026-05-04T07:15:30.000"));
    }
}

// A store that sold and renamed since, or holds a sample code of its own:
// importing again adds what is missing and changes nothing that is there.
TEST_F(DemoDataImporterTest, ReimportAddsOnlyWhatIsMissingAndChangesNothingStored) {
    addPhoto(QStringLiteral("juice.png"));
    addPhoto(QStringLiteral("Products-Photo.24.webp"));
    const QString juiceLine = line({QStringLiteral("1"), QStringLiteral("2010"), QStringLiteral("Juice"),
                                    QStringLiteral("Drinks"), QStringLiteral("10"), QStringLiteral("pcs"),
                                    QStringLiteral("عصير"), QString(), QStringLiteral("juice.png")});
    writeData({kHeader, juiceLine});
    ASSERT_EQ(importNow(), 1);
    // The store's own product takes a code that the sample names only in the second import.
    store().transaction([](SqlOperations& tx) {
        insertProductRow(tx, makeProduct(QStringLiteral("2030"), QStringLiteral("Own Cola"), 46));
    });
    // Stands for a store in use: stock sold down, a new name and price, and the photo removed. The
    // import must not bring any of them back, not even the missing photo.
    db().execute(QStringLiteral(
        "UPDATE products SET stock = 3, name = 'Renamed', price = 99, image_path = NULL WHERE id = '2010'"));
    db().execute(QStringLiteral("UPDATE categories SET image_path = '/elsewhere.png'"));
    // Whole rows are kept, so a change in any column is noticed and not just in those edited
    // above.
    const QVariantMap juiceBefore = productRow(QStringLiteral("2010")).toMap();
    const QVariantMap colaBefore = productRow(QStringLiteral("2030")).toMap();

    // The sample now also names the store's own code, a new product and a new category.
    writeData({kHeader, juiceLine,
               line({QStringLiteral("2"), QStringLiteral("2030"), QStringLiteral("Cola"), QStringLiteral("Drinks"),
                     QStringLiteral("5")}),
               line({QStringLiteral("3"), QStringLiteral("2040"), QStringLiteral("Cake"), QStringLiteral("Desserts"),
                     QStringLiteral("15")})});
    EXPECT_EQ(importNow(), 1) << "only the cake is new";
    EXPECT_EQ(productRow(QStringLiteral("2010")).toMap(), juiceBefore);
    EXPECT_EQ(productRow(QStringLiteral("2030")).toMap(), colaBefore);
    EXPECT_EQ(productRow(QStringLiteral("2040")).value(QStringLiteral("stock")).toInt(), 50);
    EXPECT_EQ(categoryImage(QStringLiteral("Drinks")).toString(), QStringLiteral("/elsewhere.png"));
    // Drinks from the first import and Desserts from the second; naming Drinks again adds no row.
    EXPECT_EQ(count(QStringLiteral("categories")), 2);
    EXPECT_EQ(importNow(), 0) << "nothing is missing any more";
    // The products are 2010, 2030 and 2040.
    EXPECT_EQ(count(QStringLiteral("products")), 3);
}

TEST_F(DemoDataImporterTest, ALineWithoutABarcodeOrARepeatedOneAddsNothingMore) {
    // The first line has no barcode and is left out. The other two share 2050, and the earlier one
    // wins, so the count is 1.
    writeData(
        {kHeader,
         line({QStringLiteral("1"), QString(), QStringLiteral("Ghost"), QStringLiteral("Misc"), QStringLiteral("3")}),
         line({QStringLiteral("2"), QStringLiteral("2050"), QStringLiteral("First"), QStringLiteral("Misc"),
               QStringLiteral("4")}),
         line({QStringLiteral("3"), QStringLiteral("2050"), QStringLiteral("Second"), QStringLiteral("Misc"),
               QStringLiteral("8")})});
    EXPECT_EQ(importNow(), 1);
    EXPECT_EQ(count(QStringLiteral("products")), 1);
    EXPECT_EQ(productRow(QStringLiteral("2050")).value(QStringLiteral("name")).toString(), QStringLiteral("First"));
}

TEST_F(DemoDataImporterTest, PhotosAreCopiedIntoTheDocumentsFolder) {
    // Photo 24 belongs to the Drinks category and photo 48 to Shawarma, while cola.png is named by
    // a product line.
    addPhoto(QStringLiteral("cola.png"));
    addPhoto(QStringLiteral("Products-Photo.24.webp"));
    addPhoto(QStringLiteral("Products-Photo.48.webp"));
    writeData({kHeader,
               line({QStringLiteral("1"), QStringLiteral("2020"), QStringLiteral("Cola"), QStringLiteral("Drinks"),
                     QStringLiteral("5"), QStringLiteral("pcs"), QStringLiteral("كولا"), QString(),
                     QStringLiteral("cola.png")}),
               line({QStringLiteral("2"), QStringLiteral("2021"), QStringLiteral("Burger"),
                     QStringLiteral("Burger & Sauce"), QStringLiteral("20"), QStringLiteral("pcs"),
                     QStringLiteral("برجر"), QString(), QStringLiteral("missing.png")})});
    // The burger counts as imported although its photo file does not exist.
    EXPECT_EQ(importNow(), 2);

    const QString cola = QDir(imagesDir()).filePath(QStringLiteral("cola.png"));
    EXPECT_EQ(readFile(cola), QByteArray("picture of cola.png"));
    EXPECT_EQ(productRow(QStringLiteral("2020")).value(QStringLiteral("image_path")).toString(), cola);
    // A photo that cannot be copied leaves the product without one; the import goes on.
    EXPECT_TRUE(productRow(QStringLiteral("2021")).value(QStringLiteral("image_path")).isNull());

    // The prefix keeps a category photo apart from a product photo with the same file name.
    const QString drinks = QDir(imagesDir()).filePath(QStringLiteral("cat_Products-Photo.24.webp"));
    EXPECT_EQ(readFile(drinks), QByteArray("picture of Products-Photo.24.webp"));
    EXPECT_EQ(categoryImage(QStringLiteral("Drinks")).toString(), drinks);
    EXPECT_TRUE(categoryImage(QStringLiteral("Burger & Sauce")).isNull());  // its photo file is missing
    // Shawarma is not in the data: its photo is not copied.
    EXPECT_FALSE(QFileInfo::exists(QDir(imagesDir()).filePath(QStringLiteral("cat_Products-Photo.48.webp"))));
}

TEST_F(DemoDataImporterTest, PhotoCellsReachOnlyTheSamplePhotoFolder) {
    addPhoto(QStringLiteral("pic.png"));
    // A file beside the photo folder that no cell may reach.
    writeFile(QDir(m_locations.resolvedUploadsDir()).filePath(QStringLiteral("secret.png")), "secret");

    // Both kinds of slash separate folders here, and what follows the last one names the photo, so
    // "Photos/pic.png" and "C:\sample\pic.png" lead to pic.png. Cells that point out of the folder
    // or name no file give no photo.
    const struct {
        QString cell;
        std::optional<QString> copied;
    } cases[] = {
        {QStringLiteral("pic.png"), QStringLiteral("pic.png")},
        {QStringLiteral("Photos/pic.png"), QStringLiteral("pic.png")},
        {QStringLiteral("C:\\sample\\pic.png"), QStringLiteral("pic.png")},
        {QStringLiteral("../secret.png"), std::nullopt},
        {QStringLiteral("..\\secret.png"), std::nullopt},
        {QStringLiteral("/etc/passwd"), std::nullopt},
        {QStringLiteral(".."), std::nullopt},
        {QStringLiteral("."), std::nullopt},
        {QStringLiteral("pics/"), std::nullopt},
    };
    QStringList lines{kHeader};
    // Row i gets barcode 30i, from 300 to 308, which the loop below uses to find it again.
    for (int i = 0; i < int(std::size(cases)); ++i)
        lines << line({QString::number(i), QStringLiteral("30%1").arg(i), QStringLiteral("Item %1").arg(i),
                       QStringLiteral("Misc"), QStringLiteral("1"), QString(), QStringLiteral("صنف"), QString(),
                       cases[i].cell});
    writeData(lines);
    // An unusable photo cell costs the product its photo but not its place in the import.
    EXPECT_EQ(importNow(), int(std::size(cases)));

    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].cell.toStdString());
        const QVariant stored = productRow(QStringLiteral("30%1").arg(i)).value(QStringLiteral("image_path"));
        if (cases[i].copied) EXPECT_EQ(stored.toString(), QDir(imagesDir()).filePath(*cases[i].copied));
        else EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
    }
    // Three rows use the same picture, and the folder ends up with that single file.
    EXPECT_EQ(QDir(imagesDir()).entryList(QDir::Files), QStringList{QStringLiteral("pic.png")});
    EXPECT_FALSE(QFileInfo::exists(QDir(m_locations.resolvedDocumentsDir()).filePath(QStringLiteral("secret.png"))));
}

TEST_F(DemoDataImporterTest, StorageErrorReachesTheCaller) {
    writeData({kHeader, line({QStringLiteral("1"), QStringLiteral("2010"), QStringLiteral("Juice"),
                              QStringLiteral("Drinks"), QStringLiteral("10")})});
    // The data file is still in place, so the closed store is what fails, and the error is passed
    // on instead of being turned into a count of 0.
    store().close();
    EXPECT_THROW(importNow(), DatabaseException);
    // The store is still closed, yet the error is now about the file: the data is read before the
    // store is used.
    QFile::remove(m_locations.dataFile());
    EXPECT_THROW(importNow(), FileSystemException);
}

TEST_F(DemoDataImporterTest, NameSyncRunsOncePerProcess) {
    writeData({kHeader,
               line({QStringLiteral("1"), QStringLiteral("2010"), QStringLiteral("Juice"), QStringLiteral("Drinks"),
                     QStringLiteral("10"), QStringLiteral("pcs"), QStringLiteral("عصير")}),
               line({QStringLiteral("2"), QStringLiteral("2011"), QStringLiteral("Tea"), QStringLiteral("Drinks"),
                     QStringLiteral("4")})});
    // The rows are stored before the first read, with names that differ from the sample, so the
    // sync has something to change. The product "own" is not in the sample and must keep its name.
    store().transaction([](SqlOperations& tx) {
        Product juice = makeProduct(QStringLiteral("2010"), QStringLiteral("Old juice"));
        juice.name_ar = QStringLiteral("قديم");
        Product tea = makeProduct(QStringLiteral("2011"), QStringLiteral("Old tea"));
        tea.name_ar = QStringLiteral("شاي");
        insertProductRow(tx, juice);
        insertProductRow(tx, tea);
        insertProductRow(tx, makeProduct(QStringLiteral("own"), QStringLiteral("Own")));
    });
    ProductRepositoryImp repository(store(), m_locations);

    const auto first = repository.getAllProduct();  // the first full read runs the sync
    ASSERT_TRUE(first);
    EXPECT_EQ(namesOf(*first), (QStringList{QStringLiteral("Juice"), QStringLiteral("Tea"), QStringLiteral("Own")}));
    EXPECT_EQ(first->at(0).name_ar, QStringLiteral("عصير"));
    EXPECT_EQ(first->at(1).name_ar, QStringLiteral("شاي"));  // no Arabic cell: the stored one stays

    // A change made after the sync, such as a rename by the user.
    db().execute(QStringLiteral("UPDATE products SET name = 'Changed' WHERE id = '2010'"));
    // Neither a new repository nor a direct call syncs again, as the mark belongs to the process
    // and not to an object. Otherwise the name would be Juice again.
    ASSERT_TRUE(ProductRepositoryImp(store(), m_locations).getAllProduct());
    DemoDataImporter(store(), m_locations).syncDemoProductNames();
    EXPECT_EQ(productRow(QStringLiteral("2010")).value(QStringLiteral("name")).toString(), QStringLiteral("Changed"));
}

TEST_F(DemoDataImporterTest, NameSyncBeforeTheStoreOpensGivesUpForTheProcess) {
    writeData({kHeader, line({QStringLiteral("1"), QStringLiteral("2010"), QStringLiteral("Juice"),
                              QStringLiteral("Drinks"), QStringLiteral("10")})});
    store().transaction(
        [](SqlOperations& tx) { insertProductRow(tx, makeProduct(QStringLiteral("2010"), QStringLiteral("Old"))); });
    // Closing the store makes the first sync fail while there is a row it would have renamed.
    store().close();
    DemoDataImporter(store(), m_locations).syncDemoProductNames();  // must not throw
    store().initialize();
    // The store works again, but the failed attempt has used up the one run, so the old name
    // stays.
    DemoDataImporter(store(), m_locations).syncDemoProductNames();
    EXPECT_EQ(productRow(QStringLiteral("2010")).value(QStringLiteral("name")).toString(), QStringLiteral("Old"));
}

}  // namespace
