/*
 * Draws cards that hold a ring chart beside a legend: a shared base card, and two kinds built on
 * it for category sales and refunds. Each kind turns its figures into slices and legend lines and
 * hands them to setSlices, which replaces the old ring and fills the new one at once or on a later
 * step. From then on, hovering and changes of the plot area lead to applyTouched, which sizes the
 * ring, pulls out the touched slice and calls ringDrawn. Slices, titles, icons and the touched
 * slice are matched by index, so their order must agree.
 */
#include "features/analytics/ui/charts/arp_ring_charts.h"

#include "core/theme/palette.h"
#include "core/locale/bilingual.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/kit_text.h"

#include <QGraphicsItem>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPieSeries>
#include "features/analytics/ui/charts/arp_chart_kit.h"

#include <QPieSlice>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace ArpChartKit;
namespace Rules = ArpChartRules;

namespace {

constexpr double kHole = 40;
// The width of the band beyond the hole, not a radius from the centre: the ring's outer edge lies
// at 40 + 100 = 140, and a touched slice reaches 40 + 110 = 150.
constexpr double kRadius = 100;
constexpr double kTouchedRadius = 110;
// Twice the touched reach, 2 * (40 + 110), so a plot area of this height holds the ring at full
// size.
constexpr int kArea = 300;

// The ring's outer radius in pixels and its centre, in chart coordinates.
struct RingGeometry {
    QPointF centre;
    double scale = 1;  // pixels per nominal pixel when the area is too small
};

// The scale only ever shrinks the ring: a side of 600 keeps it at 1, while a side of 240 gives 240
// / 300 = 0.8. It is measured against the touched reach, not the resting one, so a slice that is
// pulled out still fits.
RingGeometry ringGeometry(const QChart* chart) {
    const QRectF plot = chart->plotArea();
    const double side = std::min(plot.width(), plot.height());
    return {plot.center(), std::min(1.0, side / (2 * (kHole + kTouchedRadius)))};
}

}  // namespace

// --- ArpRingCard ---

ArpRingCard::ArpRingCard(Look look, bool isArabic, QWidget* parent)
    : ArpCard(std::move(look), parent), m_arabic(isArabic) {}

// Dropped here, while the members are still alive; left to the base widget's destructor, the chart
// would go after them and its signals could reach a half-destroyed card.
ArpRingCard::~ArpRingCard() { dropRing(); }

// The touched index is left as it is, which is how the touched slice carries over to the next
// ring.
void ArpRingCard::dropRing() {
    // Forget the ring before it goes: its last signals must find nothing to update.
    QWidget* old = m_area;
    m_area = nullptr;
    m_view = nullptr;
    m_series = nullptr;
    // The view, the legend and the series all hang below the area and go with it. On the first
    // call there is no area, and deleting null does nothing.
    delete old;
}

// Takes ownership of the legend in both cases: it joins the new area, or is deleted when there are
// no slices. It may be null only with an empty list, since it is used unchecked further down.
void ArpRingCard::setSlices(const QList<Slice>& slices, QWidget* legend, ArpSteps* steps) {
    dropRing();
    m_slices = slices;
    setBlank(slices.isEmpty());
    if (slices.isEmpty()) {
        delete legend;
        return;
    }
    m_area = new QWidget;
    m_area->setFixedHeight(kArea);
    auto* row = new QHBoxLayout(m_area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_view = new ArpChartView;
    m_view->setObjectName(QStringLiteral("ringChart"));
    m_series = new QPieSeries;
    m_view->chart()->addSeries(m_series);
    // The index is looked up in the live series, so it also fits m_slices, which was filled in the
    // same order. A hover that ends gives -1 without looking at the series.
    connect(m_series, &QPieSeries::hovered, this,
            [this](QPieSlice* slice, bool on) { setTouched(on ? int(m_series->slices().indexOf(slice)) : -1); });
    connect(m_view, &ArpChartView::pointerLeft, this, [this] { setTouched(-1); });
    // The ring's sizes are set as fractions of the plot area, so they must be worked out again
    // each time the area changes, or the ring would grow and shrink with the card.
    connect(m_view->chart(), &QChart::plotAreaChanged, this, [this] { applyTouched(); });
    row->addWidget(m_view, 1);
    legend->setObjectName(QStringLiteral("ringLegend"));
    auto* legendBox = new QVBoxLayout;
    legendBox->addStretch();
    legendBox->addWidget(legend);
    legendBox->addStretch();
    row->addLayout(legendBox, 1);
    body()->addWidget(m_area);
    // Without steps the ring is complete when this returns, which is what later changes of the
    // figures rely on.
    if (!steps) return addSlices();
    // The slices and their titles took a year's card most of a frame on the
    // turn that made it: the card and its legend come first, the ring a
    // step later, in an area of its final size.
    steps->append([self = QPointer<ArpRingCard>(this), series = QPointer<QPieSeries>(m_series)] {
        // By the time the step runs, the card may be gone or newer figures may have replaced the
        // series. Comparing the series makes a late step do nothing instead of filling the newer
        // ring twice.
        if (self && series && self->m_series == series) self->addSlices();
    });
}

void ArpRingCard::addSlices() {
    // Handed to the series all at once: the chart's legend makes its markers
    // for the whole series again at each slice added: a ring of twenty
    // slices had it make 210 of them.
    QList<QPieSlice*> items;
    items.reserve(m_slices.size());
    for (const Slice& slice : std::as_const(m_slices)) {
        // A ring cannot draw a negative share; the title still tells it.
        auto* item = new QPieSlice(slice.title, std::max(0.0, slice.value));
        ArpChartKit::styleRingSlice(item, slice.colour, 2, slice.value > 0);
        items.append(item);
    }
    m_series->append(items);
    // The new slices have no fonts or explode distance yet, and the plot area need not change
    // again to bring them.
    applyTouched();
}

void ArpRingCard::setTouched(int index) {
    // Without this, a repeated signal for the same slice would restyle the whole ring and have the
    // badges made anew.
    if (index == m_touchedIndex) return;
    m_touchedIndex = index;
    applyTouched();
}

// Brings the whole ring in line with the plot area and the touched index; it can be repeated at
// will. It also runs while the series is still waiting for its slices, and then sets the sizes
// only.
void ArpRingCard::applyTouched() {
    if (!m_series) return;
    const RingGeometry geometry = ringGeometry(m_view->chart());
    const double side = std::min(m_view->chart()->plotArea().width(), m_view->chart()->plotArea().height());
    // Before the first layout the area may have no size, and the divisions below need one.
    if (side > 0) {
        const double outer = (kHole + kRadius) * geometry.scale;
        // The series takes diameters as fractions of the area's shorter side. With a side of 300
        // the ring gets 280 / 300 = 0.93 and the hole 80 / 300 = 0.27; with a side of 600 they are
        // 0.47 and 0.13, the same pixels.
        m_series->setPieSize(2 * outer / side);
        m_series->setHoleSize(2 * kHole * geometry.scale / side);
    }
    const auto slices = m_series->slices();
    for (qsizetype i = 0; i < slices.size(); ++i) {
        const bool touched = i == m_touchedIndex;
        QPieSlice* slice = slices[i];
        // The touched slice reaches 10 further out than the others.
        slice->setExploded(touched);
        // The factor is a share of the ring's outer radius: 10 / 140 of a radius of 140 is 10
        // pixels, and it shrinks along with the ring.
        slice->setExplodeDistanceFactor((kTouchedRadius - kRadius) / (kHole + kRadius));
        const Slice& look = m_slices[i];
        slice->setLabelFont(KitText::font(touched ? look.touchedTitleSize : look.titleSize, QFont::Bold));
    }
    // Called last, so that an override finds the sizes and the touched slice already settled.
    ringDrawn();
}

// --- ArpCategoryPieChart ---

ArpCategoryPieChart::ArpCategoryPieChart(ArpAmounts<QString> categorySales, bool isArabic, QWidget* parent,
                                         ArpSteps* steps)
    : ArpRingCard(
          {KitIcon::categoryShapes(), kDarkGreen, Bilingual::pick(isArabic, "المبيعات حسب القسم", "Sales by Category")},
          isArabic, parent),
      m_categorySales(std::move(categorySales)) {
    setObjectName(QStringLiteral("categoryPieCard"));
    rebuild(steps);
}

void ArpCategoryPieChart::setCategorySales(ArpAmounts<QString> categorySales) {
    m_categorySales = std::move(categorySales);
    rebuild();
}

// One pass sums the total, the next makes a slice and a legend line for each category. With sales
// of 300 and 100 the total is 400, and the first title is worked out from 300 of 400.
void ArpCategoryPieChart::rebuild(ArpSteps* steps) {
    double total = 0;
    for (const auto& [name, amount] : m_categorySales) total += amount;
    QList<Slice> slices;
    auto* legend = new QWidget;
    auto* lines = new QVBoxLayout(legend);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    int index = 0;
    for (const auto& [name, amount] : m_categorySales) {
        // The colour follows the category's place in the list, and the slice and its legend line
        // share it, so a reordered list also changes the colours.
        const QRgb colour = Rules::categoryColour(index++);
        slices.append({amount, Rules::wholePercent(amount, total), colour, 13, 16});
        lines->addWidget(arpLegendLine(colour, name, {}, 12, 14, QFont::Normal));
    }
    setSlices(slices, legend, steps);
}

// --- ArpSalesVsRefundChart ---

namespace {

// A white disc with a light shadow around a coloured icon, at a slice's edge.
class SliceBadge final : public QGraphicsItem {
public:
    SliceBadge(KitIcon icon, QRgb colour, QGraphicsItem* parent)
        : QGraphicsItem(parent), m_icon(std::move(icon)), m_colour(colour) {
        setZValue(50);
    }
    // The disc ends at 12, which leaves a margin of 4 on every side for the shadow. Painting must
    // stay within this rectangle, or traces stay behind when the badge moves.
    QRectF boundingRect() const override { return {-16, -16, 32, 32}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF disc(-12, -12, 24, 24);
        KitPainting::paintBoxShadow(*painter, disc, 12, Palette::withAlpha(Palette::kBlack, 30), 4);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(Palette::kWhite));
        painter->drawEllipse(disc);
        m_icon.paint(*painter, QRectF(-8, -8, 16, 16), QColor(m_colour));
    }

private:
    KitIcon m_icon;
    QRgb m_colour;
};

}  // namespace

ArpSalesVsRefundChart::ArpSalesVsRefundChart(double grossRevenue, double refundAmount, bool isArabic, QWidget* parent,
                                             ArpSteps* steps)
    : ArpRingCard({KitIcon::refund(), kRed, Bilingual::pick(isArabic, "نسبة المرتجعات", "Refund Rate")}, isArabic,
                  parent),
      m_grossRevenue(grossRevenue),
      m_refundAmount(refundAmount) {
    setObjectName(QStringLiteral("salesVsRefundCard"));
    // Called from this class's own constructor, so the ringDrawn that follows is the override
    // below; from the base constructor it would be the empty one.
    rebuild(steps);
}

void ArpSalesVsRefundChart::setFigures(double grossRevenue, double refundAmount) {
    m_grossRevenue = grossRevenue;
    m_refundAmount = refundAmount;
    rebuild();
}

void ArpSalesVsRefundChart::rebuild(ArpSteps* steps) {
    // With nothing sold and nothing refunded there is no share to show, and the card goes blank
    // before a legend is made.
    if (m_grossRevenue == 0 && m_refundAmount == 0) {
        setSlices({}, nullptr);
        return;
    }
    // Refunds above the gross make this negative: 100 with 120 refunded gives -20. The legend
    // shows that figure, while the refunds fill the whole ring.
    const double net = m_grossRevenue - m_refundAmount;
    auto* legend = new QWidget;
    auto* lines = new QVBoxLayout(legend);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    lines->addWidget(arpLegendLine(
        kEmerald,
        Bilingual::pick(m_arabic, "مبيعات صافية (", "Net Sales (") + Rules::noDecimals(net) + QLatin1Char(')'), {}, 12,
        14, QFont::DemiBold));
    lines->addWidget(arpLegendLine(
        kRed,
        Bilingual::pick(m_arabic, "مرتجعات (", "Refunds (") + Rules::noDecimals(m_refundAmount) + QLatin1Char(')'), {},
        12, 14, QFont::DemiBold));
    // Net first, refunds second: ringDrawn picks its icons and colours by this order.
    setSlices({{net, Rules::wholePercent(net, m_grossRevenue), kEmerald, 14, 14},
               {m_refundAmount, Rules::wholePercent(m_refundAmount, m_grossRevenue), kRed, 14, 14}},
              legend, steps);
}

void ArpSalesVsRefundChart::ringDrawn() {
    QPieSeries* ring = series();
    if (!ring) return;
    QChart* chart = chartView()->chart();
    // The chart's children also include items that are not badges, so the type is checked before
    // deleting. The list is a copy, so deleting from the chart does not disturb the loop.
    for (QGraphicsItem* child : chart->childItems())
        if (dynamic_cast<SliceBadge*>(child)) delete child;
    const RingGeometry geometry = ringGeometry(chart);
    const auto slices = ring->slices();
    const KitIcon icons[] = {KitIcon::checkCircle(), KitIcon::refund()};
    const QRgb colours[] = {kEmerald, kRed};
    for (qsizetype i = 0; i < slices.size() && i < 2; ++i) {
        // At the outer edge of the band, just inside it.
        const double band = i == touchedIndex() ? kTouchedRadius : kRadius;
        const double radius = (kHole + band * 0.98) * geometry.scale;
        // Pie angles are in degrees, start at the top and run clockwise, so the sine gives x and
        // the negated cosine gives y, which grows downwards. A first slice of 75% spans 270
        // degrees with its middle at 135; at radius 40 + 98 = 138 its badge sits about 98 right of
        // the centre and 98 below it.
        const double angle = qDegreesToRadians(slices[i]->startAngle() + slices[i]->angleSpan() / 2);
        auto* badge = new SliceBadge(icons[i], colours[i], chart);
        badge->setPos(geometry.centre + QPointF(std::sin(angle), -std::cos(angle)) * radius);
    }
}
