#include "core/data/persistence/store_check.h"

#include "core/data/persistence/store_open_failure.h"
#include "core/data/sqlite/sqlite_connection.h"
#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"
#include "core/state/worker_pools.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>

#include <sqlite3.h>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {
const QString kSource = QStringLiteral("StoreCheck");

// The check's connection while it reads, for `stop` to interrupt.
std::mutex g_runningLock;
sqlite3* g_running = nullptr;
bool g_stopped = false;

bool stopped() {
    const std::lock_guard lock(g_runningLock);
    return g_stopped;
}

// Below the till's threads. On Linux a thread's nice value is its own;
// QThread's priorities do nothing for normal threads there. Ten steps below
// the process, not the idle class: that one starves the check on a busy machine.
void lowerThisThreadsPriority() {
#ifdef Q_OS_LINUX
    const auto thread = static_cast<id_t>(::gettid());
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0) ::setpriority(PRIO_PROCESS, thread, std::min(now + 10, 19));
#endif
}

}  // namespace

StoreCheck& StoreCheck::instance() {
    static StoreCheck check;
    return check;
}

StoreCheck::Result StoreCheck::check(const QString& databasePath, const QString& backupsFolder) {
    Result result;
    QElapsedTimer timer;
    timer.start();
    try {
        auto connection = SqliteConnection::open(databasePath, SqliteConnection::Mode::ReadOnly);
        {
            const std::lock_guard lock(g_runningLock);
            if (g_stopped) return result;
            g_running = connection->handle();
        }
        const auto leave = qScopeGuard([] {
            const std::lock_guard lock(g_runningLock);
            g_running = nullptr;
        });
        // Each line names one problem; a sound file gives the single line "ok".
        connection->forEach(
            QStringLiteral("PRAGMA quick_check(%1)").arg(kProblemsKept), {},
            [&result](const SqliteStatement& row) { result.problems << QString::fromUtf8(row.text(0).toByteArray()); });
        result.damaged = result.problems != QStringList{QStringLiteral("ok")};
    } catch (const std::exception& e) {
        result.damaged = true;
        result.problems << exceptionText(e);
    }
    if (!result.damaged) result.problems.clear();
    result.elapsedMs = timer.elapsed();
    if (result.damaged) result.newestBackup = StoreOpenFailure::newestBackupIn(backupsFolder);
    return result;
}

QFuture<void> StoreCheck::start(const QString& databasePath, const QString& backupsFolder) {
    return QtConcurrent::run(&storeCheckPool(), [this, databasePath, backupsFolder] {
        // Beside the till's work, never ahead of it; the pool's one thread
        // does nothing else, so its priority stays lowered.
        lowerThisThreadsPriority();
        if (stopped()) return;
        const Result result = check(databasePath, backupsFolder);
        // An interrupted read says nothing about the file.
        if (stopped()) return;
        if (result.damaged)
            FileLogger::error(QStringLiteral("The store's file is damaged; the newest backup is ") +
                                  (result.newestBackup.isEmpty() ? QStringLiteral("(none)") : result.newestBackup),
                              result.problems.join(QStringLiteral("; ")), kSource);
        else FileLogger::info(QStringLiteral("Store check passed in %1 ms").arg(result.elapsedMs), kSource);
        QMetaObject::invokeMethod(
            this, [this, result] { deliver(result); }, Qt::QueuedConnection);
    });
}

void StoreCheck::stop() {
    const std::lock_guard lock(g_runningLock);
    g_stopped = true;
    if (g_running) sqlite3_interrupt(g_running);
}

void StoreCheck::deliver(const Result& result) {
    {
        const std::lock_guard lock(m_mutex);
        m_result = result;
    }
    emit finished(result);
}

std::optional<StoreCheck::Result> StoreCheck::result() const {
    const std::lock_guard lock(m_mutex);
    return m_result;
}

bool StoreCheck::isDamaged() const {
    const std::lock_guard lock(m_mutex);
    return m_result && m_result->damaged;
}

void StoreCheck::reset() {
    {
        const std::lock_guard lock(m_mutex);
        m_result.reset();
    }
    const std::lock_guard lock(g_runningLock);
    g_stopped = false;
}
