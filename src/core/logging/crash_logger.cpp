/*
 * Writes a text report for serious Qt messages, uncaught errors and exceptions passed to it.
 * initialize() sets the folder and installs two process-wide hooks, which log the error, call
 * createCrashDump() and then hand over to the handlers that were there before. createCrashDump()
 * picks a free file name and stores what formatReport() lays out. The mutex guards the folder and
 * the initialized flag, and is not held while a report is written.
 */
#include "core/logging/crash_logger.h"

#include "core/logging/file_logger.h"
#include "core/utils/clock.h"
#include "core/utils/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <execinfo.h>

namespace {

QtMessageHandler g_previousHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

void qtMessageHook(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        const QString library = context.category ? QString::fromUtf8(context.category) : QStringLiteral("Qt");
        const QString trace = CrashLogger::currentStackTrace();
        FileLogger::critical(QStringLiteral("Qt framework error: ") + message, message, QStringLiteral("Qt"), trace);
        QString where;
        // Qt leaves file and function null when message context is compiled out, as it is by
        // default in release builds; the report then has no context section.
        if (context.file)
            where = QString::fromUtf8(context.file) + QLatin1Char(':') + QString::number(context.line) +
                    (context.function ? QStringLiteral(" in ") + QString::fromUtf8(context.function) : QString());
        CrashLogger::instance().createCrashDump(where, message, trace, library);
    }
    // Passed on last: after a fatal message Qt ends the process, so the report has to exist by
    // then.
    if (g_previousHandler) g_previousHandler(type, context, message);
    else std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
}

void terminateHook() {
    QString error = QStringLiteral("std::terminate called without an active exception");
    // The exception's type is unknown here; rethrowing it inside a local try is how its text is
    // reached.
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("unknown exception");
        }
    }
    const QString trace = CrashLogger::currentStackTrace();
    FileLogger::critical(QStringLiteral("Unhandled error"), error, QStringLiteral("ErrorZone"), trace);
    CrashLogger::instance().createCrashDump(QStringLiteral("Unhandled error"), error, trace);
    // abort() runs no destructors, so log lines still held in memory would be lost without this.
    FileLogger::instance().flush();
    // A terminate handler is not supposed to return; abort() covers a missing one, or one that
    // does.
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

}  // namespace

CrashLogger& CrashLogger::instance() {
    static CrashLogger* logger = new CrashLogger();  // lives for the whole process, hooks included
    return *logger;
}

void CrashLogger::initialize(const QString& folder) {
    {
        std::lock_guard lock(m_mutex);
        if (m_initialized) return;
        m_folder = folder;
        // On failure the hooks stay uninstalled and m_initialized stays false, so a later call can
        // try again.
        if (!PrivateFiles::makeFolder(folder)) {
            printConsole(QStringLiteral("⚠️ Failed to initialize CrashLogger: cannot create ") + folder);
            return;
        }
        g_previousHandler = qInstallMessageHandler(qtMessageHook);
        g_previousTerminate = std::set_terminate(terminateHook);
        m_initialized = true;
    }
    // Logged once the lock is released: a critical Qt message raised on this thread meanwhile
    // would go through qtMessageHook to folder(), which takes the same non-recursive mutex.
    FileLogger::info(QStringLiteral("CrashLogger initialized"), QStringLiteral("CrashLogger"));
}

bool CrashLogger::isInitialized() const {
    std::lock_guard lock(m_mutex);
    return m_initialized;
}

QString CrashLogger::folder() const {
    std::lock_guard lock(m_mutex);
    return m_folder;
}

void CrashLogger::logException(const QString& error, const QString& context, bool dump, const QString& stackTrace) {
    // The log entry is written in either case; `dump` only decides whether a separate report file
    // follows.
    FileLogger::error(context, error, QStringLiteral("Exception"), stackTrace);
    if (dump) instance().createCrashDump(context, error, stackTrace);
}

QString CrashLogger::formatReport(const QString& timestamp, const QString& context, const QString& error,
                                  const QString& stackTrace, const QString& library) {
    const QString rule(80, QLatin1Char('='));
    const QString dashes(80, QLatin1Char('-'));
    QStringList lines{
        rule,
        QStringLiteral("TALLORA POS - CRASH REPORT"),
        rule,
        QStringLiteral("Timestamp: ") + timestamp,
        QStringLiteral("Platform: ") + QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion(),
        QStringLiteral("Runtime: Qt ") + QString::fromLatin1(qVersion()) + QStringLiteral(", C++ ") +
            QString::number(__cplusplus)};
    // The library line and the context and trace sections appear only when they have text; the
    // error section is always there.
    if (!library.isEmpty()) lines << QStringLiteral("Library: ") + library;
    lines << QString() << QStringLiteral("ERROR:") << dashes << error << QString();
    if (!context.isEmpty()) lines << QStringLiteral("CONTEXT:") << dashes << context << QString();
    if (!stackTrace.isEmpty()) lines << QStringLiteral("STACK TRACE:") << dashes << stackTrace << QString();
    lines << rule;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString CrashLogger::createCrashDump(const QString& context, const QString& error, const QString& stackTrace,
                                     const QString& library) {
    const QString folder = this->folder();
    // The folder is empty before initialize() and after reset(); no report is written then, and
    // the empty path tells the caller so.
    if (folder.isEmpty()) return {};
    // The last lines before the crash belong on disk before the report.
    FileLogger::instance().flush();
    try {
        const QDateTime now = Clock::now();
        const QString stem = QStringLiteral("crash_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
        QDir dir(folder);
        // Two reports within one second keep both: the second gets a suffix.
        QString path = dir.filePath(stem + QStringLiteral(".txt"));
        // If crash_20260105_093000.txt exists, the next names tried are
        // crash_20260105_093000_1.txt, then _2, until one is free.
        for (int index = 1; QFile::exists(path); ++index)
            path = dir.filePath(stem + QLatin1Char('_') + QString::number(index) + QStringLiteral(".txt"));
        QFile file(path);
        // NewOnly makes the open fail if another process took the name after the check above, so
        // an existing report is never overwritten. Only the owner may read or write the file.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw std::runtime_error(file.errorString().toStdString());
        const QByteArray bytes =
            formatReport(now.toString(Qt::ISODateWithMs), context, error, stackTrace, library).toUtf8();
        // The write only fills Qt's buffer; a full disk shows at the flush.
        if (file.write(bytes) != bytes.size() || !file.flush())
            throw std::runtime_error(file.errorString().toStdString());
        file.close();
        printConsole(QStringLiteral("💥 Crash dump created: ") + QFileInfo(path).fileName());
        return path;
    } catch (const std::exception& e) {
        // Failures end on the console instead of being thrown, since the caller may be the
        // terminate hook, where nothing could catch them.
        printConsole(QStringLiteral("⚠️ Failed to create crash dump: ") + QString::fromUtf8(e.what()));
        return {};
    }
}

QString CrashLogger::currentStackTrace() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols) return {};
    QStringList lines;
    // Frame 0 is this function itself and is left out, so a trace has at most 63 lines.
    for (int i = 1; i < count; ++i) lines << QString::fromLocal8Bit(symbols[i]);
    // backtrace_symbols() returns one allocated block holding both the pointers and their strings:
    // it is freed once, after the strings were copied, and never string by string.
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}

void CrashLogger::reset() {
    std::lock_guard lock(m_mutex);
    if (m_initialized) {
        // Puts back the handlers saved by initialize(). Without the flag check, a reset() before
        // any initialize() would install null handlers over whatever is in place.
        qInstallMessageHandler(g_previousHandler);
        std::set_terminate(g_previousTerminate);
    }
    m_initialized = false;
    m_folder.clear();
}
