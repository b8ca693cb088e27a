/*
 * Reads the analytics figures through m_read, which hands a callback the SqlOperations to query
 * with; attempt wraps that call and turns a thrown std::exception into a failed Result. Period
 * operations get sale groups from salesOf or product sums from productsOf and fold them in memory,
 * and getPeriodFigures uses the same folds, so a figure is worked out alike whether asked alone or
 * with the others. Business-day operations select by shift_id instead, with SQL built around
 * saleCondition. The folds touch no database, while helpers that take ops must run inside the
 * callback.
 */
#include "features/analytics/data/arp_repository_impl.h"

#include "core/error/exceptions.h"
#include "core/logging/crash_logger.h"
#include "core/logging/file_logger.h"
#include "core/utils/clock.h"
#include "core/utils/variant_kind.h"
#include "features/analytics/data/arp_period_totals.h"
#include "features/analytics/data/arp_sold_products.h"
#include "shared/business_day/sales_figures.h"

#include <QDate>

#include <cmath>
#include <future>
#include <map>

namespace {

using VariantKind::isNull;

// Every query names the sale `s`, so one condition serves the queries on
// sales alone and those that join lines to their sale.
QString saleCondition(ArpRepositoryImpl::SaleScope scope) {
    // The arguments bound to the query must match the scope's placeholders in number and order:
    // two bounds for Period, two bounds and then the "yyyy-MM" text for Month, one id for
    // BusinessDay.
    switch (scope) {
        case ArpRepositoryImpl::SaleScope::Period:
            return QStringLiteral("s.created_at BETWEEN ? AND ?");
        case ArpRepositoryImpl::SaleScope::Month:
            // The bounds let the time index find the month; strftime keeps out
            // texts in that range that are not times of the month.
            return QStringLiteral("s.created_at >= ? AND s.created_at < ? AND strftime('%Y-%m', s.created_at) = ?");
        case ArpRepositoryImpl::SaleScope::BusinessDay:
            return QStringLiteral("s.shift_id = ?");
    }
    // Only a value outside the enum gets here; the constant 0 is false in SQL, so such a query
    // selects no sale rather than every sale.
    return QStringLiteral("0");
}

// The figures of the sales, refunds and notes of a scope; a business day
// takes its notes by its id, and by its hours for those that carry no day.
FigureScope figureScope(const SqlOperations& ops, ArpRepositoryImpl::SaleScope scope, const QVariantList& args) {
    // QList::value(0) yields an invalid variant when the list is empty, so a missing id becomes an
    // empty string here where at(0) would assert.
    if (scope == ArpRepositoryImpl::SaleScope::BusinessDay)
        return FigureScope::businessDay(ops, args.value(0).toString());
    // The notes get the sales' condition with only the alias changed, so the same args fit both
    // queries. This works as long as the conditions of the other scopes name no column but
    // created_at, which both tables need to have.
    QString notes = saleCondition(scope);
    notes.replace(QStringLiteral("s.created_at"), QStringLiteral("n.created_at"));
    return {saleCondition(scope), args, notes, args};
}

// One row per line of a scope, as the per-product sums read them. Category
// and slow-mover figures count the lines of sales only; the best sellers
// also those of refunds, which take back what they returned.
enum class Lines { Sold, NetOfRefunds };
// The refund filter is written into the text and not bound, so the only placeholders are those of
// the scope's condition, which comes last. A sale whose is_refund is NULL or some other number
// passes neither filter, and a sale without lines gives no row because of the inner join.
QString linesSql(ArpRepositoryImpl::SaleScope scope, Lines lines) {
    return QStringLiteral(
               "SELECT si.product_id, si.product_name, si.quantity, si.subtotal, si.wholesale_price, "
               "s.is_refund FROM sales s JOIN sale_items si ON si.sale_id = s.id WHERE ") +
           (lines == Lines::Sold ? QStringLiteral("s.is_refund = 0 AND ")
                                 : QStringLiteral("s.is_refund IN (0, 1) AND ")) +
           saleCondition(scope);
}

}  // namespace

// The key the sales are summed by, and the names of the two columns.
struct ArpRepositoryImpl::Grouping {
    // All three are spliced into the SQL as they stand, not bound as values, so they have to be
    // fixed expressions and names and never come from input.
    QString key;
    QString keyName;
    QString totalName;
};

namespace {

using Grouping = ArpRepositoryImpl::Grouping;

// strftime gives the hour as text, "09" for nine o'clock, and the cast makes it 9 so that hours
// sort as numbers. For a time it cannot read it gives NULL, which stays NULL through the cast and
// forms a group of its own.
const Grouping kByHour{QStringLiteral("CAST(strftime('%H', s.created_at) AS INTEGER)"), QStringLiteral("hour"),
                       QStringLiteral("hourly_total")};

// SUM over a group whose totals are all NULL is itself NULL, which COALESCE turns into 0. Refunds
// are left out, so these are gross sales, and a key without a sale has no row.
QString salesByKeySql(const Grouping& grouping, ArpRepositoryImpl::SaleScope scope) {
    return QStringLiteral("SELECT ") + grouping.key + QStringLiteral(" AS ") + grouping.keyName +
           QStringLiteral(", COALESCE(SUM(s.total), 0) AS ") + grouping.totalName +
           QStringLiteral(" FROM sales s WHERE s.is_refund = 0 AND ") + saleCondition(scope) +
           QStringLiteral(" GROUP BY ") + grouping.keyName + QStringLiteral(" ORDER BY ") + grouping.keyName;
}

// A DatabaseException is asked for its own message; anything else goes through exceptionText. The
// cast is to a pointer, so a mismatch gives null instead of throwing.
QString errorText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DatabaseException*>(&e)) return db->message();
    return exceptionText(e);
}

// Lenient reading: a NULL amount or count is 0.
double realOf(const SqlRow& row, const QString& column) {
    const QVariant value = row.value(column);
    return isNull(value) ? 0.0 : value.toDouble();
}
int wholeOf(const SqlRow& row, const QString& column) {
    // Reads through a double and cuts the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
    // The value has to fit an int, as the cast does not check.
    const QVariant value = row.value(column);
    return isNull(value) ? 0 : static_cast<int>(std::trunc(value.toDouble()));
}
QString textOf(const SqlRow& row, const QString& column) {
    const QVariant value = row.value(column);
    return isNull(value) ? QString() : value.toString();
}

// A time the database cannot read has no hour; it joins hour 0.
ArpAmounts<int> amountsByHour(const SqlRows& rows) {
    // NULL and 0 are separate groups in the query, so add can be called twice with hour 0; SQLite
    // sorts NULL first, so the unreadable times arrive before midnight's sales.
    ArpAmounts<int> out;
    for (const auto& row : rows) out.add(wholeOf(row, kByHour.keyName), realOf(row, kByHour.totalName));
    return out;
}

std::vector<ArpSoldProduct> soldProducts(SqlOperations& ops, ArpRepositoryImpl::SaleScope scope,
                                         const QVariantList& args, ArpSoldProducts::Key key,
                                         Lines lines = Lines::Sold) {
    return ArpSoldProducts::sum(ops, linesSql(scope, lines), args, key);
}

QList<ProductPerformanceModel> mostSold(SqlOperations& ops, ArpRepositoryImpl::SaleScope scope,
                                        const QVariantList& args, int limit) {
    // Summing by id and name keeps a product sold under two names as two entries, each ranked by
    // itself.
    return ArpSoldProducts::mostSold(
        soldProducts(ops, scope, args, ArpSoldProducts::Key::IdAndName, Lines::NetOfRefunds), limit);
}

ArpAmounts<QString> salesByCategory(SqlOperations& ops, ArpRepositoryImpl::SaleScope scope, const QVariantList& args) {
    // The lines default to Lines::Sold here, so a refund does not lower its category's amount,
    // while it does count in the best sellers above.
    return ArpSoldProducts::byCategory(ops, soldProducts(ops, scope, args, ArpSoldProducts::Key::Id),
                                       ArpRepositoryImpl::kUncategorised);
}

// Percent change from `before` to `now`; 0 when there is nothing to compare with.
double growth(double now, double before) { return before > 0 ? (now - before) / before * 100 : 0; }

// Some figures feed two fields: refunds fill both totalRefunds and refundAmount, net profit also
// serves as gross profit, and the customer count is the number of invoices. The growth fields are
// not set here; the overload for a period fills them afterwards.
ArpSummaryModel summaryOf(const SalesFigures& figures) {
    ArpSummaryModel summary;
    summary.invoiceCount = figures.invoices;
    summary.totalRefunds = figures.refunds;
    summary.netProfit = figures.netProfit();
    summary.grossRevenue = figures.grossSales;
    summary.refundAmount = figures.refunds;
    summary.refundCount = figures.refundCount;
    summary.grossProfit = summary.netProfit;
    summary.customerCount = figures.invoices;
    summary.vatAmount = figures.vat;
    summary.discountAmount = figures.discounts;
    summary.netSales = figures.netSales();
    return summary;
}

// The store's readers: the loads of the page run side by side, each in one
// snapshot, and the till's connection never waits behind them.
ArpRepositoryImpl::ReadRunner storeReader(StoreAccess store) {
    // The lambda holds its own StoreAccess, so it stays usable after the constructor's
    // Dependencies are gone and can be copied to another thread by readBeside.
    return [store = std::move(store)](const std::function<void(SqlOperations&)>& action) { store->read(action); };
}

}  // namespace

// A runner given in the dependencies wins, and the store is then not used; without one, the store
// has to be there, since each read goes through it.
ArpRepositoryImpl::ArpRepositoryImpl(Dependencies dependencies)
    : m_read(dependencies.read ? std::move(dependencies.read) : storeReader(std::move(dependencies.store))) {}

// The result is carried out of the callback by reference, so the runner must have finished the
// callback before it returns, otherwise the caller would get the empty T. T must be default
// constructible. Exceptions from the runner itself, such as a failed open, end in the same catch
// as those from the read.
template <class T, class Read>
Result<T> ArpRepositoryImpl::attempt(const FailureText& failure, Read&& read) {
    try {
        T value{};
        m_read([&](SqlOperations& ops) { value = read(ops); });
        return value;
    } catch (const std::exception& e) {
        const QString error = errorText(e);
        // An empty log text means no log entry. The three session figures pass {} and so return a
        // failure holding the bare error text, without a prefix.
        if (!failure.log.isEmpty()) FileLogger::error(failure.log, error, {}, CrashLogger::currentStackTrace());
        return fail(CacheFailure(failure.prefix + error));
    }
}

// launch::async gives the read a thread of its own instead of putting it off until get(). The task
// owns copies of the runner and the read, so it does not depend on this object, but the runner
// must bear being called from several threads at once. An exception is kept in the future and
// thrown again by get(); a future dropped without get() waits in its destructor until the read has
// ended.
template <class Value, class Read>
std::future<Value> ArpRepositoryImpl::readBeside(Read read) const {
    return std::async(std::launch::async, [runner = m_read, read = std::move(read)] {
        Value value{};
        runner([&](SqlOperations& ops) { value = read(ops); });
        return value;
    });
}

namespace {

using SaleGroups = std::vector<ArpPeriodTotals::SaleGroup>;
using SaleGroup = ArpPeriodTotals::SaleGroup;

// The sales (not refunds) of the groups summed under a key, in the order
// of the keys' bytes, as SQLite orders text.
template <class KeyOf>
ArpAmounts<QString> soldBy(const SaleGroups& groups, KeyOf keyOf) {
    // The keys are UTF-8 because its byte order is the order of code points. QString compares
    // UTF-16 units, which would put a character beyond U+FFFF before some of those just below it.
    std::map<QByteArray, double> totals;
    // Groups come by date, and a period has a few methods: the key of the
    // group before is most often the key again.
    QString lastKey;
    // Points at a value inside the map. std::map leaves its nodes where they are when others are
    // inserted, so the pointer stays valid as new keys come in; a container that moves its values
    // would break this.
    double* last = nullptr;
    for (const SaleGroup& group : groups) {
        if (group.kind != 0) continue;
        const QString key = keyOf(group);
        // The null test has to stay: lastKey starts empty, and the first group's key may be empty
        // as well when its date could not be read, so comparing the keys alone would go on to
        // write through a null pointer.
        if (!last || key != lastKey) {
            last = &totals[key.toUtf8()];
            lastKey = key;
        }
        *last += group.total;
    }
    ArpAmounts<QString> out;
    for (const auto& [key, total] : totals) out.add(QString::fromUtf8(key), total);
    return out;
}

ArpAmounts<QString> dailyOf(const SaleGroups& groups) {
    return soldBy(groups, [](const SaleGroup& g) { return g.date; });
}
ArpAmounts<QString> monthlyOf(const SaleGroups& groups) {
    // The first seven characters of "2024-03-15" are "2024-03". An empty date stays empty, so
    // sales with unreadable times are summed under an empty key instead of being dropped, as they
    // are by day and by year.
    return soldBy(groups, [](const SaleGroup& g) { return g.date.left(7); });
}
ArpAmounts<QString> yearlyOf(const SaleGroups& groups) {
    return soldBy(groups, [](const SaleGroup& g) { return g.date.left(4); });
}
ArpAmounts<QString> methodsOf(const SaleGroups& groups) {
    return soldBy(groups, [](const SaleGroup& g) { return g.method; });
}

// Hours without a sale are absent from the result, not listed with 0. Hour 0 holds midnight's
// sales together with those whose time could not be read, as the groups do not tell the two apart.
ArpAmounts<int> hourlyOf(const SaleGroups& groups) {
    std::map<int, double> totals;
    for (const SaleGroup& group : groups)
        if (group.kind == 0) totals[group.hour] += group.total;
    ArpAmounts<int> out;
    for (const auto& [hour, total] : totals) out.add(hour, total);
    return out;
}

// Every cashier with a record in the period, most sold first; one who only
// refunded sold nothing.
QList<CashierPerformanceModel> cashiersOf(const SaleGroups& groups) {
    struct Sums {
        qint64 orders = 0;
        double total = 0;
    };
    std::map<QByteArray, Sums> byName;
    for (const SaleGroup& group : groups) {
        // The entry is made before the kind is tested, and that order is what lists a cashier who
        // only refunded, with zero orders. Testing the kind first would leave them out.
        Sums& sums = byName[group.cashier.toUtf8()];
        if (group.kind != 0) continue;
        sums.orders += group.records;
        sums.total += group.total;
    }
    std::vector<std::pair<QByteArray, Sums>> ranked(byName.begin(), byName.end());
    // The map yields the names in byte order and the sort is stable, so cashiers with equal totals
    // stay in that order and the ranking does not change from one load to the next.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second.total > b.second.total; });
    QList<CashierPerformanceModel> out;
    out.reserve(qsizetype(ranked.size()));
    // The last value is the average order: 90 over 3 orders gives 30, and a cashier without orders
    // gets 0 instead of a division by zero.
    for (const auto& [name, sums] : ranked)
        out.append({QString::fromUtf8(name), int(sums.orders), sums.total,
                    sums.orders > 0 ? sums.total / double(sums.orders) : 0});
    return out;
}

// The sales of a period as the figures count them.
struct SaleSums {
    double gross = 0;
    qint64 invoices = 0;
    double refunds = 0;
    qint64 refundCount = 0;
    double discounts = 0;
};
// Kind 2, neither sale nor refund, counts nowhere. Refund totals come as absolute amounts, so
// refunds is a positive sum to be subtracted later, and discounts are taken from sales only.
SaleSums sumsOf(const SaleGroups& groups) {
    SaleSums sums;
    for (const SaleGroup& group : groups) {
        if (group.kind == 0) {
            sums.gross += group.total;
            sums.invoices += group.records;
            sums.discounts += group.discount;
        } else if (group.kind == 1) {
            sums.refunds += group.total;
            sums.refundCount += group.records;
        }
    }
    return sums;
}

// The period's bounds as the sales store their times.
std::pair<QString, QString> bounds(const QDateTime& start, const QDateTime& end) {
    return {isoTimestamp(start), isoTimestamp(end)};
}

SaleGroups salesOf(const SqlOperations& ops, const QDateTime& start, const QDateTime& end) {
    const auto [from, to] = bounds(start, end);
    return ArpPeriodTotals::sales(ops, from, to);
}

ArpPeriodTotals::Products productsOf(const SqlOperations& ops, const QDateTime& start, const QDateTime& end,
                                     const ArpPeriodTotals::NameOrder* names = nullptr) {
    const auto [from, to] = bounds(start, end);
    return ArpPeriodTotals::products(ops, from, to, names);
}

// The summary from the period's sales and lines, its notes, and the
// window of equal length that ends just before it, which the growth
// figures compare with; a period shorter than a day is compared with the
// whole day before.
ArpSummaryModel summaryOf(const SqlOperations& ops, const QDateTime& start, const QDateTime& end,
                          const SaleGroups& groups, const ArpPeriodTotals::Products& products) {
    // The groups and products must come from the same start and end as those passed here; the
    // function cannot check it. Only the notes and the sales of the window before are read in this
    // call.
    const SaleSums sums = sumsOf(groups);
    SalesFigures figures;
    figures.grossSales = sums.gross;
    figures.invoices = int(sums.invoices);
    figures.refunds = sums.refunds;
    figures.refundCount = int(sums.refundCount);
    figures.discounts = sums.discounts;
    figures.averageBill = sums.invoices > 0 ? sums.gross / double(sums.invoices) : 0;
    figures.soldCost = products.soldCost;
    figures.refundedCost = products.refundedCost;
    figures.addNotes(ops, FigureScope::period(start, end));

    // Whole division makes anything under 24 hours count as no day. A business day from
    // 00:00:00.000 to 23:59:59.999 spans 86,399,999 ms, which gives 0 and is raised to a full day,
    // so it is compared with the day before from midnight on. From 09:00 to 17:00, the comparison
    // runs from 09:00 the day before to 08:59:59.999. The final -1 ms keeps a sale made exactly at
    // start out of the earlier window, as both bounds are inclusive.
    qint64 span = start.msecsTo(end);
    constexpr qint64 kDay = 24LL * 60 * 60 * 1000;
    if (span / kDay == 0) span = kDay;
    const SaleSums before = sumsOf(salesOf(ops, start.addMSecs(-span), start.addMSecs(-1)));

    const double gross = figures.grossSales;
    const int invoices = figures.invoices;
    const double grossBefore = before.gross;
    const int invoicesBefore = int(before.invoices);
    const double average = invoices >= 1 ? gross / invoices : 0;
    const double averageBefore = invoicesBefore >= 1 ? grossBefore / invoicesBefore : 0;

    ArpSummaryModel summary = summaryOf(figures);
    // With 1200 now and 1000 before this is 20. With no sales before it is 0, however much was
    // sold now, so 0 does not always mean unchanged.
    summary.revenueGrowth = growth(gross, grossBefore);
    summary.invoiceGrowth = growth(invoices, invoicesBefore);
    summary.averageOrderGrowth = growth(average, averageBefore);
    // Profit growth repeats the revenue's: for the window before only the sales are read, not the
    // cost of its goods.
    summary.profitGrowth = summary.revenueGrowth;
    return summary;
}

}  // namespace

Result<ArpSummaryModel> ArpRepositoryImpl::getSummary(const QDateTime& start, const QDateTime& end) {
    return attempt<ArpSummaryModel>(
        {QStringLiteral("ArpRepository.getSummary failed"), QStringLiteral("فشل في تحميل الملخص: ")},
        [&](SqlOperations& ops) {
            // Both reads use the same ops, so within one m_read call the sales and the costs
            // describe the same state of the store.
            return summaryOf(ops, start, end, salesOf(ops, start, end), productsOf(ops, start, end));
        });
}

Result<ArpRepository::Products> ArpRepositoryImpl::getTopProducts(const QDateTime& start, const QDateTime& end,
                                                                  int limit) {
    return attempt<Products>(
        {QStringLiteral("ArpRepository.getTopProducts failed"), QStringLiteral("فشل في تحميل المنتجات: ")},
        [&](SqlOperations& ops) { return ArpPeriodTotals::mostSold(ops, productsOf(ops, start, end).net, limit); });
}

// A month such as "2024-13" makes "2024-13-01", which is no date, and the answer is an empty list,
// a success reached without a read.
Result<ArpRepository::Products> ArpRepositoryImpl::getTopProductsForMonth(const QString& month) {
    // No sale's time falls in a month that cannot be read.
    if (!QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd")).isValid()) return Products{};
    return attempt<Products>({QStringLiteral("ArpRepository.getTopProductsForMonth failed"),
                              QStringLiteral("فشل في تحميل أفضل المنتجات للشهر: ")},
                             [&](SqlOperations& ops) -> Products {
                                 return ArpPeriodTotals::mostSold(ops, ArpPeriodTotals::netOfMonth(ops, month), 10);
                             });
}

Result<ArpRepository::Products> ArpRepositoryImpl::getSlowMovingProducts(const QDateTime& start, const QDateTime& end,
                                                                         int limit) {
    // Ranks on the sold lines, not on net, so a product that was sold and then returned still
    // counts with the units it sold.
    return attempt<Products>(
        {QStringLiteral("ArpRepository.getSlowMovingProducts failed"), {}},
        [&](SqlOperations& ops) { return ArpSoldProducts::fewestSold(ops, productsOf(ops, start, end).sold, limit); });
}

// The daily, monthly, yearly and payment method figures differ only in the fold passed as `of` and
// in their failure texts. The fold gets finished groups and no ops, so it cannot query.
Result<ArpAmounts<QString>> ArpRepositoryImpl::salesByText(SalesOf of, const FailureText& failure,
                                                           const QDateTime& start, const QDateTime& end) {
    return attempt<ArpAmounts<QString>>(failure, [&](SqlOperations& ops) { return of(salesOf(ops, start, end)); });
}

Result<ArpAmounts<QString>> ArpRepositoryImpl::getDailySales(const QDateTime& start, const QDateTime& end) {
    return salesByText(
        dailyOf,
        {QStringLiteral("ArpRepository.getDailySales failed"), QStringLiteral("فشل في تحميل المبيعات اليومية: ")},
        start, end);
}

Result<ArpAmounts<int>> ArpRepositoryImpl::getHourlySales(const QDateTime& start, const QDateTime& end) {
    return attempt<ArpAmounts<int>>(
        {QStringLiteral("ArpRepository.getHourlySales failed"), QStringLiteral("فشل في تحميل المبيعات بالساعة: ")},
        [&](SqlOperations& ops) { return hourlyOf(salesOf(ops, start, end)); });
}

Result<ArpAmounts<QString>> ArpRepositoryImpl::getMonthlySales(const QDateTime& start, const QDateTime& end) {
    return salesByText(
        monthlyOf,
        {QStringLiteral("ArpRepository.getMonthlySales failed"), QStringLiteral("فشل في تحميل المبيعات الشهرية: ")},
        start, end);
}

Result<ArpAmounts<QString>> ArpRepositoryImpl::getYearlySales(const QDateTime& start, const QDateTime& end) {
    return salesByText(
        yearlyOf,
        {QStringLiteral("ArpRepository.getYearlySales failed"), QStringLiteral("فشل في تحميل المبيعات السنوية: ")},
        start, end);
}

// The amounts come from the product sums because the sale groups carry no product to find a
// category by.
Result<ArpAmounts<QString>> ArpRepositoryImpl::getSalesByCategory(const QDateTime& start, const QDateTime& end) {
    return attempt<ArpAmounts<QString>>(
        {QStringLiteral("ArpRepository.getSalesByCategory failed"), QStringLiteral("فشل في تحميل مبيعات الأقسام: ")},
        [&](SqlOperations& ops) {
            return ArpSoldProducts::byCategory(ops, productsOf(ops, start, end).sold, kUncategorised);
        });
}

Result<ArpAmounts<QString>> ArpRepositoryImpl::getPaymentMethodSales(const QDateTime& start, const QDateTime& end) {
    return salesByText(methodsOf, {QStringLiteral("ArpRepository.getPaymentMethodSales failed"), {}}, start, end);
}

Result<QList<CashierPerformanceModel>> ArpRepositoryImpl::getCashierPerformance(const QDateTime& start,
                                                                                const QDateTime& end) {
    return attempt<QList<CashierPerformanceModel>>(
        {QStringLiteral("ArpRepository.getCashierPerformance failed"), {}},
        [&](SqlOperations& ops) { return cashiersOf(salesOf(ops, start, end)); });
}

ArpPeriodFigures ArpRepositoryImpl::getPeriodFigures(const QDateTime& start, const QDateTime& end, int topLimit,
                                                     int slowLimit) {
    // One snapshot, the period's sales and lines read once for every figure.
    // The names' order and the catalogue, each a walk as long as the
    // period's totals, come from readers of their own meanwhile.
    ArpPeriodFigures figures;
    // Everything below stands or falls together: an exception from any read, also one on the other
    // two threads, ends in the catch and fails all ten figures.
    try {
        // Both side reads start before the main one so that they run while it reads the sales.
        // Each has its own m_read call and may see a slightly different state of the store; for
        // the names, lastKey lets the totals' read pick up those added since.
        auto names = readBeside<ArpPeriodTotals::NameOrder>(ArpPeriodTotals::nameOrder);
        auto catalogue = readBeside<ArpSoldProducts::Catalogue>(ArpSoldProducts::readCatalogue);
        m_read([&](SqlOperations& ops) {
            const SaleGroups groups = salesOf(ops, start, end);
            // Waits for the names only after the sales are read. get() may be called once per
            // future, and it throws here whatever the name read threw, which then leaves through
            // m_read.
            const ArpPeriodTotals::NameOrder order = names.get();
            ArpPeriodTotals::Products products = productsOf(ops, start, end, &order);
            figures.summary = summaryOf(ops, start, end, groups, products);
            // The lines are moved out, net here and sold further down, as nothing reads them
            // again. A new figure that needs either has to be computed before its move.
            figures.topProducts = ArpPeriodTotals::mostSold(ops, std::move(products.net), topLimit);
            figures.dailySales = dailyOf(groups);
            figures.hourlySales = hourlyOf(groups);
            figures.monthlySales = monthlyOf(groups);
            figures.yearlySales = yearlyOf(groups);
            figures.paymentMethodSales = methodsOf(groups);
            figures.cashierPerformance = cashiersOf(groups);
            // One pass gives both the category amounts and the slow movers, and the wait for the
            // catalogue comes last, when the other figures are already done.
            ArpSoldProducts::CatalogueFigures fromCatalogue = ArpSoldProducts::fromCatalogue(
                ops, catalogue.get(), std::move(products.sold), slowLimit, kUncategorised);
            figures.categorySales = std::move(fromCatalogue.categories);
            figures.slowMovingProducts = std::move(fromCatalogue.fewest);
        });
    } catch (const std::exception& e) {
        const QString error = errorText(e);
        FileLogger::error(QStringLiteral("ArpRepository.getPeriodFigures failed"), error, {},
                          CrashLogger::currentStackTrace());
        const auto failed = fail(CacheFailure(QStringLiteral("فشل في تحميل البيانات: ") + error));
        // Replaces every figure, including those already filled before the exception. The list
        // holds one entry per field of ArpPeriodFigures, so a field added there needs another one
        // here.
        figures = {failed, failed, failed, failed, failed, failed, failed, failed, failed, failed};
    }
    return figures;
}

// The order is stated twice because IN keeps none: the inner query picks the five, the outer one
// sorts them. The id settles equal stocks, so the same five come back each time. A NULL stock
// sorts first in SQLite and is shown as 0.
Result<QList<ArpInventoryRow>> ArpRepositoryImpl::getInventoryDepletionReport() {
    return attempt<QList<ArpInventoryRow>>(
        {QStringLiteral("ArpRepository.getInventoryDepletionReport failed"), {}}, [&](SqlOperations& ops) {
            // The five are found on an index that holds the stock and id
            // of every product, a fraction of the products' rows: only
            // their own rows are read whole.
            const SqlRows rows = ops.select(
                QStringLiteral("SELECT id, name, stock, min_stock FROM products WHERE rowid IN "
                               "(SELECT rowid FROM products ORDER BY stock ASC, id LIMIT 5) ORDER BY stock ASC, id"));
            QList<ArpInventoryRow> out;
            out.reserve(rows.size());
            for (const auto& row : rows)
                out.append({textOf(row, QStringLiteral("id")), textOf(row, QStringLiteral("name")),
                            wholeOf(row, QStringLiteral("stock")), wholeOf(row, QStringLiteral("min_stock"))});
            return out;
        });
}

Result<ArpRepository::Products> ArpRepositoryImpl::getTopProductsForSession(const QString& sessionId, int limit) {
    return attempt<Products>(
        {}, [&](SqlOperations& ops) { return mostSold(ops, SaleScope::BusinessDay, {sessionId}, limit); });
}

Result<ArpAmounts<int>> ArpRepositoryImpl::getHourlySalesForSession(const QString& sessionId) {
    return attempt<ArpAmounts<int>>({}, [&](SqlOperations& ops) {
        return amountsByHour(ops.select(salesByKeySql(kByHour, SaleScope::BusinessDay), {sessionId}));
    });
}

Result<ArpAmounts<QString>> ArpRepositoryImpl::getCategorySalesForSession(const QString& sessionId) {
    return attempt<ArpAmounts<QString>>(
        {}, [&](SqlOperations& ops) { return salesByCategory(ops, SaleScope::BusinessDay, {sessionId}); });
}

// Takes two reads, first the day's opening time and then the report, each with its own m_read
// call. A failure of either is passed on with its own text.
Result<std::optional<DailyReport>> ArpRepositoryImpl::getReportForSession(const QString& sessionId) {
    const auto date = attempt<QDateTime>(
        {QStringLiteral("ArpRepository.getReportForSession failed"), QStringLiteral("فشل في تحميل تقرير اليوم: ")},
        [&](SqlOperations& ops) {
            const SqlRows rows = ops.select(
                QStringLiteral("SELECT open_time, close_time, user_name FROM sessions WHERE id = ?"), {sessionId});
            // A day without a readable opening time is dated now; its
            // figures still come from the sales stored under its id.
            const QDateTime opened = parseIsoTimestamp(textOf(rows.value(0), QStringLiteral("open_time")));
            // rows.value(0) is an empty row when no session has this id, so an unknown id also
            // ends up dated now and does not fail here.
            return opened.isValid() ? opened : Clock::now();
        });
    if (!date) return fail(date.error());
    // The id is the only argument, matching the single placeholder of the business day condition;
    // the figures, best sellers and records all bind this same list.
    auto report = _buildReport(SaleScope::BusinessDay, {sessionId}, *date);
    if (!report) return fail(report.error());
    return std::optional<DailyReport>(std::move(*report));
}

Result<DailyReport> ArpRepositoryImpl::_buildReport(SaleScope scope, const QVariantList& args, const QDateTime& date) {
    return attempt<DailyReport>(
        {QStringLiteral("ArpRepository._buildReport failed"), QStringLiteral("فشل في بناء التقرير: ")},
        [&](SqlOperations& ops) {
            const SalesFigures figures = SalesFigures::read(ops, figureScope(ops, scope, args));
            // Sales, refunds and records of any other kind are all listed. The order is that of
            // the stored text, which follows time as long as the times share one format and
            // offset.
            const SqlRows records = ops.select(
                QStringLiteral("SELECT s.id, s.created_at, s.total, s.is_refund, s.cashier_name FROM sales s WHERE ") +
                    saleCondition(scope) + QStringLiteral(" ORDER BY s.created_at ASC"),
                args);

            DailyReport report;
            report.date = date;
            figures.fill(report);
            report.topProducts = mostSold(ops, scope, args, 10);
            report.transactions.reserve(records.size());
            for (const auto& row : records) {
                const QVariant id = row.value(QStringLiteral("id"));
                // SQLite types each value and not the column, so an id can come back as a number.
                // Such an id, or a missing total, throws and fails the whole report, where the
                // other columns are read leniently.
                if (id.typeId() != QMetaType::QString) throw std::runtime_error("a sale's id is not text");
                const QVariant total = row.value(QStringLiteral("total"));
                if (isNull(total)) throw std::runtime_error("a sale has no total");
                Sale sale;
                sale.id = id.toString();
                sale.date = parseIsoTimestamp(textOf(row, QStringLiteral("created_at")));
                sale.total = total.toDouble();
                // Only a 1 marks a refund; NULL, 0 and any other number give 0.
                sale.invoiceTypeIndex = wholeOf(row, QStringLiteral("is_refund")) == 1 ? 1 : 0;
                const QVariant cashier = row.value(QStringLiteral("cashier_name"));
                // A NULL name leaves the sale's cashierName at its default instead of overwriting
                // it.
                if (!isNull(cashier)) sale.cashierName = cashier.toString();
                report.transactions.append(std::move(sale));
            }
            return report;
        });
}
