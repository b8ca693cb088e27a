/*
 * Draws and drives the main button: a label with an arrow circle on a rounded gradient box, or a
 * spinner while loading. The callback and the loading flag decide together whether it acts, and
 * both setters end in refreshActionState(). interactionChanged() sends the scale and hover
 * animations to their targets; their ticks repaint the button, and paintEvent() reads the values
 * they have reached.
 */
#include "core/ui/components/form_kit/premium_button.h"

#include "core/theme/palette.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/kit_painting.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

PremiumButton::PremiumButton(const QString& label, QWidget* parent) : Pressable(parent), m_label(label) {
    setFixedHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    m_scale = new AnimatedValue(1, 150, QEasingCurve::OutCubic, this);
    m_hover = new AnimatedValue(0, 200, QEasingCurve::OutCubic, this);
    connect(m_scale, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(m_hover, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    m_spin = spinnerTurn(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // This check also ensures that the callback is not empty, as calling an empty
        // std::function throws.
        if (!isActionEnabled()) return;
        // A copy: the action may replace itself or close the page.
        const auto action = m_onPressed;
        action();
    });
    setPressScales(1.015, 0.98);
    // Comes last, when the animations that interactionChanged() uses exist. With no callback set
    // yet, the button starts out disabled.
    refreshActionState();
}

void PremiumButton::setOnPressed(std::function<void()> onPressed) {
    m_onPressed = std::move(onPressed);
    refreshActionState();
}

// Loading disables the action but keeps the callback, so the button works again after
// setLoading(false).
void PremiumButton::setLoading(bool loading) {
    m_isLoading = loading;
    refreshActionState();
}

void PremiumButton::interactionChanged() {
    m_scale->animateTo(targetScale());
    m_hover->animateTo(isHovered() ? 1 : 0);
    if (m_isLoading && m_spin->state() != QAbstractAnimation::Running) m_spin->start();
    if (!m_isLoading) m_spin->stop();
    update();
}

// At 360 x 60 the circle starts at x = 308, or 16 in right-to-left, and y = 12. The empty result
// tells paintEvent() to draw no arrow.
QRectF PremiumButton::arrowRect() const {
    if (!isActionEnabled()) return {};
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double x = rtl ? 16 : width() - 16 - 36;
    return QRectF(x, (height() - 36) / 2.0, 36, 36);
}

void PremiumButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The free margin, larger at the bottom, gives the shadow and the scaled-up box some room
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -6);
    const double s = m_scale->value();
    p.translate(box.center());
    p.scale(s, s);
    p.translate(-box.center());
    if (isActionEnabled()) {
        QColor shadow(Palette::kFormGreen);
        shadow.setAlphaF(static_cast<float>(lerp(0.15, 0.3, m_hover->value())));
        KitPainting::paintBoxShadow(p, box, 20, shadow, lerp(12, 20, m_hover->value()) / 2, 0, QPointF(0, 4));
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        gradient.setColorAt(0, QColor(Palette::kFormGreen));
        gradient.setColorAt(1, QColor(Palette::kButtonGreenEnd));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Palette::kTrackGrey));
    }
    p.drawRoundedRect(box, 20, 20);

    if (m_isLoading) {
        const QRectF spinner(box.center().x() - 12, box.center().y() - 12, 24, 24);
        KitPainting::paintSpinner(p, spinner, QColor(Palette::kWhite), 2.5, m_spin->currentValue().toDouble());
        // Label and arrow are left out while the spinner shows.
        return;
    }
    p.setFont(KitPainting::manropeFont(20, 600, 0.5));
    p.setPen(QColor(Palette::kWhite));
    // The same inset on both sides keeps the label centred and clear of the arrow in either
    // direction.
    p.drawText(box.adjusted(56, 0, -56, 0), Qt::AlignCenter, m_label);
    const QRectF arrow = arrowRect();
    if (arrow.isNull()) return;
    p.setBrush(QColor(Palette::kWhite));
    // The box's uneven margins put its centre 2 px above the widget's, so the circle moves up to
    // match.
    p.drawEllipse(arrow.translated(0, -2));
    p.save();
    const QPointF c = arrow.translated(0, -2).center();
    p.translate(c);
    if (layoutDirection() == Qt::RightToLeft) p.scale(-1, 1);  // points in the reading direction
    p.translate(-c);
    KitIcon::arrowForward().paint(p, QRectF(c.x() - 9, c.y() - 9, 18, 18), QColor(Palette::kFormGreen));
    p.restore();
}
