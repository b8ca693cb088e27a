/*
 * Lays out a heading and four cards of charts from one set of figures. startCards clears the old
 * cards and returns the steps that make the new ones; rebuild runs them straight away, while a
 * caller that passes its own steps runs them later. The trend and peak hour charts are built
 * transparent, get their axes and points in steps of their own, and are made visible last. The
 * steps find each other's work through member pointers, so they must run in order. Apart from
 * this, followWindowWidth fits the margins and the direction of the last two cards to the page.
 */
#include "features/analytics/ui/charts/interactive_charts_section.h"
#include "core/theme/palette.h"
#include "features/analytics/ui/arp_widgets.h"

#include "core/locale/bilingual.h"
#include "core/ui/components/kit_text.h"
#include "features/analytics/domain/arp_chart_rules.h"
#include "features/analytics/ui/charts/arp_chart_kit.h"
#include "features/analytics/ui/charts/arp_chart_plots.h"
#include "core/theme/responsive_helper.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QGraphicsLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QStackedBarSeries>

#include <cmath>

using namespace ArpChartKit;
namespace Rules = ArpChartRules;

namespace {

ArpCard* sectionCard(const KitIcon& icon, QRgb accent, const QString& title) {
    return new ArpCard({icon, accent, title, 16, 20, 16, false});
}

// The minimum height keeps a card without data from collapsing to a single line of text.
QLabel* centredNote(const QString& text, int height) {
    auto* note = KitText::label(text, 14, QFont::Normal, Palette::kHintGrey);
    note->setObjectName(QStringLiteral("emptyNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setMinimumHeight(height);
    return note;
}

// A chart made see-through while it was laid out is let draw.
void letDraw(ArpChartView* view) {
    // The view is null when its card had no data to plot, and there is then nothing to show.
    if (view) view->chart()->setOpacity(1);
}

QLabel* tagChip(const QString& text, QRgb colour, QRgb fill) {
    auto* tag = KitText::label(text, 12, QFont::DemiBold, colour);
    // The fill is written with its alpha in front, as #AARRGGBB. Reading it with fromRgba matters,
    // since building a QColor straight from the number would drop the alpha and make the chip
    // opaque.
    tag->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px; padding: 4px 10px;")
                           .arg(QColor::fromRgba(fill).name(QColor::HexArgb)));
    return tag;
}

}  // namespace

InteractiveChartsSection::InteractiveChartsSection(Data data, bool isArabic, QWidget* parent, ArpSteps* steps)
    : QWidget(parent), m_data(std::move(data)), m_arabic(isArabic) {
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(20);
    auto* heading = KitText::label(
        Bilingual::pick(m_arabic, "التحليلات والرسوم البيانية التفاعلية", "Interactive Analytics & Trends"), 18,
        QFont::Bold, Palette::kText);
    heading->setObjectName(QStringLiteral("sectionHeading"));
    m_column->addWidget(heading);
    // Replaces whatever the caller's steps held; it does not add to them.
    if (steps) *steps = startCards();
    else rebuild();
    // Settles the margins and m_sideBySide before any waiting step runs, so the pair of cards is
    // later made in the right direction.
    followWindowWidth();
}

// Runs every step before returning, so the cards show the new figures at once.
void InteractiveChartsSection::setData(Data data) {
    m_data = std::move(data);
    rebuild();
}

bool InteractiveChartsSection::isSideBySide() const { return m_sideBySide; }

void InteractiveChartsSection::rebuild() {
    for (const auto& step : startCards()) step();
}

// Leaves the section with an empty content widget. The cards appear only as the returned steps are
// run.
ArpSteps InteractiveChartsSection::startCards() {
    if (m_content) {
        m_column->removeWidget(m_content);
        // Deletes the old cards with their charts, which also turns the guarded view, curve and
        // bar pointers null.
        delete m_content;
    }
    // The pair's layout went with the old content, and this plain pointer would not notice. Until
    // the step that makes a new pair, a resize must find null here.
    m_pair = nullptr;
    m_content = new QWidget;
    m_cards = new QVBoxLayout(m_content);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(20);
    m_column->addWidget(m_content);
    // On a shown section, a card comes in at its width at once.
    const auto add = [this](QWidget* card) {
        m_cards->addWidget(card);
        if (m_content->isVisible()) ArpUi::showAtWidth(card, m_content->contentsRect().width());
    };
    // Each step is to run once and in this order: the plotting steps work on the view that the
    // card before them left in a member, and the last step needs the pair made just before it.
    // With no daily sales the trend's view stays null and its later steps do nothing.
    return {
        [this, add] { add(buildSalesTrendCard()); },
        [this] { plotSalesTrend(); },
        [this] { pointSalesTrend(); },
        [this] { letDraw(m_trendView); },
        [this, add] { add(buildPeakHoursCard()); },
        [this] { labelPeakHours(); },
        [this] { letDraw(m_peakView); },
        [this] {
            m_pair = new QBoxLayout(m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
            m_pair->setSpacing(20);
            // Equal stretch gives both cards the same width side by side, and aligning to the top
            // keeps the shorter one at its own height.
            m_pair->addWidget(buildPaymentMethodCard(), 1, Qt::AlignTop);
            m_cards->addLayout(m_pair);
        },
        [this] { m_pair->addWidget(buildTopCategoriesCard(), 1, Qt::AlignTop); },
    };
}

// Called from the constructor and on every resize and show. It may run before the pair exists, so
// the direction is also remembered in m_sideBySide for the step that makes it.
void InteractiveChartsSection::followWindowWidth() {
    const double width = ArpUi::pageWidthOf(this);
    const int side = Rules::sideMargin(Rules::widthClass(width));
    m_column->setContentsMargins(side, 0, side, 0);
    m_sideBySide = width >= Breakpoints::kWide;
    const auto direction = m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Set only when it differs, as this runs on each resize and a new direction lays the cards out
    // again.
    if (m_pair && m_pair->direction() != direction) m_pair->setDirection(direction);
}

void InteractiveChartsSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followWindowWidth();
}

// The constructor can run without a parent, before the page's width is settled, so it is asked for
// again on showing.
void InteractiveChartsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followWindowWidth();
}

QWidget* InteractiveChartsSection::buildSalesTrendCard() {
    auto* card = sectionCard(KitIcon::trendingUp(), kDarkGreen,
                             Bilingual::pick(m_arabic, "اتجاه المبيعات (Sales Trend)", "Sales Trend Overview"));
    card->setObjectName(QStringLiteral("salesTrendCard"));
    card->setTrailing(tagChip(Bilingual::pick(m_arabic, "مقارنة الفترات", "Period Comparison"), kDarkGreen,
                              Palette::alphaOf(Palette::kBrand, 0x1A)));
    const auto& daily = m_data.dailySales;
    // Returning here leaves m_trendView null, which is how the later trend steps know there is
    // nothing to plot.
    if (daily.isEmpty()) {
        card->body()->addWidget(centredNote(Bilingual::pick(m_arabic, "لا توجد بيانات مبيعات", "No sales data"), 120));
        return card;
    }
    auto* view = new ArpChartView;
    view->setObjectName(QStringLiteral("salesTrendChart"));
    view->setFixedHeight(260);
    // A year's curve is slow both to lay out and to draw: the card comes in
    // empty, the curve is laid out on the next turn and drawn on the one
    // after, so no one turn does all three. A see-through chart is still
    // laid out but neither drawn nor marked for drawing.
    view->chart()->setOpacity(0);
    // Stored for the steps that follow, which find the chart only through this pointer.
    m_trendView = view;
    card->body()->addWidget(view);
    return card;
}

namespace {

// The x value is the day's place in the list, not its date: the third entry lies at 2 even if days
// are missing before it. The axis labels use the same places.
QList<QPointF> trendPoints(const ArpAmounts<QString>& daily) {
    QList<QPointF> points;
    for (qsizetype i = 0; i < daily.size(); ++i) points.append({double(i), daily.entries()[i].second});
    return points;
}

}  // namespace

// Second step of the trend: adds an empty curve and the axes. pointSalesTrend fills the curve
// afterwards.
void InteractiveChartsSection::plotSalesTrend() {
    if (!m_trendView) return;
    ArpChartView* view = m_trendView;
    const auto& daily = m_data.dailySales;
    const QList<QPointF> points = trendPoints(daily);
    const double top = Rules::trendAxisTop(daily);
    // The curve comes in empty and gets its points once the axes are on:
    // a year's curve is then laid out once, not again for each axis.
    m_trendCurve = ArpChartPlots::addCurve(view->chart(), {}, {kDarkGreen, 3.2, 0.30, 0.01});
    // A lone day draws no curve: its point is shown as a dot instead.
    if (points.size() == 1)
        ArpChartPlots::addPointSeries(view->chart(), points, 10, QColor::fromRgba(kDarkGreen), QColor(Palette::kWhite));

    QList<Tick> yTicks;
    const double step = niceStep(top, 4);
    // The small allowance keeps the topmost tick. Adding 0.1 three times gives slightly more than
    // 0.3, and a bare comparison with a top of 0.3 would lose it. The step must be above 0 for the
    // loop to end.
    for (double v = 0; v <= top + 1e-9; v += step) yTicks.append({v, Rules::trendValueLabel(v)});
    QList<Tick> xTicks;
    // Keeps the labels to seven at most. For 365 days, 365 / 7 rounds up to 53, which labels days
    // 0, 53 and so on up to 318. Dividing by 7.0 matters: 8 days give 2 and four labels, where
    // whole-number division would give 1 and eight.
    const int every = std::max(1, int(std::ceil(daily.size() / 7.0)));
    for (qsizetype i = 0; i < daily.size(); i += every)
        xTicks.append({double(i), Rules::trendDayLabel(daily.entries()[i].first)});
    ArpChartPlots::attachAxes(
        view->chart(), labelledAxis(xTicks, ArpChartPlots::firstX(points.size()), ArpChartPlots::lastX(points.size())),
        labelledAxis(yTicks, 0, top), {false, true, Palette::kLightGrey, false});
    // Does the layout now, within this step, instead of leaving it to a later event where it would
    // add to another step's work.
    view->chart()->layout()->activate();
}

void InteractiveChartsSection::pointSalesTrend() {
    // The axes and their labels took a year's card most of a turn to lay
    // out; the curve's points take another of their own.
    if (!m_trendView || !m_trendCurve) return;
    const QList<QPointF> points = trendPoints(m_data.dailySales);
    ArpChartPlots::setCurvePoints(m_trendCurve, points);
    // The tips get the same points as the curve, so a tip's place and its value belong to the same
    // day.
    m_trendView->setPointTips(points, m_trendCurve, 12, [](const QPointF& p) { return QString::number(p.y()); });
    m_trendView->chart()->layout()->activate();
}

QWidget* InteractiveChartsSection::buildPeakHoursCard() {
    auto* card =
        sectionCard(KitIcon::clock(), kAmber,
                    Bilingual::pick(m_arabic, "ساعات الذروة (Sales by Hour)", "Peak Sales Hours (8 AM - 10 PM)"));
    card->setObjectName(QStringLiteral("peakHoursCard"));
    // One result serves the badge, the bars and the tips, so they agree on the peak and the
    // amounts.
    const Rules::PeakHours peak = Rules::peakHours(m_data.hourlySales);
    auto* badge = tagChip(
        QString::fromUtf8("★ ") + Bilingual::pick(m_arabic, "أعلى ذروة: ", "Peak: ") + Rules::formatHour(peak.peakHour),
        kDarkAmber, Palette::alphaOf(Palette::kAmber, 0x26));
    badge->setObjectName(QStringLiteral("peakBadge"));
    card->setTrailing(badge);

    auto* view = new ArpChartView;
    view->setObjectName(QStringLiteral("peakHoursChart"));
    view->setFixedHeight(240);
    // As the trend's: the card comes in with its bars but without axes and
    // held back from drawing, the axes are laid out on a turn of their own,
    // and the chart is let draw on the next.
    view->chart()->setOpacity(0);
    m_peakView = view;
    auto* series = new QStackedBarSeries;
    auto* green = new QBarSet(QStringLiteral("hours"));
    auto* amber = new QBarSet(QStringLiteral("rush"));
    // Each hour goes into both sets, with its amount in one and 0 in the other, so the stack is as
    // high as the amount and only the colour differs. An amber hour with 500 becomes green 0,
    // amber 500. Filling in the zeros keeps a bar's index equal to its hour in both sets.
    for (int hour = 0; hour < 24; ++hour) {
        const double amount = peak.amounts[size_t(hour)];
        *green << (Rules::isAmberHour(hour) ? 0 : amount);
        *amber << (Rules::isAmberHour(hour) ? amount : 0);
    }
    QColor softGreen(kDarkGreen);
    softGreen.setAlphaF(0.7);
    green->setBrush(ArpChartPlots::verticalGradient(softGreen, QColor(kDarkGreen)));
    amber->setBrush(ArpChartPlots::verticalGradient(QColor(kAmber), QColor(kDarkAmber)));
    green->setPen(Qt::NoPen);
    amber->setPen(Qt::NoPen);
    series->append(green);
    series->append(amber);
    view->chart()->addSeries(series);
    m_peakBars = series;
    // The hovered index is the hour itself. The amounts are captured by copy, as the lambda
    // outlives this function, and the tip is placed at the top of the bar by mapping the hour and
    // amount through the series.
    const auto onHover = [view, series, peak](bool on, int hour) {
        if (!on) return view->hideTip();
        const double amount = peak.amounts[size_t(hour)];
        view->showTip(view->chart()->mapToPosition({double(hour), amount}, series), Rules::peakTooltip(hour, amount));
    };
    connect(green, &QBarSet::hovered, view, onHover);
    connect(amber, &QBarSet::hovered, view, onHover);
    card->body()->addWidget(view);
    return card;
}

void InteractiveChartsSection::labelPeakHours() {
    if (!m_peakView || !m_peakBars) return;
    ArpChartView* view = m_peakView;
    // Worked out again from the same figures the bars were made from, so the axis top fits them.
    const Rules::PeakHours peak = Rules::peakHours(m_data.hourlySales);
    QList<Tick> xTicks;
    // Every third hour from 0 to 21 is labelled, eight labels for 24 bars.
    for (int hour = 0; hour < 24; hour += 3) xTicks.append({double(hour), Rules::formatHour(hour)});
    QList<Tick> yTicks;
    const double step = niceStep(peak.axisTop, 4);
    // The fraction is cut off before the text is made, so a tick at 2.5 is labelled from 2.
    for (double v = 0; v <= peak.axisTop + 1e-9; v += step) yTicks.append({v, Rules::noDecimals(std::trunc(v))});
    // Bars are centred on whole hours, so half an hour more at each end gives those of hours 0 and
    // 23 their full width.
    ArpChartPlots::attachAxes(view->chart(), labelledAxis(xTicks, -0.5, 23.5), labelledAxis(yTicks, 0, peak.axisTop),
                              {true, true, Palette::kLightGrey, false});
    ArpChartPlots::keepBarWidth(view, m_peakBars, 24, 10);
    view->chart()->layout()->activate();
}

QWidget* InteractiveChartsSection::buildPaymentMethodCard() {
    auto* card = sectionCard(KitIcon::creditCard(), Palette::kGlowBlue,
                             Bilingual::pick(m_arabic, "طرق الدفع (Payment Method)", "Payment Methods"));
    card->setObjectName(QStringLiteral("paymentMethodCard"));
    const QList<Rules::PaymentShare> shares = Rules::paymentShares(m_data.paymentMethodSales, m_arabic);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    auto* view = new ArpChartView;
    view->setObjectName(QStringLiteral("paymentRing"));
    view->setFixedSize(140, 140);
    auto* ring = new QPieSeries;
    // Both sizes are shares of the plot area, so the hole's radius is half the ring's and the band
    // is as wide as the hole's radius.
    ring->setHoleSize(0.5);
    ring->setPieSize(1.0);
    // The slices go in before the series joins the chart, so the chart meets them all at once and
    // not one by one. The same shares make the legend below, which keeps colours and percentages
    // in step.
    for (const auto& share : shares) {
        // The text and the slice's size are separate fields of a share, so the title does not
        // depend on the value being drawn.
        auto* slice = ring->append(share.percentText, share.sliceValue);
        ArpChartKit::styleRingSlice(slice, share.colour, 3, share.sliceValue > 0);
        slice->setLabelFont(KitText::font(11, QFont::Bold));
    }
    view->chart()->addSeries(ring);
    layout->addWidget(view);

    auto* legend = new QWidget;
    legend->setObjectName(QStringLiteral("paymentLegend"));
    auto* lines = new QVBoxLayout(legend);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    for (const auto& share : shares)
        lines->addWidget(arpLegendLine(share.colour, share.label, share.percentText, 10, 13, QFont::Normal));
    layout->addWidget(legend, 1, Qt::AlignVCenter);
    card->body()->addWidget(row);
    return card;
}

QWidget* InteractiveChartsSection::buildTopCategoriesCard() {
    auto* card = sectionCard(KitIcon::category(), Palette::kBrightViolet,
                             Bilingual::pick(m_arabic, "أعلى الأقسام (Top Categories)", "Top Categories"));
    card->setObjectName(QStringLiteral("topCategoriesCard"));
    if (m_data.categorySales.isEmpty()) {
        card->body()->addWidget(centredNote(Bilingual::pick(m_arabic, "لا توجد أقسام متاحة", "No category data"), 80));
        return card;
    }
    // This layout has no parent while it is filled; its blocks get their parent when it is added
    // to the card's body at the end.
    auto* blocks = new QVBoxLayout;
    blocks->setSpacing(14);
    for (const auto& category : Rules::topCategories(m_data.categorySales)) {
        auto* block = new QWidget;
        block->setObjectName(QStringLiteral("categoryBlock"));
        auto* lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(6);
        auto* top = new QHBoxLayout;
        auto* name = alignToReadingStart(KitText::label(category.name, 13, QFont::DemiBold, Palette::kSlateGrey));
        name->setObjectName(QStringLiteral("categoryName"));
        // The stretch gives the name all the spare width and pushes the amount to the far end of
        // the line.
        top->addWidget(name, 1);
        auto* amount =
            KitText::label(Rules::noDecimals(category.amount) + QStringLiteral(" SAR"), 13, QFont::Bold, kDarkGreen);
        amount->setObjectName(QStringLiteral("categoryAmount"));
        top->addWidget(amount);
        lines->addLayout(top);
        lines->addWidget(new ArpShareBar(category.fill, QColor(kDarkGreen)));
        blocks->addWidget(block);
    }
    card->body()->addLayout(blocks);
    return card;
}
