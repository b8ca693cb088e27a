#pragma once

#include <QPointer>
#include <QWidget>

// The wait shown while the day is being closed: a small spinning panel in
// the middle of the window, drawn inside the window itself. While it is up,
// every click, key and shortcut meant for that window is held back and it
// keeps the keyboard focus; only the code that opened it takes it down (no
// Escape, no click outside). A window of its own would cost a round trip to
// the display server to open and another to close, on the window's thread.
class BlockingProgressOverlay final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 120;

    // Over `window`'s own window.
    explicit BlockingProgressOverlay(QWidget* window);
    ~BlockingProgressOverlay() override;

    // Shows the panel and starts holding the window's input back.
    void open();
    // Lets input through again, hands the focus back to where it was when
    // nothing else took it meanwhile, and goes.
    void finish();
    bool isBlocking() const { return m_blocking; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void centre();
    bool heldBack(QObject* receiver, QEvent* event) const;

    QWidget* m_host;
    QPointer<QWidget> m_previousFocus;
    bool m_blocking = false;
    double m_phase = 0;
};
