/*
 * Reads a tab-separated sample catalogue and adds its missing categories and products to the
 * store, copying their photos into the user's product image folder. The import runs in a fixed
 * order: parse the file, create the image folder, work out what the store lacks, copy photos, then
 * insert everything in one transaction. A second path only rewrites the names of products already
 * stored, and a process-wide flag lets it run once. Errors in reading the file or in the store
 * leave the import as exceptions, while a photo that cannot be copied is logged and its row is
 * added without a picture.
 */
#include "features/products/data/demo_data_importer.h"

#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"
#include "core/utils/app_paths.h"
#include "core/utils/clock.h"
#include "core/utils/money.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

const QString kSource = QStringLiteral("DemoDataImporter");

// Shared by all importer objects in the process, since callers make a new one for each use and a
// member would be forgotten between them.
std::atomic<bool> g_nameSyncAttempted{false};

// Cells of the data lines, counted from 0.
constexpr int kBarcodeCell = 1;
constexpr int kNameCell = 2;
constexpr int kCategoryCell = 3;
// The last cell a product line must have, which is why both loops over products skip rows with
// fewer than 5 cells.
constexpr int kPriceCell = 4;
constexpr int kArabicNameCell = 6;
constexpr int kPhotoCell = 8;

// With a price of 20, these factors give a wholesale price of 14 and a minimum price of 17.
constexpr double kWholesaleFactor = 0.7;
constexpr double kMinPriceFactor = 0.85;

// Empty parts are kept, so a blank cell in the middle does not shift the ones after it: "a", tab,
// tab, "b" gives three cells.
QStringList cellsOf(const QString& line) {
    QStringList cells = line.split(QLatin1Char('\t'));
    for (auto& cell : cells) cell = cell.trimmed();
    return cells;
}

// A short row reads as having empty cells at its end. Only the upper bound is checked, so the
// index must not be negative.
QString cellAt(const QStringList& cells, int index) { return index < cells.size() ? cells.at(index) : QString(); }

// The data lines (header dropped), trimmed, empty ones left out, as cells.
QList<QStringList> dataRows(const QStringList& lines) {
    QList<QStringList> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Trimming the whole line also removes trailing tabs, so a row whose last cells are blank
        // comes out shorter. Readers of the later cells must therefore check the size first.
        const QString line = lines.at(i).trimmed();
        if (!line.isEmpty()) rows << cellsOf(line);
    }
    return rows;
}

// A missing value becomes an invalid QVariant, which stays distinct from an empty string.
QVariant optionalValue(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

}  // namespace

QString DemoDataLocations::resolvedUploadsDir() const {
    return uploadsDir.isEmpty() ? AppPaths::assetPath(QStringLiteral("Uploads")) : uploadsDir;
}

QString DemoDataLocations::resolvedDocumentsDir() const {
    return documentsDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : documentsDir;
}

QString DemoDataLocations::dataFile() const {
    return QDir(resolvedUploadsDir()).filePath(DemoDataImporter::kDataFileName);
}

QString DemoDataLocations::photosDir() const {
    return QDir(resolvedUploadsDir()).filePath(DemoDataImporter::kPhotosFolder);
}

QString DemoDataLocations::productImagesDir() const {
    return QDir(resolvedDocumentsDir()).filePath(DemoDataImporter::kProductImagesFolder);
}

DemoDataImporter::DemoDataImporter(StoreAccess store, DemoDataLocations locations)
    : m_store(std::move(store)), m_locations(std::move(locations)) {}

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid. The names are compared exactly with the category cells, so a change of spelling here or
// in the data file leaves that category without its photo.
const QList<QPair<QString, QString>>& DemoDataImporter::categoryPhotos() {
    static const QList<QPair<QString, QString>> photos = {
        {QStringLiteral("Drinks"), QStringLiteral("Products-Photo.24.webp")},
        {QStringLiteral("Burger & Sauce"), QStringLiteral("Products-Photo.26.webp")},
        {QStringLiteral("Broast & Fries"), QStringLiteral("Products-Photo.36.webp")},
        {QStringLiteral("Sandwich & Kabab"), QStringLiteral("Products-Photo.38.webp")},
        {QStringLiteral("Shawarma"), QStringLiteral("Products-Photo.48.webp")},
    };
    return photos;
}

std::optional<QString> DemoDataImporter::photoFileName(const QString& cell) {
    // Only a bare name inside the sample's own photo folder may be read, so a
    // cell can never point the copy at another file of the machine.
    QString name = cell.trimmed();
    // Backslashes are turned first so that the cut below also works on Windows-style paths:
    // "Photos\a.webp" becomes "Photos/a.webp" and then "a.webp".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Takes what follows the last slash. A cell that ends in a slash leaves an empty name, which
    // the next line refuses.
    name = name.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return std::nullopt;
    return name;
}

// For 0.6 and a factor of 0.85 the product is 0.51, which rounds to 1, and the minimum brings it
// back to 0.6. A price of 0 stays 0.
double DemoDataImporter::derivedPrice(double price, double factor) {
    // std::round takes halves away from zero; below 1 it may round above the
    // price itself, which no floor or cost may pass.
    return std::min(std::round(price * factor), price);
}

void DemoDataImporter::resetNameSync() { g_nameSyncAttempted = false; }

// Gives the header line too; callers drop it through dataRows(). Windows and Unix line ends give
// the same result, and an empty file gives an empty list, because the single empty string that
// split() returns is removed at the end.
QStringList DemoDataImporter::readDataLines() const {
    const QString path = m_locations.dataFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemException(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString());
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (auto& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // A final line feed ends the last line; it does not start another one.
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    return lines;
}

// A failure is logged and returned as nothing, so one bad photo does not stop an import. The
// target folder must already exist, and a file of the same name in it is replaced. The prefix
// keeps a category's copy apart from a product's copy of the same photo.
std::optional<QString> DemoDataImporter::copyAssetPhoto(const QString& fileName, const QString& prefix) const {
    const QString target = QDir(m_locations.productImagesDir()).filePath(prefix + fileName);
    QString error;
    QFile source(QDir(m_locations.photosDir()).filePath(fileName));
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
    } else {
        const QByteArray bytes = source.readAll();
        // Written aside and renamed over the old copy, so a failed copy never
        // leaves a cut-off picture behind.
        QSaveFile out(target);
        // The order matters: each step runs only if the one before succeeded, and commit() does
        // the rename. If it is not reached, QSaveFile drops its temporary file on destruction and
        // the old copy stays.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush() || !out.commit())
            error = out.errorString();
    }
    if (!error.isEmpty()) {
        FileLogger::error(QStringLiteral("Failed to copy asset photo ") + fileName + QStringLiteral(": ") + error, {},
                          kSource);
        return std::nullopt;
    }
    // Absolute, so the path stored with the row does not depend on the working directory.
    return QFileInfo(target).absoluteFilePath();
}

// Returns the number of products really inserted; categories are not counted, and 0 also means
// that every product was already there. The file is read before the store is asked for, so an
// unreadable or empty file ends the import without touching the store.
int DemoDataImporter::importDemoData() {
    const QList<QStringList> rows = dataRows(readDataLines());
    if (rows.isEmpty()) {
        FileLogger::info(QStringLiteral("demo-data.txt is empty or contains only header"), kSource);
        return 0;
    }
    SqliteManager& store = m_store.get();

    const QString imagesDir = m_locations.productImagesDir();
    // mkpath also succeeds when the folder exists. It has to come before the first copy, as
    // QSaveFile does not create folders.
    if (!QDir().mkpath(imagesDir)) throw FileSystemException(QStringLiteral("Cannot create the folder ") + imagesDir);

    // Only what the store lacks is added: a product or category that is
    // already there keeps its stock, prices, names and photo, however it came.
    const auto stored = [&](const QString& sql, const QString& key) {
        // The queries select the constant 1, so a valid value means that a row matched, whatever
        // its columns hold.
        return store.database().scalar(sql, {key}).isValid();
    };

    QStringList categories;
    for (const auto& cells : rows) {
        const QString category = cellAt(cells, kCategoryCell);
        // Four cells are enough for a category, while a product needs five. A line that ends after
        // its category therefore adds the category but no product.
        if (cells.size() >= 4 && !category.isEmpty() && !categories.contains(category)) categories << category;
    }
    categories.removeIf([&](const QString& category) {
        return stored(QStringLiteral("SELECT 1 FROM categories WHERE name = ?1 OR id = ?1"), category);
    });

    QHash<QString, QString> categoryImage;
    for (const auto& [category, photo] : categoryPhotos()) {
        // The list now holds only categories the store lacks, so no picture is copied for one that
        // is already stored.
        if (!categories.contains(category)) continue;
        if (auto copied = copyAssetPhoto(photo, kCategoryPhotoPrefix)) categoryImage.insert(category, *copied);
    }

    QList<SqlValues> products;
    QSet<QString> seen;
    for (const auto& cells : rows) {
        if (cells.size() < 5) continue;
        const QString barcode = cellAt(cells, kBarcodeCell);
        // A line without a code has no key to be stored under; the first
        // line of a code is the one that counts.
        if (barcode.isEmpty() || seen.contains(barcode)) continue;
        seen.insert(barcode);
        // The code counts as taken when it stands in either column. The query does not look at
        // is_active, so a deactivated product is not added again either.
        if (stored(QStringLiteral("SELECT 1 FROM products WHERE id = ?1 OR barcode = ?1"), barcode)) continue;
        const QString englishName = cellAt(cells, kNameCell);
        const QString arabicName = cells.size() > kArabicNameCell ? cells.at(kArabicNameCell) : QString();
        bool isNumber = false;
        double price = cellAt(cells, kPriceCell).toDouble(&isNumber);
        if (!isNumber || !Money::isAmount(price)) price = 0;

        // Stays empty when the photo cell is missing or blank, its name is refused or the copy
        // fails. The product is added in each case.
        std::optional<QString> image;
        if (cells.size() > kPhotoCell && !cells.at(kPhotoCell).isEmpty()) {
            if (const auto fileName = photoFileName(cells.at(kPhotoCell))) image = copyAssetPhoto(*fileName);
            else
                FileLogger::error(QStringLiteral("Failed to copy asset photo ") + cells.at(kPhotoCell) +
                                      QStringLiteral(": not a plain file name"),
                                  {}, kSource);
        }

        // Each name falls back on the other, so a product with only one of them shows it in both
        // columns. The barcode serves as the id as well.
        products << SqlValues{
            {QStringLiteral("id"), barcode},
            {QStringLiteral("barcode"), barcode},
            {QStringLiteral("name"), englishName.isEmpty() ? arabicName : englishName},
            {QStringLiteral("name_ar"), arabicName.isEmpty() ? englishName : arabicName},
            {QStringLiteral("category_id"), cellAt(cells, kCategoryCell)},
            {QStringLiteral("price"), price},
            {QStringLiteral("wholesale_price"), derivedPrice(price, kWholesaleFactor)},
            {QStringLiteral("min_price"), derivedPrice(price, kMinPriceFactor)},
            {QStringLiteral("stock"), kImportedStock},
            {QStringLiteral("min_stock"), kImportedMinStock},
            {QStringLiteral("is_active"), 1},
            {QStringLiteral("image_path"), optionalValue(image)},
            {QStringLiteral("created_at"), isoNow()},
        };
    }

    // All of it or none: an import that fails half-way leaves the store as it was.
    const int count = store.transaction([&](SqlOperations& tx) {
        // The category's name is also its id, and this is the value the products carry in
        // category_id.
        for (const auto& category : std::as_const(categories)) {
            const QVariant image =
                categoryImage.contains(category) ? QVariant(categoryImage.value(category)) : QVariant();
            tx.insert(QStringLiteral("categories"),
                      {{QStringLiteral("id"), category},
                       {QStringLiteral("name"), category},
                       {QStringLiteral("image_path"), image}},
                      ConflictAlgorithm::Ignore);
        }
        int added = 0;
        // Ignored, never replaced: a row stored since the check above stays as it is.
        for (const auto& values : std::as_const(products)) {
            tx.insert(QStringLiteral("products"), values, ConflictAlgorithm::Ignore);
            // changes() reports on the latest insert, update or delete of the connection, so it
            // must directly follow the insert. It gives 0 when the row was ignored, which keeps
            // the count to rows really added.
            if (tx.scalar(QStringLiteral("SELECT changes()")).toInt() > 0) ++added;
        }
        return added;
    });

    FileLogger::debug(QStringLiteral("Demo data imported: %1 products added").arg(count), kSource);
    return count;
}

// Unlike the import, this overwrites names that are already stored, but it adds no products: a
// barcode without a matching row changes nothing.
void DemoDataImporter::syncDemoProductNames() {
    // exchange() sets the flag and returns its old value in one step, so of two threads arriving
    // together only one goes on. The flag is set before the work, so an attempt that fails or
    // returns early still counts as the one run.
    if (g_nameSyncAttempted.exchange(true)) return;
    try {
        const QStringList lines = readDataLines();
        if (lines.size() < 2) return;
        // Checked before get(), so a store that is absent or closed ends the sync quietly instead
        // of through the error path.
        if (!m_store.available() || !m_store->isOpen()) return;
        const SqliteManager& store = m_store.get();

        // One transaction: a single commit instead of one per sample line.
        store.transaction([&](SqlOperations& tx) {
            for (const auto& cells : dataRows(lines)) {
                if (cells.size() < 5) continue;
                const QString barcode = cells.at(kBarcodeCell);
                const QString englishName = cells.at(kNameCell);
                const QString arabicName = cells.size() > kArabicNameCell ? cells.at(kArabicNameCell) : QString();
                // Without an English name the row is left alone, even if it has an Arabic one.
                if (barcode.isEmpty() || englishName.isEmpty()) continue;
                SqlValues values = {{QStringLiteral("name"), englishName}};
                // A missing Arabic name is left out of the update, so the stored one is kept
                // instead of being blanked.
                if (!arabicName.isEmpty()) values.append({QStringLiteral("name_ar"), arabicName});
                tx.update(QStringLiteral("products"), values, QStringLiteral("barcode = ?"), {barcode});
            }
        });
        FileLogger::debug(QStringLiteral("Demo product names synced"), kSource);
    } catch (const std::exception& e) {
        // The error ends here because getAllProduct() and getShortProducts() call the sync ahead
        // of their own try blocks. An exception passed on would escape them and stop the product
        // list from loading over a mere name refresh.
        FileLogger::error(QStringLiteral("Failed to sync demo product names: ") + exceptionText(e), {}, kSource);
    }
}
