#include "core/state/change_burst.h"

#include <QMetaObject>

ChangeBurst::ChangeBurst(std::function<void(const ChangeSet&)> settled) : m_settled(std::move(settled)) {}

void ChangeBurst::notice(const DataChangeEvent& event) {
    if (event.id.isEmpty()) {
        m_changes.everything = true;
    } else {
        QStringList& ids = event.entity == QLatin1String("sale") ? m_changes.saleIds : m_changes.productIds;
        if (!ids.contains(event.id)) ids << event.id;
    }
    post();
}

void ChangeBurst::activity() {
    m_activity = true;
    post();
}

void ChangeBurst::everything() {
    m_changes.everything = true;
    post();
}

void ChangeBurst::post() {
    if (m_posted) return;
    m_posted = true;
    // Queued behind what the writer has already sent in this turn: its
    // notices and its activity entry arrive before the burst ends.
    QMetaObject::invokeMethod(
        &m_context, [this] { flush(); }, Qt::QueuedConnection);
}

void ChangeBurst::flush() {
    m_posted = false;
    ChangeSet changes = std::move(m_changes);
    m_changes = {};
    if (m_activity && changes.saleIds.isEmpty() && changes.productIds.isEmpty()) changes.everything = true;
    m_activity = false;
    if (!changes.isEmpty()) m_settled(changes);
}
