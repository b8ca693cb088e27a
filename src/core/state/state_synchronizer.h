#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>

// A change notice sent after a write has committed.
struct DataChangeEvent {
    QString entity;  // "user", "product", "category" or "sale"
    QString action;  // "create", "update" or "delete"
    QString id;      // empty when the change covers several rows

    QString toString() const;
    bool operator==(const DataChangeEvent&) const = default;
};
Q_DECLARE_METATYPE(DataChangeEvent)

// The process-wide broadcast of change notices. Listeners receive only the
// notices sent after they subscribed, and always after the sender's current
// step has ended, so a listener that reloads sees the write.
class StateSynchronizer final : public QObject {
    Q_OBJECT
public:
    static StateSynchronizer& instance();

    // Logs the notice and broadcasts it.
    static void notify(const DataChangeEvent& event);
    static void notify(const QString& entity, const QString& action, const QString& id = {}) {
        notify(DataChangeEvent{entity, action, id});
    }

    // Subscribes `handler` for as long as `context` lives; delivery is queued.
    static QMetaObject::Connection listen(QObject* context, std::function<void(const DataChangeEvent&)> handler);

signals:
    // The broadcast channel. Connect with Qt::QueuedConnection (or use listen()).
    void stream(const DataChangeEvent& event);

private:
    StateSynchronizer() = default;
};
