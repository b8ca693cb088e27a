#include "features/dashboard/ui/idle_detector.h"

#include "core/utils/clock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

IdleDetector::IdleDetector(int timeoutMinutes, std::function<void()> onIdle, QWidget* child, QWidget* parent)
    : QWidget(parent), m_timeoutMinutes(timeoutMinutes), m_onIdle(std::move(onIdle)), m_child(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);

    m_timer = new QTimer(this);
    m_timer->setInterval(kCheckIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &IdleDetector::_tick);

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
    const qint64 idleMinutes = m_lastActivity.msecsTo(Clock::now()) / 60'000;
    if (idleMinutes < m_timeoutMinutes) return;
    m_timer->stop();
    if (m_onIdle) m_onIdle();
}

bool IdleDetector::isOverChild(QObject* watched) const {
    if (!m_child || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    return widget == m_child || m_child->isAncestorOf(widget);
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
