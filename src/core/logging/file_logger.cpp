/*
 * Queues log entries from whichever thread logs and has one writer thread append them in batches
 * to a dated file. An entry goes from _writeLog into m_queue under m_queueMutex, then drain takes
 * the whole queue and writes it under m_fileMutex; with no open file, text goes to standard error
 * instead. initialize must run first to open the file and start the writer, and shutdown stops the
 * writer before closing the file. Neither mutex is recursive, so code holding m_fileMutex must not
 * log through FileLogger.
 */
#include "core/logging/file_logger.h"

#include "core/error/storage_failure.h"
#include "core/utils/clock.h"
#include "core/utils/private_files.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>

namespace {

const QString kRule = QString(80, QLatin1Char('='));

}  // namespace

void printConsole(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

QString logLevelText(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return QStringLiteral("DEBUG");
        case LogLevel::Info:
            return QStringLiteral("INFO");
        case LogLevel::Warning:
            return QStringLiteral("WARNING");
        case LogLevel::Error:
            return QStringLiteral("ERROR");
        case LogLevel::Critical:
            return QStringLiteral("CRITICAL");
    }
    return QStringLiteral("INFO");
}

FileLogger& FileLogger::instance() {
    static FileLogger* logger = new FileLogger();  // never destroyed: logging may run during static teardown
    return *logger;
}

// The shared instance is never deleted, so this does not run for it: an exit path has to call
// shutdown itself, as AppProcess::exit does.
FileLogger::~FileLogger() { shutdown(); }

void FileLogger::debug(const QString& message, const QString& source) {
    instance()._writeLog(LogLevel::Debug, message, source, {}, {});
}
void FileLogger::info(const QString& message, const QString& source) {
    instance()._writeLog(LogLevel::Info, message, source, {}, {});
}
void FileLogger::warning(const QString& message, const QString& source, const QString& error) {
    instance()._writeLog(LogLevel::Warning, message, source, error, {});
}
// The error text comes before the source here, the other way round from warning; both are QString,
// so swapped arguments still compile.
void FileLogger::error(const QString& message, const QString& error, const QString& source, const QString& stackTrace) {
    instance()._writeLog(LogLevel::Error, message, source, error, stackTrace);
}
void FileLogger::critical(const QString& message, const QString& error, const QString& source,
                          const QString& stackTrace) {
    instance()._writeLog(LogLevel::Critical, message, source, error, stackTrace);
}

QString FileLogger::formatEntry(const QDateTime& at, LogLevel level, const QString& message, const QString& source) {
    // 12-hour clock with the AM/PM marker; the C locale keeps the marker in English.
    const QString time = at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz AP"));
    QString line = QLatin1Char('[') + time + QStringLiteral("] [") +
                   logLevelText(level).leftJustified(8, QLatin1Char(' ')) + QStringLiteral("] ");
    if (!source.isEmpty()) line += QLatin1Char('[') + source + QStringLiteral("] ");
    line += message;
    return line;
}

void FileLogger::initialize(const QString& folder) {
    try {
        {
            std::lock_guard lock(m_fileMutex);
            m_folder = folder;
            if (!PrivateFiles::makeFolder(folder)) throw std::runtime_error("cannot create " + folder.toStdString());
            _openLogFile();
        }
        // Needs m_fileMutex free, since folder() and currentFilePath() lock it, and needs the file
        // already open so that m_currentFile is known and spared.
        _cleanOldLogs();
        {
            std::lock_guard lock(m_queueMutex);
            // shutdown leaves m_stop true; a new writer would otherwise return as soon as it found
            // the queue empty.
            m_stop = false;
        }
        if (!m_writer.joinable()) m_writer = std::thread([this] { writerLoop(); });
        info(QStringLiteral("FileLogger initialized successfully"));
    } catch (const std::exception& e) {
        printConsole(QStringLiteral("⚠️ Failed to initialize FileLogger: ") + QString::fromUtf8(e.what()));
    }
}

bool FileLogger::isInitialized() const {
    std::lock_guard lock(m_fileMutex);
    return m_stream != nullptr;
}

QString FileLogger::currentFilePath() const {
    std::lock_guard lock(m_fileMutex);
    return m_currentFile;
}

QString FileLogger::folder() const {
    std::lock_guard lock(m_fileMutex);
    return m_folder;
}

QString FileLogger::_fileNameForToday() const {
    const QString stem = QStringLiteral("merko_") + Clock::today().toString(QStringLiteral("yyyyMMdd"));
    QDir dir(m_folder);
    // A day that outgrew the size limit goes on in a numbered file.
    QString name = stem + QStringLiteral(".log");
    // A missing file has size 0, which ends the search: with the plain name and _1 both over
    // 10485760 bytes, _2 is returned, new or partly filled. A file of exactly that size is still
    // used.
    for (int index = 1; QFileInfo(dir.filePath(name)).size() > kMaxFileBytes; ++index)
        name = stem + QLatin1Char('_') + QString::number(index) + QStringLiteral(".log");
    return dir.filePath(name);
}

void FileLogger::_openLogFile() {
    if (m_folder.isEmpty()) return;
    m_currentFile = _fileNameForToday();
    std::FILE* stream = PrivateFiles::openForAppend(m_currentFile);
    if (!stream) throw std::runtime_error("cannot open " + m_currentFile.toStdString());
    // Unbuffered: each drain is one write whose result is known at once. A
    // buffered stream accepts the bytes and loses them in a flush whose
    // failure (a full disk) nobody sees.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    // Set before the banner, because _writeToFile writes to m_stream. A failed banner leaves the
    // stream open, so later entries still try the file.
    m_stream = stream;
    const QString banner = QStringLiteral("\n") + kRule + QStringLiteral("\nSession started: ") +
                           Clock::now().toString(Qt::ISODateWithMs) + QLatin1Char('\n') + kRule + QLatin1Char('\n');
    if (!_writeToFile(banner.toUtf8())) _reportWriteFailure(errno, {});
}

bool FileLogger::_writeToFile(const QByteArray& bytes) {
    const size_t size = static_cast<size_t>(bytes.size());
    const bool written = std::fwrite(bytes.constData(), 1, size, m_stream) == size && std::fflush(m_stream) == 0;
    if (written) {
        m_writeFailing = false;
        return true;
    }
    const int error = errno;
    std::clearerr(m_stream);
    errno = error;
    return false;
}

void FileLogger::_reportWriteFailure(int error, const std::deque<QString>& entries) {
    if (error == ENOSPC) StorageFailure::noteDiskFull();
    // Once per run of failures, then the entries themselves, so that nothing
    // logged while the disk refuses writes is lost.
    if (!m_writeFailing)
        printConsole(QStringLiteral("⚠️ Failed to write to log: ") + QString::fromLocal8Bit(std::strerror(error)));
    m_writeFailing = true;
    for (const auto& entry : entries) printConsole(entry);
}

void FileLogger::_writeLog(LogLevel level, const QString& message, const QString& source, const QString& error,
                           const QString& stackTrace) {
    if (!isInitialized()) {
        printConsole(QLatin1Char('[') + logLevelText(level) + QStringLiteral("] ") + message);
        if (!error.isNull()) printConsole(QStringLiteral("  Error: ") + error);
        if (!stackTrace.isNull()) printConsole(QStringLiteral("  Stack trace:\n") + stackTrace);
        return;
    }
    QStringList entries{formatEntry(Clock::now(), level, message, source)};
    // Tested with isNull, not isEmpty: the default argument is a null QString and adds nothing,
    // while an empty but non-null one still adds its line.
    if (!error.isNull()) entries << QStringLiteral("  Error: ") + error;
    if (!stackTrace.isNull()) {
        QStringList block{QStringLiteral("  Stack trace:")};
        const auto lines = stackTrace.split(QLatin1Char('\n'));
        for (const auto& line : lines) block << QStringLiteral("    ") + line;
        entries << block.join(QLatin1Char('\n'));
    }
    {
        std::lock_guard lock(m_queueMutex);
        // One lock for the whole group, so another thread's entry cannot fall between a message
        // and its error or stack trace.
        for (auto& entry : entries) m_queue.push_back(std::move(entry));
        // Counts queue elements, not log calls: a message with an error and a ten-line stack trace
        // adds 3, as the trace is one joined block. Moving the strings out leaves entries.size()
        // unchanged.
        m_enqueued += static_cast<quint64>(entries.size());
    }
    m_queueChanged.notify_one();
    // Before the writer thread runs (during initialize) write in place.
    if (!m_writer.joinable()) drain();
}

void FileLogger::drain() {
    std::deque<QString> batch;
    {
        std::lock_guard lock(m_queueMutex);
        batch.swap(m_queue);
    }
    if (batch.empty()) return;
    {
        std::lock_guard lock(m_fileMutex);
        if (m_stream) {
            QByteArray bytes;
            for (const auto& entry : batch) bytes += entry.toUtf8() + '\n';
            if (!_writeToFile(bytes)) _reportWriteFailure(errno, batch);
        } else {
            for (const auto& entry : batch) printConsole(entry);
        }
    }
    {
        std::lock_guard lock(m_queueMutex);
        // Counted even when the batch went to standard error; otherwise flush would wait out its
        // limit for entries that have already left the queue.
        m_written += static_cast<quint64>(batch.size());
    }
    m_drained.notify_all();
}

void FileLogger::writerLoop() {
    using namespace std::chrono;
    auto nextRotationCheck = steady_clock::now() + seconds(kRotationCheckSeconds);
    for (;;) {
        {
            std::unique_lock lock(m_queueMutex);
            // Wakes for a stop, for new entries or at the rotation deadline. The steady clock
            // keeps that deadline independent of changes to the system time.
            m_queueChanged.wait_until(lock, nextRotationCheck, [this] { return m_stop || !m_queue.empty(); });
            // Stopping waits for an empty queue, so entries queued before the stop are written
            // first.
            if (m_stop && m_queue.empty()) return;
        }
        drain();
        if (steady_clock::now() >= nextRotationCheck) {
            _checkRotation();
            nextRotationCheck = steady_clock::now() + seconds(kRotationCheckSeconds);
        }
    }
}

void FileLogger::flush(int timeoutMs) {
    // The writer thread cannot wait for itself, and without a writer nobody would raise m_written,
    // so both cases drain in place.
    if (!m_writer.joinable() || std::this_thread::get_id() == m_writer.get_id()) {
        drain();
        return;
    }
    std::unique_lock lock(m_queueMutex);
    // Fixes the goal at the time of the call: with 12 queued so far and 9 written it waits for 12,
    // even if another thread logs a 13th meanwhile.
    const quint64 target = m_enqueued;
    m_queueChanged.notify_one();
    m_drained.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this, target] { return m_written >= target; });
}

void FileLogger::_checkRotation() {
    bool rotated = false;
    {
        std::lock_guard lock(m_fileMutex);
        if (m_currentFile.isEmpty()) return;
        try {
            const QString today = Clock::today().toString(QStringLiteral("yyyyMMdd"));
            const bool tooBig = QFileInfo(m_currentFile).size() > kMaxFileBytes;
            // Numbered files keep the date in their name, so they pass this test too. Checks come
            // about an hour apart, so a file can outgrow the limit or run past midnight in
            // between.
            if (tooBig || !QFileInfo(m_currentFile).fileName().contains(today)) {
                _rotateLog();
                rotated = true;
            }
        } catch (const std::exception& e) {
            printConsole(QStringLiteral("⚠️ Log rotation check failed: ") + QString::fromUtf8(e.what()));
        }
    }
    // Logged after the lock is released: _writeLog calls isInitialized, which locks m_fileMutex
    // again and would deadlock.
    if (rotated) info(QStringLiteral("Log file rotated"));
}

void FileLogger::_rotateLog() {
    try {
        if (m_stream) {
            std::fflush(m_stream);
            std::fclose(m_stream);
            // Cleared before _openLogFile, which may throw; a failed open then leaves no dangling
            // stream and entries go to standard error.
            m_stream = nullptr;
        }
        _openLogFile();
    } catch (const std::exception& e) {
        printConsole(QStringLiteral("⚠️ Log rotation failed: ") + QString::fromUtf8(e.what()));
    }
}

void FileLogger::_cleanOldLogs() {
    const QString folder = this->folder();
    if (folder.isEmpty()) return;
    const QDateTime limit = Clock::now().addSecs(-qint64(kKeepDays) * 24 * 3600);
    const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const auto& entry : entries) {
        if (!entry.filePath().endsWith(QStringLiteral(".log"))) continue;
        // Age is the last write, not the date in the name; with 30 days the limit lies 2592000
        // seconds back, and a file exactly that old stays.
        if (entry.lastModified() >= limit) continue;
        if (entry.absoluteFilePath() == QFileInfo(currentFilePath()).absoluteFilePath()) continue;
        if (QFile::remove(entry.absoluteFilePath()))
            printConsole(QStringLiteral("🗑️ Deleted old log: ") + entry.fileName());
        else printConsole(QStringLiteral("⚠️ Failed to clean old logs: cannot delete ") + entry.fileName());
    }
}

void FileLogger::shutdown() {
    {
        std::lock_guard lock(m_queueMutex);
        m_stop = true;
    }
    m_queueChanged.notify_all();
    // Joined before the file closes, so the writer cannot use a closed stream. shutdown must not
    // run on the writer thread, which cannot join itself.
    if (m_writer.joinable()) m_writer.join();
    // Takes what arrived after the writer's last pass, and must precede the lock below because
    // drain locks m_fileMutex itself.
    drain();
    std::lock_guard lock(m_fileMutex);
    if (m_stream) {
        std::fflush(m_stream);
        std::fclose(m_stream);
        m_stream = nullptr;
    }
}

void FileLogger::reset() {
    shutdown();
    std::lock_guard lock(m_fileMutex);
    m_folder.clear();
    m_currentFile.clear();
    std::lock_guard queueLock(m_queueMutex);
    m_queue.clear();
    m_enqueued = m_written = 0;
    m_stop = false;
}
