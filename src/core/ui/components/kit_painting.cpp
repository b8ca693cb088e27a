#include "core/ui/components/kit_painting.h"

#include "core/locale/localization.h"
#include "core/theme/app_theme.h"
#include "core/theme/font_loader.h"
#include "core/theme/palette.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace KitPainting {

namespace {

void paintShadowLayers(QPainter& painter, const std::optional<QRectF>& deviceRoom, const QRectF& rect, double radius,
                       const QColor& color, double blur, double spread, QPointF offset) {
    if (color.alpha() == 0) return;
    // A widget cannot paint past its own edges: a shadow that reaches them is
    // cut off into a hard-edged box. The shadow is narrowed to fade out
    // inside the widget instead.
    if (deviceRoom) {
        bool invertible = false;
        const QTransform toLocal = painter.worldTransform().inverted(&invertible);
        if (invertible) {
            const QRectF room = toLocal.mapRect(*deviceRoom).adjusted(1, 1, -1, -1);
            const double fits =
                std::min({rect.left() + offset.x() - room.left(), room.right() - rect.right() - offset.x(),
                          rect.top() + offset.y() - room.top(), room.bottom() - rect.bottom() - offset.y()});
            const double reach = spread + blur / 2.0;
            if (fits < reach) {
                if (fits <= 0) return;
                spread = std::min(spread, fits);
                blur = 2.0 * (fits - spread);
            }
        }
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    const QRectF base = rect.adjusted(-spread, -spread, spread, spread).translated(offset);
    // Layers from the outer rim inwards; their alphas add up to the colour's
    // alpha at the centre, with a smooth fall-off over the blur radius.
    const int layers = qBound(1, static_cast<int>(std::ceil(blur / 2.0)), 12);
    const double step = blur / layers;
    const double alphaPerLayer = color.alphaF() / layers;
    QColor layerColor = color;
    layerColor.setAlphaF(static_cast<float>(alphaPerLayer));
    painter.setBrush(layerColor);
    paintInBands(painter, base.adjusted(-blur / 2.0, -blur / 2.0, blur / 2.0, blur / 2.0), [&] {
        for (int i = 0; i < layers; ++i) {
            const double grow = blur / 2.0 - step * i;
            const QRectF r = base.adjusted(-grow, -grow, grow, grow);
            const double rr = qMax(0.0, radius + grow);
            painter.drawRoundedRect(r, rr, rr);
        }
    });
    painter.restore();
}

}  // namespace

void paintBoxShadow(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double blur,
                    double spread, QPointF offset) {
    std::optional<QRectF> room;
    if (QPaintDevice* device = painter.device(); device && device->devType() == QInternal::Widget)
        room = QRectF(static_cast<QWidget*>(device)->rect());
    paintShadowLayers(painter, room, rect, radius, color, blur, spread, offset);
}

void paintBoxShadow(QPainter& painter, const QRectF& room, const QRectF& rect, double radius, const QColor& color,
                    double blur, double spread, QPointF offset) {
    paintShadowLayers(painter, room, rect, radius, color, blur, spread, offset);
}

void paintInBands(QPainter& painter, const QRectF& area, const std::function<void()>& draw) {
    // Under about a hundred spans a fill stays on the calling thread; an
    // antialiased edge gives a row a handful of them.
    constexpr int kDeviceRows = 8;
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (toDevice.type() > QTransform::TxScale || ratio <= 0) {
        draw();
        return;
    }
    // Bands of whole device rows, so no row is filled twice or missed.
    const QRect rows = toDevice.mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1);
    const QTransform world = painter.worldTransform();
    // What lies under the world transform: the pixel ratio, and for a child
    // widget painted into its window the widget's place in it. A band is
    // clipped through its inverse, so the band's rows are the device's own.
    painter.setWorldTransform(QTransform());
    const QTransform fromDevice = painter.deviceTransform().inverted();
    painter.setWorldTransform(world);
    for (int top = rows.top(); top <= rows.bottom(); top += kDeviceRows) {
        painter.save();
        painter.setWorldTransform(fromDevice);
        painter.setClipRect(QRect(rows.left(), top, rows.width(), std::min(kDeviceRows, rows.bottom() + 1 - top)),
                            Qt::IntersectClip);
        painter.setWorldTransform(world);
        draw();
        painter.restore();
    }
}

void paintSpinner(QPainter& painter, const QRectF& rect, const QColor& color, double strokeWidth, double phase) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF r = rect.adjusted(strokeWidth / 2, strokeWidth / 2, -strokeWidth / 2, -strokeWidth / 2);
    // The arc turns and breathes between a quarter and three quarters of a circle.
    const double sweep = 90 + 180 * (0.5 - 0.5 * std::cos(phase * 2 * M_PI));
    const int start = static_cast<int>(-phase * 360 * 2 * 16);
    // Drawn on every frame while a button waits: a band at a time, so no
    // frame waits for the shared thread pool.
    paintInBands(painter, rect, [&] { painter.drawArc(r, start, static_cast<int>(-sweep * 16)); });
    painter.restore();
}

QStringList manropeFamilies() {
    FontLoader::ensureLoaded();
    return {FontLoader::kLatinFamily, FontLoader::kArabicFamily, FontLoader::riyalFamily()};
}

QFont manropeFont(double pixelSize, int weight, double letterSpacing) {
    QFont font = AppTheme::makeFont(manropeFamilies(), pixelSize, weight);
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QFont themeFont(double pixelSize, int weight) {
    return AppTheme::makeFont(AppTheme::fontFamiliesFor(Localization::instance().languageCode()), pixelSize, weight);
}

void warmFont(const QFont& font, const QString& letters, qreal ratio) {
    QImage scratch(QSize(1200, 48) * ratio, QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(ratio);
    scratch.fill(Qt::transparent);
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(QColor::fromRgba(Palette::kText));
    p.drawText(QRectF(0, 0, 1200, 48), Qt::AlignLeft | Qt::AlignVCenter, letters);
}

}  // namespace KitPainting
