#pragma once

#include "core/theme/palette.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPointF>

class QAbstractAxis;
class QAbstractBarSeries;
class QAbstractSeries;
class QChart;
class QGraphicsItem;
class QLineSeries;
class QScatterSeries;
class ArpChartView;

// Building blocks the analytics charts share on top of the chart library.
namespace ArpChartPlots {

struct CurveLook {
    QRgb colour = 0;
    double width = 3;
    double topOpacity = 0.3;     // of the fill under the line, at its top
    double bottomOpacity = 0.0;  // and at the floor
};
// The points joined by a smooth curve (smoothness 0.35) with the area under
// it shaded from `topOpacity` down to `bottomOpacity`.
QLineSeries* addCurve(QChart* chart, const QList<QPointF>& points, const CurveLook& look);
// Gives a curve made by addCurve these points in place of those it had.
void setCurvePoints(QLineSeries* line, const QList<QPointF>& points);
// The curve's path through the points, sampled finely enough to look smooth.
QList<QPointF> smoothPath(const QList<QPointF>& points, double smoothness);

// The points themselves, as dots of `size` pixels.
QScatterSeries* addPointSeries(QChart* chart, const QList<QPointF>& points, double size, const QColor& fill,
                               const QColor& ring, double ringWidth = 0);
// The same dots drawn by one item over the plot, placed by the axes of
// `onAxesOf` (which must be attached to them already). A series of dots is
// an item per point, each laid out again with every layout of the chart.
QGraphicsItem* addDots(QChart* chart, QAbstractSeries* onAxesOf, const QList<QPointF>& points, double size,
                       const QColor& fill, const QColor& ring, double ringWidth);

struct GridLook {
    bool vertical = false;
    bool horizontal = true;
    QRgb colour = Palette::kLightGrey;
    bool dashed = false;
};
// Sets the chart's two axes and binds every series to them.
void attachAxes(QChart* chart, QAbstractAxis* x, QAbstractAxis* y, const GridLook& grid);

// The x range for `count` points at 0 … count − 1, with room for a lone one.
double firstX(qsizetype count);
double lastX(qsizetype count);

// Bottom colour to top colour over each bar.
QBrush verticalGradient(const QColor& bottom, const QColor& top);

// Keeps the series' bars `pixels` wide however the plot is sized.
void keepBarWidth(ArpChartView* view, QAbstractBarSeries* series, int count, double pixels);

}  // namespace ArpChartPlots
