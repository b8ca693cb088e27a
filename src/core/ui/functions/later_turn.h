#pragma once

#include <QObject>

#include <functional>

// Runs `work` on a turn of the event loop of its own, after the events
// already waiting (the window's repaint among them), unless `context` is
// gone by then. A call posted with a zero delay is not enough for that: the
// loop delivers posted calls one after another, a repaint's included, before
// it lets a timer or the screen's input in, so a heavy step posted after
// another held the window for both.
void runOnLaterTurn(QObject* context, std::function<void()> work);
