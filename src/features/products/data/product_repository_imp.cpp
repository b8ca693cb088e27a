#include "features/products/data/product_repository_imp.h"

#include "core/data/sqlite/sql_text.h"
#include "core/logging/file_logger.h"
#include "core/state/state_synchronizer.h"
#include "core/utils/clock.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

const QString kProducts = QStringLiteral("products");
const QString kCategories = QStringLiteral("categories");
const QString kProductEntity = QStringLiteral("product");
const QString kCategoryEntity = QStringLiteral("category");

const QString kLoadProductsFailed = QStringLiteral("خطأ في جلب المنتجات: ");
const QString kSaveProductFailed = QStringLiteral("فشل حفظ المنتج");
const QString kDeleteProductFailed = QStringLiteral("فشل حذف المنتج");
const QString kProductExistsFailed = QStringLiteral("خطأ في التحقق من وجود المنتج: ");
const QString kLoadCategoriesFailed = QStringLiteral("خطأ في جلب الفئات: ");
const QString kCategoryImagesFailed = QStringLiteral("فشل جلب صور الفئات");
const QString kSaveCategoryFailed = QStringLiteral("فشل حفظ الفئة");
const QString kRenameCategoryFailed = QStringLiteral("فشل تعديل اسم الفئة");
const QString kSameCategory = QStringLiteral("لا يمكن إعادة تعيين المنتجات إلى نفس الفئة.");
const QString kCategoryProductsUnreadable = QStringLiteral("خطأ في جلب المنتجات");
const QString kCategoryInUse = QStringLiteral(
    "لا يمكنك حذف الفئة لأنها تحتوي على منتجات. الرجاء اختيار فئة جديدة لإعادة تعيين المنتجات أو استخدام الحذف "
    "القسري.");
const QString kDeleteCategoryFailed = QStringLiteral("خطأ في حذف الفئة");
const QString kImportFailed = QStringLiteral("فشل إستيراد البيانات التجريبية: ");
const QString kRestockFailed = QStringLiteral("فشل تحديث المخزون");
const QString kStockEntity = QStringLiteral("product_stock");

QVariant optionalValue(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

Refusal restockRefusal() {
    return {QStringLiteral("The quantity to add must be a whole number of at least 1"),
            QStringLiteral("الكمية المضافة يجب أن تكون عدداً صحيحاً لا يقل عن 1")};
}

// The columns a Product is made of; the others are never read back.
const QString kProductColumns = QStringLiteral(
    "name, name_ar, barcode, category_id, price, min_price, wholesale_price, stock, min_stock, image_path");

// Runs a product query and maps each row as it comes, so a large catalogue
// is never held twice (once as rows, once as products).
QList<Product> selectProducts(const SqlOperations& ops, const QString& sql, const QVariantList& args = {}) {
    QList<Product> products;
    ops.eachRow(sql, args, [&](const SqlRow& row) { products.append(Product::fromRow(row)); });
    return products;
}

// The active products whose key is among `keys`, found through `keyFilter`
// (an "IN (...)" clause that the placeholders complete), in storage order.
// Asked in slices, as SQLite caps the parameters of one statement. Lookups by
// key, on a reader: the holders that ask run beside the till.
QList<Product> selectActiveAmong(const SqliteManager& store, const QString& keyFilter, const QStringList& keys) {
    constexpr qsizetype kSlice = 500;
    QList<std::pair<qint64, Product>> found;
    store.read([&](const SqlOperations& ops) {
        for (qsizetype from = 0; from < keys.size(); from += kSlice) {
            const QStringList slice = keys.mid(from, kSlice);
            QStringList marks;
            marks.fill(QStringLiteral("?"), slice.size());
            const SqlRows rows = ops.select(QStringLiteral("SELECT rowid AS row_order, ") + kProductColumns +
                                                QStringLiteral(" FROM products WHERE is_active = 1 AND ") +
                                                keyFilter.arg(marks.join(QLatin1Char(','))),
                                            QVariantList(slice.cbegin(), slice.cend()));
            for (const SqlRow& row : rows)
                found.append({row.value(QStringLiteral("row_order")).toLongLong(), Product::fromRow(row)});
        }
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Product> products;
    products.reserve(found.size());
    qint64 previous = -1;
    // Two slices of sales can share a product.
    for (auto& [order, product] : found) {
        if (order != previous) products.append(std::move(product));
        previous = order;
    }
    return products;
}

// Product lists grow with the catalogue: they read on a reader.
QList<Product> readProducts(const SqliteManager& store, const QString& sql) {
    return store.read([&](const SqlOperations& ops) { return selectProducts(ops, sql); });
}

// Rowids as a search index gives them. Kept as plain numbers: a common
// letter gives its search tens of thousands of hits to count, and a variant
// made and freed for each took most of that search's time.
using RowIds = std::vector<qint64>;

// Without the order of the names at hand (below), up to this many hits,
// reading and sorting them is quicker than walking the names in order until
// the page is full; past it the hits are common enough that the walk fills
// the page soon. The walk reads only the name index, which holds the
// searched columns; a product's row is read when it matches.
constexpr int kFewHits = 3000;

// From this many hits, a page is read in the order of the names: only the
// first of the hits are read and sorted, as reading them all costs a page of
// the file for nearly every hit once there are a few hundred.
constexpr qsizetype kPlacedHitsAtLeast = 200;
// Past this many, the hits are common enough that the walk down the names
// fills the page sooner than the hits are gathered.
constexpr int kPlacedHitsAtMost = 20000;

// Where each product stands in the catalogue's order by name, then id (the
// order of every page), by rowid: the first page of a search is then the
// hits of least place, and only those rows are read. Made from the name
// index in one walk and kept for the process, as the order changes only when
// a product comes, goes or is renamed, which the file's stamp counts.
struct NameOrder {
    QString file;
    qint64 stamp = 0;
    std::vector<qint32> placeOf;  // by rowid; -1 where there is no product

    qint32 place(qint64 rowid) const {
        return rowid >= 0 && rowid < qint64(placeOf.size()) ? placeOf[size_t(rowid)] : -1;
    }
};

std::shared_ptr<const NameOrder> nameOrder(const SqlOperations& ops, const QString& file) {
    static std::mutex lock;
    static std::shared_ptr<const NameOrder> kept;
    const qint64 stamp = ops.scalar(QStringLiteral("SELECT stamp FROM derived_product_search_stamp")).toLongLong();
    {
        const std::lock_guard guard(lock);
        if (kept && kept->stamp == stamp && kept->file == file) return kept;
    }
    std::vector<qint64> byName;
    ops.forEach(QStringLiteral("SELECT rowid FROM products INDEXED BY idx_products_name ORDER BY name, id"), {},
                [&](const SqliteStatement& row) { byName.push_back(qint64(row.real(0))); });
    const auto [lowest, highest] = std::minmax_element(byName.cbegin(), byName.cend());
    // Rowids far apart (set by hand) would make the table mostly holes: such
    // a catalogue is searched as before.
    if (byName.empty() || *lowest < 0 || *highest > 4 * qint64(byName.size()) + 65536) return nullptr;
    auto order = std::make_shared<NameOrder>(NameOrder{file, stamp, std::vector<qint32>(size_t(*highest) + 1, -1)});
    for (size_t place = 0; place < byName.size(); ++place) order->placeOf[size_t(byName[place])] = qint32(place);
    const std::lock_guard guard(lock);
    kept = order;
    return order;
}

// The page `select + where + sort` (with its `args`) gives among `hits`,
// reading only as many hits as the page needs, least placed first: the rows
// the page holds come before every hit not read, so the page is the one all
// the hits give. More are read while the filters turn too many down.
QList<Product> placedPage(const SqlOperations& ops, const NameOrder& order, const RowIds& hits, const QString& select,
                          const QString& where, const QString& sort, const QVariantList& args, int pageSize,
                          qint64 offset) {
    std::vector<std::pair<qint32, qint64>> placed;
    placed.reserve(size_t(hits.size()));
    for (const qint64 rowid : hits) {
        // An index row whose product is gone has no place and no row to show.
        if (const qint32 place = order.place(rowid); place >= 0) placed.emplace_back(place, rowid);
    }
    const qsizetype needed = qsizetype(offset) + pageSize;
    qsizetype take = std::min<qsizetype>(qsizetype(placed.size()), 2 * needed + 64);
    while (true) {
        if (take < qsizetype(placed.size())) std::nth_element(placed.begin(), placed.begin() + take, placed.end());
        QVariantList chosen;
        chosen.reserve(take);
        for (qsizetype i = 0; i < take; ++i) chosen << placed[size_t(i)].second;
        QStringList marks(take, QStringLiteral("?"));
        QList<Product> page = selectProducts(
            ops,
            select + where + QStringLiteral(" AND rowid IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')') + sort,
            QVariantList(args) << chosen << pageSize << offset);
        if (page.size() >= pageSize || take == qsizetype(placed.size())) return page;
        take = std::min<qsizetype>(qsizetype(placed.size()), 4 * take);
    }
}

// The three-character pieces of the index too common to narrow a search:
// each held by more rows than a search reads hits for. A barcode's country
// prefix is held by nearly every product, and going through its hits cost
// most of each longer code's search. Learnt when a piece alone gives too many
// hits (a code is typed through its first three characters), kept while the
// file's stamp stays.
class CommonPieces {
public:
    bool holds(const QString& file, qint64 stamp, const QString& piece) {
        const std::lock_guard guard(m_lock);
        return m_file == file && m_stamp == stamp && m_pieces.contains(piece);
    }
    void add(const QString& file, qint64 stamp, const QString& piece) {
        const std::lock_guard guard(m_lock);
        if (m_file != file || m_stamp != stamp) {
            m_file = file;
            m_stamp = stamp;
            m_pieces.clear();
        }
        // A few hundred at most in practice; the bound keeps a long day of
        // odd searches from growing it.
        if (m_pieces.size() < 4096) m_pieces.insert(piece);
    }

private:
    std::mutex m_lock;
    QString m_file;
    qint64 m_stamp = 0;
    QSet<QString> m_pieces;
};

CommonPieces& commonPieces() {
    static CommonPieces pieces;
    return pieces;
}

// The three-character pieces of the text worth looking up: for each run of
// three or more characters that are not wildcards (in literal text every
// character is itself), its first, middle and last, all of which a row must
// hold in one of its names or its barcode.
QStringList searchPieces(const QStringList& runs) {
    QStringList pieces;
    for (const QString& run : runs) {
        if (run.size() < 3) continue;
        for (const qsizetype at : {qsizetype(0), (run.size() - 3) / 2, run.size() - 3}) {
            const QString piece = run.mid(at, 3);
            if (!pieces.contains(piece)) pieces << piece;
        }
    }
    return pieces;
}

// A search-index query for the rows that hold every piece. Empty when there
// is none (or the text has a character the index counts differently), and
// the index cannot help.
QString searchIndexQuery(const QStringList& pieces, const QString& text) {
    const bool surrogates = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
    if (pieces.isEmpty() || surrogates) return {};
    QStringList quoted;
    for (const QString& piece : pieces)
        quoted << QLatin1Char('"') + QString(piece).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                      QLatin1Char('"');
    return QStringLiteral("{name name_ar barcode} : (") + quoted.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

RowIds rowIds(const SqlOperations& ops, const QString& sql, const QVariantList& args) {
    RowIds ids;
    ops.forEach(sql, args, [&](const SqliteStatement& row) { ids.push_back(qint64(row.real(0))); });
    return ids;
}

// The rowids of the rows that hold `run` (one or two characters) in one of
// their names or their barcode, up to `limit`, from the index of such runs,
// which writes each as the hex of its text folded as LIKE folds it.
RowIds shortRunHits(const SqlOperations& ops, const QString& run, int limit) {
    return rowIds(ops,
                  QStringLiteral("SELECT rowid FROM derived_product_search_runs WHERE derived_product_search_runs "
                                 "MATCH '\"' || hex(lower(?)) || '\"' LIMIT ?"),
                  {run, limit});
}

// The rows (by rowid) that may hold the text, or nothing when they are more
// than `most`, or the indexes cannot tell. The rows may be more than those
// that hold it (a common piece is left out): the caller's LIKE decides.
std::optional<RowIds> fewHits(const SqlOperations& ops, const QString& file, const QString& text, bool literal,
                              int most) {
    const QStringList runs =
        literal ? QStringList{text} : text.split(QRegularExpression(QStringLiteral("[%_]")), Qt::SkipEmptyParts);
    std::optional<RowIds> hits;
    const QStringList allPieces = searchPieces(runs);
    QStringList pieces;
    qint64 stamp = 0;
    if (!allPieces.isEmpty()) {
        stamp = ops.scalar(QStringLiteral("SELECT stamp FROM derived_product_search_stamp")).toLongLong();
        for (const QString& piece : allPieces)
            if (!commonPieces().holds(file, stamp, piece)) pieces << piece;
        // Every piece is common: the text's hits are more than `most`.
        if (pieces.isEmpty()) return std::nullopt;
    }
    const QString indexQuery = searchIndexQuery(pieces, text);
    if (!indexQuery.isEmpty()) {
        hits = rowIds(
            ops,
            QStringLiteral("SELECT rowid FROM derived_product_search WHERE derived_product_search MATCH ? LIMIT ?"),
            {indexQuery, most + 1});
        if (qsizetype(hits->size()) > most && pieces.size() == 1) commonPieces().add(file, stamp, pieces.first());
    } else if (std::all_of(runs.cbegin(), runs.cend(), [](const QString& run) { return run.size() < 3; })) {
        // The longest run narrows most.
        const auto longest = std::max_element(runs.cbegin(), runs.cend(),
                                              [](const QString& a, const QString& b) { return a.size() < b.size(); });
        if (longest != runs.cend() && !longest->isEmpty()) hits = shortRunHits(ops, *longest, most + 1);
    }
    if (hits && qsizetype(hits->size()) > most) return std::nullopt;
    return hits;
}

}  // namespace

ProductRepositoryImp::ProductRepositoryImp(StoreAccess store, DemoDataLocations demoData)
    : m_store(std::move(store)), m_demoData(std::move(demoData)) {}

Result<QList<Product>> ProductRepositoryImp::getAllProduct() {
    DemoDataImporter(m_store, m_demoData).syncDemoProductNames();
    try {
        return readProducts(m_store.get(), QStringLiteral("SELECT ") + kProductColumns +
                                               QStringLiteral(" FROM products WHERE is_active = 1 ORDER BY rowid"));
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to load products"), exceptionText(e), kSource);
        return fail(CacheFailure(kLoadProductsFailed + exceptionText(e)));
    }
}

Result<QList<Product>> ProductRepositoryImp::getShortProducts() {
    DemoDataImporter(m_store, m_demoData).syncDemoProductNames();
    try {
        // The condition is the short-stock index's own, word for word: the
        // planner uses a partial index only for a query that says so.
        return readProducts(
            m_store.get(), QStringLiteral("SELECT ") + kProductColumns +
                               QStringLiteral(" FROM products WHERE is_active = 1 AND (stock <= min_stock OR stock = 0)"
                                              " ORDER BY rowid"));
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to load the products short of stock"), exceptionText(e), kSource);
        return fail(CacheFailure(kLoadProductsFailed + exceptionText(e)));
    }
}

Result<int> ProductRepositoryImp::countActiveProducts() {
    try {
        return m_store.get().read([](const SqlOperations& ops) {
            return ops.scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE is_active = 1")).toInt();
        });
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to count the products"), exceptionText(e), kSource);
        return fail(CacheFailure(kLoadProductsFailed + exceptionText(e)));
    }
}

Result<bool> ProductRepositoryImp::hasActiveProducts() {
    try {
        return m_store.get()
            .database()
            .scalar(QStringLiteral("SELECT 1 FROM products WHERE is_active = 1 LIMIT 1"))
            .isValid();
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to check for products"), exceptionText(e), kSource);
        return fail(CacheFailure(kLoadProductsFailed + exceptionText(e)));
    }
}

Result<QList<Product>> ProductRepositoryImp::getActiveProducts(const QStringList& barcodes) {
    return activeAmong(QStringLiteral("id IN (%1)"), barcodes);
}

Result<QList<Product>> ProductRepositoryImp::getProductsSoldIn(const QStringList& saleIds) {
    return activeAmong(QStringLiteral("id IN (SELECT product_id FROM sale_items WHERE sale_id IN (%1))"), saleIds);
}

Result<QList<Product>> ProductRepositoryImp::activeAmong(const QString& keyFilter, const QStringList& keys) {
    if (keys.isEmpty()) return QList<Product>();
    try {
        return selectActiveAmong(m_store.get(), keyFilter, keys);
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to load the changed products"), exceptionText(e), kSource);
        return fail(CacheFailure(kLoadProductsFailed + exceptionText(e)));
    }
}

Result<QList<Product>> ProductRepositoryImp::getProductsPaginated(const QString& availability, const QString& category,
                                                                  int page, int pageSize, const QString& searchQuery,
                                                                  SearchMatch match) {
    QString where = QStringLiteral(" WHERE is_active = 1");
    QVariantList args;
    if (category != ProductFilter::kAll) {
        where += QStringLiteral(" AND category_id = ?");
        args << category;
    }
    // A stock typed below zero is none left too, not a product of no class.
    if (availability == ProductFilter::kOut) where += QStringLiteral(" AND stock <= 0");
    else if (availability == ProductFilter::kLow) where += QStringLiteral(" AND stock > 0 AND stock <= min_stock");
    else if (availability == ProductFilter::kAvailable) where += QStringLiteral(" AND stock > min_stock");
    // LIKE reads its pattern only up to a NUL, so "ab\0cd" would find every "ab".
    if (searchQuery.contains(QChar(u'\0')))
        return fail(CacheFailure(kLoadProductsFailed + QStringLiteral("the search text holds a NUL character")));
    const bool literal = match == SearchMatch::literal;
    if (!searchQuery.isEmpty()) {
        // The typed text is always bound. For the product list its % and _
        // stay wildcards and a quote or a backslash is just a character; a
        // literal match escapes all three.
        where += literal ? QStringLiteral(
                               " AND (name LIKE ? ESCAPE '\\' OR name_ar LIKE ? ESCAPE '\\' "
                               "OR barcode LIKE ? ESCAPE '\\')")
                         : QStringLiteral(" AND (name LIKE ? OR name_ar LIKE ? OR barcode LIKE ?)");
        const QString pattern =
            QStringLiteral("%") + (literal ? SqlText::escapeLike(searchQuery) : searchQuery) + QStringLiteral("%");
        args << pattern << pattern << pattern;
    }
    // The id breaks ties between equal names, so a product never shows on two
    // pages or on none.
    const QString order = QStringLiteral(" ORDER BY name ASC, id ASC LIMIT ? OFFSET ?");
    const qint64 offset = qint64(page) * pageSize;
    try {
        const QList<Product> products = m_store.get().read([&](const SqlOperations& ops) -> QList<Product> {
            // Text that few products hold is looked up in the search indexes;
            // the hits are read in the order of the names as far as the page
            // needs, or all read and sorted; text that many hold is found by
            // walking the names in order until the page is full. The LIKE
            // above decides in each, so each gives the same rows.
            QString from = QStringLiteral(" FROM products INDEXED BY idx_products_name");
            if (searchQuery.isEmpty()) {
                // The whole list's first page is read as a page opens: the
                // order of the names is made then, ahead of the first search.
                QList<Product> products =
                    selectProducts(ops, QStringLiteral("SELECT ") + kProductColumns + from + where + order,
                                   args << pageSize << offset);
                if (page == 0) nameOrder(ops, m_store.get().path());
                return products;
            }
            std::optional<RowIds> hits = fewHits(ops, m_store.get().path(), searchQuery, literal, kPlacedHitsAtMost);
            if (hits && hits->empty()) return {};
            if (hits && qsizetype(hits->size()) >= std::max<qsizetype>(kPlacedHitsAtLeast, 2 * (offset + pageSize))) {
                if (const auto placed = nameOrder(ops, m_store.get().path()))
                    return placedPage(
                        ops, *placed, *hits,
                        QStringLiteral("SELECT ") + kProductColumns + QStringLiteral(" FROM products NOT INDEXED"),
                        where, order, args, pageSize, offset);
            }
            if (hits && hits->size() > kFewHits) hits.reset();
            if (hits) {
                QStringList marks(qsizetype(hits->size()), QStringLiteral("?"));
                // Each hit read by its rowid and the few sorted: left to itself
                // the planner may walk the names in order for the sake of the
                // sort, past every product that is not a hit.
                from = QStringLiteral(" FROM products NOT INDEXED");
                where += QStringLiteral(" AND rowid IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
                for (const qint64 rowid : *hits) args << rowid;
            }
            return selectProducts(ops, QStringLiteral("SELECT ") + kProductColumns + from + where + order,
                                  args << pageSize << offset);
        });
        FileLogger::debug(
            QStringLiteral("Products page %1 (offset %2): %3 rows").arg(page).arg(offset).arg(products.size()),
            kSource);
        return products;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to load a page of products"), exceptionText(e), kSource);
        return fail(CacheFailure(kLoadProductsFailed + exceptionText(e)));
    }
}

Result<QStringList> ProductRepositoryImp::getProductCategories() {
    try {
        const SqlRows rows = m_store.get().database().select(
            QStringLiteral("SELECT DISTINCT category_id FROM products WHERE is_active = 1"));
        QStringList names;
        names.reserve(rows.size());
        // A product without a category reads as the general one.
        for (const auto& row : rows) {
            const QVariant category = row.value(QStringLiteral("category_id"));
            names << (category.isNull() ? Product::kDefaultCategory : category.toString());
        }
        names.sort();
        names.removeDuplicates();
        return names;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to load the categories of the products"), exceptionText(e), kSource);
        return fail(CacheFailure(kLoadCategoriesFailed + exceptionText(e)));
    }
}

Result<ProductSaveKind> ProductRepositoryImp::saveProduct(const Product& product) {
    return writeProduct(product, true, QStringLiteral("saveProduct"));
}

Result<void> ProductRepositoryImp::addProduct(const Product& product) {
    const auto result = writeProduct(product, false, QStringLiteral("addProduct"));
    if (!result) return fail(result.error());
    return {};
}

Result<ProductSaveKind> ProductRepositoryImp::writeProduct(const Product& product, bool mayUpdate,
                                                           const QString& operation) {
    // The forms check what is typed; this is the last check before a row is
    // written, for whatever else hands a product in.
    if (const auto reason = product.problem()) {
        FileLogger::warning(
            QStringLiteral("Refused to save product ") + product.barcode + QStringLiteral(": ") + reason->en, kSource);
        return fail(CacheFailure(kSaveProductFailed + QStringLiteral(": ") + reason->ar));
    }
    bool existed = false;
    auto result = ErrorHandler::executeWithErrorHandlingV2(
        [&]() -> Result<ProductSaveKind> {
            writeCritical(kProductEntity, [&] {
                m_store.get().transaction([&](SqlOperations& tx) {
                    existed =
                        tx.scalar(QStringLiteral("SELECT 1 FROM products WHERE id = ?"), {product.barcode}).isValid();
                    // Adding must never overwrite the product that owns the code.
                    if (existed && !mayUpdate) return;
                    // The Arabic name and the first save's time are not
                    // columns of the form: an existing row keeps its own.
                    SqlValues values = {
                        {QStringLiteral("id"), product.barcode},
                        {QStringLiteral("barcode"), product.barcode},
                        {QStringLiteral("name"), product.name},
                        {QStringLiteral("price"), product.price},
                        {QStringLiteral("min_price"), product.minPrice},
                        {QStringLiteral("wholesale_price"), product.wholesalePrice},
                        {QStringLiteral("stock"), product.quantity},
                        {QStringLiteral("min_stock"), product.minQuantity},
                        {QStringLiteral("category_id"), product.category},
                        {QStringLiteral("is_active"), 1},
                        {QStringLiteral("image_path"), optionalValue(product.imagePath)},
                    };
                    if (existed) {
                        tx.update(kProducts, values, QStringLiteral("id = ?"), {product.barcode});
                    } else {
                        values.append({QStringLiteral("created_at"), isoNow()});
                        tx.insert(kProducts, values, ConflictAlgorithm::Abort);
                    }
                });
            });
            if (existed && !mayUpdate) return fail(CacheFailure(kSaveProductFailed));
            return existed ? ProductSaveKind::updated : ProductSaveKind::created;
        },
        operation, kSource, kSaveProductFailed);
    if (result)
        StateSynchronizer::notify(kProductEntity, existed ? QStringLiteral("update") : QStringLiteral("create"),
                                  product.barcode);
    return result;
}

Result<int> ProductRepositoryImp::addStock(const QString& barcode, qint64 units) {
    // A restock adds goods; taking stock away is a sale's or a refund's work.
    if (units < 1) return fail(CacheFailure(kRestockFailed + QStringLiteral(": ") + restockRefusal().ar));
    auto result = ErrorHandler::executeWithErrorHandlingV2(
        [&]() -> Result<int> {
            const std::optional<int> stock = updateCritical(kStockEntity, [&] {
                return m_store.get().transaction([&](SqlOperations& tx) -> std::optional<int> {
                    // Relative to the stored figure, so a sale stored since the
                    // caller read the product (here or in another process) stays
                    // counted. A sum the product record cannot hold is not written.
                    if (tx.execute(QStringLiteral("UPDATE products SET stock = stock + ?1 WHERE id = ?2 "
                                                  "AND stock + ?1 <= ?3"),
                                   {units, barcode, std::numeric_limits<int>::max()}) == 0)
                        return std::nullopt;
                    return tx.scalar(QStringLiteral("SELECT stock FROM products WHERE id = ?"), {barcode}).toInt();
                });
            });
            // No row changed: the product is gone, or the stock would not fit.
            if (!stock) return fail(CacheFailure(kRestockFailed));
            return *stock;
        },
        QStringLiteral("addStock"), kSource, kRestockFailed);
    if (result) StateSynchronizer::notify(kProductEntity, QStringLiteral("update"), barcode);
    return result;
}

Result<void> ProductRepositoryImp::deleteProduct(const QString& barcode) {
    auto result = ErrorHandler::executeWithErrorHandlingV2(
        [&]() -> Result<void> {
            const int deleted = deleteCritical(kProductEntity, [&] {
                return m_store.get().deleteRows(kProducts, QStringLiteral("id = ?"), {barcode});
            });
            // The row went before this delete: nothing was deleted here.
            if (deleted == 0) return fail(CacheFailure(kDeleteProductFailed));
            return {};
        },
        QStringLiteral("deleteProduct"), kSource, kDeleteProductFailed);
    if (result) StateSynchronizer::notify(kProductEntity, QStringLiteral("delete"), barcode);
    return result;
}

Result<bool> ProductRepositoryImp::productExists(const QString& barcode) {
    try {
        return m_store.get()
            .database()
            .scalar(QStringLiteral("SELECT 1 FROM products WHERE id = ?"), {barcode})
            .isValid();
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to check a barcode"), exceptionText(e), kSource);
        return fail(CacheFailure(kProductExistsFailed + exceptionText(e)));
    }
}

Result<QStringList> ProductRepositoryImp::getAllCategory() {
    try {
        // Every row has sort order 0; the row id keeps the stored order.
        const SqlRows rows = m_store.get().query(
            kCategories, {.columns = {QStringLiteral("name")}, .orderBy = QStringLiteral("sort_order ASC, rowid ASC")});
        QStringList names;
        names.reserve(rows.size());
        for (const auto& row : rows) names << row.value(QStringLiteral("name")).toString();
        return names;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to load categories"), exceptionText(e), kSource);
        return fail(CacheFailure(kLoadCategoriesFailed + exceptionText(e)));
    }
}

Result<CategoryImages> ProductRepositoryImp::getCategoryImages() {
    return ErrorHandler::executeWithErrorHandlingV2(
        [&]() -> Result<CategoryImages> {
            CategoryImages images;
            const SqlRows rows =
                m_store.get().query(kCategories, {.columns = {QStringLiteral("name"), QStringLiteral("image_path")}});
            for (const auto& row : rows) {
                const QVariant path = row.value(QStringLiteral("image_path"));
                images.insert(row.value(QStringLiteral("name")).toString(),
                              path.isNull() ? std::nullopt : std::optional<QString>(path.toString()));
            }
            return images;
        },
        QStringLiteral("getCategoryImages"), kSource, kCategoryImagesFailed);
}

Result<void> ProductRepositoryImp::saveCategory(const QString& name, const std::optional<QString>& imagePath) {
    if (const auto reason = Product::categoryNameProblem(name))
        return fail(CacheFailure(kSaveCategoryFailed + QStringLiteral(": ") + reason->ar));
    auto result = ErrorHandler::executeWithErrorHandlingV2(
        [&]() -> Result<void> {
            writeCritical(kCategoryEntity, [&] {
                m_store.get().insert(kCategories, {{QStringLiteral("id"), name},
                                                   {QStringLiteral("name"), name},
                                                   {QStringLiteral("image_path"), optionalValue(imagePath)}});
            });
            return {};
        },
        QStringLiteral("saveCategory"), kSource, kSaveCategoryFailed);
    if (result) StateSynchronizer::notify(kCategoryEntity, QStringLiteral("create"), name);
    return result;
}

Result<void> ProductRepositoryImp::renameCategory(const QString& currentName, const QString& newName,
                                                  const std::optional<QString>& imagePath) {
    if (const auto reason = Product::categoryNameProblem(newName))
        return fail(CacheFailure(kRenameCategoryFailed + QStringLiteral(": ") + reason->ar));
    auto result = ErrorHandler::executeWithErrorHandlingV2(
        [&]() -> Result<void> {
            // A new name that another category already has breaks the unique
            // name, and the whole rename rolls back.
            const bool renamed = m_store.get().transaction([&](SqlOperations& tx) {
                // A category that went meanwhile leaves its old products where they are.
                if (tx.update(kCategories,
                              {{QStringLiteral("id"), newName},
                               {QStringLiteral("name"), newName},
                               {QStringLiteral("image_path"), optionalValue(imagePath)}},
                              QStringLiteral("id = ?"), {currentName}) == 0)
                    return false;
                tx.update(kProducts, {{QStringLiteral("category_id"), newName}}, QStringLiteral("category_id = ?"),
                          {currentName});
                return true;
            });
            if (!renamed) return fail(CacheFailure(kRenameCategoryFailed));
            return {};
        },
        QStringLiteral("renameCategory"), kSource, kRenameCategoryFailed);
    if (result) {
        StateSynchronizer::notify(kCategoryEntity, QStringLiteral("update"), newName);
        StateSynchronizer::notify(kProductEntity, QStringLiteral("update"));
    }
    return result;
}

Result<void> ProductRepositoryImp::deleteCategory(const QString& category, bool forceDelete,
                                                  const std::optional<QString>& newCategory) {
    if (newCategory && *newCategory == category) return fail(NetworkFailure(kSameCategory));

    const auto all = getAllProduct();
    if (!all) return fail(NetworkFailure(kCategoryProductsUnreadable));
    QStringList barcodes;
    for (const auto& product : *all)
        if (product.category == category) barcodes << product.barcode;

    const bool move = !forceDelete && !barcodes.isEmpty() && newCategory && !newCategory->isEmpty();
    if (!forceDelete && !barcodes.isEmpty() && !move) return fail(CacheFailure(kCategoryInUse));

    try {
        // Products and the category row go together or not at all: a failure
        // half-way must not leave some products moved or deleted and the
        // category still there.
        deleteCritical(kCategoryEntity, [&] {
            m_store.get().transaction([&](SqlOperations& tx) {
                for (const auto& barcode : std::as_const(barcodes)) {
                    if (forceDelete) tx.deleteRows(kProducts, QStringLiteral("id = ?"), {barcode});
                    else
                        tx.update(kProducts, {{QStringLiteral("category_id"), *newCategory}}, QStringLiteral("id = ?"),
                                  {barcode});
                }
                tx.deleteRows(kCategories, QStringLiteral("name = ?"), {category});
            });
        });
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to delete category ") + category, exceptionText(e), kSource);
        return fail(NetworkFailure(kDeleteCategoryFailed));
    }

    const QString action = forceDelete ? QStringLiteral("delete") : QStringLiteral("update");
    for (const auto& barcode : std::as_const(barcodes)) StateSynchronizer::notify(kProductEntity, action, barcode);
    return {};
}

Result<int> ProductRepositoryImp::importDemoData() {
    try {
        const int count = DemoDataImporter(m_store, m_demoData).importDemoData();
        StateSynchronizer::notify(kProductEntity, QStringLiteral("create"));
        return count;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to import demo data"), exceptionText(e), kSource);
        return fail(CacheFailure(kImportFailed + exceptionText(e)));
    }
}
