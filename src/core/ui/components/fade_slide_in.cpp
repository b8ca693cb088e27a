#include "core/ui/components/fade_slide_in.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

FadeSlideIn::FadeSlideIn(QWidget* child, int durationMs, QPointF offset, QEasingCurve curve, QWidget* parent)
    : QWidget(parent), m_child(child), m_offset(offset) {
    m_child->setParent(this);
    m_opacity = new QGraphicsOpacityEffect(m_child);
    m_child->setGraphicsEffect(m_opacity);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toDouble();
        apply();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // Fully shown: drop the effect so the child paints as it would alone.
        m_child->setGraphicsEffect(nullptr);
        m_opacity = nullptr;
    });
    setSizePolicy(m_child->sizePolicy());
    apply();
}

QPointF FadeSlideIn::currentShift() const { return m_offset * (1.0 - m_t) * kUnit; }

QSize FadeSlideIn::sizeHint() const { return m_child->sizeHint(); }
QSize FadeSlideIn::minimumSizeHint() const { return m_child->minimumSizeHint(); }

void FadeSlideIn::apply() {
    if (m_opacity) m_opacity->setOpacity(m_t);
    const QPointF shift = currentShift();
    m_child->setGeometry(QRect(QPoint(qRound(shift.x()), qRound(shift.y())), size()));
}

void FadeSlideIn::resizeEvent(QResizeEvent*) { apply(); }

void FadeSlideIn::showEvent(QShowEvent*) {
    if (m_started) return;
    m_started = true;
    m_animation->start();
}
