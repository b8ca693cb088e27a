#include "features/analytics/data/arp_period_totals.h"

#include "core/data/sqlite/sqlite_manager.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace ArpPeriodTotals {

namespace {

std::string_view view(QByteArrayView bytes) { return {bytes.data(), std::size_t(bytes.size())}; }

// The smallest text above every text that starts with `prefix` (an ASCII
// day or month): "2025-03-09" gives "2025-03-0:".
QString after(const QString& prefix) {
    QString next = prefix;
    if (!next.isEmpty()) next[next.size() - 1] = QChar(next.back().unicode() + 1);
    return next;
}

// Where a period's sales are read from. Keys are days ("yyyy-MM-dd") and
// months ("yyyy-MM") as the totals name them; every range is [from, to).
struct Range {
    QString from;
    QString to;
    bool isEmpty() const { return from >= to; }
};

struct Plan {
    bool empty = false;
    QString start;
    QString end;
    // Days whose totals count whole.
    Range days;
    // Times of the sales read one by one: the part of a day the period cuts.
    QList<Range> times;
    // For the lines: whole months from the month totals, and the days of
    // the months the period cuts.
    Range months;
    QList<Range> lineDays;
};

bool any(const SqlOperations& ops, const QString& sql, const QString& from, const QString& to) {
    return ops.scalar(sql, {from, to}).isValid();
}

Plan plan(const SqlOperations& ops, const QString& start, const QString& end) {
    Plan p;
    p.start = start;
    p.end = end;
    if (start > end) {
        p.empty = true;
        return p;
    }
    const QString firstDay = start.left(10), lastDay = end.left(10);
    // A bound that leaves none of its day's stored times out takes the day whole.
    const QString timesBetween = QStringLiteral("SELECT 1 FROM sales WHERE created_at >= ? AND created_at < ? LIMIT 1");
    const QString timesAfter = QStringLiteral("SELECT 1 FROM sales WHERE created_at > ? AND created_at < ? LIMIT 1");
    const bool firstWhole = !any(ops, timesBetween, firstDay, start);
    const bool lastWhole = !any(ops, timesAfter, end, after(lastDay));
    p.days = {firstWhole ? firstDay : after(firstDay), lastWhole ? after(lastDay) : lastDay};
    if (!firstWhole) p.times.append({firstDay, after(firstDay)});
    if (!lastWhole && (lastDay != firstDay || firstWhole)) p.times.append({lastDay, after(lastDay)});

    // A month counts whole when no stored day of it lies outside the days.
    const QString firstMonth = firstDay.left(7), lastMonth = lastDay.left(7);
    const QString daysBetween = QStringLiteral("SELECT 1 FROM derived_sales_days WHERE day >= ? AND day < ? LIMIT 1");
    const QString daysAfter = QStringLiteral("SELECT 1 FROM derived_sales_days WHERE day > ? AND day < ? LIMIT 1");
    const bool firstMonthWhole = firstWhole && !any(ops, daysBetween, firstMonth, firstDay);
    const bool lastMonthWhole = lastWhole && !any(ops, daysAfter, lastDay, after(lastMonth));
    if (firstMonth == lastMonth) {
        if (firstMonthWhole && lastMonthWhole) p.months = {firstMonth, after(firstMonth)};
        else p.lineDays.append(p.days);
        return p;
    }
    p.months = {firstMonthWhole ? firstMonth : after(firstMonth), lastMonthWhole ? after(lastMonth) : lastMonth};
    if (!firstMonthWhole) p.lineDays.append({p.days.from, after(firstMonth)});
    if (!lastMonthWhole) p.lineDays.append({lastMonth, p.days.to});
    return p;
}

// The times of `range` that the period holds.
QString cutWhere() { return QStringLiteral("s.created_at >= ? AND s.created_at < ? AND s.created_at BETWEEN ? AND ?"); }
QVariantList cutArgs(const Plan& p, const Range& range) { return {range.from, range.to, p.start, p.end}; }

// The texts a column read lately, handed out again without decoding them anew.
class TextCache {
public:
    QString of(QByteArrayView bytes) {
        for (std::size_t i = 0; i < m_seen.size(); ++i) {
            if (m_seen[i].first != bytes) continue;
            if (i > 0) std::swap(m_seen[i], m_seen[0]);
            return m_seen[0].second;
        }
        QString decoded = QString::fromUtf8(bytes.data(), bytes.size());
        if (m_seen.size() == kSize) m_seen.pop_back();
        m_seen.insert(m_seen.begin(), {QByteArray(bytes.data(), bytes.size()), decoded});
        return decoded;
    }

private:
    static constexpr std::size_t kSize = 8;
    std::vector<std::pair<QByteArray, QString>> m_seen;
};

// The sums of one product name's lines, under the key the totals give it;
// one cache line each, so a look-up by key touches one line.
struct alignas(64) KeyFigures {
    qint64 soldLines = 0;
    double soldQty = 0;
    double soldRevenue = 0;
    double soldCost = 0;
    qint64 refundedLines = 0;
    double refundedQty = 0;
    double refundedRevenue = 0;
    double refundedCost = 0;
};

// The rows of the product totals (key, then the eight figures from
// `first`), added up per key. Keys are numbered from 1 as names are first
// sold, so most fit a plain array.
class KeySums {
public:
    void add(const SqliteStatement& row, int first) {
        const qint64 key = qint64(row.real(first - 1));
        KeyFigures& f = at(key);
        f.soldLines += qint64(row.real(first));
        f.soldQty += row.real(first + 1);
        f.soldRevenue += row.real(first + 2);
        f.soldCost += row.real(first + 3);
        f.refundedLines += qint64(row.real(first + 4));
        f.refundedQty += row.real(first + 5);
        f.refundedRevenue += row.real(first + 6);
        f.refundedCost += row.real(first + 7);
    }
    const KeyFigures* find(qint64 key) const {
        if (key >= 0 && key < qint64(m_dense.size()))
            return m_seen[std::size_t(key)] ? &m_dense[std::size_t(key)] : nullptr;
        const auto found = m_sparse.find(key);
        return found == m_sparse.end() ? nullptr : &found->second;
    }
    bool isEmpty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    // Room for the keys up to `last` at once: a month's rows bring nearly
    // every key in turn, and growing as they come copies the sums over and over.
    void reserve(qint64 last) {
        const qint64 size = std::clamp<qint64>(last + 1, 0, kDenseLimit);
        if (size <= qint64(m_dense.size())) return;
        m_dense.resize(std::size_t(size));
        m_seen.resize(std::size_t(size));
    }

    // Some of the keys, handed back in the order of the keys.
    class Marks {
    public:
        explicit Marks(const KeySums& sums) : m_sums(sums), m_dense(sums.m_dense.size(), false) {}
        void mark(qint64 key) {
            if (key >= 0 && key < qint64(m_dense.size())) m_dense[std::size_t(key)] = true;
            else m_sparse.push_back(key);
        }
        template <class Visit>
        void forEach(Visit visit) {
            std::sort(m_sparse.begin(), m_sparse.end());
            const auto firstAbove = std::lower_bound(m_sparse.begin(), m_sparse.end(), qint64(0));
            for (auto key = m_sparse.begin(); key != firstAbove; ++key) visit(*m_sums.find(*key));
            for (std::size_t key = 0; key < m_dense.size(); ++key)
                if (m_dense[key]) visit(m_sums.m_dense[key]);
            for (auto key = firstAbove; key != m_sparse.end(); ++key) visit(*m_sums.find(*key));
        }

    private:
        const KeySums& m_sums;
        std::vector<bool> m_dense;
        std::vector<qint64> m_sparse;
    };
    Marks marks() const { return Marks(*this); }

private:
    static constexpr qint64 kDenseLimit = 1 << 24;

    KeyFigures& at(qint64 key) {
        if (key < 0 || key >= kDenseLimit) {
            auto [it, added] = m_sparse.try_emplace(key);
            m_count += added ? 1 : 0;
            return it->second;
        }
        const auto index = std::size_t(key);
        if (index >= m_dense.size()) {
            m_dense.resize(std::max(index + 1, m_dense.size() * 2));
            m_seen.resize(m_dense.size());
        }
        if (!m_seen[index]) {
            m_seen[index] = true;
            ++m_count;
        }
        return m_dense[index];
    }

    std::vector<KeyFigures> m_dense;
    std::vector<bool> m_seen;
    std::unordered_map<qint64, KeyFigures> m_sparse;
    std::size_t m_count = 0;
};

const QString kFigures = QStringLiteral(
    "product_key, sold_lines, sold_qty, sold_revenue, sold_cost, refunded_lines, refunded_qty, refunded_revenue, "
    "refunded_cost");

// The lines of sales per product and name, and per product, the products
// in the order of their ids, as the catalogue is walked beside them.
const QString kNamesInIdOrder = QStringLiteral("SELECT key, product_id FROM derived_product_names ORDER BY product_id");

// The names of `ops`, or those of `order` with any `ops` holds beyond it,
// in the order of the products' ids: (key, product id) each.
template <class Visit>
void eachName(const SqlOperations& ops, const NameOrder* order, Visit visit) {
    if (!order) {
        ops.forEach(kNamesInIdOrder, {},
                    [&](const SqliteStatement& row) { visit(qint64(row.real(0)), view(row.text(1))); });
        return;
    }
    // Names are only ever added, each under a key above the last: those
    // added since the order was read are the keys above its last.
    std::vector<NameOrder::Name> added;
    ops.forEach(QStringLiteral("SELECT key, product_id FROM derived_product_names WHERE key > ?"), {order->lastKey},
                [&](const SqliteStatement& row) {
                    added.push_back({qint64(row.real(0)), std::string(view(row.text(1)))});
                });
    std::stable_sort(added.begin(), added.end(),
                     [](const NameOrder::Name& a, const NameOrder::Name& b) { return a.productId < b.productId; });
    auto next = added.cbegin();
    for (const NameOrder::Name& name : order->names) {
        for (; next != added.cend() && next->productId < name.productId; ++next) visit(next->key, next->productId);
        visit(name.key, name.productId);
    }
    for (; next != added.cend(); ++next) visit(next->key, next->productId);
}

Products named(const SqlOperations& ops, const KeySums& sums, const NameOrder* order) {
    Products out;
    if (sums.isEmpty()) return out;
    // A month of a supermarket sells tens of thousands of products: room
    // for all of them at once rather than copying them over as they come.
    out.net.reserve(sums.size());
    out.sold.reserve(sums.size());
    // The names of one product with sales, added up in the order of their keys.
    struct Part {
        qint64 key;
        const KeyFigures* figures;
    };
    std::vector<Part> parts;
    struct Named {
        qint64 key = 0;
        const KeyFigures* figures = nullptr;
        std::string id;
    };
    const auto addSold = [&] {
        if (parts.empty()) return;
        if (parts.size() > 1)
            std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.key < b.key; });
        ArpSoldProduct& sold = out.sold.back();
        for (const Part& part : parts) {
            sold.quantity += part.figures->soldQty;
            sold.revenue += part.figures->soldRevenue;
            sold.cost += part.figures->soldCost;
        }
        parts.clear();
    };
    // The names come in the order of their products' ids from the names'
    // own index, so the products need no sorting here. A name's own text
    // is left in the store: the few best sellers read theirs later.
    KeySums::Marks named = sums.marks();
    const auto take = [&](const Named& name) {
        const KeyFigures* f = name.figures;
        if (f->soldLines + f->refundedLines <= 0) return;
        out.net.push_back({name.key, f->soldQty - f->refundedQty, f->soldRevenue - f->refundedRevenue,
                           f->soldCost - f->refundedCost});
        if (f->soldLines <= 0) return;
        if (out.sold.empty() || out.sold.back().id != name.id) {
            addSold();
            out.sold.push_back({name.id, {}, 0, 0, 0});
        }
        parts.push_back({name.key, f});
    };
    // The keys come in the ids' order, not their own: each name's sums are a
    // miss in megabytes of them. The names are taken a batch at a time and
    // their sums fetched as they come, so the misses overlap instead of each
    // waiting for the last.
    constexpr std::size_t kBatch = 64;
    std::vector<Named> batch(kBatch);
    std::size_t pending = 0;
    const auto takeBatch = [&] {
        for (std::size_t i = 0; i < pending; ++i) take(batch[i]);
        pending = 0;
    };
    eachName(ops, order, [&](qint64 key, std::string_view id) {
        const KeyFigures* f = sums.find(key);
        if (!f) return;
        __builtin_prefetch(f);
        named.mark(key);
        Named& name = batch[pending++];
        name.key = key;
        name.figures = f;
        name.id.assign(id);
        if (pending == kBatch) takeBatch();
    });
    takeBatch();
    addSold();
    // The costs are added in the order of the keys, as they always were.
    named.forEach([&](const KeyFigures& f) {
        out.soldCost += f.soldCost;
        out.refundedCost += f.refundedCost;
    });
    return out;
}

// The sums of the keys the store has named so far.
KeySums keySums(const SqlOperations& ops) {
    KeySums sums;
    sums.reserve(ops.scalar(QStringLiteral("SELECT MAX(key) FROM derived_product_names")).toLongLong());
    return sums;
}

}  // namespace

std::vector<SaleGroup> sales(const SqlOperations& ops, const QString& start, const QString& end) {
    const Plan p = plan(ops, start, end);
    std::vector<SaleGroup> out;
    if (p.empty) return out;
    // A year holds tens of thousands of groups over a few hundred dates, a
    // few payment methods and cashiers: each text is made once and shared.
    TextCache dates, methods, cashiers;
    const auto add = [&](const SqliteStatement& row) {
        out.push_back({dates.of(row.text(1)), int(row.real(2)), int(row.real(3)), methods.of(row.text(4)),
                       cashiers.of(row.text(5)), qint64(row.real(6)), row.real(7), row.real(8)});
    };
    if (!p.days.isEmpty())
        ops.forEach(QStringLiteral("SELECT day, date, hour, kind, method, cashier, records, total, discount "
                                   "FROM derived_sales_days WHERE day >= ? AND day < ?"),
                    {p.days.from, p.days.to}, add);
    for (const Range& cut : p.times) ops.forEach(SqliteManager::saleTotalsSql(cutWhere()), cutArgs(p, cut), add);
    return out;
}

NameOrder nameOrder(const SqlOperations& ops) {
    NameOrder order;
    // Keys count up from 1 and names never go: room for them all at once.
    order.names.reserve(
        std::size_t(ops.scalar(QStringLiteral("SELECT MAX(key) FROM derived_product_names")).toLongLong()));
    ops.forEach(kNamesInIdOrder, {}, [&](const SqliteStatement& row) {
        const qint64 key = qint64(row.real(0));
        order.names.push_back({key, std::string(view(row.text(1)))});
        order.lastKey = std::max(order.lastKey, key);
    });
    return order;
}

Products products(const SqlOperations& ops, const QString& start, const QString& end, const NameOrder* names) {
    const Plan p = plan(ops, start, end);
    if (p.empty) return {};
    KeySums sums = keySums(ops);
    // The totals' rows start with the key; the lines worked out afresh, with their day.
    const auto kept = [&](const SqliteStatement& row) { sums.add(row, 1); };
    const auto cut = [&](const SqliteStatement& row) { sums.add(row, 2); };
    if (!p.months.isEmpty())
        ops.forEach(
            QStringLiteral("SELECT %1 FROM derived_product_months WHERE month >= ? AND month < ?").arg(kFigures),
            {p.months.from, p.months.to}, kept);
    for (const Range& days : p.lineDays) {
        if (days.isEmpty()) continue;
        ops.forEach(QStringLiteral("SELECT %1 FROM derived_product_days WHERE day >= ? AND day < ?").arg(kFigures),
                    {days.from, days.to}, kept);
    }
    for (const Range& part : p.times) ops.forEach(SqliteManager::productTotalsSql(cutWhere()), cutArgs(p, part), cut);
    return named(ops, sums, names);
}

std::vector<NetSold> netOfMonth(const SqlOperations& ops, const QString& month) {
    std::vector<NetSold> net;
    ops.forEach(QStringLiteral("SELECT %1 FROM derived_product_months WHERE month = ?").arg(kFigures), {month},
                [&](const SqliteStatement& row) {
                    // Added to nothing first, as the sums of a period are: a
                    // stored -0 comes out as +0 there too.
                    KeyFigures f;
                    f.soldLines += qint64(row.real(1));
                    f.soldQty += row.real(2);
                    f.soldRevenue += row.real(3);
                    f.soldCost += row.real(4);
                    f.refundedLines += qint64(row.real(5));
                    f.refundedQty += row.real(6);
                    f.refundedRevenue += row.real(7);
                    f.refundedCost += row.real(8);
                    if (f.soldLines + f.refundedLines <= 0) return;
                    net.push_back({qint64(row.real(0)), f.soldQty - f.refundedQty, f.soldRevenue - f.refundedRevenue,
                                   f.soldCost - f.refundedCost});
                });
    return net;
}

QList<ProductPerformanceModel> mostSold(const SqlOperations& ops, std::vector<NetSold> net, int limit) {
    std::erase_if(net, [](const NetSold& product) { return product.quantity <= 0; });
    const std::size_t count = limit < 0 ? net.size() : std::min(net.size(), std::size_t(limit));
    if (count == 0) return {};
    // Ranked by units and revenue alone, the last that makes the list marks
    // which may rank: those level with it are told apart by their texts.
    const auto ahead = [](const NetSold& a, const NetSold& b) {
        const qint64 unitsA = qint64(a.quantity), unitsB = qint64(b.quantity);
        if (unitsA != unitsB) return unitsA > unitsB;
        return a.revenue > b.revenue;
    };
    if (count < net.size()) {
        std::nth_element(net.begin(), net.begin() + std::ptrdiff_t(count - 1), net.end(), ahead);
        const NetSold last = net[count - 1];
        net.erase(std::partition(net.begin(), net.end(), [&](const NetSold& n) { return !ahead(last, n); }), net.end());
    }
    std::unordered_map<qint64, const NetSold*> byKey;
    byKey.reserve(net.size());
    for (const NetSold& product : net) byKey.emplace(product.key, &product);
    std::vector<ArpSoldProduct> named;
    named.reserve(net.size());
    // A few keys a statement, so a long list stays a short text.
    constexpr std::size_t kKeysAtOnce = 500;
    for (std::size_t first = 0; first < net.size(); first += kKeysAtOnce) {
        QStringList keys;
        for (std::size_t i = first; i < std::min(net.size(), first + kKeysAtOnce); ++i)
            keys << QString::number(net[i].key);
        ops.forEach(QStringLiteral("SELECT key, product_id, product_name FROM derived_product_names WHERE key IN (%1)")
                        .arg(keys.join(QLatin1Char(','))),
                    {}, [&](const SqliteStatement& row) {
                        const NetSold& product = *byKey.at(qint64(row.real(0)));
                        named.push_back({std::string(view(row.text(1))), std::string(view(row.text(2))),
                                         product.quantity, product.revenue, product.cost});
                    });
    }
    return ArpSoldProducts::mostSold(std::move(named), limit);
}

}  // namespace ArpPeriodTotals
