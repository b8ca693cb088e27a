#include "features/stock_summary/data/stock_summary_query.h"

#include "core/data/sqlite/sql_operations.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

// Stock on hand by category, active products only. Products stored without a
// category count with those of the general category: both show in one row.
// The inner sums walk the stock index in category order, one group per
// stored category; only their few rows are grouped again.
const QString kStockByCategory = QStringLiteral(
    "SELECT COALESCE(category_id, ?1) AS category, "
    "SUM(product_count) AS product_count, "
    "SUM(total_quantity) AS total_quantity, "
    "SUM(wholesale_value) AS wholesale_value, "
    "SUM(default_sell_value) AS default_sell_value "
    "FROM (SELECT category_id, COUNT(*) AS product_count, SUM(stock) AS total_quantity, "
    "SUM(stock * COALESCE(wholesale_price, 0)) AS wholesale_value, SUM(stock * price) AS default_sell_value "
    "FROM products WHERE is_active = ?2 GROUP BY category_id) "
    "GROUP BY category ORDER BY category");

// What left the stock through ordinary sales, by product, less what came
// back: a refund raises `refunded_quantity` on the line it refunds, so the
// refund documents themselves are left out. The cost is the one stored on
// each line when it was sold. The store keeps these sums per product as the
// lines are written (`derived_product_sales`), so this reads one row per
// product, not every line ever sold. The name is the newest line's, so a
// renamed product shows under its current name. The rows come in product
// order, the order the totals are kept in, so nothing is sorted.
const QString kSoldByProduct = QStringLiteral(
    "SELECT product_id, product_name, sold_qty, refunded_qty, sold_cost "
    "FROM derived_product_sales ORDER BY product_id");
enum SoldColumn { kProductId, kProductName, kSoldQty, kRefundedQty, kSoldCost };

// Each product's category, in the same order of ids. Walked beside the sold
// rows instead of looked up for each of them: a search of the id index per
// sold product was most of the valuation's work on a large catalogue.
const QString kCategoryById =
    QStringLiteral("SELECT id, category_id FROM products INDEXED BY idx_products_category ORDER BY id");
enum CatalogueColumn { kId, kCategoryId };

// An id as the store orders them (NULL first, then text, then blobs, each
// by its bytes) and matches them: only ids of the same kind are equal.
struct IdKey {
    int kind = 0;
    QByteArrayView bytes;
};

IdKey idKey(const SqliteStatement& row, int column) {
    if (row.isNull(column)) return {};
    const int kind = row.isText(column) ? 1 : 2;
    return {kind, row.text(column)};
}

int compareIds(const IdKey& a, const IdKey& b) {
    if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
    const qsizetype common = std::min(a.bytes.size(), b.bytes.size());
    if (const int order = common ? std::memcmp(a.bytes.data(), b.bytes.data(), size_t(common)) : 0; order != 0)
        return order;
    return a.bytes.size() < b.bytes.size() ? -1 : (a.bytes.size() > b.bytes.size() ? 1 : 0);
}

double realOrZero(const QVariant& value) { return value.isNull() ? 0.0 : value.toDouble(); }

// Quantities are stored as reals; a sum of them is a whole number of units,
// give or take the binary fraction, so it is rounded rather than cut.
qint64 wholeUnits(const QVariant& value) { return value.isNull() ? 0 : std::llround(value.toDouble()); }
// The same of a column of the row being read; a NULL reads as 0.
qint64 wholeUnits(const SqliteStatement& row, int column) { return std::llround(row.real(column)); }

struct SoldTotals {
    QString category;
    // Its place among the categories, in the order they were met.
    quint32 number = 0;
    qint64 netUnits = 0;
    double soldCost = 0;
    qsizetype products = 0;
    // Its products' places in the block.
    QList<quint32> rows;
};

// What the sold products' rows and names are first given room for. Both are
// grown by the allocator inside its shared heap while they are small, copied
// under its lock each time, and the window's own allocations wait for that;
// given this much from the start they are mapped apart, and grow without
// being copied or the lock being taken.
constexpr qsizetype kRowsAhead = 16384;
constexpr qsizetype kNameBytesAhead = 512 * 1024;

// Appends `name` to `names`, doubling their room when it is full. Appending
// alone would move the bytes to a fresh block and copy them there, and each
// page of fresh memory is a fault; made room for, the block is grown in place.
void appendName(QByteArray& names, QByteArrayView name) {
    if (names.size() + name.size() > names.capacity())
        names.reserve(std::max(2 * names.capacity(), names.size() + name.size()));
    names.append(name);
}

}  // namespace

StockSummaryFigures computeStockSummary(SqliteConnection& db) {
    const QString general = StockSummaryCategoryModel::kGeneralCategory;
    const QString deleted = StockSummaryCategoryModel::kDeletedCategory;

    QStringList order;
    QHash<QString, SqlRow> stockRows;
    // Totals stay where they were put as categories are added.
    std::deque<SoldTotals> soldTotals;
    auto block = std::make_shared<SoldProductsBlock>();
    block->rows.reserve(kRowsAhead);
    block->names.reserve(kNameBytesAhead);
    {
        // Both reads under the connection's lock (and, on a reader, in one read
        // transaction): no sale is stored between them, so a unit sold
        // meanwhile cannot count both as stock and as sold.
        std::lock_guard lock(db.mutex());

        // A row per product ever sold, read in place as it comes. A product
        // whose row is gone belongs to the deleted products; an existing
        // product without a category to the general category, as its stock
        // does. A category's totals are looked up by its bytes, as read.
        const QByteArray generalKey = general.toUtf8();
        const QByteArray deletedKey = deleted.toUtf8();
        SqliteStatement catalogue(db.handle(), kCategoryById);
        bool catalogueLeft = catalogue.step();
        const auto categoryOf = [&](const IdKey& id) -> QByteArrayView {
            while (catalogueLeft) {
                const int order = compareIds(idKey(catalogue, kId), id);
                if (order == 0 && id.kind != 0)
                    return catalogue.isNull(kCategoryId) ? QByteArrayView(generalKey) : catalogue.text(kCategoryId);
                if (order > 0) break;
                catalogueLeft = catalogue.step();
            }
            return deletedKey;
        };
        QHash<QByteArray, SoldTotals*> totalsOf;
        QHash<QString, SoldTotals*> totalsByName;
        QByteArray lastKey;
        SoldTotals* totals = nullptr;
        SqliteStatement sold(db.handle(), kSoldByProduct);
        while (sold.step()) {
            if (sold.isNull(kProductName))
                throw DatabaseException(QStringLiteral("Sale line of product ") +
                                        QString::fromUtf8(sold.text(kProductId)) + QStringLiteral(" has no name"));
            if (const QByteArrayView key = categoryOf(idKey(sold, kProductId)); !totals || key != lastKey) {
                auto found = totalsOf.constFind(QByteArray::fromRawData(key.data(), key.size()));
                if (found == totalsOf.cend()) {
                    // Categories are told apart by their text, as they are shown.
                    const QString name = QString::fromUtf8(key);
                    SoldTotals*& named = totalsByName[name];
                    if (!named) named = &soldTotals.emplace_back(SoldTotals{name, quint32(soldTotals.size())});
                    found = totalsOf.insert(key.toByteArray(), named);
                }
                totals = *found;
                lastKey = found.key();
            }
            const qint64 soldUnits = wholeUnits(sold, kSoldQty);
            const qint64 refundedUnits = wholeUnits(sold, kRefundedQty);
            totals->netUnits += soldUnits - refundedUnits;
            totals->soldCost += sold.real(kSoldCost);
            ++totals->products;
            block->rows.append({soldUnits, refundedUnits, quint32(block->names.size()), totals->number});
            appendName(block->names, sold.text(kProductName));
        }

        for (const SqlRow& row : db.select(kStockByCategory, {general, 1})) {
            const QString key = row.value(QStringLiteral("category")).toString();
            if (!stockRows.contains(key)) order.append(key);
            stockRows.insert(key, row);
        }
    }
    // Each category's list of its products is made at its full length.
    for (SoldTotals& category : soldTotals) category.rows.reserve(category.products);
    for (qsizetype at = 0; at < block->rows.size(); ++at)
        soldTotals[block->rows.at(at).category].rows.append(quint32(at));

    QHash<QString, const SoldTotals*> soldByKey;
    QStringList soldOnly;
    for (const SoldTotals& category : soldTotals) {
        soldByKey.insert(category.category, &category);
        if (!stockRows.contains(category.category)) soldOnly.append(category.category);
    }
    // Categories with sales but no active product follow in the order the
    // store sorts text in (its bytes), as the stock rows are.
    std::sort(soldOnly.begin(), soldOnly.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    order += soldOnly;

    StockSummaryFigures figures;
    for (const QString& key : order) {
        StockSummaryCategoryModel category;
        category.categoryId = key;
        if (const auto it = stockRows.constFind(key); it != stockRows.cend()) {
            category.productCount = wholeUnits(it->value(QStringLiteral("product_count")));
            category.totalQuantity = wholeUnits(it->value(QStringLiteral("total_quantity")));
            category.totalCurrentValue = realOrZero(it->value(QStringLiteral("wholesale_value")));
            category.expectedSellValue = realOrZero(it->value(QStringLiteral("default_sell_value")));
        }
        const SoldTotals* totals = soldByKey.value(key);
        category.totalOutputs = totals ? totals->netUnits : 0;
        category.totalHistoricValue = category.totalCurrentValue + (totals ? totals->soldCost : 0.0);
        category.isDeletedProducts = key == deleted;
        if (totals) category.productDetails = SoldProducts(block, totals->rows);

        figures.grandTotalHistoricValue += category.totalHistoricValue;
        figures.grandTotalCurrentValue += category.totalCurrentValue;
        figures.totalExpectedProfit += category.expectedSellValue - category.totalCurrentValue;
        figures.categories.append(std::move(category));
    }
    return figures;
}
