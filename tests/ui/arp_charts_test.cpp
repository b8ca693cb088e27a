// The analytics charts as a manager meets them: figures in, what the cards
// show out, and the tooltips and enlarged slices under the pointer.
#include "features/analytics/ui/charts/arp_chart_section.h"
#include "features/analytics/ui/charts/arp_hourly_chart.h"
#include "features/analytics/ui/charts/arp_monthly_products_section.h"
#include "features/analytics/ui/charts/arp_monthly_sales_chart.h"
#include "features/analytics/ui/charts/arp_ring_charts.h"
#include "features/analytics/ui/charts/arp_top_products.h"
#include "features/analytics/ui/charts/interactive_charts_section.h"
#include "support/month_reads.h"

#include <QAbstractBarSeries>
#include <QAbstractButton>
#include <QBarSet>
#include <QCategoryAxis>
#include <QDate>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QSemaphore>
#include <QThreadPool>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Stands before the amount. The interactive section's cards write "SAR" after it instead, so their
// expected texts don't use this.
const QString kRiyal = QString(QChar(0x20C1)) + QLatin1Char(' ');

template <class Key>
ArpAmounts<Key> amounts(std::initializer_list<std::pair<Key, double>> entries) {
    // Entries go in as written, not sorted, and some tests count on that: the peak hours are given
    // 14 before 9.
    ArpAmounts<Key> out;
    for (const auto& [key, amount] : entries) out.add(key, amount);
    return out;
}

ProductPerformanceModel product(const QString& name, int quantity, double revenue) {
    // The name fills both leading texts, so a test can tell products apart by name alone. The last
    // two figures are left at zero.
    return {name, name, quantity, revenue, 0, 0};
}

// Shows `widget` as a window `width` wide: the cards follow the window's width.
template <class W>
std::unique_ptr<W> shown(W* widget, int width) {
    // The size is set before the window shows, so the first layout already happens at the width
    // under test.
    widget->resize(width, 900);
    widget->show();
    // Only warns: QVERIFY returns without a value, so it can't be used in a function that returns
    // one.
    if (!QTest::qWaitForWindowExposed(widget)) qWarning("window not exposed");
    QCoreApplication::processEvents();
    // The caller owns the widget from here on. Anything the widget points to, such as a list of
    // steps, has to be declared before the result so that it outlives it.
    return std::unique_ptr<W>(widget);
}

QStringList texts(const QWidget* root, const QString& objectName) {
    // Widgets a rebuild just added are shown by a queued call.
    QCoreApplication::processEvents();
    QStringList out;
    // Visibility is judged relative to the window, so a label counts as hidden only if it or
    // something between it and the window is hidden.
    for (const QLabel* label : root->findChildren<QLabel*>(objectName))
        if (label->isVisibleTo(root->window())) out << label->text();
    return out;
}

// The axis labels in order, without the marks that keep equal labels apart.
QStringList axisLabels(QChart* chart, Qt::Orientation orientation) {
    // With no axis, or one of another kind, the cast gives null and the list comes back empty.
    auto* axis = qobject_cast<QCategoryAxis*>(chart->axes(orientation).value(0));
    if (!axis) return {};
    QStringList out;
    // The mark is a zero-width space. A category axis needs its labels to differ, yet a year of
    // days repeats "01" twelve times.
    for (QString label : axis->categoriesLabels()) out << label.remove(QChar(0x200B));
    return out;
}

double axisTop(QChart* chart) {
    QAbstractAxis* axis = chart->axes(Qt::Vertical).value(0);
    if (auto* category = qobject_cast<QCategoryAxis*>(axis)) return category->max();
    if (auto* value = qobject_cast<QValueAxis*>(axis)) return value->max();
    // None of the tests expects -1, so a missing vertical axis shows up as a failed comparison.
    return -1;
}

// Moves the pointer over the chart point (x, y) of `series`.
void hover(ArpChartView* view, QPointF value, QAbstractSeries* series = nullptr) {
    // From series units to the chart, then the scene, then viewport pixels. The chart must already
    // be laid out, as the mapping depends on its plot area.
    const QPointF inChart = view->chart()->mapToPosition(value, series);
    const QPoint at = view->mapFromScene(view->chart()->mapToScene(inChart));
    QTest::mouseMove(view->viewport(), at);
    QCoreApplication::processEvents();
}

// Looks through every bar series for the first set with this label; null when there is none, so
// tests check the result or use it where the set must exist.
QBarSet* barSet(QChart* chart, const QString& label) {
    for (QAbstractSeries* series : chart->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            for (QBarSet* set : bars->barSets())
                if (set->label() == label) return set;
    return nullptr;
}

// The month reads of the monthly products panel, with every other read failing.
class MonthRepository final : public ArpRepository, public ScriptedMonthReads {
public:
    // The one read that answers, from the months a test has scripted. A test can also list months
    // that fail, or hold the answers back with a gate.
    Result<Products> getTopProductsForMonth(const QString& month) override { return answer(month); }

    Result<ArpSummaryModel> getSummary(const QDateTime&, const QDateTime&) override { return fail<ArpSummaryModel>(); }
    Result<Products> getTopProducts(const QDateTime&, const QDateTime&, int) override { return fail<Products>(); }
    Result<Products> getSlowMovingProducts(const QDateTime&, const QDateTime&, int) override {
        return fail<Products>();
    }
    Result<ArpAmounts<QString>> getDailySales(const QDateTime&, const QDateTime&) override {
        return fail<ArpAmounts<QString>>();
    }
    Result<ArpAmounts<int>> getHourlySales(const QDateTime&, const QDateTime&) override {
        return fail<ArpAmounts<int>>();
    }
    Result<ArpAmounts<QString>> getMonthlySales(const QDateTime&, const QDateTime&) override {
        return fail<ArpAmounts<QString>>();
    }
    Result<ArpAmounts<QString>> getYearlySales(const QDateTime&, const QDateTime&) override {
        return fail<ArpAmounts<QString>>();
    }
    Result<ArpAmounts<QString>> getSalesByCategory(const QDateTime&, const QDateTime&) override {
        return fail<ArpAmounts<QString>>();
    }
    Result<ArpAmounts<QString>> getPaymentMethodSales(const QDateTime&, const QDateTime&) override {
        return fail<ArpAmounts<QString>>();
    }
    Result<QList<CashierPerformanceModel>> getCashierPerformance(const QDateTime&, const QDateTime&) override {
        return fail<QList<CashierPerformanceModel>>();
    }
    Result<QList<ArpInventoryRow>> getInventoryDepletionReport() override { return fail<QList<ArpInventoryRow>>(); }
    Result<Products> getTopProductsForSession(const QString&, int) override { return fail<Products>(); }
    Result<ArpAmounts<int>> getHourlySalesForSession(const QString&) override { return fail<ArpAmounts<int>>(); }
    Result<ArpAmounts<QString>> getCategorySalesForSession(const QString&) override {
        return fail<ArpAmounts<QString>>();
    }
    Result<std::optional<DailyReport>> getReportForSession(const QString&) override {
        return fail<std::optional<DailyReport>>();
    }

private:
    template <class T>
    static Result<T> fail() {
        // An error rather than an empty result, so a panel that used one of these reads would not
        // take it for a quiet month.
        return std::unexpected(Failure{QStringLiteral("not used here")});
    }
};

}  // namespace

// The class has no fields: the tests build their own cards, pass the language as a flag, and find
// the parts by object name.
class ArpChartsTest : public QObject {
    Q_OBJECT
private slots:
    void peakHoursCard_data();
    void peakHoursCard();
    void peakHoursTooltip();
    void paymentRing();
    void paymentRingPlaceholder();
    void topCategories();
    void salesTrend();
    void aYearsTrendIsLaidOutAndDrawnOnStepsOfTheirOwn();
    void peakHoursBarsAndAxesAreLaidOutOnStepsOfTheirOwn();
    void sectionPairsCardsOnWideWindows();

    void dailySalesLabelsAndTooltip();
    void dailySalesDotsFollowTheChart();
    void dailySalesSingleDayAndEmpty();
    void dailySalesLabelsCanBeRead_data();
    void dailySalesLabelsCanBeRead();
    void dailySalesLabelsAndCurveLeftToStepsDrawAsThoseGivenAtOnce();
    void dailySalesHeightFollowsTheWindow_data();
    void dailySalesHeightFollowsTheWindow();

    void hourlyChartTracksAxisAndTooltip();
    void categoryRingSlicesAndTouch();
    void refundRing();
    void ringsLeftToAStepDrawAsThoseGivenAtOnce();

    void topProductsRanksAndBars();
    void topProductsEmptyAndLongNames();

    void monthlyChartOneMonth();
    void monthlyChartArabicAndShortNames();
    void monthlyChartTouch();

    void monthlyProductsLoadsTheNewestMonth();
    void monthlyProductsChipsAndFailures();
    void monthlyProductsLateAnswersAndClosing();
};

// In the first row two hours tie at 300 and the earlier one wins, though 14 was added first. The
// scale's top is 300 x 1.2 = 360. With no sales the badge falls back to noon and the top to 120,
// as for a maximum of 100.
void ArpChartsTest::peakHoursCard_data() {
    QTest::addColumn<ArpAmounts<int>>("hourly");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<double>("top");
    QTest::addRow("equal maxima") << amounts<int>({{14, 300}, {9, 300}}) << QStringLiteral("Peak: 9 AM") << 360.0;
    QTest::addRow("empty") << ArpAmounts<int>{} << QStringLiteral("Peak: 12 PM") << 120.0;
}

void ArpChartsTest::peakHoursCard() {
    QFETCH(ArpAmounts<int>, hourly);
    QFETCH(QString, badge);
    QFETCH(double, top);
    // The figures go in as daily sales, hourly sales, categories and payment methods, in that
    // order, here and in the tests below.
    auto section = shown(new InteractiveChartsSection({{}, hourly, {}, {}}, false), 1200);
    auto* peak = section->findChild<QLabel*>(QStringLiteral("peakBadge"));
    QVERIFY(peak);
    // Only the end is compared, as other characters may stand before the wording.
    QVERIFY2(peak->text().endsWith(badge), qPrintable(peak->text()));
    auto* view = section->findChild<ArpChartView*>(QStringLiteral("peakHoursChart"));
    QVERIFY(view);
    QCOMPARE(axisTop(view->chart()), top);
    // The rush hours are amber whatever the figures; the rest green.
    QBarSet* green = barSet(view->chart(), QStringLiteral("hours"));
    QBarSet* amber = barSet(view->chart(), QStringLiteral("rush"));
    QVERIFY(green && amber);
    QCOMPARE(green->count(), 24);
    // Both sets hold all 24 hours, with zero where the hour belongs to the other colour. The 300
    // at 14 is therefore amber and the 300 at 9 green, and neither hour is counted twice.
    for (int hour = 0; hour < 24; ++hour) {
        const double amount = hourly.value(hour, 0);
        const bool rush = (hour >= 12 && hour <= 15) || (hour >= 19 && hour <= 22);
        QCOMPARE(amber->at(hour), rush ? amount : 0.0);
        QCOMPARE(green->at(hour), rush ? 0.0 : amount);
    }
    // One label for every third hour, starting at midnight: eight for 24 bars.
    QCOMPARE(axisLabels(view->chart(), Qt::Horizontal),
             (QStringList{"12 AM", "3 AM", "6 AM", "9 AM", "12 PM", "3 PM", "6 PM", "9 PM"}));
}

void ArpChartsTest::peakHoursTooltip() {
    auto section = shown(new InteractiveChartsSection({{}, amounts<int>({{15, 1250}, {9, 200}}), {}, {}}, true), 1200);
    auto* view = section->findChild<ArpChartView*>(QStringLiteral("peakHoursChart"));
    QVERIFY(!view->isTipShown());
    // Aims at hour 15, about halfway up its bar of 1250, so that the pointer is on the bar itself.
    hover(view, {15, 600}, view->chart()->series().value(0));
    QTRY_COMPARE(view->tipText(), QStringLiteral("3 PM\n1250.00 SAR"));
    // Hours stay in English under Arabic labels; the badge wording does not.
    QVERIFY(section->findChild<QLabel*>(QStringLiteral("peakBadge"))
                ->text()
                .endsWith(QString::fromUtf8("أعلى ذروة: 3 PM")));
}

void ArpChartsTest::paymentRing() {
    auto section = shown(new InteractiveChartsSection(
                             {{}, {}, {}, amounts<QString>({{"cash", 600}, {"mada", 300}, {"card", 100}})}, false),
                         1200);
    auto* legend = section->findChild<QWidget*>(QStringLiteral("paymentLegend"));
    // The legend has a fixed order and four fixed methods, whatever order the sales came in.
    // Online had no sales and is still listed, at 0%.
    QCOMPARE(texts(legend, QStringLiteral("legendLabel")), (QStringList{"Cash", "Card", "Mada", "Online"}));
    // Each share is of the total of 1000: 600 gives 60% and 100 gives 10%.
    QCOMPARE(texts(legend, QStringLiteral("legendValue")), (QStringList{"60%", "10%", "30%", "0%"}));
    auto* ring = qobject_cast<QPieSeries*>(
        section->findChild<ArpChartView*>(QStringLiteral("paymentRing"))->chart()->series().value(0));
    QVERIFY(ring);
    QList<double> values;
    for (QPieSlice* slice : ring->slices()) values << slice->value();
    // The slices carry the amounts themselves, in the legend's order; the percentages are only in
    // their labels.
    QCOMPARE(values, (QList<double>{600, 100, 300, 0}));
    QCOMPARE(ring->slices()[1]->color(), QColor(0xFF3B82F6));
    QCOMPARE(ring->slices()[0]->label(), QStringLiteral("60%"));
    // A slice of nothing keeps its place in the ring but shows no label.
    QVERIFY(!ring->slices()[3]->isLabelVisible());
}

void ArpChartsTest::paymentRingPlaceholder() {
    auto section = shown(new InteractiveChartsSection({}, true), 1200);
    auto* legend = section->findChild<QWidget*>(QStringLiteral("paymentLegend"));
    // Without payments the figures all read 0%, while the ring is drawn with made-up sizes so that
    // it doesn't vanish.
    QCOMPARE(texts(legend, QStringLiteral("legendValue")), (QStringList{"0%", "0%", "0%", "0%"}));
    QCOMPARE(texts(legend, QStringLiteral("legendLabel")).first(), QString::fromUtf8("نقداً (Cash)"));
    auto* ring = qobject_cast<QPieSeries*>(
        section->findChild<ArpChartView*>(QStringLiteral("paymentRing"))->chart()->series().value(0));
    QList<double> values;
    for (QPieSlice* slice : ring->slices()) {
        values << slice->value();
        QCOMPARE(slice->label(), QStringLiteral("0%"));
    }
    // Placeholder sizes, not sales, which is why the labels checked above don't follow them.
    QCOMPARE(values, (QList<double>{45, 35, 15, 5}));
}

void ArpChartsTest::topCategories() {
    auto section = shown(
        new InteractiveChartsSection(
            {{},
             {},
             amounts<QString>({{"Tea", 50}, {"Cake", 400}, {"Juice", 0}, {"Coffee", 200}, {"Water", 10}, {"Bread", 5}}),
             {}},
            false),
        1200);
    auto* card = section->findChild<QWidget*>(QStringLiteral("topCategoriesCard"));
    // Sorted by amount and cut to the four largest: "Bread" with 5 and "Juice" with 0 drop out of
    // the six.
    QCOMPARE(texts(card, QStringLiteral("categoryName")), (QStringList{"Cake", "Coffee", "Tea", "Water"}));
    QCOMPARE(texts(card, QStringLiteral("categoryAmount")), (QStringList{"400 SAR", "200 SAR", "50 SAR", "10 SAR"}));
    QList<double> fills;
    for (auto* bar : card->findChildren<ArpShareBar*>()) fills << bar->share();
    // A bar's share is its amount over the largest: 200 / 400 = 0.5 and 50 / 400 = 0.125. "Water"
    // would get 10 / 400 = 0.025 and is raised to 0.05, so that something of the bar can be seen.
    QCOMPARE(fills, (QList<double>{1, 0.5, 0.125, 0.05}));

    section->setData({});
    // The card is looked up again because setting new data may have replaced it.
    card = section->findChild<QWidget*>(QStringLiteral("topCategoriesCard"));
    QTRY_COMPARE(texts(card, QStringLiteral("emptyNote")), QStringList{"No category data"});
}

void ArpChartsTest::salesTrend() {
    auto section = shown(
        new InteractiveChartsSection({amounts<QString>({{"2025-03-01", 0}, {"2025-03-14", 0}}), {}, {}, {}}, false),
        1200);
    auto* view = section->findChild<ArpChartView*>(QStringLiteral("salesTrendChart"));
    QVERIFY(view);
    // Days without sales still need a scale. The top is 1150, as for a maximum of 1000 with 15% to
    // spare, and the last label sits at 1.0k, below the top.
    QCOMPARE(axisTop(view->chart()), 1150.0);
    QCOMPARE(axisLabels(view->chart(), Qt::Horizontal), (QStringList{"03-01", "03-14"}));
    QCOMPARE(axisLabels(view->chart(), Qt::Vertical).last(), QStringLiteral("1.0k"));

    // A key that isn't a date is shown as it is, where dates are shortened to month and day.
    section->setData({amounts<QString>({{QString::fromUtf8("اليوم"), 2500}}), {}, {}, {}});
    view = section->findChild<ArpChartView*>(QStringLiteral("salesTrendChart"));
    QCOMPARE(axisLabels(view->chart(), Qt::Horizontal), QStringList{QString::fromUtf8("اليوم")});
    // 2500 x 1.15 = 2875, the same headroom as above.
    QCOMPARE(axisTop(view->chart()), 2875.0);
    // A lone day has no curve to draw: its point shows as a visible dot.
    auto dotsOf = [](QChart* chart) {
        for (QAbstractSeries* series : chart->series())
            if (auto* dots = qobject_cast<QScatterSeries*>(series)) return dots;
        // The cast gives both returns one type; a bare nullptr would keep the lambda from
        // compiling.
        return static_cast<QScatterSeries*>(nullptr);
    };
    QScatterSeries* dots = dotsOf(view->chart());
    QVERIFY(dots);
    QCOMPARE(dots->count(), 1);
    QVERIFY(dots->markerSize() >= 8);
    QVERIFY(dots->color().alpha() > 0);
    section->setData({amounts<QString>({{"2025-03-01", 10}, {"2025-03-02", 20}}), {}, {}, {}});
    // The view has to be found again after every setData, as the old pointer may belong to a chart
    // that is gone.
    view = section->findChild<ArpChartView*>(QStringLiteral("salesTrendChart"));
    QVERIFY(!dotsOf(view->chart()));  // the curve shows the days; hovering one still tells its amount
    // A point can only be mapped to pixels once the plot has a width.
    QTRY_VERIFY(view->isVisible() && view->chart()->plotArea().width() > 0);
    hover(view, {0, 10}, view->chart()->series().value(0));
    QTRY_COMPARE(view->tipText(), QStringLiteral("10"));

    section->setData({});
    // The chart is gone as soon as the data is empty, while the note in its place may need the
    // event loop before it is visible.
    QVERIFY(!section->findChild<ArpChartView*>(QStringLiteral("salesTrendChart")));
    QTRY_COMPARE(texts(section->findChild<QWidget*>(QStringLiteral("salesTrendCard")), QStringLiteral("emptyNote")),
                 QStringList{"No sales data"});
}

void ArpChartsTest::sectionPairsCardsOnWideWindows() {
    // 1024 is the narrowest width with two cards side by side; at 1023, one pixel less, they are
    // stacked.
    auto section = shown(new InteractiveChartsSection({}, false), 1024);
    QVERIFY(section->isSideBySide());
    auto* payment = section->findChild<QWidget*>(QStringLiteral("paymentMethodCard"));
    auto* categories = section->findChild<QWidget*>(QStringLiteral("topCategoriesCard"));
    // Next to each other means the same top edge and the same width; stacked, as checked at the
    // end, means the categories start lower.
    QTRY_COMPARE(payment->y(), categories->y());
    QCOMPARE(payment->width(), categories->width());
    section->resize(1023, 900);
    QTRY_VERIFY(!section->isSideBySide());
    QTRY_VERIFY(categories->y() > payment->y());
}

void ArpChartsTest::dailySalesLabelsAndTooltip() {
    auto card = shown(new ArpChartSection(
                          amounts<QString>({{"2025-03-01", 400}, {"2025-03-02", 999.99}, {"2025-03-09", 100}}), false),
                      1200);
    ArpChartView* view = card->chartView();
    QVERIFY(view);
    // The labels are days of the month, and the gap between the 2nd and the 9th adds none.
    QCOMPARE(axisLabels(view->chart(), Qt::Horizontal), (QStringList{"01", "02", "09"}));
    // Equally spaced whatever the dates between them.
    QCOMPARE(ArpChartSection::generateSpots(card->dailySales()), (QList<QPointF>{{0, 400}, {1, 999.99}, {2, 100}}));
    // The tooltip drops the fraction and doesn't round, so 999.99 reads 999.
    hover(view, {1, 999.99}, view->chart()->series().value(0));
    QTRY_COMPARE(view->tipText(), kRiyal + "999");
    // Away from every point the tooltip goes.
    hover(view, {0.5, 100}, view->chart()->series().value(0));
    // 0.5 lies midway between the first two days, too far from either to count as touching one.
    QTRY_VERIFY(!view->isTipShown());
}

// Each day's dot is drawn on its day, also once the chart is laid out at
// another width.
void ArpChartsTest::dailySalesDotsFollowTheChart() {
    auto card = shown(new ArpChartSection(
                          amounts<QString>({{"2025-03-01", 400}, {"2025-03-02", 999.99}, {"2025-03-09", 100}}), false),
                      1200);
    // Draws the view and looks at the pixel in the middle of each day's dot. One dot out of place
    // gives false, and QTRY_VERIFY then draws again until the layout has settled.
    const auto dotsOnTheDays = [&card] {
        // Asked for on every call, so the check uses the view the card has at that moment.
        ArpChartView* view = card->chartView();
        const QImage drawn = view->grab().toImage();
        for (const QPointF& spot : ArpChartSection::generateSpots(card->dailySales())) {
            // The chart library sets a ringed dot half its ring's width up
            // and to the left of its point.
            const QPointF centre =
                view->chart()->mapToPosition(spot, view->chart()->series().value(0)) - QPointF(1.5, 1.5);
            const QColor colour = drawn.pixelColor(view->mapFromScene(view->chart()->mapToScene(centre)));
            if (colour != QColor(ArpChartKit::kEmerald)) return false;
        }
        return true;
    };
    QTRY_VERIFY(dotsOnTheDays());
    // Half the width moves every day to another pixel, so dots left where they were would miss
    // their points.
    card->resize(600, 900);
    QTRY_VERIFY(dotsOnTheDays());
}

void ArpChartsTest::dailySalesSingleDayAndEmpty() {
    auto card = shown(new ArpChartSection(amounts<QString>({{QString::fromUtf8("اليوم"), 1250.75}}), true), 1200);
    QCOMPARE(axisLabels(card->chartView()->chart(), Qt::Horizontal), QStringList{QString::fromUtf8("اليوم")});
    // A lone day sits at position 0 and can be touched like any other. Its 1250.75 is again cut to
    // 1250.
    hover(card->chartView(), {0, 1250.75}, card->chartView()->chart()->series().value(0));
    QTRY_COMPARE(card->chartView()->tipText(), kRiyal + "1250");

    card->setDailySales({});
    // An empty card has no chart view at all, so callers must allow for null here.
    QVERIFY(!card->chartView());
    QTRY_COMPARE(texts(card.get(), QStringLiteral("emptyNote")),
                 QStringList{QString::fromUtf8("لا توجد بيانات للعرض")});
}

// A day's sales on each of `days` days from 1 January 2025.
ArpAmounts<QString> daysOfSales(int days) {
    ArpAmounts<QString> out;
    const QDate first(2025, 1, 1);
    // Amounts run from 300 to 549 and jump about, so the curve isn't a straight line: day 7 gives
    // 259 % 250 = 9, hence 309. With 366 days the last key is 1 January 2026, and no key comes
    // twice.
    for (int i = 0; i < days; ++i) out.add(first.addDays(i).toString(Qt::ISODate), 300 + (i * 37) % 250);
    return out;
}

// What the chart draws under its plot, from the leading side on; a label
// cut off by the chart's edge reads as "cut".
QStringList drawnBottomLabels(ArpChartView* view) {
    // Text whose top lies at or below this edge counts as a bottom label, which leaves out the
    // labels of the vertical axis.
    const double floor = view->chart()->plotArea().bottom();
    // What the viewport shows, in scene coordinates, so it can be compared with the labels' own
    // rectangles.
    const QRectF whole = view->mapToScene(view->viewport()->rect()).boundingRect();
    QList<QGraphicsTextItem*> shown;
    // The cast has to be a dynamic_cast because QGraphicsItem is not a QObject. Hidden and empty
    // texts are passed over, since they draw nothing.
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            text && text->isVisible() && text->sceneBoundingRect().top() >= floor && !text->toPlainText().isEmpty())
            shown << text;
    // No day reads "cut", so a single clipped label makes the comparison with the expected days
    // fail.
    for (auto* text : shown)
        if (!whole.contains(text->sceneBoundingRect())) text->setPlainText(QStringLiteral("cut"));
    // The scene lists its items by how they are stacked, not by place, so they are sorted by their
    // left edge.
    std::sort(shown.begin(), shown.end(),
              [](auto* a, auto* b) { return a->sceneBoundingRect().left() < b->sceneBoundingRect().left(); });
    QStringList out;
    for (auto* text : shown) out << text->toPlainText().remove(QChar(0x200B));
    return out;
}

void ArpChartsTest::dailySalesLabelsCanBeRead_data() {
    // The rows cross how many days there are with how wide the window is. `everyDay` says whether
    // every day must have its label, which a month manages at both widths and a quarter doesn't
    // even at the wider one.
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("everyDay");
    QTest::addRow("a month, wide") << 30 << 1440 << true;
    QTest::addRow("a month, desktop") << 30 << 1024 << true;
    QTest::addRow("a quarter, wide") << 90 << 1440 << false;
    QTest::addRow("a year, wide") << 366 << 1440 << false;
    QTest::addRow("a year, desktop") << 366 << 1024 << false;
    QTest::addRow("a year, narrow") << 366 << 500 << false;
}

// One label per day where each can be read; where the days are too close,
// labels as far apart as they need to be, never a row of ellipses.
void ArpChartsTest::dailySalesLabelsCanBeRead() {
    QFETCH(int, days);
    QFETCH(int, width);
    QFETCH(bool, everyDay);
    auto card = shown(new ArpChartSection(daysOfSales(days), false), width);
    ArpChartView* view = card->chartView();
    // The stride comes from the plot's real width, so it means nothing before the first layout.
    QTRY_VERIFY(view->chart()->plotArea().width() > 0);
    const qsizetype stride = view->bottomTickStride();
    // Checks both ways: a month may not skip days, and a quarter or a year may not try to label
    // them all.
    QCOMPARE(stride == 1, everyDay);
    const QDate first(2025, 1, 1);
    // Every stride-th day, but none too near the chart's trailing edge.
    const auto labelled = [&](qsizetype every) {
        // A label near the end needs at least half a stride of days after it. With 90 days and a
        // stride of 11, day 88 has one day after it, fewer than 11 / 2 = 5, so the last label is
        // day 77. With a stride of 1 nothing is dropped.
        QStringList out;
        for (qsizetype i = 0; i < days; i += every)
            if (every == 1 || days - 1 - i >= every / 2) out << first.addDays(int(i)).toString(QStringLiteral("dd"));
        return out;
    };
    // Built from the stride the view chose, so the test holds for any font: it asks for whole and
    // regular labels, not for a certain number of them.
    const QStringList expected = labelled(stride);
    QCOMPARE(axisLabels(view->chart(), Qt::Horizontal), expected);
    // Every label given is drawn whole.
    QTRY_COMPARE(drawnBottomLabels(view), expected);

    // Narrowed, the labels stand farther apart and still read whole.
    card->resize(width * 3 / 4, 900);
    // Three quarters of the width may still have room for the old stride, so equal is allowed, but
    // fewer days between labels is not.
    QTRY_VERIFY(view->bottomTickStride() >= stride);
    // Both sides are worked out anew on each try, so the stride may still change while the layout
    // settles.
    QTRY_COMPARE(drawnBottomLabels(view), labelled(view->bottomTickStride()));
}

// The page leaves a year's bottom labels, its curve and the curve's first
// drawing to steps of their own: the curve comes in once the labels have
// narrowed the plot, nothing shows until the last step, and then the card
// is the one made at once.
void ArpChartsTest::dailySalesLabelsAndCurveLeftToStepsDrawAsThoseGivenAtOnce() {
    // Both languages are run because the labels and the layout differ between them.
    for (const bool arabic : {false, true}) {
        // The reference card: without a list of steps it does all its work itself, and every later
        // comparison is with this one.
        auto atOnce = shown(new ArpChartSection(daysOfSales(366), arabic), 1024);
        // Declared before the card that fills it, so the card is destroyed first.
        ArpSteps steps;
        auto stepped = shown(new ArpChartSection(daysOfSales(366), arabic, nullptr, &steps), 1024);
        // One step each for the bottom labels, the curve, and the first drawing, to be run in that
        // order.
        QCOMPARE(steps.size(), 3);
        QChart* chart = stepped->chartView()->chart();
        // Counts the points of all line series, so it tells a series that is there but empty from
        // one that has its points.
        const auto curvePoints = [chart] {
            qsizetype points = 0;
            for (QAbstractSeries* series : chart->series())
                if (auto* line = qobject_cast<QLineSeries*>(series)) points += line->count();
            return points;
        };
        QVERIFY(axisLabels(chart, Qt::Horizontal).isEmpty());
        QCOMPARE(curvePoints(), 0);
        QCoreApplication::processEvents();
        // The picture to compare with: until the last step has run, the card has to look exactly
        // like this.
        const QImage empty = stepped->grab().toImage();

        // takeFirst removes the step from the list before it runs, so no step is run twice.
        steps.takeFirst()();
        QVERIFY(!axisLabels(chart, Qt::Horizontal).isEmpty());
        QCOMPARE(curvePoints(), 0);
        // Taken after the labels have claimed their room. If the curve's step moved the plot, the
        // points would have to be laid out a second time.
        const QRectF plot = chart->plotArea();
        steps.takeFirst()();
        QVERIFY(curvePoints() > 0);
        QCOMPARE(chart->plotArea(), plot);
        QCoreApplication::processEvents();
        // The curve has its points by now, but nothing of it may show before the drawing step.
        QCOMPARE(stepped->grab().toImage(), empty);

        steps.takeFirst()();
        // The card made at once may still get its labels from the event loop, so they are waited
        // for before being compared.
        QTRY_VERIFY(!axisLabels(atOnce->chartView()->chart(), Qt::Horizontal).isEmpty());
        QCOMPARE(axisLabels(chart, Qt::Horizontal), axisLabels(atOnce->chartView()->chart(), Qt::Horizontal));
        QCoreApplication::processEvents();
        QVERIFY(stepped->grab().toImage() != empty);
        // Compared pixel by pixel, which works because both cards were shown at the same size with
        // the same figures.
        QCOMPARE(stepped->grab().toImage(), atOnce->grab().toImage());
    }
}

// The card first comes empty, its axes and then its curve's points are
// laid out without being drawn, and drawn on a later step: in the end as a
// card made at once.
void ArpChartsTest::aYearsTrendIsLaidOutAndDrawnOnStepsOfTheirOwn() {
    const InteractiveChartsSection::Data year{daysOfSales(366), {}, {}, {}};
    auto atOnce = shown(new InteractiveChartsSection(year, false), 1024);
    ArpSteps steps;
    auto stepped = shown(new InteractiveChartsSection(year, false, nullptr, &steps), 1024);
    // At least four, not exactly: the other cards of the section may leave steps of their own in
    // the same list.
    QVERIFY(steps.size() >= 4);
    // The first step makes the trend's chart, so the view can only be looked up afterwards.
    steps.takeFirst()();
    auto* view = stepped->findChild<ArpChartView*>(QStringLiteral("salesTrendChart"));
    QVERIFY(view);
    // At this point the card is a frame with no series, and its picture is the blank one used
    // below.
    QVERIFY(view->chart()->series().isEmpty());
    QCoreApplication::processEvents();
    const QImage empty = view->grab().toImage();

    const auto curvePoints = [view] {
        qsizetype points = 0;
        for (QAbstractSeries* series : view->chart()->series())
            if (auto* line = qobject_cast<QLineSeries*>(series)) points += line->count();
        return points;
    };
    // The second step adds the axes and a series without points, which fixes the plot area before
    // the curve needs it.
    steps.takeFirst()();
    QVERIFY(!view->chart()->series().isEmpty());
    QVERIFY(view->chart()->plotArea().width() > 0);
    QCOMPARE(curvePoints(), 0);
    QCOMPARE(view->grab().toImage(), empty);

    steps.takeFirst()();
    // May be more than one point per day, as a smooth curve can hold points between the days.
    QVERIFY(curvePoints() >= 366);
    QCOMPARE(view->grab().toImage(), empty);

    // Runs what is left, the drawing of the trend and the steps of the other cards, in the order
    // they were queued.
    for (const auto& step : steps) step();
    // The cards' shows and layouts queued, and those they queue in turn.
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
    QVERIFY(view->grab().toImage() != empty);
    // Only the trend's view is compared, so a difference in another card doesn't fail this test.
    QCOMPARE(view->grab().toImage(),
             atOnce->findChild<ArpChartView*>(QStringLiteral("salesTrendChart"))->grab().toImage());
}

// The hours' card comes with its bars but not drawn, its axes are laid out
// without being drawn, and it is drawn on a later step: in the end as a card
// made at once.
void ArpChartsTest::peakHoursBarsAndAxesAreLaidOutOnStepsOfTheirOwn() {
    // Hours 15 and 21 fall among the rush hours and 9 doesn't, so both colours have a bar to draw.
    const InteractiveChartsSection::Data hours{{}, amounts<int>({{15, 1250}, {9, 200}, {21, 640}}), {}, {}};
    auto atOnce = shown(new InteractiveChartsSection(hours, false), 1200);
    ArpSteps steps;
    auto stepped = shown(new InteractiveChartsSection(hours, false, nullptr, &steps), 1200);
    ArpChartView* view = nullptr;
    // How many steps come before the peak hours depends on the other cards, so steps are run until
    // the chart appears. The check for an empty list ends the loop if it never does, and the
    // QVERIFY below then fails.
    while (!view && !steps.isEmpty()) {
        steps.takeFirst()();
        view = stepped->findChild<ArpChartView*>(QStringLiteral("peakHoursChart"));
    }
    QVERIFY(view);
    QBarSet* amber = barSet(view->chart(), QStringLiteral("rush"));
    QVERIFY(amber);
    // The bars already hold their amounts here, before there are axes to measure them against.
    QCOMPARE(amber->at(15), 1250.0);
    QVERIFY(view->chart()->axes().isEmpty());
    QCoreApplication::processEvents();
    const QImage empty = view->grab().toImage();

    // Adds the axes and lays out the plot; the blank picture below shows that nothing is drawn
    // yet.
    steps.takeFirst()();
    QCOMPARE(axisLabels(view->chart(), Qt::Horizontal),
             axisLabels(atOnce->findChild<ArpChartView*>(QStringLiteral("peakHoursChart"))->chart(), Qt::Horizontal));
    QVERIFY(view->chart()->plotArea().width() > 0);
    QCOMPARE(view->grab().toImage(), empty);

    // The chart's own drawing is among the remaining steps, together with any left by other cards.
    for (const auto& step : steps) step();
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
    QVERIFY(view->grab().toImage() != empty);
    QCOMPARE(view->grab().toImage(),
             atOnce->findChild<ArpChartView*>(QStringLiteral("peakHoursChart"))->grab().toImage());
}

// 1024 and 600 are the first widths of their sizes, and 599 is the last of the narrow ones, so a
// limit that is off by one pixel fails a row.
void ArpChartsTest::dailySalesHeightFollowsTheWindow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("margin");
    QTest::addRow("desktop") << 1024 << 300 << 32;
    QTest::addRow("tablet") << 600 << 250 << 24;
    QTest::addRow("narrow") << 599 << 200 << 16;
}

void ArpChartsTest::dailySalesHeightFollowsTheWindow() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, margin);
    auto card = shown(new ArpChartSection({}, false), width);
    // The note takes the chart's place and height, so the height can be measured without any
    // sales.
    auto* note = card->findChild<QLabel*>(QStringLiteral("emptyNote"));
    QCOMPARE(note->text(), QStringLiteral("No data to display"));
    QTRY_COMPARE(note->height(), height);
    // The panel stands in from the page's sides by the margin, plus its own 24.
    QCOMPARE(note->mapTo(card.get(), QPoint(0, 0)).x(), margin + 24);
}

void ArpChartsTest::hourlyChartTracksAxisAndTooltip() {
    auto card = shown(new ArpHourlyChart(amounts<int>({{10, 200}, {14, 500}}), false), 1200);
    QChart* chart = card->chartView()->chart();
    // The largest hour with a fifth added: 500 x 1.2 = 600.
    QCOMPARE(axisTop(chart), 600.0);
    QBarSet* track = barSet(chart, QStringLiteral("track"));
    QCOMPARE(track->count(), 24);
    // The track is the pale bar behind each hour. It is a tenth higher than the largest hour, 500
    // x 1.1 = 550, also at 3 o'clock, where nothing was sold.
    QCOMPARE(track->at(3), 550.0);
    QCOMPARE(barSet(chart, QStringLiteral("hours"))->at(14), 500.0);
    // One label for every fourth hour, where the peak hours card has one for every third.
    QCOMPARE(axisLabels(chart, Qt::Horizontal), (QStringList{"12 AM", "4 AM", "8 AM", "12 PM", "4 PM", "8 PM"}));
    hover(card->chartView(), {14, 250}, chart->series().value(0));
    QTRY_COMPARE(card->chartView()->tipText(), QStringLiteral("2:00 PM\n") + kRiyal + "500");

    card->setHourlySales(amounts<int>({{3, 0}}));
    // The chart is asked for again, as new figures may have brought a new one.
    chart = card->chartView()->chart();
    // An hour with zero sales counts as no sales: the top falls back to 120, and the track has no
    // height.
    QCOMPARE(axisTop(chart), 120.0);
    QCOMPARE(barSet(chart, QStringLiteral("track"))->at(0), 0.0);
}

void ArpChartsTest::categoryRingSlicesAndTouch() {
    auto card = shown(new ArpCategoryPieChart(amounts<QString>({{"A", 300}, {"B", 100}}), false), 1200);
    QPieSeries* ring = card->series();
    QCOMPARE(ring->slices()[0]->label(), QStringLiteral("75%"));
    QCOMPARE(ring->slices()[1]->label(), QStringLiteral("25%"));
    // Neither "A" nor "B" has a colour of its own, so both get the same green.
    QCOMPARE(ring->slices()[0]->color(), QColor(0xFF0E4D3A));
    QCOMPARE(ring->slices()[1]->color(), QColor(0xFF0E4D3A));
    QCOMPARE(texts(card.get(), QStringLiteral("legendLabel")), (QStringList{"A", "B"}));
    QCOMPARE(card->touchedIndex(), -1);

    // The pointer on the second slice (the quarter from 9 to 12 o'clock).
    ArpChartView* view = card->chartView();
    const QRectF plot = view->chart()->plotArea();
    // The ring has its full radius of 110 while the plot is at least 300 each way and shrinks
    // below that: a plot 240 high gives 110 x 0.8 = 88.
    const double radius = 110 * std::min(1.0, std::min(plot.width(), plot.height()) / 300);
    // Up and to the left at 45 degrees, 0.7 of the radius each way, so about 0.99 of it from the
    // centre. That is just inside the ring's outer edge.
    const QPointF inChart = plot.center() + QPointF(-radius * 0.7, -radius * 0.7);
    QTest::mouseMove(view->viewport(), view->mapFromScene(view->chart()->mapToScene(inChart)));
    QTRY_COMPARE(card->touchedIndex(), 1);
    // Touching pulls the slice out and enlarges its label to 16 pixels, while the others stay at
    // 13.
    QVERIFY(ring->slices()[1]->isExploded());
    QCOMPARE(ring->slices()[1]->labelFont().pixelSize(), 16);
    QCOMPARE(ring->slices()[0]->labelFont().pixelSize(), 13);

    // New figures keep the touched slice.
    card->setCategorySales(amounts<QString>({{"A", 300}, {"B", 100}, {"C", 1}}));
    // The touch is kept by position: slice 1 is still "B" after "C" has been added behind it.
    QCOMPARE(card->touchedIndex(), 1);
    QVERIFY(card->series()->slices()[1]->isExploded());

    // Sent by hand, because the test's pointer never really leaves the view.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card->chartView(), &leave);
    QCOMPARE(card->touchedIndex(), -1);
    // Putting only the index back to -1 would leave the slice pulled out, so the slices are
    // checked as well.
    for (QPieSlice* slice : card->series()->slices()) QVERIFY(!slice->isExploded());

    card->setCategorySales({});
    QVERIFY(card->isBlank());
    // Without figures there is no series, so callers must check isBlank or null before they use
    // it.
    QVERIFY(!card->series());
}

void ArpChartsTest::refundRing() {
    struct Case {
        double gross, refunds;
        QStringList titles, legend;
    };
    // Gross and refunds give the net: 1000 - 150 = 850, which is 85%. Without refunds the second
    // slice still exists, at 0%, and so does its line in the legend.
    const QList<Case> cases = {
        {1000, 150, {"85%", "15%"}, {"Net Sales (850)", "Refunds (150)"}},
        {1000, 0, {"100%", "0%"}, {"Net Sales (1000)", "Refunds (0)"}},
    };
    for (const Case& c : cases) {
        auto card = shown(new ArpSalesVsRefundChart(c.gross, c.refunds, false), 1200);
        QStringList titles;
        for (QPieSlice* slice : card->series()->slices()) titles << slice->label();
        QCOMPARE(titles, c.titles);
        QCOMPARE(card->series()->slices()[0]->color(), QColor(0xFF10B981));
        QCOMPARE(card->series()->slices()[1]->color(), QColor(0xFFEF4444));
        QCOMPARE(texts(card.get(), QStringLiteral("legendLabel")), c.legend);
    }
    auto card = shown(new ArpSalesVsRefundChart(0, 0, true), 1200);
    // Gross sales of zero leave nothing to take a share of, so the card is blank and doesn't
    // divide by zero.
    QVERIFY(card->isBlank());
    // A blank card has to come back to life when figures arrive later.
    card->setFigures(1000, 150);
    QVERIFY(!card->isBlank());
    QCOMPARE(texts(card.get(), QStringLiteral("legendLabel")).last(), QString::fromUtf8("مرتجعات (150)"));
}

// The page leaves a ring's slices to a step of their own: the card comes in
// at its final size with its legend and an empty ring, and once the step
// has run it is the card made at once, badges and all. A step outlived by
// new figures adds nothing.
void ArpChartsTest::ringsLeftToAStepDrawAsThoseGivenAtOnce() {
    const ArpAmounts<QString> categories = amounts<QString>({{"A", 300}, {"B", 100}, {"C", 40}});
    // A maker given null builds its card complete, and given a list it leaves the slices to a
    // step, so one loop covers both kinds of ring.
    const QList<std::function<ArpRingCard*(ArpSteps*)>> makers = {
        [&](ArpSteps* steps) { return new ArpCategoryPieChart(categories, false, nullptr, steps); },
        [](ArpSteps* steps) { return new ArpSalesVsRefundChart(1000, 150, true, nullptr, steps); },
    };
    const auto titles = [](const ArpRingCard* card) {
        QStringList out;
        for (QPieSlice* slice : card->series()->slices()) out << slice->label();
        return out;
    };
    for (const auto& make : makers) {
        // The card made at once is the measure for everything the stepped one shows.
        auto atOnce = shown(make(nullptr), 1200);
        ArpSteps steps;
        auto stepped = shown(make(&steps), 1200);
        QCOMPARE(steps.size(), 1);
        // The series is already there, only empty, so it can be asked for before the step has run.
        QVERIFY(stepped->series()->slices().isEmpty());
        QCOMPARE(texts(stepped.get(), QStringLiteral("legendLabel")),
                 texts(atOnce.get(), QStringLiteral("legendLabel")));
        // The same size before and after, so the page doesn't shift when the slices come in.
        QCOMPARE(stepped->size(), atOnce->size());

        steps.takeFirst()();
        QCOMPARE(titles(stepped.get()), titles(atOnce.get()));
        QCoreApplication::processEvents();
        QCOMPARE(stepped->grab().toImage(), atOnce->grab().toImage());
    }

    ArpSteps steps;
    // This card is never shown; only its slices matter here.
    ArpCategoryPieChart late(categories, false, nullptr, &steps);
    late.setCategorySales(amounts<QString>({{"A", 1}, {"B", 3}}));
    QCOMPARE(titles(&late), (QStringList{"25%", "75%"}));
    // The step was made for the first figures and still sits in the list. Run now, it must neither
    // add those slices nor touch the new ones, 1 / 4 = 25% and 3 / 4 = 75%.
    for (const auto& step : steps) step();
    QCOMPARE(titles(&late), (QStringList{"25%", "75%"}));
}

void ArpChartsTest::topProductsRanksAndBars() {
    QList<ProductPerformanceModel> products;
    // "Second" earned more but sold less. It stays second, as the card keeps the order it is
    // given.
    products << product("First", 40, 400) << product("Second", 30, 500);
    for (int i = 3; i <= 10; ++i) products << product(QStringLiteral("P%1").arg(i), 10 - i, 100);
    auto card = shown(new ArpTopProducts(products, false), 1200);
    const auto badges = card->findChildren<ArpRankBadge*>();
    QCOMPARE(badges.size(), 10);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(badges[i]->text(), QString::number(i + 1));
        // Only the first three ranks get the podium look.
        QCOMPARE(badges[i]->isPodium(), i < 3);
    }
    const auto bars = card->findChildren<ArpShareBar*>();
    // Shares are measured against the first product's 400, not against the largest: 500 / 400 is
    // capped at 1, and 100 / 400 = 0.25.
    QCOMPARE(bars[0]->share(), 1.0);
    QCOMPARE(bars[1]->share(), 1.0);  // earned more than the first: full, no more
    QCOMPARE(bars[2]->share(), 0.25);
    QCOMPARE(bars[2]->fillColour(), QColor(0xFF0E4D3A));
    // From the fourth product on the bar is grey, in step with the podium badges.
    QCOMPARE(bars[3]->fillColour(), QColor(0xFFCBD5E1));
    QCOMPARE(texts(card.get(), QStringLiteral("productRevenue")).first(), kRiyal + "400");
    QCOMPARE(texts(card.get(), QStringLiteral("productSold")).first(), QStringLiteral("Sold: 40 Pcs"));

    // When the first product earned nothing there is nothing to measure against, so every bar
    // stays empty, also for the one that earned 50.
    card->setTopProducts({product("Free", 3, 0), product("Also", 1, 50)});
    for (auto* bar : card->findChildren<ArpShareBar*>()) QCOMPARE(bar->share(), 0.0);
}

void ArpChartsTest::topProductsEmptyAndLongNames() {
    auto english = shown(new ArpTopProducts({}, false), 1200);
    QCOMPARE(texts(english.get(), QStringLiteral("emptyNote")), QStringList{"No products available"});
    auto arabic = shown(new ArpTopProducts({}, true), 1200);
    QCOMPARE(texts(arabic.get(), QStringLiteral("emptyNote")), QStringList{QString::fromUtf8("لا توجد منتجات")});

    // 200 wide letters can't fit into the card, so the name has to be shortened.
    const QString longName = QString(200, QLatin1Char('W'));
    arabic->setTopProducts({product(longName, 1, 10)});
    QCOMPARE(texts(arabic.get(), QStringLiteral("productSold")), QStringList{QString::fromUtf8("بيع: 1 قطعة")});
    auto* name = arabic->findChild<ArpElidedLabel*>(QStringLiteral("productName"));
    // What is shown depends on the label's width, which is zero until the layout has run.
    QTRY_VERIFY(name->width() > 0);
    // The shortened name ends in an ellipsis, the character U+2026.
    QVERIFY(name->shownText().endsWith(QChar(0x2026)));
    QVERIFY(name->shownText().size() < longName.size());
}

void ArpChartsTest::monthlyChartOneMonth() {
    auto card = shown(new ArpMonthlySalesChart(amounts<QString>({{"2025-03", 4200}}), false), 1200);
    // A quarter is added above the largest month: 4200 x 1.25 = 5250. The scale has four steps of
    // 5250 / 4 = 1312.5, which is where labels such as 1.3K and 2.6K come from.
    QCOMPARE(card->maxY(), 5250.0);
    QCOMPARE(axisTop(card->chartView()->chart()), 5250.0);
    QCOMPARE(card->barLabels(), QStringList{"March"});
    QCOMPARE(axisLabels(card->chartView()->chart(), Qt::Horizontal), QStringList{"March"});
    QCOMPARE(texts(card.get(), QStringLiteral("statLabel")), (QStringList{"Total", "Avg / Month", "Months"}));
    // With a single month the total and the average are the same amount.
    QCOMPARE(texts(card.get(), QStringLiteral("statValue")), (QStringList{kRiyal + "4.2K", kRiyal + "4.2K", "1"}));
    // The scale's top and floor carry no label; the steps between do.
    QCOMPARE(axisLabels(card->chartView()->chart(), Qt::Vertical), (QStringList{"1.3K", "2.6K", "3.9K"}));
}

void ArpChartsTest::monthlyChartArabicAndShortNames() {
    auto card = shown(new ArpMonthlySalesChart(amounts<QString>({{"2025-03", 4200}}), true), 1200);
    QCOMPARE(card->barLabels(), QStringList{QString::fromUtf8("مارس")});
    QCOMPARE(texts(card.get(), QStringLiteral("statLabel")).first(), QString::fromUtf8("الإجمالي"));

    // Six months is the most that still get their full names; a seventh bar switches all of them
    // to short ones.
    ArpAmounts<QString> six;
    for (int month = 1; month <= 6; ++month)
        six.add(QStringLiteral("2025-%1").arg(month, 2, 10, QLatin1Char('0')), 100);
    ArpAmounts<QString> seven = six;
    // Added last and also shown last, so the bars follow the order of the map, not the calendar.
    seven.add(QStringLiteral("2024-03"), 100);  // the same month of another year
    auto english = shown(new ArpMonthlySalesChart(six, false), 1200);
    QCOMPARE(english->barLabels().first(), QStringLiteral("January"));
    english->setMonthlySales(seven);
    QCOMPARE(english->barLabels(), (QStringList{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Mar"}));
    // Both bars named "Mar" must be on the axis, though it can't hold two equal labels; axisLabels
    // strips the mark that tells them apart.
    QCOMPARE(axisLabels(english->chartView()->chart(), Qt::Horizontal), english->barLabels());
    // A month 13, or a year alone, names no month, so the key itself becomes the label.
    english->setMonthlySales(amounts<QString>({{"2025-13", 5}, {"2025", 5}}));
    QCOMPARE(english->barLabels(), (QStringList{"2025-13", "2025"}));
}

void ArpChartsTest::monthlyChartTouch() {
    auto card = shown(new ArpMonthlySalesChart(amounts<QString>({{"2025-02", 1000}, {"2025-03", 4200}}), false), 1200);
    ArpChartView* view = card->chartView();
    QCOMPARE(card->touchedIndex(), -1);
    // Anywhere on the bar's column, even above the bar itself.
    hover(view, {1, 5000}, view->chart()->series().value(0));
    // 5000 is above the March bar of 4200 but below the scale's top of 5250, so it is the column
    // that counts, not the bar.
    QTRY_COMPARE(card->touchedIndex(), 1);
    QCOMPARE(view->tipText(), QStringLiteral("March\n") + kRiyal + "4.2K");
    // The touched month's label is set in bold through markup, so the label's text changes as
    // well.
    QVERIFY(axisLabels(view->chart(), Qt::Horizontal)[1].contains(QLatin1String("<b>")));
    // Between two bars nothing is touched.
    hover(view, {0.5, 500}, view->chart()->series().value(0));
    QTRY_COMPARE(card->touchedIndex(), -1);
    // The tooltip goes together with the touch, so none is left standing between the bars.
    QVERIFY(!view->isTipShown());

    hover(view, {0, 500}, view->chart()->series().value(0));
    QTRY_COMPARE(card->touchedIndex(), 0);
    // New figures keep the touched bar.
    card->setMonthlySales(amounts<QString>({{"2025-02", 2000}, {"2025-03", 4200}}));
    // The pointer hasn't moved, so the touch must come through the change of figures by itself.
    QCOMPARE(card->touchedIndex(), 0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    QCOMPARE(card->touchedIndex(), -1);
}

void ArpChartsTest::monthlyProductsLoadsTheNewestMonth() {
    auto repository = std::make_shared<MonthRepository>();
    repository->months["2025-03"] = {product("Latte", 12, 240), product("Mocha", 4, 300)};
    repository->months["2025-04"] = {product("Tea", 3, 30)};
    // The monthly totals decide which months can be chosen, and the newest of them is loaded
    // straight away, without a click.
    auto panel = shown(new ArpMonthlyProductsSection({repository, nullptr},
                                                     amounts<QString>({{"2025-02", 10}, {"2025-03", 540.5}}), false),
                       1200);
    QCOMPARE(panel->selectedMonth(), std::optional<QString>("2025-03"));
    QTRY_VERIFY(!panel->isLoading());
    // Only the chosen month was read, although the totals name two.
    QCOMPARE(repository->monthReads(), QStringList{"2025-03"});
    QCOMPARE(texts(panel.get(), QStringLiteral("productQuantity")), (QStringList{"12 Pcs", "4 Pcs"}));
    QCOMPARE(texts(panel.get(), QStringLiteral("monthTotalCaption")), QStringList{"Total of March 2025:"});
    // The amount comes from the monthly totals given to the panel. The products listed add up to
    // 540, not 540.50.
    QCOMPARE(texts(panel.get(), QStringLiteral("monthTotalAmount")), QStringList{kRiyal + "540.50"});
    const auto bars = panel->findChildren<ArpShareBar*>();
    // Measured against the first product: 300 / 240 is more than 1 and is capped there.
    QCOMPARE(bars[1]->share(), 1.0);  // the second earned more than the first

    // A new analytics load hands over a new map: its newest month loads.
    panel->setMonthlySales(amounts<QString>({{"2025-03", 540.5}, {"2025-04", 30}}));
    // The choice changes at once; the products follow when the read has answered.
    QCOMPARE(panel->selectedMonth(), std::optional<QString>("2025-04"));
    QTRY_VERIFY(!panel->isLoading());
    QCOMPARE(repository->monthReads(), (QStringList{"2025-03", "2025-04"}));
    // The new month's products replace the old ones and aren't added to them.
    QCOMPARE(texts(panel.get(), QStringLiteral("productQuantity")), QStringList{"3 Pcs"});
}

void ArpChartsTest::monthlyProductsChipsAndFailures() {
    auto repository = std::make_shared<MonthRepository>();
    repository->months["2025-03"] = {product("Latte", 12, 240)};
    // January answers with an error, while February has no products scripted, so the test can tell
    // a failed read from an empty month.
    repository->failing.insert("2025-01");
    auto panel =
        shown(new ArpMonthlyProductsSection({repository, nullptr},
                                            amounts<QString>({{"2025-01", 5}, {"2025-02", 7}, {"2025-03", 9}}), true),
              1200);
    QTRY_VERIFY(!panel->isLoading());
    // Collected once and clicked after several loads, so the chips must stay the same buttons
    // while months load.
    QList<QAbstractButton*> chips;
    for (auto* chip : panel->findChildren<QAbstractButton*>(QStringLiteral("monthChip"))) chips << chip;
    QCOMPARE(chips.size(), 3);
    QVERIFY(chips[0]->text().startsWith(QString::fromUtf8("يناير")));

    // Tapping the chosen month reads it again.
    QTest::mouseClick(chips[2], Qt::LeftButton);
    QTRY_VERIFY(!panel->isLoading());
    // March appears twice because nothing is remembered between choices: each tap asks the
    // repository again.
    QCOMPARE(repository->monthReads(), (QStringList{"2025-03", "2025-03"}));

    // A month without sales says so.
    QTest::mouseClick(chips[1], Qt::LeftButton);
    QCOMPARE(panel->selectedMonth(), std::optional<QString>("2025-02"));
    QTRY_VERIFY(!panel->isLoading());
    QCOMPARE(texts(panel.get(), QStringLiteral("emptyNote")),
             QStringList{QString::fromUtf8("لا توجد منتجات في هذا الشهر")});

    // A failed read stops the spinner and keeps what was shown, under the new month.
    QTest::mouseClick(chips[2], Qt::LeftButton);
    // March is loaded again first, so the failing month has a product on screen to leave standing.
    QTRY_VERIFY(!panel->isLoading());
    QTest::mouseClick(chips[0], Qt::LeftButton);
    QTRY_VERIFY(!panel->isLoading());
    QCOMPARE(panel->selectedMonth(), std::optional<QString>("2025-01"));
    // The one product is still March's, while the chosen month and the caption have moved to
    // January.
    QCOMPARE(panel->products().size(), 1);
    QVERIFY(!panel->findChild<QWidget*>(QStringLiteral("monthSpinner")));
    QVERIFY(
        texts(panel.get(), QStringLiteral("monthTotalCaption")).first().startsWith(QString::fromUtf8("إجمالي يناير")));
}

void ArpChartsTest::monthlyProductsLateAnswersAndClosing() {
    auto repository = std::make_shared<MonthRepository>();
    repository->months["2025-02"] = {product("Old", 1, 1)};
    repository->months["2025-03"] = {product("New", 2, 2)};
    // Each read waits at the gate for a permit, so the test decides when answers may come.
    repository->gate = std::make_shared<QSemaphore>();
    // Declared before the panel and after the repository: the panel goes first, and the repository
    // is still there for reads that run in the pool.
    QThreadPool pool;
    // Several threads are needed, as two reads have to wait at the gate at the same time.
    pool.setMaxThreadCount(4);
    auto panel = shown(
        new ArpMonthlyProductsSection({repository, &pool}, amounts<QString>({{"2025-02", 1}, {"2025-03", 2}}), false),
        1200);
    // The constructor has already started March, the newest month, and the closed gate holds it
    // there.
    QVERIFY(panel->isLoading());
    QVERIFY(panel->findChild<QWidget*>(QStringLiteral("monthSpinner")));
    panel->loadProducts("2025-02");
    // Waits until both reads have started before the gate opens, otherwise there would be only one
    // answer to choose between.
    QTRY_COMPARE(repository->monthReads().size(), 2);
    // The newest choice's answer arrives first; the older one, late, is dropped.
    repository->gate->release(2);
    QTRY_VERIFY(!panel->isLoading());
    // An idle pool means both reads have ended, so the dropped answer had its chance to arrive;
    // the events after it deliver whatever was still queued.
    QTRY_COMPARE(pool.activeThreadCount(), 0);
    QCoreApplication::processEvents();
    // February was chosen last and wins, whichever of the two reads ended first.
    QCOMPARE(panel->selectedMonth(), std::optional<QString>("2025-02"));
    QCOMPARE(panel->products().value(0).productName, QStringLiteral("Old"));

    // Closed while a read runs: the panel goes without waiting for it, and
    // the answer goes nowhere.
    panel->loadProducts("2025-03");
    // The read has to be at the gate before the panel goes, or closing wouldn't happen in the
    // middle of one.
    QTRY_COMPARE(repository->monthReads().size(), 3);
    panel.reset();
    // One thread is still busy, which shows that closing the panel didn't wait for the read.
    QCOMPARE(pool.activeThreadCount(), 1);
    // The permit has to come before the wait, as the read held at the gate would otherwise never
    // end and waitForDone would never return.
    repository->gate->release();
    pool.waitForDone();
}

QTEST_MAIN(ArpChartsTest)
#include "arp_charts_test.moc"
