/*
 * Sums sale lines into one entry per product, then turns the entries into ranked product lists and
 * revenue per category. Lines go through sum() first. Its result goes to mostSold(), which needs
 * nothing more from the store, or to a walk over the catalogue that finds category totals and the
 * least sold products in one pass. The walk steps through two lists side by side, so both must be
 * in the same order of ids. A catalogue held in memory can serve several walks, though each still
 * reads the names of the products it lists from the store.
 */
#include "features/analytics/data/arp_sold_products.h"

#include "core/data/sqlite/sql_operations.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <map>
#include <string_view>
#include <unordered_map>

namespace ArpSoldProducts {

namespace {

// Copies nothing, so the view is good only while the bytes it was given stay put. Text from a row
// has to be copied before the statement moves on.
std::string_view view(QByteArrayView bytes) { return {bytes.data(), static_cast<std::size_t>(bytes.size())}; }

struct SoldKey {
    std::string_view id;
    std::string_view name;  // empty when summed by id alone

    bool operator==(const SoldKey&) const = default;
};

struct SoldKeyHash {
    std::size_t operator()(const SoldKey& key) const {
        const std::size_t id = std::hash<std::string_view>{}(key.id);
        // The shifts make the id and the name count differently. A plain xor would give (a, b) and
        // (b, a) the same hash.
        return id ^ (std::hash<std::string_view>{}(key.name) + 0x9e3779b97f4a7c15ULL + (id << 6) + (id >> 2));
    }
};

QString text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

// Expects the columns id, name, quantity, revenue, unit cost and refund flag, in that order.
// Entries come back in the order their products first appeared. With Key::IdAndName, a product
// sold under two names gives two entries.
std::vector<ArpSoldProduct> sum(SqlOperations& ops, const QString& linesSql, const QVariantList& args, Key key) {
    // Most lines of a month bring a product not seen yet: the index points at
    // the entries' own text instead of keeping a copy, and a deque keeps the
    // entries (and that text) in place as more are added.
    std::deque<ArpSoldProduct> sold;
    std::unordered_map<SoldKey, ArpSoldProduct*, SoldKeyHash> index;
    index.reserve(1 << 14);
    ops.forEach(linesSql, args, [&](const SqliteStatement& line) {
        const SoldKey seen{view(line.text(0)), key == Key::IdAndName ? view(line.text(1)) : std::string_view()};
        auto at = index.find(seen);
        if (at == index.end()) {
            ArpSoldProduct& added = sold.emplace_back(ArpSoldProduct{std::string(seen.id), std::string(seen.name)});
            // The key is built again from the entry's own text, because `seen` points into the
            // current row and would dangle after it.
            at = index.emplace(SoldKey{added.id, added.name}, &added).first;
        }
        ArpSoldProduct& product = *at->second;
        const bool refund = line.real(5) == 1;
        // A refund counts as negative whether it was stored with a minus or not. Refunding 2 units
        // for 20 at a unit cost of 6 adds -2 to quantity, -20 to revenue and -12 to cost, the cost
        // taking its sign from the quantity.
        const double quantity = refund ? -std::abs(line.real(2)) : line.real(2);
        product.quantity += quantity;
        product.revenue += refund ? -std::abs(line.real(3)) : line.real(3);
        // A line without a cost adds none, so its whole revenue ends up as profit.
        if (!line.isNull(4)) product.cost += quantity * line.real(4);
    });
    return {std::make_move_iterator(sold.begin()), std::make_move_iterator(sold.end())};
}

ProductPerformanceModel toModel(const ArpSoldProduct& sold) {
    ProductPerformanceModel product;
    product.productId = text(sold.id);
    product.productName = text(sold.name);
    product.quantitySold = static_cast<int>(sold.units());
    product.revenue = sold.revenue;
    product.profit = sold.revenue - sold.cost;
    // Revenue 50 and cost 30 give profit 20 and margin 40. Zero or negative revenue gives margin
    // 0, which also avoids dividing by zero.
    product.profitMargin = sold.revenue > 0 ? product.profit / sold.revenue * 100 : 0;
    return product;
}

QList<ProductPerformanceModel> mostSold(std::vector<ArpSoldProduct> sold, int limit) {
    // Ties fall through to revenue, then id and name, so equal sellers come out in the same order
    // every time; partial_sort alone does not promise that.
    const auto first = [](const ArpSoldProduct& a, const ArpSoldProduct& b) {
        if (a.units() != b.units()) return a.units() > b.units();
        if (a.revenue != b.revenue) return a.revenue > b.revenue;
        return std::tie(a.id, a.name) < std::tie(b.id, b.name);
    };
    // Products whose refunds cancel or exceed their sales go before the limit is applied, so they
    // take no place in the list.
    std::erase_if(sold, [](const ArpSoldProduct& product) { return product.quantity <= 0; });
    // A negative limit means all products, and a limit above the number sold is cut down to it.
    const std::size_t count = limit < 0 ? sold.size() : std::min(sold.size(), static_cast<std::size_t>(limit));
    std::partial_sort(sold.begin(), sold.begin() + static_cast<std::ptrdiff_t>(count), sold.end(), first);
    QList<ProductPerformanceModel> out;
    out.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i) out.append(toModel(sold[i]));
    return out;
}

namespace {

// One pass over the catalogue in the order of its ids beside the sold
// products sorted the same way.
class CatalogueWalk {
public:
    // `sold` should hold one entry per id: only the first of equal ids is matched with the
    // catalogue. m_placed takes its size from m_sold, so m_sold must stay declared before it.
    CatalogueWalk(std::vector<ArpSoldProduct> sold, int fewestLimit, const QString& uncategorised)
        : m_sold(std::move(sold)),
          m_room(fewestLimit < 0 ? SIZE_MAX : static_cast<std::size_t>(fewestLimit)),
          m_none(uncategorised.toStdString()),
          m_placed(m_sold.size(), false) {
        const auto byId = [](const ArpSoldProduct& a, const ArpSoldProduct& b) { return a.id < b.id; };
        if (!std::is_sorted(m_sold.begin(), m_sold.end(), byId)) std::sort(m_sold.begin(), m_sold.end(), byId);
    }

    // The next product of the catalogue; `category` is null when it has none.
    void add(std::string_view id, const std::string_view* category, qint64 row) {
        while (m_next < m_sold.size() && std::string_view(m_sold[m_next].id) < id) ++m_next;
        // Stays null for a product without sales. m_next is not moved past a match, so a following
        // row with the same id finds the same entry.
        const ArpSoldProduct* product = nullptr;
        if (m_next < m_sold.size() && std::string_view(m_sold[m_next].id) == id) {
            product = &m_sold[m_next];
            // A second product of the same id (a text id that is
            // NULL) counts its lines once, as its first did.
            if (!m_placed[m_next]) {
                m_placed[m_next] = true;
                const std::string_view named = category ? *category : std::string_view(m_none);
                auto at = m_totals.find(named);
                if (at == m_totals.end()) at = m_totals.emplace(std::string(named), 0.0).first;
                at->second += product->revenue;
            }
        }
        // Checked only after the totals are updated, so a walk with no room still gives full
        // category figures.
        if (m_room == 0) return;
        const qint64 units = product ? product->units() : 0;
        if (m_kept.size() == m_room) {
            const Kept& last = m_kept.front();
            // The front is the kept product that sold most. With room for 2 and units 0 and 5
            // kept, a product with 3 replaces the 5, while one with 7 is turned away.
            if (std::tie(units, id) >= std::tie(last.units, last.id)) return;
            std::pop_heap(m_kept.begin(), m_kept.end(), before);
            m_kept.pop_back();
        }
        m_kept.push_back({units, std::string(id), row, product});
        std::push_heap(m_kept.begin(), m_kept.end(), before);
    }

    // Call once, after the last add(): it adds the leftover revenue to the totals and sorts
    // m_kept, which is no longer a heap afterwards.
    CatalogueFigures finish(SqlOperations& ops) {
        // Lines of products no longer in the catalogue.
        for (std::size_t i = 0; i < m_sold.size(); ++i)
            if (!m_placed[i]) m_totals[m_none] += m_sold[i].revenue;

        CatalogueFigures out;
        std::vector<std::pair<std::string, double>> ranked(m_totals.begin(), m_totals.end());
        // The map hands the categories over by name, and the stable sort keeps that order among
        // equal totals.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        for (const auto& [category, total] : ranked) out.categories.add(text(category), total);

        std::sort_heap(m_kept.begin(), m_kept.end(), before);
        out.fewest.reserve(static_cast<qsizetype>(m_kept.size()));
        for (const Kept& k : m_kept) {
            ArpSoldProduct row = k.sold ? *k.sold : ArpSoldProduct{};
            row.id = k.id;
            // Names are read only for the products listed, and by rowid, since an id may not be
            // unique.
            const QVariant name =
                ops.scalar(QStringLiteral("SELECT name FROM products WHERE rowid = ?"), {QVariant::fromValue(k.row)});
            row.name = name.toString().toStdString();
            out.fewest.append(toModel(row));
        }
        return out;
    }

private:
    // The products kept so far, the one that would go next at the front.
    struct Kept {
        qint64 units;
        std::string id;
        qint64 row;
        // Points into m_sold, which must not change after the constructor; null when nothing was
        // sold.
        const ArpSoldProduct* sold;
    };
    // The heap calls and the final sort must all use this same order.
    static bool before(const Kept& a, const Kept& b) { return std::tie(a.units, a.id) < std::tie(b.units, b.id); }

    std::vector<ArpSoldProduct> m_sold;
    std::size_t m_room;
    std::string m_none;
    // Each category's total is added up in the order of the products' ids.
    std::map<std::string, double, std::less<>> m_totals;
    std::vector<bool> m_placed;
    // Only moves forward, so add() has to be called with ids in ascending order.
    std::size_t m_next = 0;
    std::vector<Kept> m_kept;
};

// Without the ORDER BY, a walk would pass over sold products, count them as unsold and put their
// revenue under no category.
const QString kCatalogueSql = QStringLiteral("SELECT id, category_id, rowid FROM products ORDER BY id");

}  // namespace

CatalogueFigures fromCatalogue(SqlOperations& ops, std::vector<ArpSoldProduct> sold, int fewestLimit,
                               const QString& uncategorised) {
    CatalogueWalk walk(std::move(sold), fewestLimit, uncategorised);
    ops.forEach(kCatalogueSql, {}, [&](const SqliteStatement& row) {
        const std::string_view category = row.isNull(1) ? std::string_view() : view(row.text(1));
        walk.add(view(row.text(0)), row.isNull(1) ? nullptr : &category, qint64(row.real(2)));
    });
    return walk.finish(ops);
}

Catalogue readCatalogue(SqlOperations& ops) {
    Catalogue catalogue;
    // With positive rowids the highest is at least the number of rows. An empty table gives NULL,
    // which becomes 0.
    catalogue.products.reserve(
        static_cast<std::size_t>(ops.scalar(QStringLiteral("SELECT MAX(rowid) FROM products")).toLongLong()));
    std::map<std::string, int, std::less<>> numbered;
    ops.forEach(kCatalogueSql, {}, [&](const SqliteStatement& row) {
        int category = -1;
        if (!row.isNull(1)) {
            const std::string_view name = view(row.text(1));
            auto at = numbered.find(name);
            if (at == numbered.end()) {
                // The number is the list's size before the name is appended, hence the name's
                // position in it. Products in categories b, a, b get 0, 1, 0.
                at = numbered.emplace(std::string(name), int(catalogue.categories.size())).first;
                catalogue.categories.emplace_back(name);
            }
            category = at->second;
        }
        catalogue.products.push_back({std::string(view(row.text(0))), category, qint64(row.real(2))});
    });
    return catalogue;
}

// Gives the walk the same input from memory. The products must still be in the order they were
// read in.
CatalogueFigures fromCatalogue(SqlOperations& ops, const Catalogue& catalogue, std::vector<ArpSoldProduct> sold,
                               int fewestLimit, const QString& uncategorised) {
    CatalogueWalk walk(std::move(sold), fewestLimit, uncategorised);
    for (const Catalogue::Product& product : catalogue.products) {
        const std::string_view category = product.category < 0
                                              ? std::string_view()
                                              : std::string_view(catalogue.categories[std::size_t(product.category)]);
        walk.add(product.id, product.category < 0 ? nullptr : &category, product.row);
    }
    return walk.finish(ops);
}

QList<ProductPerformanceModel> fewestSold(SqlOperations& ops, const std::vector<ArpSoldProduct>& sold, int limit) {
    // Zero skips reading the catalogue altogether; a negative limit lists all of it.
    if (limit == 0) return {};
    return fromCatalogue(ops, sold, limit, {}).fewest;
}

ArpAmounts<QString> byCategory(SqlOperations& ops, const std::vector<ArpSoldProduct>& sold,
                               const QString& uncategorised) {
    // A limit of 0 keeps no products, so no names are looked up.
    return fromCatalogue(ops, sold, 0, uncategorised).categories;
}

}  // namespace ArpSoldProducts
