#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QStringList>

#include <functional>

// Small painting helpers shared by the custom-drawn views of the kit.
namespace KitPainting {

// A soft box shadow under a rounded rectangle, built from layered outlines
// (cheap enough for every animation frame). `blur` is the blur radius in px.
void paintBoxShadow(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double blur,
                    double spread = 0, QPointF offset = {});
// The same, narrowed to fade out inside `room` (in the painter's device
// coordinates) rather than inside the widget painted on: for a layer drawn
// ahead into an image the size of the widget.
void paintBoxShadow(QPainter& painter, const QRectF& room, const QRectF& rect, double radius, const QColor& color,
                    double blur, double spread = 0, QPointF offset = {});

// Runs `draw` once for each band of a few device rows across `area`, the
// painter clipped to the band. Qt's raster engine hands a fill of many spans
// (an antialiased or gradient shape some tens of rows tall) to the
// application-wide thread pool and waits for it; while the machine is busy
// that wait is far longer than the fill. Filled a band at a time, each fill is
// small enough to be done at once on this thread; the pixels are the same.
void paintInBands(QPainter& painter, const QRectF& area, const std::function<void()>& draw);

// An indeterminate circular spinner; `phase` runs 0..1 once per turn.
void paintSpinner(QPainter& painter, const QRectF& rect, const QColor& color, double strokeWidth, double phase);

// The families of a label drawn in Manrope: Latin in Manrope, Arabic in the
// bundled Almarai, the riyal sign in its own font.
QStringList manropeFamilies();
QFont manropeFont(double pixelSize, int weight, double letterSpacing = 0);
// The theme's families for the current interface language.
QFont themeFont(double pixelSize, int weight);
// Draws `letters` in `font` out of sight, so the font is set up and its
// letters shaped before a turn that shows them needs them.
void warmFont(const QFont& font, const QString& letters, qreal ratio);

}  // namespace KitPainting
