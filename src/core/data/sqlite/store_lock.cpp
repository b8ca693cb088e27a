/*
 * Opens a lock file beside the database and holds a flock on it through a descriptor owned by one
 * object. Both ways in wrap the descriptor in a StoreLock before trying the lock, so a throw or an
 * early return closes it. The shared way polls until granted, stopped or out of time; the
 * exclusive way tries once.
 */
#include "core/data/sqlite/store_lock.h"

#include "core/data/sqlite/sqlite_types.h"
#include "core/utils/private_files.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kPollInterval(50);

// One try; true when granted, false when another holder is in the way.
bool tryLock(int fd, int operation) {
    for (;;) {
        // LOCK_NB makes flock return at once, which lets the caller check its stop and deadline
        // between tries.
        if (::flock(fd, operation | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return false;
        throw DatabaseException(
            QStringLiteral("Cannot lock the store: ") + QString::fromLocal8Bit(std::strerror(errno)), SQLITE_CANTOPEN);
    }
}

}  // namespace

QString StoreLock::lockPathFor(const QString& databasePath) { return databasePath + QStringLiteral(".lock"); }

int StoreLock::openLockFile(const QString& databasePath) {
    const QByteArray path = QFile::encodeName(lockPathFor(databasePath));
    // Each call opens the file anew, and flock ties a lock to that opening, so two StoreLocks in
    // one process can conflict too. O_CLOEXEC keeps an exec'd program from inheriting the
    // descriptor and holding the lock on.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, PrivateFiles::kFileMode);
    // A lock file someone made read-only still locks.
    if (fd < 0 && errno == EACCES) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, since building the message may change errno.
        const int error = errno;
        throw DatabaseException(QStringLiteral("Cannot open the store's lock file ") + lockPathFor(databasePath) +
                                    QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)),
                                SQLITE_CANTOPEN);
    }
    return fd;
}

StoreLock StoreLock::shared(const QString& databasePath, std::chrono::milliseconds wait,
                            const std::function<bool()>& stop) {
    StoreLock lock(openLockFile(databasePath));
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Tried before stop and deadline are looked at, so even a zero wait gets one try.
    while (!tryLock(lock.m_fd, LOCK_SH)) {
        if (stop && stop())
            throw DatabaseException(QStringLiteral("The wait for the store's lock was stopped"), SQLITE_BUSY);
        if (std::chrono::steady_clock::now() >= deadline)
            throw DatabaseException(QStringLiteral("The store is being replaced by another window (a restore)"),
                                    SQLITE_BUSY);
        std::this_thread::sleep_for(kPollInterval);
    }
    return lock;
}

std::optional<StoreLock> StoreLock::exclusive(const QString& databasePath) {
    StoreLock lock(openLockFile(databasePath));
    if (!tryLock(lock.m_fd, LOCK_EX)) return std::nullopt;
    return lock;
}

StoreLock::StoreLock(StoreLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    // Without this test a self-move would close the descriptor and keep its stale number.
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

StoreLock::~StoreLock() {
    if (m_fd >= 0) ::close(m_fd);
}
