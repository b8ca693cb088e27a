/*
 * Wraps Qt's event delivery in a try block, so that what a handler throws ends in a log entry and
 * a crash dump that share one stack trace.
 */
#include "core/ui/guarded_application.h"

#include "core/logging/crash_logger.h"
#include "core/logging/file_logger.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::reportUnhandled(const QString& error) {
    const QString trace = CrashLogger::currentStackTrace();
    FileLogger::critical(QStringLiteral("Unhandled async error"), error, QStringLiteral("ErrorZone"), trace);
    CrashLogger::instance().createCrashDump(QStringLiteral("Unhandled async error"), error, trace);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportUnhandled(QString::fromUtf8(e.what()));
    } catch (...) {
        reportUnhandled(QStringLiteral("unknown exception"));
    }
    // Reached only after an exception: the event then counts as not handled.
    return false;
}
