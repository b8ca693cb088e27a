#include "core/ui/components/pressable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

Pressable::Pressable(QWidget* parent) : QAbstractButton(parent) {
    // QAbstractButton sets up a push button's focus, size policy and palette
    // roles; the kit's widgets were drawn as plain widgets and stay so.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    // No role of its own: the colours, and its labels', come from the parent.
    setForegroundRole(QPalette::NoRole);
    setBackgroundRole(QPalette::NoRole);
    setCursor(Qt::PointingHandCursor);
}

// QAbstractButton moves its down state inside its own handlers, and not
// always with a signal (a release outside the button says nothing); the
// look follows whatever input event changed it.
bool Pressable::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::Timer: {
            const bool wasDown = isDown();
            // The click may close the page that holds the button.
            const QPointer<Pressable> alive(this);
            const bool handled = QAbstractButton::event(event);
            if (alive && isDown() != wasDown) interactionChanged();
            return handled;
        }
        default:
            return QAbstractButton::event(event);
    }
}

void Pressable::setPressScales(double hovered, double pressed) {
    m_hoverScale = hovered;
    m_pressScale = pressed;
    interactionChanged();
}

double Pressable::targetScale() const {
    if (isDown()) return m_pressScale;
    if (m_hovered && isActionEnabled()) return m_hoverScale;
    return 1.0;
}

void Pressable::interactionChanged() { update(); }

void Pressable::setActionFocus(Qt::FocusPolicy policy) {
    m_actionFocus = policy;
    refreshActionState();
}

void Pressable::setIdleCursor(Qt::CursorShape shape) {
    m_idleCursor = shape;
    refreshActionState();
}

void Pressable::refreshActionState() {
    const bool on = isActionEnabled();
    if (!on && isDown()) setDown(false);
    setFocusPolicy(on ? m_actionFocus : Qt::NoFocus);
    if (!on && hasFocus()) clearFocus();
    setCursor(on ? Qt::PointingHandCursor : m_idleCursor);
    interactionChanged();
}

bool Pressable::hitButton(const QPoint& pos) const { return !m_pressLeft && QAbstractButton::hitButton(pos); }

void Pressable::enterEvent(QEnterEvent* event) {
    // A button without its action shows no hover, even once it gets one.
    if (isActionEnabled()) m_hovered = true;
    interactionChanged();
    QAbstractButton::enterEvent(event);
}

void Pressable::leaveEvent(QEvent* event) {
    m_hovered = false;
    // Leaving lets go of the press; coming back under the held button does
    // not press it again.
    if (isDown()) {
        m_pressLeft = true;
        setDown(false);
    }
    interactionChanged();
    QAbstractButton::leaveEvent(event);
}

void Pressable::mousePressEvent(QMouseEvent* event) {
    if (!isActionEnabled()) {
        event->accept();
        return;
    }
    m_pressLeft = false;
    QAbstractButton::mousePressEvent(event);
}

void Pressable::mouseReleaseEvent(QMouseEvent* event) {
    if (!isActionEnabled()) {
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void Pressable::keyPressEvent(QKeyEvent* event) {
    if (!isActionEnabled()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_enterKeys == EnterKeys::none ||
                (m_enterKeys == EnterKeys::mainOnly &&
                 (event->key() == Qt::Key_Enter || event->modifiers().testFlag(Qt::KeypadModifier)))) {
                event->ignore();
                return;
            }
            if (!event->isAutoRepeat()) click();
            return;
        case Qt::Key_Space:
        case Qt::Key_Escape:
            QAbstractButton::keyPressEvent(event);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Arrows move between the buttons of one choice; elsewhere they stay
            // with the page (lists and grids move their own focus).
            if (group() || autoExclusive()) QAbstractButton::keyPressEvent(event);
            else QWidget::keyPressEvent(event);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void Pressable::keyReleaseEvent(QKeyEvent* event) {
    if (!isActionEnabled()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void Pressable::focusInEvent(QFocusEvent* event) {
    m_focused = true;
    interactionChanged();
    QAbstractButton::focusInEvent(event);
}

void Pressable::focusOutEvent(QFocusEvent* event) {
    m_focused = false;
    interactionChanged();
    QAbstractButton::focusOutEvent(event);
}
