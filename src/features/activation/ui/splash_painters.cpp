/*
 * Paints the moving background and a set of wave lines as functions of the animation value m_t,
 * the language and the size given. Nothing is carried from one frame to the next: positions are
 * worked out anew from m_t, and the scattered points come from lists built once with fixed seeds.
 * Most lengths scale with the size, while sways, blurs and dot radii are in fixed units. Both
 * paint() methods save the painter's state and restore it at the end.
 */
#include "features/activation/ui/splash_painters.h"

#include "core/theme/palette.h"
#include "core/ui/components/seeded_random.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

constexpr QRgb kEmerald = Palette::kGreen;

QColor withAlpha(QRgb rgb, int alpha) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlpha(qBound(0, alpha, 255));
    return c;
}

// A circle of radius r shaded from `color` at the centre to clear at the rim,
// softened by a blur of deviation sigma. The blur is approximated by letting
// the fall-off run on past the rim for about two deviations.
void paintGlow(QPainter& p, QPointF centre, double r, const QColor& color, double sigma) {
    const double outer = r + 2 * sigma;
    QRadialGradient gradient(centre, outer);
    QColor clear = color;
    clear.setAlpha(0);
    // The stops are fractions of the outer radius, so the rim has to be rescaled. With r = 320 and
    // sigma = 30 the outer radius is 380 and the rim lies at 0.84; the colour is down to 45 % at
    // 0.51, to 12 % at the rim, and clear at 1.
    const double rim = r / outer;
    gradient.setColorAt(0, color);
    QColor mid = color;
    mid.setAlphaF(color.alphaF() * 0.45f);
    gradient.setColorAt(rim * 0.6, mid);
    QColor edge = color;
    edge.setAlphaF(color.alphaF() * 0.12f);
    gradient.setColorAt(rim, edge);
    gradient.setColorAt(1, clear);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(centre, outer, outer);
}

double positiveFraction(double v) {
    // floor() makes negative input wrap upwards: -0.25 gives 0.75. For a tiny negative value the
    // subtraction rounds to exactly 1, which the next line turns into 0 to keep the result below
    // 1.
    const double f = v - std::floor(v);
    return f >= 1.0 ? 0.0 : f;
}

}  // namespace

const QList<SplashBackgroundPainter::Particle>& SplashBackgroundPainter::particles() {
    static const QList<Particle> list = [] {
        QList<Particle> out;
        for (int i = 0; i < 16; ++i) {
            // Seeded from the index alone, so a particle does not depend on the others. The order
            // of the draws below matters too: swapping two would change the whole pattern.
            SeededRandom random(static_cast<std::uint64_t>(i * 97 + 3));
            const double u1 = random.nextDouble();
            const double u2 = random.nextDouble();
            const double u3 = random.nextDouble();
            const double u4 = random.nextDouble();
            const double u5 = random.nextDouble();
            // Draws of 0.5 give 1.25, 0.45 and pi for the last three values.
            out.append({u1, u2, 0.6 + 1.3 * u3, 0.25 + 0.4 * u4, 2 * M_PI * u5});
        }
        return out;
    }();
    return list;
}

const QList<QPointF>& SplashBackgroundPainter::grain() {
    static const QList<QPointF> list = [] {
        QList<QPointF> out;
        for (int i = 0; i < 120; ++i) {
            SeededRandom random(static_cast<std::uint64_t>(i * 13 + 7));
            const double x = random.nextDouble();
            const double y = random.nextDouble();
            // Kept as fractions of the area; paint() scales them, so the pattern stretches with
            // the window and the list is never rebuilt.
            out.append(QPointF(x, y));
        }
        return out;
    }();
    return list;
}

QPair<QPointF, QPointF> SplashBackgroundPainter::baseGradientLine(const QSizeF& size) const {
    // Swings between 0 and 1, starting from 0.5 at m_t = 0, and meets itself again at m_t = 1.
    const double s = (std::sin(2 * M_PI * m_t) + 1) / 2;
    const auto toPx = [&](double ax, double ay) {
        // Maps -1 to the left or top edge, 0 to the middle and 1 to the right or bottom edge. At
        // m_t = 0 and a width of 1000 the line starts at x = 30 in English and at 970 in Arabic.
        return QPointF((ax + 1) / 2 * size.width(), (ay + 1) / 2 * size.height());
    };
    if (m_isArabic) return {toPx(1 - 0.12 * s, -1), toPx(-1, 1 - 0.12 * s)};
    return {toPx(0.12 * s - 1, -1), toPx(1, 1 - 0.12 * s)};
}

QPointF SplashBackgroundPainter::upperGlowCentre(const QSizeF& size) const {
    const double s = (std::sin(2 * M_PI * m_t) + 1) / 2;
    return {(m_isArabic ? 0.78 : 0.22) * size.width(), 0.22 * size.height() + 18 * s};
}

QPointF SplashBackgroundPainter::lowerGlowCentre(const QSizeF& size) const {
    const double s = (std::sin(2 * M_PI * m_t) + 1) / 2;
    // Moves up while the upper glow moves down, as s enters with the opposite sign.
    return {(m_isArabic ? 0.40 : 0.60) * size.width(), 0.65 * size.height() - 24 * s};
}

void SplashBackgroundPainter::paint(QPainter& p, const QSizeF& size) const {
    const double W = size.width();
    const double H = size.height();
    const double a = 2 * M_PI * m_t;
    // The layers below are painted back to front, so their order decides what covers what.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // 1. Base gradient, swaying slightly with the animation.
    const auto line = baseGradientLine(size);
    QLinearGradient base(line.first, line.second);
    base.setColorAt(0.0, QColor(Palette::kNightGround));
    base.setColorAt(0.5, QColor(Palette::kNightGroundMiddle));
    base.setColorAt(1.0, QColor(Palette::kNightGroundEdge));
    p.fillRect(QRectF(0, 0, W, H), base);

    // 2. Three glows.
    paintGlow(p, upperGlowCentre(size), 0.32 * W, withOpacity(kEmerald, 0.9), 30);
    paintGlow(p, lowerGlowCentre(size), 0.5 * W, withOpacity(kEmerald, 0.55), 55);
    paintGlow(p, QPointF(0.5 * W, 0.5 * H), 0.85 * W, withOpacity(Palette::kBrand, 0.1), 90);

    // 3. Light sweep: crosses half the width per cycle.
    const double m = positiveFraction(0.5 * m_t) * W - 90;
    QLinearGradient sweep(QPointF(m, 0), QPointF(m + 180, 0));
    sweep.setColorAt(0, withAlpha(kEmerald, 0));
    sweep.setColorAt(0.5, withOpacity(kEmerald, 0.05));
    sweep.setColorAt(1, withAlpha(kEmerald, 0));
    p.fillRect(QRectF(m, 0, 180, H), sweep);

    // 4. Particles drift up and re-enter at the bottom.
    p.setPen(Qt::NoPen);
    for (const Particle& particle : particles()) {
        // One sine drives both the sideways sway and the brightness, so a particle is brightest at
        // the right end of its sway.
        const double w = std::sin(particle.phase + a);
        const double cx = (particle.x + 0.012 * w) * W;
        // Above the top edge the fraction wraps: y = 0.01 with speed 0.5 at m_t = 1 gives -0.01,
        // drawn at 0.99 of the height.
        const double cy = positiveFraction(particle.y - particle.speed * m_t * 0.04) * H;
        // Opacity runs from 0.04 to 0.09, an alpha of 10 to 23.
        const int alpha = static_cast<int>(std::lround(((w + 1) / 2 * 0.05 + 0.04) * 255));
        p.setBrush(withAlpha(kEmerald, alpha));
        p.drawEllipse(QPointF(cx, cy), particle.radius, particle.radius);
    }

    // 5. Grain: even and odd points shimmer in opposite phase.
    const double g = (std::sin(11 * a) + 1) / 2;
    const QList<QPointF>& points = grain();
    for (int j = 0; j < points.size(); ++j) {
        const double h = (j % 2 == 0) ? g : 1 - g;
        const int alpha = static_cast<int>(std::lround((h * 0.01 + 0.012) * 255));
        p.setBrush(withAlpha(Palette::kWhite, alpha));
        p.drawEllipse(QPointF(points[j].x() * W, points[j].y() * H), 0.6, 0.6);
    }
    p.restore();
}

double BottomWavePainter::lineOpacity(int i) {
    const double f = static_cast<double>(i) / kLines;
    return qBound(0.0, (1 - f) * 0.08 + 0.03, 0.12);
}

void BottomWavePainter::paint(QPainter& p, const QSizeF& size) const {
    const double W = size.width();
    const double H = size.height();
    const double s = std::sin(2 * M_PI * m_t);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < kLines; ++i) {
        const double f = static_cast<double>(i) / kLines;
        p.setPen(QPen(withAlpha(kEmerald, static_cast<int>(std::lround(lineOpacity(i) * 255))), 1.2));
        const double y0 = (0.35 + 0.6 * f) * H;
        // Lower lines bend less: the factor falls from 1 towards 0.6.
        const double d = 1 - 0.4 * f;
        // In Arabic the control points trade sides, though the path still runs from x = 0 to W.
        const double x1 = (m_isArabic ? 0.65 : 0.35) * W;
        const double x2 = (m_isArabic ? 0.35 : 0.65) * W;
        QPainterPath path(QPointF(0, y0));
        // The sine moves the two control points in opposite directions. For the first line the
        // offsets are -14 and +19 at s = 1, and -26 and +31 at s = -1, so the wave flattens and
        // deepens in place.
        path.cubicTo(QPointF(x1, y0 - 20 * d + 6 * s), QPointF(x2, y0 + 25 * d - 6 * s),
                     QPointF(W, (0.3 + 0.65 * f) * H));
        p.drawPath(path);
    }
    p.restore();
}

QColor withOpacity(QRgb rgb, double opacity) {
    QColor c = QColor::fromRgba(rgb);
    // Takes a fraction where withAlpha() takes 0 to 255: 0.55 becomes 140. Any alpha already in
    // `rgb` is replaced.
    c.setAlpha(static_cast<int>(std::lround(qBound(0.0, opacity, 1.0) * 255)));
    return c;
}
