/*
 * Puts the process-wide loggers back to their starting state between tests. LogCapture resets the
 * file logger both before and after its own life.
 */
#pragma once

#include "core/logging/crash_logger.h"
#include "core/logging/file_logger.h"

class FileLoggerTestAccess {
public:
    // Closes everything and forgets the folder.
    static void reset() { FileLogger::instance().reset(); }
    static void checkRotation() { FileLogger::instance()._checkRotation(); }
};

class CrashLoggerTestAccess {
public:
    static void reset() { CrashLogger::instance().reset(); }
};
