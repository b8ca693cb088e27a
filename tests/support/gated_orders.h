#pragma once

#include "features/sales/data/saved_orders_repository.h"
#include "support/event_wait.h"

#include <QSemaphore>

#include <atomic>

// Held orders whose next read takes its rows, then waits to be let go: a
// read that began before a change and comes back after it, or the read a
// hold makes after its commit, kept from handing its outcome back.
class GatedOrders final : public SavedOrdersRepository {
public:
    using SavedOrdersRepository::SavedOrdersRepository;
    void holdNextRead() { m_gated = true; }
    bool waitUntilRead() {
        return waitFor([this] { return m_read.tryAcquire(); });
    }
    void letGo() { m_free.release(); }

    Result<QList<SavedOrder>> getPendingOrders() override {
        Result<QList<SavedOrder>> rows = SavedOrdersRepository::getPendingOrders();
        if (m_gated.exchange(false)) {
            m_read.release();
            m_free.acquire();
        }
        return rows;
    }

private:
    std::atomic<bool> m_gated = false;
    QSemaphore m_read;
    QSemaphore m_free;
};
