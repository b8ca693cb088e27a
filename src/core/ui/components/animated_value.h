#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

#include <functional>

class QWidget;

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

// The turn of a spinner: 0..1 once per `durationMs`, looping until stopped;
// not started. Each step repaints `owner` and, when given, sets `*phase`
// (a member of `owner`) to the value.
QVariantAnimation* spinnerTurn(QWidget* owner, double* phase = nullptr, int durationMs = 1200);

inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
