#pragma once

#include <QString>

#include <mutex>

// Writes one crash report per event into the crash folder, and logs it.
class CrashLogger {
public:
    static CrashLogger& instance();

    // Prepares the folder and installs the hooks for Qt's critical and fatal
    // messages and for std::terminate. A second call does nothing.
    void initialize(const QString& folder);
    bool isInitialized() const;
    QString folder() const;

    // Logs the error and, when `dump` is true, writes a crash report.
    static void logException(const QString& error, const QString& context, bool dump = true,
                             const QString& stackTrace = {});

    // Writes one report and returns its path (empty when none was written).
    // The log queue is flushed first so the lines before the crash are on disk.
    QString createCrashDump(const QString& context, const QString& error, const QString& stackTrace = {},
                            const QString& library = {});

    // The report text itself; exposed for tests.
    static QString formatReport(const QString& timestamp, const QString& context, const QString& error,
                                const QString& stackTrace, const QString& library);

    // A best-effort stack trace of the calling thread.
    static QString currentStackTrace();

private:
    friend class CrashLoggerTestAccess;
    void reset();
    CrashLogger() = default;

    mutable std::mutex m_mutex;
    QString m_folder;
    bool m_initialized = false;
};
