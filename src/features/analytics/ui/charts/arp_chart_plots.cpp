#include "features/analytics/ui/charts/arp_chart_plots.h"

#include "core/theme/palette.h"
#include "core/ui/components/kit_text.h"
#include "features/analytics/ui/charts/arp_chart_kit.h"

#include <QAbstractAxis>
#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QChart>
#include <QGraphicsObject>
#include <QLineSeries>
#include <QPainter>
#include <QPointer>
#include <QLinearGradient>
#include <QScatterSeries>

#include <algorithm>

namespace ArpChartPlots {

namespace {

class Dots final : public QGraphicsObject {
public:
    Dots(QChart* chart, QAbstractSeries* onAxesOf, const QList<QPointF>& points, double size, const QColor& fill,
         const QColor& ring, double ringWidth)
        : QGraphicsObject(chart), m_chart(chart), m_series(onAxesOf), m_points(points), m_size(size), m_fill(fill) {
        m_ring = ringWidth > 0 ? QPen(ring, ringWidth) : QPen(Qt::NoPen);
        // Above the series, as a series of dots added after them would be.
        setZValue(kSeriesZ);
        connect(chart, &QChart::plotAreaChanged, this, [this] {
            prepareGeometryChange();
            update();
        });
    }

    QRectF boundingRect() const override { return m_chart->plotArea(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        if (!m_series || !m_chart->series().contains(m_series)) return;
        painter->setClipRect(m_chart->plotArea(), Qt::IntersectClip);
        painter->setPen(m_ring);
        painter->setBrush(m_fill);
        // Where the chart library sets a dot, so the chart looks as it did
        // with one: the ring's outer box is centred on the point, which puts
        // the dot itself half a ring's width above and left of it.
        const double box = m_size + (m_ring.style() == Qt::NoPen ? 0 : m_ring.widthF());
        for (const QPointF& point : m_points) {
            const QPointF at = m_chart->mapToPosition(point, m_series);
            painter->drawEllipse(QRectF(at.x() - box / 2, at.y() - box / 2, m_size, m_size));
        }
    }

private:
    // The chart library's stacking of its series' items over the grid and axes.
    static constexpr double kSeriesZ = 4;
    QChart* m_chart;
    QPointer<QAbstractSeries> m_series;
    QList<QPointF> m_points;
    double m_size;
    QBrush m_fill;
    QPen m_ring;
};

}  // namespace

QList<QPointF> smoothPath(const QList<QPointF>& points, double smoothness) {
    if (points.size() < 3) return points;
    // Sixteen pieces a gap make a curve of a month smooth; a year's gaps are
    // a few pixels wide, where that many pieces cannot be seen and made the
    // chart's first layout trace and outline nearly 6,000 of them. The whole
    // curve keeps to about 1,500 pieces, never fewer than 4 a gap.
    constexpr int kMostSteps = 16;
    constexpr int kFewestSteps = 4;
    constexpr qsizetype kCurvePieces = 1500;
    const int steps = int(std::clamp<qsizetype>(kCurvePieces / (points.size() - 1), kFewestSteps, kMostSteps));
    QList<QPointF> out{points.first()};
    QPointF carried(0, 0);
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF previous = points[i - 1];
        const QPointF current = points[i];
        const QPointF next = points[std::min(i + 1, points.size() - 1)];
        const QPointF c1 = previous + carried;
        carried = (next - previous) / 2 * smoothness;
        const QPointF c2 = current - carried;
        for (int step = 1; step <= steps; ++step) {
            const double t = double(step) / steps;
            const double u = 1 - t;
            out.append(u * u * u * previous + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * current);
        }
    }
    return out;
}

namespace {
constexpr double kCurveSmoothness = 0.35;
}  // namespace

void setCurvePoints(QLineSeries* line, const QList<QPointF>& points) {
    line->replace(smoothPath(points, kCurveSmoothness));
}

QLineSeries* addCurve(QChart* chart, const QList<QPointF>& points, const CurveLook& look) {
    auto* line = new QLineSeries;
    line->append(smoothPath(points, kCurveSmoothness));
    QPen pen{QColor(look.colour)};
    pen.setWidthF(look.width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);

    auto* area = new QAreaSeries(line);
    QColor top(look.colour);
    top.setAlphaF(look.topOpacity);
    QColor bottom(look.colour);
    bottom.setAlphaF(look.bottomOpacity);
    QLinearGradient fill(0, 0, 0, 1);
    fill.setCoordinateMode(QGradient::ObjectMode);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    area->setBrush(fill);
    // The area's own outline would also trace the floor; the line is drawn
    // on its own above it.
    area->setPen(Qt::NoPen);
    chart->addSeries(area);
    line->setPen(pen);
    chart->addSeries(line);
    return line;
}

QScatterSeries* addPointSeries(QChart* chart, const QList<QPointF>& points, double size, const QColor& fill,
                               const QColor& ring, double ringWidth) {
    auto* dots = new QScatterSeries;
    dots->append(points);
    dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    dots->setMarkerSize(std::max(size, 1.0));
    dots->setColor(fill);
    QPen pen(ring);
    pen.setWidthF(ringWidth);
    dots->setPen(ringWidth > 0 ? pen : QPen(Qt::NoPen));
    chart->addSeries(dots);
    return dots;
}

QGraphicsItem* addDots(QChart* chart, QAbstractSeries* onAxesOf, const QList<QPointF>& points, double size,
                       const QColor& fill, const QColor& ring, double ringWidth) {
    return new Dots(chart, onAxesOf, points, size, fill, ring, ringWidth);
}

void attachAxes(QChart* chart, QAbstractAxis* x, QAbstractAxis* y, const GridLook& grid) {
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    QPen line{QColor::fromRgba(grid.colour)};
    line.setWidth(1);
    if (grid.dashed) line.setDashPattern({5, 5});
    x->setGridLineVisible(grid.vertical);
    y->setGridLineVisible(grid.horizontal);
    x->setGridLinePen(line);
    y->setGridLinePen(line);
    x->setLineVisible(false);
    y->setLineVisible(false);
    const QFont font = KitText::font(11, QFont::Bold);
    x->setLabelsFont(font);
    y->setLabelsFont(font);
    x->setLabelsColor(QColor(Palette::kHintGrey));
    y->setLabelsColor(QColor(Palette::kHintGrey));
}

double firstX(qsizetype count) { return count <= 1 ? -0.5 : 0; }
double lastX(qsizetype count) { return count <= 1 ? 0.5 : double(count - 1); }

QBrush verticalGradient(const QColor& bottom, const QColor& top) {
    QLinearGradient gradient(0, 1, 0, 0);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, bottom);
    gradient.setColorAt(1, top);
    return gradient;
}

void keepBarWidth(ArpChartView* view, QAbstractBarSeries* series, int count, double pixels) {
    const auto apply = [series, count, pixels](const QRectF& plot) {
        if (plot.width() <= 0) return;
        series->setBarWidth(std::clamp(pixels / (plot.width() / count), 0.05, 1.0));
    };
    QObject::connect(view->chart(), &QChart::plotAreaChanged, series, apply);
    apply(view->chart()->plotArea());
}

}  // namespace ArpChartPlots
