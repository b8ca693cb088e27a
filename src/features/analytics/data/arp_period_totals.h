#pragma once

#include "features/analytics/data/arp_sold_products.h"

#include <QString>

#include <string>
#include <vector>

class SqlOperations;

// The sales and lines of a period, summed as the analytics figures sum
// them. The days the period holds whole come from the totals the store
// keeps per day (and per month for the lines); a day the period cuts, from
// its stored sales. Either way a sale is in the period when its time's
// text lies between the bounds' texts, both included.
namespace ArpPeriodTotals {

// The records of one kind on one date and hour, by one payment method and
// cashier, as the figures' groups name them.
struct SaleGroup {
    QString date;  // yyyy-MM-dd; empty when the time cannot be read
    int hour = 0;  // 0 when the time cannot be read
    int kind = 0;  // 0 a sale, 1 a refund, 2 neither
    QString method;
    QString cashier;
    qint64 records = 0;
    double total = 0;  // a refund's by its absolute amount
    double discount = 0;
};

std::vector<SaleGroup> sales(const SqlOperations& ops, const QString& start, const QString& end);

// The sales less refunds of one product name, under the key the totals
// give the name: its texts are read only if it may rank.
struct NetSold {
    qint64 key = 0;
    double quantity = 0;
    double revenue = 0;
    double cost = 0;
};

// The lines of sales and refunds of a period per product.
struct Products {
    // Per product and name, sales less refunds: the best sellers' figures.
    std::vector<NetSold> net;
    // Per product, the lines of sales alone, of products sold in the period.
    std::vector<ArpSoldProduct> sold;
    double soldCost = 0;      // of the goods on the sales' lines
    double refundedCost = 0;  // of the goods the refunds took back
};

// The names the totals key their lines by, in the order of their
// products' ids: a walk as long as a month's totals, so read on a
// connection of its own beside them.
struct NameOrder {
    struct Name {
        qint64 key = 0;
        std::string productId;
    };
    std::vector<Name> names;
    // The newest key read: a name added after is read with the totals.
    qint64 lastKey = 0;
};
NameOrder nameOrder(const SqlOperations& ops);

// Without `names`, the names are read from `ops` as the totals are.
Products products(const SqlOperations& ops, const QString& start, const QString& end, const NameOrder* names = nullptr);
// Sales less refunds per product name of a calendar month, "yyyy-MM", as
// `products` gives them over the month: the month's totals hold one row a
// name, so neither the names nor their order need reading.
std::vector<NetSold> netOfMonth(const SqlOperations& ops, const QString& month);

// The best sellers of `net`, ranked as ArpSoldProducts::mostSold ranks them.
QList<ProductPerformanceModel> mostSold(const SqlOperations& ops, std::vector<NetSold> net, int limit);

}  // namespace ArpPeriodTotals
