// Pictures of every analytics chart, in Arabic and English, drawn from a
// café's half year of sales read back through the analytics queries, for a
// person to look at. Runs only when TALLORA_SCREENSHOT_DIR names a folder.
#include "core/analytics/arp_rows.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/locale/localization.h"
#include "core/theme/font_loader.h"
#include "core/theme/ui/theme_applier.h"
#include "features/analytics/data/arp_repository_impl.h"
#include "features/analytics/state/arp_cubit.h"
#include "features/analytics/ui/charts/arp_chart_section.h"
#include "features/analytics/ui/charts/arp_hourly_chart.h"
#include "features/analytics/ui/charts/arp_monthly_products_section.h"
#include "features/analytics/ui/charts/arp_monthly_sales_chart.h"
#include "features/analytics/ui/charts/arp_ring_charts.h"
#include "features/analytics/ui/charts/arp_top_products.h"
#include "features/analytics/ui/charts/interactive_charts_section.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtTest>

#include <random>

namespace {

// `value` is in the units of the chart's first series. It goes through chart and scene coordinates
// to viewport pixels, because the mouse event is sent to the viewport.
void pointAt(ArpChartView* view, const QPointF& value) {
    const QPointF inChart = view->chart()->mapToPosition(value, view->chart()->series().value(0));
    QTest::mouseMove(view->viewport(), view->mapFromScene(view->chart()->mapToScene(inChart)));
    QCoreApplication::processEvents();
}

}  // namespace

class ArpChartsScreenshotsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void charts_data();
    void charts();

private:
    // Gives back an empty ArpLoaded when the load ends in another state, so callers have to check
    // the figures before drawing them.
    ArpLoaded load(const QDateTime& start, const QDateTime& end);

    QString m_dir;
    QTemporaryDir m_data;
    std::shared_ptr<ArpRepository> m_repository;
};

void ArpChartsScreenshotsTest::initTestCase() {
    m_dir = qEnvironmentVariable("TALLORA_SCREENSHOT_DIR");
    // A skip in initTestCase skips the chart tests as well, so a run without the variable draws
    // nothing.
    if (m_dir.isEmpty()) QSKIP("TALLORA_SCREENSHOT_DIR is not set");
    QDir().mkpath(m_dir);
    FontLoader::ensureLoaded();
    const QString root = QDir(m_data.path()).filePath(QStringLiteral("merko_data"));
    QDir().mkpath(root);
    auto manager = std::make_unique<PersistenceManager>(root);
    manager->initialize();
    setGlobalPersistenceManager(std::move(manager));

    auto& db = globalSqliteManager().database();
    struct Item {
        const char* id;
        const char* name;
        const char* category;
        double price;
        int weight;
    };
    const Item items[] = {
        {"c1", "Spanish Latte", "Coffee", 18, 9},
        {"c2", "Flat White", "Coffee", 16, 7},
        {"c3", "Espresso", "Coffee", 9, 5},
        {"c4", "V60 Ethiopia", "Coffee", 22, 3},
        {"t1", "Karak Tea", "Tea", 7, 8},
        {"t2", "Mint Tea", "Tea", 6, 4},
        {"b1", "Butter Croissant", "Bakery", 9, 6},
        {"b2", "Zaatar Manakeesh", "Bakery", 8, 5},
        {"d1", "San Sebastian Cheesecake", "Desserts", 24, 3},
        {"d2", "Kunafa Cup", "Desserts", 17, 2},
        {"j1", "Orange Juice", "Juices", 14, 3},
        {"s1", "Halloumi Sandwich", "Sandwiches", 21, 3},
    };
    for (const Item& item : items)
        ArpRows::product(db, QLatin1String(item.id), QString::fromUtf8(item.name), QLatin1String(item.category), 40);
    // The weights add up to 58, the bound of the weighted draw below. An item's chance is its
    // weight over that sum: 9 in 58 for the first.
    int weights = 0;
    for (const Item& item : items) weights += item.weight;

    // The fixed seed makes a build draw the same sales on every run. One draw more or fewer
    // changes all the sales after it.
    std::mt19937 random(29);
    // Returns 0 to bound - 1, so the bound must be above zero.
    const auto pick = [&](int bound) { return int(random() % unsigned(bound)); };
    // Repeated entries act as weights: cash 2 in 6, mada 3 in 6, card 1 in 6. The pick(6) further
    // down has to match the length of this list.
    const char* methods[] = {"cash", "cash", "mada", "mada", "mada", "card"};
    // Busier towards the end of the year, and at lunch and in the evening.
    const int hours[] = {8, 9, 9, 10, 11, 12, 12, 13, 13, 14, 15, 16, 17, 18, 19, 19, 20, 20, 21, 21, 22};
    int counter = 0;
    // The range touches six calendar months, July to December, which the check on the half year's
    // months needs. Its last day is also the end of both loads.
    for (QDate date(2026, 7, 1); date <= QDate(2026, 12, 14); date = date.addDays(1)) {
        if (date.dayOfWeek() == 5 && pick(3) == 0) continue;  // some Fridays closed
        // The month adds its distance from July: 6 to 13 sales on a July day, 11 to 18 on a
        // December one.
        const int sales = 6 + date.month() - 7 + pick(8);
        for (int s = 0; s < sales; ++s) {
            const QString id = QStringLiteral("SINV-%1").arg(++counter, 6, 10, QLatin1Char('0'));
            const QTime time(hours[pick(int(std::size(hours)))], pick(60), pick(60));
            const QString at = QDateTime(date, time).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
            double total = 0;
            const int lines = 1 + pick(3);
            // Lines are kept until the total is known, because the sale's row, written first,
            // carries the sum. The pointers lead into `items`, which outlives the loop.
            QList<std::tuple<const Item*, int>> chosen;
            for (int l = 0; l < lines; ++l) {
                // Walks the list, taking each weight off the roll until it fits. A roll of 10
                // passes the first item (10 - 9 = 1) and stops at the second, as 1 is below 7. The
                // roll starts below the sum of the weights, so the walk can't leave the list.
                int roll = pick(weights);
                const Item* item = items;
                while (roll >= item->weight) roll -= (item++)->weight;
                const int quantity = 1 + pick(2);
                chosen.append({item, quantity});
                total += item->price * quantity;
            }
            ArpRows::sale(db, {id,
                               total,
                               at,
                               false,
                               QStringLiteral("Sara"),
                               QStringLiteral("sara"),
                               {},
                               QLatin1String(methods[pick(6)])});
            for (const auto& [item, quantity] : chosen)
                ArpRows::line(db, id, QLatin1String(item->id), QString::fromUtf8(item->name), quantity,
                              item->price * quantity, item->price * 0.4);
            // About one sale in forty gets a second row with the same total and time. It is in
            // cash whatever the sale's own method was.
            if (pick(40) == 0) {
                ArpRows::sale(db, {QStringLiteral("CN-%1").arg(counter),
                                   total,
                                   at,
                                   true,
                                   QStringLiteral("Sara"),
                                   QStringLiteral("sara"),
                                   {},
                                   QStringLiteral("cash")});
            }
        }
    }
    m_repository = std::make_shared<ArpRepositoryImpl>(globalStoreAccess());
}

void ArpChartsScreenshotsTest::cleanupTestCase() {
    // Work still running in the pool may use the store, so it ends first; then the repository
    // goes, and the manager last.
    QThreadPool::globalInstance()->waitForDone();
    m_repository.reset();
    setGlobalPersistenceManager(nullptr);
}

ArpLoaded ArpChartsScreenshotsTest::load(const QDateTime& start, const QDateTime& end) {
    ArpCubit cubit({m_repository, nullptr});
    // The wait keeps handling events, so that answers delivered through this thread's event loop
    // can arrive.
    auto done = cubit.loadAnalytics(start, end);
    while (!done.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    // The state belongs to the local cubit, so the figures are copied out before it goes.
    const auto* loaded = std::get_if<ArpLoaded>(&cubit.state());
    return loaded ? *loaded : ArpLoaded{};
}

void ArpChartsScreenshotsTest::charts_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
}

void ArpChartsScreenshotsTest::charts() {
    QFETCH(QString, language);
    const bool arabic = language == QLatin1String("ar");
    // The language is set before the widgets are built, so their texts and fonts start out in it.
    Localization::instance().setLanguageCode(language);
    ThemeApplier::applyCurrentLanguage();

    // Thirty days, 16 in November and 14 in December, feed the daily, hourly and ring charts; the
    // half year feeds the monthly ones.
    const ArpLoaded month =
        load(QDateTime(QDate(2026, 11, 15), QTime(0, 0)), QDateTime(QDate(2026, 12, 14), QTime(23, 59)));
    const ArpLoaded half =
        load(QDateTime(QDate(2026, 7, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 14), QTime(23, 59)));
    // A load that failed comes back empty and stops the test here, before blank cards are
    // pictured.
    QVERIFY(!month.dailySales.isEmpty());
    QVERIFY(half.monthlySales.size() >= 6);

    // Kept under its own type because the loop has to ask this one card whether it is still
    // loading.
    auto* monthly = new ArpMonthlyProductsSection({m_repository, nullptr}, half.monthlySales, arabic);
    const QList<std::pair<QString, QWidget*>> shots = {
        {"interactive", new InteractiveChartsSection(InteractiveChartsSection::Data::from(month), arabic)},
        {"daily_sales", new ArpChartSection(month.dailySales, arabic)},
        {"hourly", new ArpHourlyChart(month.hourlySales, arabic)},
        {"category_ring", new ArpCategoryPieChart(month.categorySales, arabic)},
        {"refund_ring", new ArpSalesVsRefundChart(month.summary.grossRevenue, month.summary.refundAmount, arabic)},
        {"top_products", new ArpTopProducts(month.topProducts, arabic)},
        {"monthly_sales", new ArpMonthlySalesChart(half.monthlySales, arabic)},
        {"monthly_products", monthly},
    };
    for (const auto& [name, widget] : shots) {
        QWidget page;
        page.setObjectName(QStringLiteral("shotPage"));
        // The selector names the page alone, so the grey doesn't spread to the widgets inside it.
        page.setStyleSheet(QStringLiteral("QWidget#shotPage { background: #F5F5F5; }"));
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 24, 0, 24);
        // The layout gives the widget to the page, which deletes it at the end of the round.
        column->addWidget(widget);
        // Takes up spare height, so that a card isn't stretched to fill the page.
        column->addStretch();
        page.resize(1280, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        if (widget == monthly) QTRY_VERIFY(!monthly->isLoading());
        // The height is read only now, once the card is laid out at its width and has its
        // products.
        page.resize(1280, page.sizeHint().height());
        QCoreApplication::processEvents();
        // The bar charts are pictured with the pointer on a bar, tooltip shown.
        if (auto* view = widget->findChild<ArpChartView*>(QStringLiteral("monthlyChart")))
            pointAt(view, {double(half.monthlySales.size() - 2), half.monthlySales.entries().value(0).second});
        // Points at 13:00, halfway up that hour's bar.
        if (auto* view = widget->findChild<ArpChartView*>(QStringLiteral("hourlyChart")))
            pointAt(view, {13, month.hourlySales.value(13) / 2});
        QTest::qWait(250);  // lets the bars' short animation finish before the picture
        QVERIFY(page.grab().save(QDir(m_dir).filePath(name + QLatin1Char('_') + language + QStringLiteral(".png"))));
    }
}

QTEST_MAIN(ArpChartsScreenshotsTest)
#include "arp_charts_screenshots_test.moc"
