#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// Which processes have a store open, told by an advisory lock on a file
// beside the store's file ("database.db.lock"). Every process that has the
// store open holds it shared; replacing the file as a whole (a restore)
// takes it exclusively, so it never swaps the file under a till that is
// still writing to it. The kernel drops the lock when the process ends,
// however it ends. The lock file itself is never removed: a process that
// locked a removed file would lock nothing anyone else sees.
class StoreLock {
public:
    static QString lockPathFor(const QString& databasePath);

    // Shared, for as long as the store is open. While a restore holds it
    // exclusively, waits for it up to `wait`, asking `stop` between tries.
    // Throws DatabaseException: SQLITE_BUSY when it was still being replaced
    // when the wait ran out (or the wait was stopped), SQLITE_CANTOPEN when
    // the lock file cannot be made.
    static StoreLock shared(const QString& databasePath, std::chrono::milliseconds wait,
                            const std::function<bool()>& stop = {});
    // Exclusive, without waiting: none while any process, this one included,
    // has the store open. Throws DatabaseException (SQLITE_CANTOPEN) when the
    // lock file cannot be made.
    static std::optional<StoreLock> exclusive(const QString& databasePath);

    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    explicit StoreLock(int fd) : m_fd(fd) {}
    static int openLockFile(const QString& databasePath);

    int m_fd = -1;
};
