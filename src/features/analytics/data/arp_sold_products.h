#pragma once

#include "features/analytics/data/arp_models.h"
#include "shared/business_day/daily_report.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <string>
#include <vector>

class SqlOperations;

// The sold lines of a set of sales summed per product, in memory. A month
// of a busy store is a quarter of a million lines: summing them here as
// they stream by takes about half the time of having SQLite sort them into
// groups, and placing them in categories with one pass over the catalogue
// beats looking up each line's product.
struct ArpSoldProduct {
    std::string id;    // UTF-8, compared byte by byte as SQLite compares text
    std::string name;  // empty when the products are summed by id alone
    double quantity = 0;
    double revenue = 0;
    double cost = 0;

    // Whole units, as the figures show them: 2.5 + 0.4 units are 2.
    qint64 units() const { return static_cast<qint64>(quantity); }
};

namespace ArpSoldProducts {

enum class Key { IdAndName, Id };

// `linesSql` gives one row per line: product id, product name, quantity,
// line total, unit cost and whether the line is a refund's, which takes
// its units, revenue and cost back. With `Key::IdAndName` a product whose
// lines carry two names is two entries.
std::vector<ArpSoldProduct> sum(SqlOperations& ops, const QString& linesSql, const QVariantList& args, Key key);

ProductPerformanceModel toModel(const ArpSoldProduct& sold);

// Most units first, then most revenue; at most `limit` (all when negative).
// A product its refunds took back as much of as was sold is left out.
QList<ProductPerformanceModel> mostSold(std::vector<ArpSoldProduct> sold, int limit);

// What the catalogue adds to the sold products, from one walk of its ids in
// order beside `sold` sorted the same way: no product looked up one by one.
struct CatalogueFigures {
    // Line totals per category of the product, largest first; lines whose
    // product is gone or has no category fall under the uncategorised name.
    ArpAmounts<QString> categories;
    // Every product of the catalogue, active or not, fewest units first;
    // those never sold count 0.
    QList<ProductPerformanceModel> fewest;
};

// `sold` is summed by id; `fewestLimit` bounds the fewest sold (all when
// negative).
CatalogueFigures fromCatalogue(SqlOperations& ops, std::vector<ArpSoldProduct> sold, int fewestLimit,
                               const QString& uncategorised);

// The catalogue as that walk reads it, in the order of the ids: read on a
// connection of its own while the sold lines are summed on another, it
// takes the walk off the time a load waits for.
struct Catalogue {
    struct Product {
        std::string id;
        int category = -1;  // into `categories`; -1 when it has none
        qint64 row = 0;
    };
    std::vector<Product> products;
    // Each category a product names, once: a store has a few dozen.
    std::vector<std::string> categories;
};
Catalogue readCatalogue(SqlOperations& ops);
// As above over a catalogue read before; the fewest sold's names are read
// from `ops`.
CatalogueFigures fromCatalogue(SqlOperations& ops, const Catalogue& catalogue, std::vector<ArpSoldProduct> sold,
                               int fewestLimit, const QString& uncategorised);

// Either half of the above alone.
QList<ProductPerformanceModel> fewestSold(SqlOperations& ops, const std::vector<ArpSoldProduct>& sold, int limit);
ArpAmounts<QString> byCategory(SqlOperations& ops, const std::vector<ArpSoldProduct>& sold,
                               const QString& uncategorised);

}  // namespace ArpSoldProducts
