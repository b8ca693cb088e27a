#include "features/analytics/data/arp_sold_products.h"

#include "core/data/sqlite/sql_operations.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace ArpSoldProducts {

namespace {

std::string_view view(QByteArrayView bytes) { return {bytes.data(), static_cast<std::size_t>(bytes.size())}; }

struct SoldKey {
    std::string_view id;
    std::string_view name;  // empty when summed by id alone

    bool operator==(const SoldKey&) const = default;
};

struct SoldKeyHash {
    std::size_t operator()(const SoldKey& key) const {
        const std::size_t id = std::hash<std::string_view>{}(key.id);
        return id ^ (std::hash<std::string_view>{}(key.name) + 0x9e3779b97f4a7c15ULL + (id << 6) + (id >> 2));
    }
};

QString text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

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
            at = index.emplace(SoldKey{added.id, added.name}, &added).first;
        }
        ArpSoldProduct& product = *at->second;
        const bool refund = line.real(5) == 1;
        const double quantity = refund ? -std::abs(line.real(2)) : line.real(2);
        product.quantity += quantity;
        product.revenue += refund ? -std::abs(line.real(3)) : line.real(3);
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
    product.profitMargin = sold.revenue > 0 ? product.profit / sold.revenue * 100 : 0;
    return product;
}

QList<ProductPerformanceModel> mostSold(std::vector<ArpSoldProduct> sold, int limit) {
    const auto first = [](const ArpSoldProduct& a, const ArpSoldProduct& b) {
        if (a.units() != b.units()) return a.units() > b.units();
        if (a.revenue != b.revenue) return a.revenue > b.revenue;
        return std::tie(a.id, a.name) < std::tie(b.id, b.name);
    };
    std::erase_if(sold, [](const ArpSoldProduct& product) { return product.quantity <= 0; });
    const std::size_t count = limit < 0 ? sold.size() : std::min(sold.size(), static_cast<std::size_t>(limit));
    std::partial_sort(sold.begin(), sold.begin() + static_cast<std::ptrdiff_t>(count), sold.end(), first);
    QList<ProductPerformanceModel> out;
    out.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i) out.append(toModel(sold[i]));
    return out;
}

QList<ProductPerformanceModel> fewestSold(SqlOperations& ops, const std::vector<ArpSoldProduct>& sold, int limit) {
    std::unordered_map<std::string_view, const ArpSoldProduct*> byId;
    byId.reserve(sold.size());
    for (const auto& product : sold) byId.emplace(product.id, &product);

    // The products kept so far, the one that would go next at the front.
    struct Kept {
        qint64 units;
        std::string id;
        std::string name;
        const ArpSoldProduct* sold;
    };
    const auto before = [](const Kept& a, const Kept& b) { return std::tie(a.units, a.id) < std::tie(b.units, b.id); };
    std::vector<Kept> kept;
    const std::size_t room = limit < 0 ? SIZE_MAX : static_cast<std::size_t>(limit);
    if (room == 0) return {};
    ops.forEach(QStringLiteral("SELECT id, name FROM products"), {}, [&](const SqliteStatement& row) {
        const std::string_view id = view(row.text(0));
        const auto found = byId.find(id);
        const ArpSoldProduct* product = found == byId.end() ? nullptr : found->second;
        const qint64 units = product ? product->units() : 0;
        if (kept.size() == room) {
            const Kept& last = kept.front();
            if (std::tie(units, id) >= std::tie(last.units, last.id)) return;
            std::pop_heap(kept.begin(), kept.end(), before);
            kept.pop_back();
        }
        kept.push_back({units, std::string(id), std::string(view(row.text(1))), product});
        std::push_heap(kept.begin(), kept.end(), before);
    });
    std::sort_heap(kept.begin(), kept.end(), before);

    QList<ProductPerformanceModel> out;
    out.reserve(static_cast<qsizetype>(kept.size()));
    for (const Kept& k : kept) {
        ArpSoldProduct row = k.sold ? *k.sold : ArpSoldProduct{};
        row.id = k.id;
        row.name = k.name;
        out.append(toModel(row));
    }
    return out;
}

ArpAmounts<QString> byCategory(SqlOperations& ops, const std::vector<ArpSoldProduct>& sold,
                               const QString& uncategorised) {
    std::unordered_map<std::string_view, const ArpSoldProduct*> unplaced;
    unplaced.reserve(sold.size());
    for (const auto& product : sold) unplaced.emplace(product.id, &product);

    const std::string none = uncategorised.toStdString();
    std::unordered_map<std::string, double> totals;
    ops.forEach(QStringLiteral("SELECT id, category_id FROM products"), {}, [&](const SqliteStatement& row) {
        const auto found = unplaced.find(view(row.text(0)));
        if (found == unplaced.end()) return;
        totals[row.isNull(1) ? none : std::string(view(row.text(1)))] += found->second->revenue;
        unplaced.erase(found);
    });
    // Lines of products no longer in the catalogue.
    for (const auto& [id, product] : unplaced) totals[none] += product->revenue;

    std::vector<std::pair<std::string, double>> ranked(totals.begin(), totals.end());
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    ArpAmounts<QString> out;
    for (const auto& [category, total] : ranked) out.add(text(category), total);
    return out;
}

}  // namespace ArpSoldProducts
