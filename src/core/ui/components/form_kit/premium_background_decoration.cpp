/*
 * Paints the backdrop of the form pages: a flat fill, a green band along the bottom and, on a wide
 * enough widget, tinted SVG drawings on top. Each drawing goes through tinted(), which renders the
 * SVG once per file, width and colour and keeps the image in m_cache; drawSvg() then places, turns
 * and fades it. The scattered drawings come from a list built once and stored as fractions of the
 * page, so they keep their relative places when the window is resized.
 */
#include "core/ui/components/form_kit/premium_background_decoration.h"

#include "core/theme/palette.h"
#include "core/ui/components/seeded_random.h"
#include "core/utils/app_paths.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cmath>

namespace {
const QColor kFormGreen = QColor::fromRgb(Palette::kFormGreen);
}

// scatterPlacements() picks from this list by index, so reordering it changes which drawing lands
// where, and it must not get shorter than the bound of 10 passed to nextInt().
QStringList PremiumBackgroundDecoration::scatterAssets() {
    return {QStringLiteral("burger_outline.svg"), QStringLiteral("chef_hat.svg"),
            QStringLiteral("fork_and_knife.svg"), QStringLiteral("Cocktail.svg"),
            QStringLiteral("ice_cream.svg"),      QStringLiteral("hot_dog.svg"),
            QStringLiteral("bread.svg"),          QStringLiteral("french_fries.svg"),
            QStringLiteral("take_away.svg"),      QStringLiteral("coffee_delivery.svg")};
}

const QList<ScatterPlacement>& PremiumBackgroundDecoration::scatterPlacements() {
    static const QList<ScatterPlacement> placements = [] {
        QList<ScatterPlacement> out;
        SeededRandom random(42);
        const QStringList assets = scatterAssets();
        // The draws come from one random sequence in a fixed order, so adding, removing or
        // swapping a call changes the placements that follow.
        for (int i = 0; i < 10; ++i) {
            // For a nextDouble() between 0 and 1, even indexes land at 0.01 to 0.20 of the width
            // and odd ones at 0.80 to 0.96. That leaves the middle, where the band is low, free of
            // drawings.
            const double x = (i % 2 == 0) ? random.nextDouble() * 0.19 + 0.01 : random.nextDouble() * 0.16 + 0.80;
            const double y = random.nextDouble() * 0.26 + 0.68;
            const QString asset = assets.at(random.nextInt(10));
            const double size = random.nextDouble() * 30 + 34;
            const double rotation = (random.nextDouble() - 0.5) * 0.8;
            const double opacity = random.nextDouble() * 0.04 + 0.07;
            out.append({asset, x, y, size, rotation, opacity});
        }
        return out;
    }();
    return placements;
}

PremiumBackgroundDecoration::PremiumBackgroundDecoration(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the widget before painting, so paintEvent() has to fill the whole
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPainterPath PremiumBackgroundDecoration::greenArcPath(const QSizeF& size) {
    const double W = size.width();
    const double H = size.height();
    // Y grows downwards, so the band is high at both sides and lowest in the middle: on a 1000 x
    // 800 page its edge runs from (0, 448) through (500, 688) to (1000, 448). The control points
    // on both sides of the middle share its height, which keeps the join smooth.
    QPainterPath path(QPointF(0, 0.56 * H));
    path.cubicTo(QPointF(0.14 * W, 0.635 * H), QPointF(0.28 * W, 0.86 * H), QPointF(0.5 * W, 0.86 * H));
    path.cubicTo(QPointF(0.72 * W, 0.86 * H), QPointF(0.86 * W, 0.635 * H), QPointF(W, 0.56 * H));
    path.lineTo(W, H);
    path.lineTo(0, H);
    path.closeSubpath();
    return path;
}

// Every painted pixel takes the colour, keeping the drawing's own transparency.
QImage PremiumBackgroundDecoration::tinted(const QString& asset, double width, const QColor& color) {
    // Width and colour are baked into the pixels and so belong in the key. Opacity and rotation
    // are applied when drawing and need no entry of their own.
    const QString key = asset + QLatin1Char('|') + QString::number(width) + QLatin1Char('|') + color.name();
    if (auto it = m_cache.constFind(key); it != m_cache.constEnd()) return *it;
    QSvgRenderer renderer(AppPaths::assetPath(QStringLiteral("svgs/") + asset));
    QImage image;
    if (renderer.isValid()) {
        const QSizeF natural = renderer.defaultSize();
        // Keeps the drawing's proportions: a 200 x 100 drawing at width 34 becomes 17 high. One
        // without a natural width is drawn into a square.
        const double height = natural.width() > 0 ? width * natural.height() / natural.width() : width;
        image = QImage(QSize(qCeil(width), qCeil(height)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(0, 0, width, height));
        // SourceIn scales the fill by the alpha already in the image, so this has to follow the
        // render.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    // A file that could not be loaded is stored too, as a null image, so it is not read again at
    // every paint; drawSvg() skips it.
    m_cache.insert(key, image);
    return image;
}

void PremiumBackgroundDecoration::drawSvg(QPainter& p, const QString& asset, QPointF topLeft, double width,
                                          const QColor& color, double opacity, double rotation) {
    const QImage image = tinted(asset, width, color);
    if (image.isNull()) return;
    p.save();
    p.setOpacity(opacity);
    // The turn is about the drawing's centre, hence the shift there and back. QPainter wants
    // degrees: 0.08 radians is about 4.6.
    const QPointF centre = topLeft + QPointF(image.width() / 2.0, image.height() / 2.0);
    p.translate(centre);
    p.rotate(rotation * 180.0 / M_PI);
    p.translate(-centre);
    p.drawImage(topLeft, image);
    p.restore();
}

void PremiumBackgroundDecoration::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double W = width();
    const double H = height();
    p.fillRect(rect(), QColor(Palette::kReportBoxFill));
    p.fillPath(greenArcPath(size()), kFormGreen);
    if (!showsLineArt()) return;

    // Line art at the top corners.
    drawSvg(p, QStringLiteral("ceiling_light.svg"), {0.07 * W, 0}, 150, kFormGreen, 0.05, 0);
    {
        // The shelf: three drawings in a row over a thin bar, as one faint group.
        QImage shelf(QSize(180, 80), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels until it is filled.
        shelf.fill(Qt::transparent);
        QPainter s(&shelf);
        s.setRenderHint(QPainter::Antialiasing);
        const QImage ketchup = tinted(QStringLiteral("ketchup.svg"), 34, kFormGreen);
        const QImage plate = tinted(QStringLiteral("plate.svg"), 38, kFormGreen);
        const QImage spoon = tinted(QStringLiteral("wooden_spoon.svg"), 36, kFormGreen);
        // The tallest drawing sets the row height and the others are pushed down by the
        // difference, so all three stand on the same line above the bar.
        const int rowHeight = qMax(ketchup.height(), qMax(plate.height(), spoon.height()));
        s.drawImage(QPointF(0, rowHeight - ketchup.height()), ketchup);
        s.drawImage(QPointF(34 + 14, rowHeight - plate.height()), plate);
        s.drawImage(QPointF(34 + 14 + 38 + 14, rowHeight - spoon.height()), spoon);
        s.fillRect(QRectF(0, rowHeight + 5, 176, 2.5), kFormGreen);
        s.end();
        p.save();
        p.setOpacity(0.04);
        p.drawImage(QPointF(0.035 * W, 0.16 * H), shelf);
        p.restore();
    }
    drawSvg(p, QStringLiteral("tea.svg"), {0.06 * W, 0.34 * H}, 72, kFormGreen, 0.04, 0);
    // Placed from the right edge by taking off the margin and the drawing's own width: on a 1000
    // px page, 1000 - 55 - 130 = 815.
    drawSvg(p, QStringLiteral("restaurant_icon_art_10.svg"), {W - 0.055 * W - 130, 0.08 * H}, 130, kFormGreen, 0.05, 0);
    drawSvg(p, QStringLiteral("restaurant_icon_art_15.svg"), {W - 0.1 * W - 84, 0.3 * H}, 84, kFormGreen, 0.035, 0.08);

    // White drawings over the band's high sides.
    for (const ScatterPlacement& place : scatterPlacements())
        drawSvg(p, place.asset, {place.x * W, place.y * H}, place.size, QColor(Palette::kWhite), place.opacity,
                place.rotation);
}
