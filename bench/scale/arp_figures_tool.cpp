// Prints every figure the analytics page loads on the scale store, one per
// line, amounts with all their digits: the last 30 days and a year as the
// page asks for them, a period that starts and ends inside its days, the
// best sellers of two months and one business day. Two builds' outputs,
// compared line by line, show whether they give the same figures.
//
//   tallora-arp-figures > figures.txt
#include "core/data/persistence/persistence_manager.h"
#include "features/analytics/data/arp_repository_impl.h"
#include "features/analytics/state/arp_cubit.h"
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Buffered, and shared by all the print functions; main flushes it before returning.
QTextStream out(stdout);

// Seventeen significant digits are enough to tell any two different doubles apart, so even a
// change in the last bit shows: 0.1 prints as 0.10000000000000001.
QString amount(double value) { return QString::number(value, 'g', 17); }

void print(const QString& section, const ArpSummaryModel& s) {
    out << section << " summary invoices " << s.invoiceCount << " refunds " << amount(s.totalRefunds) << " netProfit "
        << amount(s.netProfit) << " gross " << amount(s.grossRevenue) << " refundAmount " << amount(s.refundAmount)
        << " refundCount " << s.refundCount << " grossProfit " << amount(s.grossProfit) << " customers "
        << s.customerCount << " vat " << amount(s.vatAmount) << " discounts " << amount(s.discountAmount)
        << " revenueGrowth " << amount(s.revenueGrowth) << " invoiceGrowth " << amount(s.invoiceGrowth)
        << " averageOrderGrowth " << amount(s.averageOrderGrowth) << " profitGrowth " << amount(s.profitGrowth)
        << " netSales " << amount(s.netSales) << '\n';
}

// Bars set off the name, which may contain spaces. Rows keep the order of the list, so a changed
// ranking shows as a difference even when the figures are equal.
void print(const QString& section, const QList<ProductPerformanceModel>& products) {
    for (const auto& p : products)
        out << section << ' ' << p.productId << " | " << p.productName << " | " << p.quantitySold << ' '
            << amount(p.revenue) << ' ' << amount(p.profit) << ' ' << amount(p.profitMargin) << '\n';
}

// Serves every breakdown whose key type QTextStream can write, in the order in which the container
// yields its entries.
template <class Key>
void print(const QString& section, const ArpAmounts<Key>& amounts) {
    for (const auto& [key, value] : amounts) out << section << ' ' << key << ' ' << amount(value) << '\n';
}

// The type of each field selects the overload that prints it. The word added to the section name
// keeps lines apart that would otherwise look alike, such as the daily sales and the daily trend.
void print(const QString& section, const ArpLoaded& loaded) {
    print(section, loaded.summary);
    print(section + QStringLiteral(" top"), loaded.topProducts);
    print(section + QStringLiteral(" daily"), loaded.dailySales);
    print(section + QStringLiteral(" hourly"), loaded.hourlySales);
    print(section + QStringLiteral(" category"), loaded.categorySales);
    print(section + QStringLiteral(" trend"), loaded.dailyTrend);
    print(section + QStringLiteral(" monthly"), loaded.monthlySales);
    print(section + QStringLiteral(" yearly"), loaded.yearlySales);
    print(section + QStringLiteral(" method"), loaded.paymentMethodSales);
    print(section + QStringLiteral(" slow"), loaded.slowMovingProducts);
    for (const auto& row : loaded.inventoryReport)
        out << section << " inventory " << row.id << " | " << row.name << " | " << row.quantity << ' '
            << row.minQuantity << '\n';
    for (const auto& c : loaded.cashierPerformance)
        out << section << " cashier " << c.cashierName << ' ' << c.orderCount << ' ' << amount(c.totalSales) << ' '
            << amount(c.averageSale) << '\n';
}

// Each call uses a fresh cubit, so no state carries over from the load before. The event loop has
// to run while waiting, because the loaded state is handed back on this thread. A load that ends
// in another state still prints a line, so the failure is visible in the comparison.
void load(const QString& section, const std::shared_ptr<ArpRepository>& repo, const QDateTime& start,
          const QDateTime& end, const std::optional<QString>& day = std::nullopt) {
    ArpCubit cubit(ArpCubit::Dependencies{repo});
    const QFuture<void> loading = cubit.loadAnalytics(start, end, day);
    ScaleFixture::processEventsUntil([&] { return loading.isFinished(); });
    if (const auto* loaded = std::get_if<ArpLoaded>(&cubit.state())) print(section, *loaded);
    else out << section << " did not load\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Declared first, so the folder is removed only after the application object is gone. HOME and
    // the test mode are set before the store is installed, which keeps files that follow them out
    // of the user's own folders.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    // The scale store has to be installed before globalStoreAccess() is called for the repository.
    ScaleStore::get().install();
    auto repo = std::make_shared<ArpRepositoryImpl>(globalStoreAccess());
    // Read once, so that all three loads end at the same moment.
    const QDateTime end = ScaleFixture::now();

    load(QStringLiteral("30days"), repo, end.addDays(-30), end);
    load(QStringLiteral("year"), repo, end.addDays(-365), end);
    // Same 30-day range as the first load, with the id of the open business day added, so
    // differences between the two sections come from that id.
    load(QStringLiteral("day"), repo, end.addDays(-30), end, ScaleFixture::openDayId());

    // Bounds inside their days, as a caller other than the page may give them.
    const QDateTime from(QDate(2025, 3, 15), QTime(13, 7, 21, 250));
    const QDateTime to(QDate(2025, 4, 20), QTime(9, 30));
    const QString inside = QStringLiteral("inside");
    if (const auto s = repo->getSummary(from, to)) print(inside, *s);
    if (const auto p = repo->getTopProducts(from, to, 10)) print(inside + QStringLiteral(" top"), *p);
    if (const auto p = repo->getSlowMovingProducts(from, to, 5)) print(inside + QStringLiteral(" slow"), *p);
    if (const auto c = repo->getSalesByCategory(from, to)) print(inside + QStringLiteral(" category"), *c);
    if (const auto h = repo->getHourlySales(from, to)) print(inside + QStringLiteral(" hourly"), *h);
    if (const auto d = repo->getDailySales(from, to)) print(inside + QStringLiteral(" daily"), *d);
    // Months are given as year and month text, and each prints under its own section name.
    for (const char* month : {"2025-12", "2025-06"}) {
        if (const auto p = repo->getTopProductsForMonth(QLatin1String(month)))
            print(QStringLiteral("month ") + QLatin1String(month), *p);
    }
    // The order matters: the text stream first hands its buffer to stdout, and then stdout's own
    // buffer is written out.
    out.flush();
    std::fflush(stdout);
    return 0;
}
