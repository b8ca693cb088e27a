#pragma once

#include <QAbstractButton>

// The kit's one clickable: buttons, cards, tiles and chips derive from it.
// QAbstractButton brings clicked(), Space with its held-down look, focus
// handling and the accessible button role; this adds the hover flag,
// Return and Enter, the press scale, and an action gate that leaves the
// widget enabled so it keeps drawing its own dimmed look.
//
// A subclass paints itself from isHovered(), isPressedDown() and
// hasFocusRing(), and repaints (or animates) in interactionChanged().
// It keeps QWidget's defaults for focus (none) and size: a tile tapped
// beside the scanner's field must not take the field's focus, so only
// controls the keyboard should reach call setActionFocus(Qt::StrongFocus).
class Pressable : public QAbstractButton {
    Q_OBJECT
public:
    explicit Pressable(QWidget* parent = nullptr);

    // Whether taps and keys reach clicked(). A subclass narrows it (no
    // action, loading) and calls refreshActionState() when it changes.
    virtual bool isActionEnabled() const { return isEnabled(); }

    bool isHovered() const { return m_hovered; }
    bool isPressedDown() const { return isDown(); }
    bool hasFocusRing() const { return m_focused; }

    // Which Enter keys press a focused control besides Space: both; the
    // main one only, leaving the keypad's Enter to the page (a form that
    // submits with it whatever has the focus); or none (a switch in a
    // dialog, where Enter belongs to the dialog's button).
    enum class EnterKeys { both, mainOnly, none };
    void setEnterKeys(EnterKeys keys) { m_enterKeys = keys; }

    // The scale the look heads to: 1 at rest; pressed wins over hovered,
    // and a button without its action does not grow under the pointer.
    void setPressScales(double hovered, double pressed);
    double targetScale() const;

protected:
    // Called whenever the hover, the press, the focus or the action gate
    // changes; the default repaints.
    virtual void interactionChanged();
    // Focus policy and cursor while the action is on; off, the widget takes
    // no focus (losing it if it had it) and shows `idleCursor`.
    void setActionFocus(Qt::FocusPolicy policy);
    void setIdleCursor(Qt::CursorShape shape);
    void refreshActionState();

    bool hitButton(const QPoint& pos) const override;
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_hovered = false;
    bool m_focused = false;
    bool m_pressLeft = false;
    double m_hoverScale = 1.0;
    double m_pressScale = 1.0;
    Qt::FocusPolicy m_actionFocus = Qt::NoFocus;
    Qt::CursorShape m_idleCursor = Qt::ArrowCursor;
    EnterKeys m_enterKeys = EnterKeys::both;
};
