#pragma once

#include <QApplication>

// The guarded zone of the process: an exception that escapes an event
// handler or a slot is logged critical and written as a crash report, and the
// event loop goes on.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    static void reportUnhandled(const QString& error);
};
