#include "features/dashboard/ui/idle_detector.h"

#include "core/utils/clock.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kRetryMs = 50;

int loopLevel() { return QThread::currentThread()->loopLevel(); }

// Guarded: cancelling one dialog may close or delete another.
QList<QPointer<QDialog>> openDialogs() {
    QList<QPointer<QDialog>> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialogs << dialog;
    return dialogs;
}

bool dialogsOpen() {
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() || !openDialogs().isEmpty();
}

}  // namespace

IdleDetector::IdleDetector(int timeoutMinutes, std::function<void()> onIdle, QWidget* child, QWidget* parent)
    : QWidget(parent), m_timeoutMinutes(timeoutMinutes), m_onIdle(std::move(onIdle)), m_child(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);

    m_timer = new QTimer(this);
    m_timer->setInterval(kCheckIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &IdleDetector::_tick);

    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &IdleDetector::lockWhenQuiet);

    m_quietLoopLevel = loopLevel();
    m_lastActivity = Clock::now();
    _startTimer();
    // Keys count whatever the limit, so the filter stays for the detector's life.
    qApp->installEventFilter(this);
}

IdleDetector::~IdleDetector() {
    if (qApp) qApp->removeEventFilter(this);
}

void IdleDetector::setTimeoutMinutes(int minutes) {
    if (minutes == m_timeoutMinutes) return;
    m_timeoutMinutes = minutes;
    m_timer->stop();
    _startTimer();
}

void IdleDetector::setCheckIntervalMs(int ms) { m_timer->setInterval(ms); }

bool IdleDetector::isTimerRunning() const { return m_timer->isActive(); }

void IdleDetector::_startTimer() {
    if (m_timeoutMinutes > 0) m_timer->start();
}

void IdleDetector::_resetActivity() { m_lastActivity = Clock::now(); }

void IdleDetector::_tick() {
    if (m_timeoutMinutes <= 0 || !isVisible()) return;
    // With nothing open on top, this tick runs in the outermost loop.
    if (!dialogsOpen()) m_quietLoopLevel = loopLevel();
    const qint64 idleMinutes = m_lastActivity.msecsTo(Clock::now()) / 60'000;
    if (idleMinutes < m_timeoutMinutes) return;
    m_timer->stop();
    m_lockPending = true;
    lockWhenQuiet();
}

void IdleDetector::lockWhenQuiet() {
    if (!m_lockPending) return;
    if (dialogsOpen() || loopLevel() > m_quietLoopLevel) {
        // Cancelled, never confirmed: nothing half-done is saved on the way out.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        for (const QPointer<QDialog>& dialog : openDialogs())
            if (dialog && dialog->isVisible()) dialog->reject();
        m_retry->start();
        return;
    }
    m_lockPending = false;
    if (m_onIdle) m_onIdle();
}

bool IdleDetector::isOverChild(QObject* watched) const {
    if (!m_child || !watched->isWidgetType()) return false;
    // Across window boundaries: a dialog opened from the wrapped view is part of it.
    for (auto* widget = static_cast<QWidget*>(watched); widget; widget = widget->parentWidget())
        if (widget == m_child) return true;
    // A modal window without a parent still means someone is at the till.
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    return window->isModal() && window->isVisible() && isVisible();
}

bool IdleDetector::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            _resetActivity();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
            if (m_timeoutMinutes >= 1 && isOverChild(watched)) _resetActivity();
            break;
        case QEvent::MouseMove:
            // A drag counts; plain movement over the screen does not.
            if (m_timeoutMinutes >= 1 && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton &&
                isOverChild(watched))
                _resetActivity();
            break;
        default:
            break;
    }
    return false;
}
