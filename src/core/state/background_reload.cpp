#include "core/state/background_reload.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>

namespace {
std::atomic<int> g_pending{0};
// Set once at the start, before any work is counted, and read afterwards.
std::function<void()> g_settled;
}  // namespace

int BackgroundWork::pending() { return g_pending.load(); }

void BackgroundWork::whenSettled(std::function<void()> settled) { g_settled = std::move(settled); }

void BackgroundWork::add(int delta) {
    if (g_pending.fetch_add(delta) + delta == 0 && delta < 0 && g_settled) g_settled();
}

bool BackgroundWork::settle(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // A delivered result may ask for more (a stock reload rebuilds the alerts),
    // so the loop runs until a pass leaves nothing asked for.
    while (true) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (g_pending.load() == 0) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            if (g_pending.load() == 0) return true;
        }
        if (deadline.hasExpired()) return false;
        // Waits for the workers' hand-back while the loop keeps running.
        QEventLoop wait;
        QTimer::singleShot(2, &wait, &QEventLoop::quit);
        wait.exec();
    }
}
