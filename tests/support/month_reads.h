#pragma once

#include "features/analytics/data/arp_repository.h"

#include <QHash>
#include <QSemaphore>
#include <QSet>
#include <QStringList>

#include <memory>
#include <mutex>

// The month reads of a scripted analytics store: an answer per month, a
// failure for the months named, the months asked for in order, and a gate
// that holds answers back when set.
class ScriptedMonthReads {
public:
    QHash<QString, ArpRepository::Products> months;
    QSet<QString> failing;
    std::shared_ptr<QSemaphore> gate;  // when set, each read waits for a release

    QStringList monthReads() const {
        std::lock_guard lock(m_mutex);
        return m_reads;
    }

protected:
    Result<ArpRepository::Products> answer(const QString& month) {
        {
            std::lock_guard lock(m_mutex);
            m_reads << month;
        }
        if (gate) gate->acquire();
        if (failing.contains(month)) return std::unexpected(Failure{QStringLiteral("read failed")});
        return months.value(month);
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_reads;
};
