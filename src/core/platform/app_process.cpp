/*
 * Ends or restarts the process, unless a handler is set, in which case the request is passed on
 * and nothing else happens here. A successful restart starts the new process and then goes through
 * AppProcess::exit, so an exit handler sees that request too.
 */
#include "core/platform/app_process.h"

#include "core/logging/file_logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {
std::function<void(int, int)> g_exitHandler;
std::function<void(int, std::function<void()>)> g_restartHandler;
}  // namespace

void AppProcess::setExitHandler(std::function<void(int, int)> handler) { g_exitHandler = std::move(handler); }

void AppProcess::setRestartHandler(std::function<void(int, std::function<void()>)> handler) {
    g_restartHandler = std::move(handler);
}

void AppProcess::exit(int code, int delayMs) {
    if (g_exitHandler) {
        g_exitHandler(code, delayMs);
        return;
    }
    // The logger is shut down first: its instance is never destroyed, so nothing would write the
    // queue once std::exit ends the process.
    auto finish = [code] {
        FileLogger::instance().shutdown();
        QCoreApplication::exit(code);
        std::exit(code);
    };
    if (delayMs <= 0) finish();
    else QTimer::singleShot(delayMs, finish);
}

void AppProcess::restart(int delayMs, std::function<void()> failed) {
    if (g_restartHandler) {
        g_restartHandler(delayMs, std::move(failed));
        return;
    }
    QTimer::singleShot(std::max(delayMs, 0), QCoreApplication::instance(), [failed = std::move(failed)] {
        const QString program = QCoreApplication::applicationFilePath();
        // arguments() begins with the program name, so mid(1) turns "app --x" into "--x"; the same
        // working directory keeps relative paths valid.
        if (QProcess::startDetached(program, QCoreApplication::arguments().mid(1), QDir::currentPath())) {
            FileLogger::info(QStringLiteral("Started again: ") + program, QStringLiteral("Main"));
            AppProcess::exit(0);
            return;
        }
        FileLogger::error(QStringLiteral("The application could not start itself again"), program,
                          QStringLiteral("Main"));
        if (failed) failed();
    });
}
