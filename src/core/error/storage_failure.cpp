/*
 * Remembers two process-wide conditions, a full disk and a replaced store file, and uses them to
 * explain storage errors to the user. Code that writes reports what it met through the note
 * functions; describe() later combines those flags with the code inside a DatabaseException to
 * choose the text. The flags are atomic and the listener sits behind a mutex, so reports may come
 * from different threads.
 */
#include "core/error/storage_failure.h"

#include "core/data/sqlite/sqlite_types.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace StorageFailure {

namespace {
std::atomic<bool> g_diskFull{false};
// Once true it stays true for the life of the process; the disk-full flag, by contrast, is cleared
// by the next successful write.
std::atomic<bool> g_storeReplaced{false};
std::mutex g_listenerLock;
std::function<void()> g_storeReplacedListener;
}  // namespace

bool isDiskFullCode(int sqliteCode, int systemErrno) {
    // The low byte of an extended code is its primary code: 778 (SQLITE_IOERR_WRITE) & 0xff gives
    // 10, SQLITE_IOERR. An I/O error has many causes, so it counts only together with ENOSPC.
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_FULL || (primary == SQLITE_IOERR && systemErrno == ENOSPC);
}

void noteDiskFull() { g_diskFull.store(true); }

void noteWriteSucceeded() { g_diskFull.store(false); }

bool isDiskFull() { return g_diskFull.load(); }

QString diskFullText(bool arabic) {
    return arabic ? QStringLiteral("قرص هذا الجهاز ممتلئ، فلا يمكن حفظ البيانات. أفرغ بعض المساحة ثم أعد المحاولة.")
                  : QStringLiteral(
                        "This computer's disk is full, so nothing can be saved. Free some space, then try "
                        "again.");
}

QString diskFullAtStartText(bool arabic) {
    return arabic ? QStringLiteral(
                        "قرص هذا الجهاز ممتلئ، فتعذر فتح بيانات نقطة البيع. أفرغ بعض المساحة ثم أعد تشغيل "
                        "التطبيق.")
                  : QStringLiteral(
                        "This computer's disk is full, so the till's data could not be opened. Free some "
                        "space, then start the application again.");
}

void noteStoreReplaced() {
    // exchange() returns the earlier value, so when several threads arrive together only the first
    // goes on to call the listener.
    if (g_storeReplaced.exchange(true)) return;
    std::function<void()> listener;
    {
        // Copied under the lock but called outside it: a listener that called
        // setStoreReplacedListener() would otherwise block on this non-recursive mutex.
        const std::lock_guard lock(g_listenerLock);
        listener = g_storeReplacedListener;
    }
    if (listener) listener();
}

bool isStoreReplaced() { return g_storeReplaced.load(); }

void setStoreReplacedListener(std::function<void()> listener) {
    const std::lock_guard lock(g_listenerLock);
    g_storeReplacedListener = std::move(listener);
}

QString storeReplacedText(bool arabic) {
    return arabic ? QStringLiteral(
                        "استُبدلت بيانات المتجر من نافذة أخرى (استعادة نسخة احتياطية)، فلا تستطيع هذه النافذة "
                        "حفظ أي شيء بعد الآن. أغلق التطبيق ثم شغّله من جديد.")
                  : QStringLiteral(
                        "The store's data was replaced from another window (a backup restore), so this "
                        "window can no longer save anything. Close the application and start it again.");
}

bool isStoreReplacedError(const std::exception& error) {
    const auto* storage = dynamic_cast<const DatabaseException*>(&error);
    // Any commit hook that refuses a commit yields this code, so the flag must be set too.
    return storage && storage->code() == SQLITE_CONSTRAINT_COMMITHOOK && isStoreReplaced();
}

bool isDiskFullError(const std::exception& error) {
    const auto* storage = dynamic_cast<const DatabaseException*>(&error);
    if (!storage) return false;
    // While the disk is full, a store that could not open, or an I/O error,
    // has the same cause; a constraint or a typo in SQL has not.
    const int primary = storage->code() & 0xff;
    // Primary 0 is an error that carries no SQLite code. With the flag set, code 778 counts as
    // disk-full; with it clear it does not, because no errno is passed below. A constraint error
    // (19) never counts.
    const bool mayBeTheDisk = primary == 0 || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    return isDiskFullCode(storage->code()) || (isDiskFull() && mayBeTheDisk);
}

QString describe(const std::exception& error, bool arabic) {
    if (isDiskFullError(error)) return diskFullText(arabic);
    if (isStoreReplacedError(error)) return storeReplacedText(arabic);
    if (const auto* storage = dynamic_cast<const DatabaseException*>(&error)) return storage->message();
    return QString::fromUtf8(error.what());
}

}  // namespace StorageFailure
