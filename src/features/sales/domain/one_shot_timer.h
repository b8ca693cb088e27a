#pragma once

#include <QTimer>

#include <functional>
#include <memory>

// A restartable one-shot timer behind a seam, so the scanner's silence
// timer can be driven by hand in tests.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    // Cancels a pending shot first; at most one is ever pending.
    virtual void start(int ms, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// The event-loop timer.
class QtOneShotTimer final : public OneShotTimer {
public:
    QtOneShotTimer();
    void start(int ms, std::function<void()> fire) override;
    void cancel() override;
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};
