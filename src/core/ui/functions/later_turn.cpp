#include "core/ui/functions/later_turn.h"

#include <QTimer>

void runOnLaterTurn(QObject* context, std::function<void()> work) {
    // A timer object, not the static single shot: that one posts a call when
    // the delay is zero.
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, context, [timer, work = std::move(work)] {
        timer->deleteLater();
        work();
    });
    timer->start(0);
}
