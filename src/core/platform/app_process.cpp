#include "core/platform/app_process.h"

#include "core/logging/file_logger.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>

namespace {
std::function<void(int, int)> g_handler;
}

void AppProcess::setExitHandler(std::function<void(int, int)> handler) { g_handler = std::move(handler); }

void AppProcess::exit(int code, int delayMs) {
    if (g_handler) {
        g_handler(code, delayMs);
        return;
    }
    auto finish = [code] {
        FileLogger::instance().shutdown();
        QCoreApplication::exit(code);
        std::exit(code);
    };
    if (delayMs <= 0) finish();
    else QTimer::singleShot(delayMs, finish);
}
