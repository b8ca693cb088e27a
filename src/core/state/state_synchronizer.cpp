/*
 * Logs each change notice and sends it through the signal of one process-wide object, which hands
 * it to listeners on a later turn of their event loop.
 */
#include "core/state/state_synchronizer.h"

#include "core/logging/file_logger.h"

QString DataChangeEvent::toString() const {
    QString text = QStringLiteral("DataChangeEvent(") + entity + QLatin1Char(':') + action;
    // A sale gives "DataChangeEvent(sale:create:42)"; without an id the last colon goes too.
    if (!id.isEmpty()) text += QLatin1Char(':') + id;
    return text + QLatin1Char(')');
}

StateSynchronizer& StateSynchronizer::instance() {
    // Never deleted, so notices sent while the process shuts down still find it.
    static StateSynchronizer* synchronizer = [] {
        qRegisterMetaType<DataChangeEvent>();
        return new StateSynchronizer();
    }();
    return *synchronizer;
}

void StateSynchronizer::notify(const DataChangeEvent& event) {
    FileLogger::debug(QStringLiteral("State change: ") + event.toString(), QStringLiteral("StateSynchronizer"));
    emit instance().stream(event);
}

QMetaObject::Connection StateSynchronizer::listen(QObject* context,
                                                  std::function<void(const DataChangeEvent&)> handler) {
    return QObject::connect(&instance(), &StateSynchronizer::stream, context, std::move(handler), Qt::QueuedConnection);
}
