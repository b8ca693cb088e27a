#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

class QTimer;

// Wraps the main window and runs `onIdle` once when nobody has touched the
// terminal for `timeoutMinutes` whole minutes (0 or less turns the lock off).
// Presses, drags and wheel turns over the wrapped view or over a dialog opened
// from it count as activity, and so does every key anywhere; moving the mouse
// without a button does not. Activity is only watched, never taken from the
// views below.
//
// `onIdle` usually replaces the wrapped view, which may own a dialog whose
// own event loop is running. So when the lock falls due while dialogs are
// open, they are cancelled first, and `onIdle` runs only once their loops
// have returned; a dialog that refuses to close (work in progress) is waited
// for.
class IdleDetector final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 20'000;

    IdleDetector(int timeoutMinutes, std::function<void()> onIdle, QWidget* child, QWidget* parent = nullptr);
    ~IdleDetector() override;

    // A new limit restarts the check; the last activity stays as it was.
    void setTimeoutMinutes(int minutes);
    int timeoutMinutes() const { return m_timeoutMinutes; }
    void setOnIdle(std::function<void()> onIdle) { m_onIdle = std::move(onIdle); }

    // Tests: a shorter check interval (the clock itself is Clock).
    void setCheckIntervalMs(int ms);
    bool isTimerRunning() const;
    // The lock fell due and waits for open dialogs to close.
    bool isLockPending() const { return m_lockPending; }
    QDateTime lastActivity() const { return m_lastActivity; }
    QWidget* child() const { return m_child; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class IdleDetectorTestAccess;
    void _startTimer();
    void _resetActivity();
    // One periodic check.
    void _tick();
    bool isOverChild(QObject* watched) const;
    // Runs `onIdle` once no dialog is open and no dialog's loop is running;
    // until then cancels what is open and tries again.
    void lockWhenQuiet();

    int m_timeoutMinutes;
    std::function<void()> m_onIdle;
    QPointer<QWidget> m_child;
    QTimer* m_timer;
    QTimer* m_retry;
    QDateTime m_lastActivity;
    bool m_lockPending = false;
    // The event-loop depth with no dialog running: where replacing the view is safe.
    int m_quietLoopLevel = 0;
};
