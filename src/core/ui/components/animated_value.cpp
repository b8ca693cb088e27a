/*
 * Eases a single number through a QVariantAnimation, reporting each step by `changed`, and builds
 * the looping turn that spinners use. The value follows the animation's ticks, while the target is
 * remembered apart so that a new request can be compared with the one in progress.
 */
#include "core/ui/components/animated_value.h"

#include <QWidget>

AnimatedValue::AnimatedValue(double initial, int durationMs, QEasingCurve curve, QObject* parent)
    : QObject(parent), m_value(initial), m_target(initial) {
    m_animation.setDuration(durationMs);
    m_animation.setEasingCurve(curve);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_value = v.toDouble();
        emit changed(m_value);
    });
}

void AnimatedValue::animateTo(double target) {
    // qFuzzyCompare's tolerance scales with its operands and is useless against 0, so both sides
    // are shifted by 1. A repeated target is ignored only while it is being approached or once it
    // is reached.
    if (qFuzzyCompare(target + 1.0, m_target + 1.0) && (isRunning() || qFuzzyCompare(m_value + 1.0, target + 1.0)))
        return;
    const double previousTarget = m_target;
    m_target = target;
    // A target that keeps moving the same way (a value fed every frame)
    // retargets the running animation instead of restarting it, which would
    // keep an eased value crawling at the curve's slow start.
    if (isRunning() && (target - m_value) * (previousTarget - m_value) > 0) {
        // With the value at 0.5, moving the target from 1 to 2 gives 1.5 * 0.5 > 0, so the clock
        // runs on. Turning back to 0 gives a negative product and restarts from 0.5.
        m_animation.setEndValue(target);
        return;
    }
    m_animation.stop();
    if (m_animation.duration() <= 0) {
        jumpTo(target);
        return;
    }
    m_animation.setStartValue(m_value);
    m_animation.setEndValue(target);
    m_animation.start();
}

void AnimatedValue::jumpTo(double target) {
    m_animation.stop();
    m_target = target;
    m_value = target;
    emit changed(m_value);
}

QVariantAnimation* spinnerTurn(QWidget* owner, double* phase, int durationMs) {
    auto* spin = new QVariantAnimation(owner);
    spin->setStartValue(0.0);
    spin->setEndValue(1.0);
    spin->setDuration(durationMs);
    spin->setLoopCount(-1);
    QObject::connect(spin, &QVariantAnimation::valueChanged, owner, [owner, phase](const QVariant& value) {
        if (phase) *phase = value.toDouble();
        owner->update();
    });
    return spin;
}
