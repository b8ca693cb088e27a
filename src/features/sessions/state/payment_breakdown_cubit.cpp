#include "features/sessions/state/payment_breakdown_cubit.h"

#include "core/state/worker_pools.h"

#include <QtConcurrent/QtConcurrentRun>

#include <exception>

PaymentBreakdownCubit::PaymentBreakdownCubit(Loader loader, QObject* parent)
    : QObject(parent), m_loader(std::move(loader)) {
    connect(&m_read, &QFutureWatcherBase::finished, this, &PaymentBreakdownCubit::readFinished);
}

PaymentBreakdownCubit::~PaymentBreakdownCubit() {
    // The read uses the store; let it end before anything it reads can go.
    m_read.waitForFinished();
}

void PaymentBreakdownCubit::load(const QString& sessionId) {
    if (sessionId == m_sessionId && !std::holds_alternative<PaymentBreakdownInitial>(m_state)) return;
    m_sessionId = sessionId;
    setState(PaymentBreakdownLoading{sessionId});
    // One read at a time; the day asked for last is read when it ends.
    if (m_read.isRunning()) return;
    startRead(sessionId);
}

void PaymentBreakdownCubit::startRead(const QString& sessionId) {
    m_reading = sessionId;
    m_read.setFuture(QtConcurrent::run(&readPool(), [loader = m_loader, sessionId]() -> PaymentBreakdown {
        // A read that fails shows no card, like a day without sales.
        try {
            return loader ? loader(sessionId) : PaymentBreakdown{};
        } catch (const std::exception&) {
            return {};
        }
    }));
}

void PaymentBreakdownCubit::readFinished() {
    const PaymentBreakdown breakdown = m_read.result();
    if (m_reading != m_sessionId) return startRead(m_sessionId);
    setState(PaymentBreakdownLoaded{m_sessionId, breakdown});
}

void PaymentBreakdownCubit::setState(PaymentBreakdownState state) {
    m_state = std::move(state);
    emit stateChanged(m_state);
}
