#include "features/sales/domain/one_shot_timer.h"

QtOneShotTimer::QtOneShotTimer() {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The callback may start the timer again; take it out first.
        auto fire = std::move(m_fire);
        m_fire = nullptr;
        if (fire) fire();
    });
}

void QtOneShotTimer::start(int ms, std::function<void()> fire) {
    m_timer.stop();
    m_fire = std::move(fire);
    m_timer.start(ms);
}

void QtOneShotTimer::cancel() {
    m_timer.stop();
    m_fire = nullptr;
}
