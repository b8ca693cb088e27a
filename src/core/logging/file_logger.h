#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

enum class LogLevel { Debug, Info, Warning, Error, Critical };

// One line on standard error: where the log goes when no file can take it.
void printConsole(const QString& text);

QString logLevelText(LogLevel level);

// The application log: one file a day in the logs folder, written in order
// by one writer thread from a queue that any thread may append to.
class FileLogger {
public:
    static constexpr qint64 kMaxFileBytes = 10 * 1024 * 1024;
    static constexpr int kKeepDays = 30;
    static constexpr int kRotationCheckSeconds = 3600;

    static FileLogger& instance();

    static void debug(const QString& message, const QString& source = {});
    static void info(const QString& message, const QString& source = {});
    static void warning(const QString& message, const QString& source = {}, const QString& error = {});
    static void error(const QString& message, const QString& error = {}, const QString& source = {},
                      const QString& stackTrace = {});
    static void critical(const QString& message, const QString& error = {}, const QString& source = {},
                         const QString& stackTrace = {});

    // Prepares the folder, opens today's file, removes old files, starts the writer.
    void initialize(const QString& folder);
    // Blocks until every entry queued before the call is on disk (or the wait
    // limit has passed); used at exit and before a crash report.
    void flush(int timeoutMs = 2000);
    // Drains the queue, stops the writer and closes the file.
    void shutdown();

    bool isInitialized() const;
    QString currentFilePath() const;
    QString folder() const;

    static QString formatEntry(const QDateTime& at, LogLevel level, const QString& message, const QString& source);

private:
    friend class FileLoggerTestAccess;
    // Internal steps, reachable from tests.
    void _writeLog(LogLevel level, const QString& message, const QString& source, const QString& error,
                   const QString& stackTrace);
    void _cleanOldLogs();
    void _checkRotation();
    // Tests only: closes everything and forgets the folder.
    void reset();
    FileLogger() = default;
    ~FileLogger();

    void _openLogFile();  // m_fileMutex held
    void _rotateLog();    // m_fileMutex held
    // The bytes in one write; false (errno set) when the file did not take
    // them all. m_fileMutex held.
    bool _writeToFile(const QByteArray& bytes);
    // Tells standard error, with the entries that did not reach the file. m_fileMutex held.
    void _reportWriteFailure(int error, const std::deque<QString>& entries);
    QString _fileNameForToday() const;
    void writerLoop();
    void drain();

    mutable std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::condition_variable m_drained;
    std::deque<QString> m_queue;
    quint64 m_enqueued = 0;
    quint64 m_written = 0;
    bool m_stop = false;

    mutable std::mutex m_fileMutex;
    QString m_folder;
    QString m_currentFile;
    std::FILE* m_stream = nullptr;
    bool m_writeFailing = false;

    std::thread m_writer;
};
