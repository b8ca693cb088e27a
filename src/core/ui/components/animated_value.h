#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

#include <functional>

// One number that eases towards its target, the building block of the kit's
// implicit animations: a new target starts from wherever the value is now.
class AnimatedValue final : public QObject {
    Q_OBJECT
public:
    AnimatedValue(double initial, int durationMs, QEasingCurve curve, QObject* parent);

    double value() const { return m_value; }
    double target() const { return m_target; }
    bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }

    void animateTo(double target);
    // Jumps to `target` without animating (the first build of a view).
    void jumpTo(double target);
    void setDuration(int durationMs) { m_animation.setDuration(durationMs); }

signals:
    void changed(double value);

private:
    QVariantAnimation m_animation;
    double m_value;
    double m_target;
};

inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
