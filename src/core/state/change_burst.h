#pragma once

#include "core/state/state_synchronizer.h"

#include <QObject>
#include <QStringList>

#include <functional>

// What changed in one burst of change notices and activity entries.
struct ChangeSet {
    QStringList saleIds;      // sales named by their notices
    QStringList productIds;   // products named by their notices
    bool everything = false;  // something changed that no notice named

    bool isEmpty() const { return saleIds.isEmpty() && productIds.isEmpty() && !everything; }
};

// Gathers the change notices and activity entries that arrive in one turn of
// the event loop and hands them to the holder together once the turn has
// ended. A writer sends its notice and writes its activity entry in the same
// step; the notice names the sale or product that changed, so an entry of
// that turn adds nothing. An entry that came without a naming notice (or a
// notice without an id) leaves the holder nothing to go by but reading
// everything again.
class ChangeBurst {
public:
    explicit ChangeBurst(std::function<void(const ChangeSet&)> settled);
    ChangeBurst(const ChangeBurst&) = delete;
    ChangeBurst& operator=(const ChangeBurst&) = delete;

    // A sale notice names a sale; any other entity's notice names a product.
    void notice(const DataChangeEvent& event);
    // An activity entry of a kind the holder follows, or a writer telling the
    // holder that it changed something.
    void activity();
    // The holder wants everything read again.
    void everything();

private:
    void post();
    void flush();

    std::function<void(const ChangeSet&)> m_settled;
    ChangeSet m_changes;
    bool m_activity = false;
    bool m_posted = false;
    // The end of the turn is delivered to this object, so nothing arrives
    // once the burst is gone.
    QObject m_context;
};
