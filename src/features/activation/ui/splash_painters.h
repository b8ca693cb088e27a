#pragma once

#include <QList>
#include <QPainter>
#include <QPointF>
#include <QSizeF>

// `rgb` at `opacity` (0 to 1), as the splash's painters and panels tint their colours.
QColor withOpacity(QRgb rgb, double opacity);

// The moving background of the splash: gradient, three soft glows, a light
// sweep, 16 drifting particles and 120 grain points, all driven by the
// ambient animation value t (0 <= t < 1) and mirrored for Arabic.
class SplashBackgroundPainter {
public:
    struct Particle {
        double x;       // fraction of the width
        double y;       // fraction of the height at t = 0
        double radius;  // px, 0.6 .. 1.9
        double speed;   // 0.25 .. 0.65
        double phase;   // radians
    };

    SplashBackgroundPainter(double t, bool isArabic) : m_t(t), m_isArabic(isArabic) {}

    // Made once per process from fixed seeds, so every start shows the same scene.
    static const QList<Particle>& particles();
    static const QList<QPointF>& grain();

    void paint(QPainter& painter, const QSizeF& size) const;
    // A change of direction alone waits for the next animation tick.
    bool shouldRepaint(const SplashBackgroundPainter& old) const { return old.m_t != m_t; }

    double t() const { return m_t; }
    bool isArabic() const { return m_isArabic; }

    // Where the glows sit for this t (centres in px, for a W x H area).
    QPointF upperGlowCentre(const QSizeF& size) const;
    QPointF lowerGlowCentre(const QSizeF& size) const;
    // The base gradient's ends in px.
    QPair<QPointF, QPointF> baseGradientLine(const QSizeF& size) const;

private:
    double m_t;
    bool m_isArabic;
};

// The fourteen thin wave lines at the foot of the brand panel.
class BottomWavePainter {
public:
    BottomWavePainter(double t, bool isArabic) : m_t(t), m_isArabic(isArabic) {}

    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const BottomWavePainter& old) const { return old.m_t != m_t || old.m_isArabic != m_isArabic; }

    static constexpr int kLines = 14;
    // Opacity of line i (0 .. 13).
    static double lineOpacity(int i);

private:
    double m_t;
    bool m_isArabic;
};
