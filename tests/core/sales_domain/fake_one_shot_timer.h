#pragma once

#include "features/sales/domain/one_shot_timer.h"

// A timer that fires only when the test says the time has passed.
class FakeOneShotTimer final : public OneShotTimer {
public:
    void start(int ms, std::function<void()> fire) override {
        m_fire = std::move(fire);
        m_lastMs = ms;
        ++m_starts;
    }
    void cancel() override { m_fire = nullptr; }
    bool isActive() const override { return static_cast<bool>(m_fire); }

    // The interval passed with nothing else happening.
    void elapse() {
        auto fire = std::move(m_fire);
        m_fire = nullptr;
        if (fire) fire();
    }
    int lastMs() const { return m_lastMs; }
    int starts() const { return m_starts; }

private:
    std::function<void()> m_fire;
    int m_lastMs = 0;
    int m_starts = 0;
};
