#pragma once

#include "features/analytics/data/arp_repository.h"
#include "features/analytics/state/arp_state.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class QThreadPool;

// The state of the analytics page: the figures of a period, or of one
// business day, read together off the UI thread and published as one state.
class ArpCubit final : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        std::shared_ptr<ArpRepository> repository;
        // Where the reads run: a pool of the holder's own when none, never
        // the application's shared pool, which painting also waits on. A
        // pool of one thread reads them one after the other.
        QThreadPool* pool = nullptr;
    };

    // The one entry of the daily sales of a business day.
    static inline const QString kDayKey = QStringLiteral("اليوم");
    static constexpr qint64 kDefaultPeriodSeconds = 30LL * 24 * 60 * 60;

    explicit ArpCubit(Dependencies dependencies, QObject* parent = nullptr);
    ~ArpCubit() override;

    const ArpState& state() const { return m_state; }
    // Where this holder's reads run, for the page's other reads.
    QThreadPool* readPool() const { return m_pool; }

    // Publishes ArpLoading, then ArpLoaded or ArpError. A bound not given
    // is the one of the last load, else the last 30 days; the period runs
    // from the start of its first day to the end of its last. A non-empty
    // day id narrows the figures to that business day; a call without one
    // forgets the day. Loads are neither cancelled nor queued: the last to
    // finish stays. The future ends once its state is published.
    QFuture<void> loadAnalytics(std::optional<QDateTime> start = std::nullopt,
                                std::optional<QDateTime> end = std::nullopt,
                                std::optional<QString> sessionId = std::nullopt);
    // The last load again, with its period and day.
    QFuture<void> refreshData();

    // Nothing is published after this; reads still running end unseen.
    void close();
    bool isClosed() const { return m_closed; }

    const std::optional<QDateTime>& startDate() const { return m_startDate; }
    const std::optional<QDateTime>& endDate() const { return m_endDate; }
    const std::optional<QString>& sessionId() const { return m_sessionId; }

signals:
    void stateChanged(const ArpState& state);

private:
    struct Load;
    struct SharedReads;
    struct PeriodReads;
    struct DayReads;

    // Runs `read` on the pool into `slot`; the load settles once its last read is back.
    template <class Value, class Read>
    void startRead(const std::shared_ptr<Load>& load, Value& slot, Read read);
    void startShared(const std::shared_ptr<Load>& load, SharedReads& reads, const QDateTime& start,
                     const QDateTime& end);
    void loadPeriod(const std::shared_ptr<Load>& load, const QDateTime& start, const QDateTime& end);
    void loadDay(const std::shared_ptr<Load>& load, const QString& sessionId, const QDateTime& start,
                 const QDateTime& end);
    void release(const std::shared_ptr<Load>& load);
    void finish(const std::shared_ptr<Load>& load);
    void emitState(ArpState state);

    std::shared_ptr<ArpRepository> m_repository;
    std::unique_ptr<QThreadPool> m_ownPool;
    QThreadPool* m_pool;
    ArpState m_state = ArpInitial{};
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    std::optional<QString> m_sessionId;
    // Reads of every load not yet handed back, waited for on destruction:
    // they use the store, which may go away after this holder.
    QList<QFuture<void>> m_running;
    bool m_closed = false;
};
