/*
 * Cross-fades two children driven by one animation from 0 to 1. setChild moves the current child
 * to the old slot and starts the run, each tick passes through apply, and the end of the run drops
 * the old child and the opacity effects.
 */
#include "core/ui/components/subtle_switcher.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

SubtleSwitcher::SubtleSwitcher(int durationMs, QWidget* parent) : QWidget(parent), m_duration(durationMs) {
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(m_duration);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { apply(v.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_old) m_old->deleteLater();
        m_old = nullptr;
        if (m_current) m_current->setGraphicsEffect(nullptr);
        apply(1.0);
    });
}

bool SubtleSwitcher::isSwitching() const { return m_animation->state() == QAbstractAnimation::Running; }

void SubtleSwitcher::setChild(QWidget* child, const QString& key) {
    if (!child) return;
    child->setParent(this);
    // Same key: the new child takes over at full size, and a fade already running goes on.
    if (m_current && key == m_key) {
        delete m_current;
        m_current = child;
        child->setGeometry(rect());
        child->show();
        return;
    }
    // Stopping midway emits no finished signal, so the child still fading out is deleted here.
    m_animation->stop();
    if (m_old) delete m_old;
    m_old = m_current;
    m_current = child;
    m_key = key;
    if (!m_old) {
        child->setGeometry(rect());
        child->show();
        return;
    }
    m_old->setGraphicsEffect(new QGraphicsOpacityEffect(m_old));
    child->setGraphicsEffect(new QGraphicsOpacityEffect(child));
    child->show();
    child->raise();
    apply(0.0);
    m_animation->start();
}

// Eases out on the way in and in on the way out.
void SubtleSwitcher::apply(double t) {
    const double in = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
    const double out = QEasingCurve(QEasingCurve::InCubic).valueForProgress(t);
    if (m_current) {
        // At t = 0 a switcher 400 px wide gives the new child 394 px, 3 px in from the left.
        const double scale = 0.985 + 0.015 * in;
        const QSizeF size = QSizeF(this->size()) * scale;
        const QPointF topLeft((width() - size.width()) / 2, (height() - size.height()) / 2);
        m_current->setGeometry(QRectF(topLeft, size).toRect());
        if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(m_current->graphicsEffect())) e->setOpacity(in);
    }
    if (m_old) {
        m_old->setGeometry(rect());
        if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(m_old->graphicsEffect())) e->setOpacity(1.0 - out);
    }
}

// A resize during the transition keeps its progress; otherwise the child fills the widget.
void SubtleSwitcher::resizeEvent(QResizeEvent*) { apply(isSwitching() ? m_animation->currentValue().toDouble() : 1.0); }
