#include "core/error/storage_failure.h"

#include "core/data/sqlite/sqlite_types.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>

namespace StorageFailure {

namespace {
std::atomic<bool> g_diskFull{false};
}  // namespace

bool isDiskFullCode(int sqliteCode, int systemErrno) {
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_FULL || (primary == SQLITE_IOERR && systemErrno == ENOSPC);
}

void noteDiskFull() { g_diskFull.store(true); }

void noteWriteSucceeded() { g_diskFull.store(false); }

bool isDiskFull() { return g_diskFull.load(); }

QString diskFullText(bool arabic) {
    return arabic ? QStringLiteral("قرص هذا الجهاز ممتلئ، فلا يمكن حفظ البيانات. أفرغ بعض المساحة ثم أعد المحاولة.")
                  : QStringLiteral("This computer's disk is full, so nothing can be saved. Free some space, then try "
                                   "again.");
}

QString diskFullAtStartText(bool arabic) {
    return arabic ? QStringLiteral("قرص هذا الجهاز ممتلئ، فتعذر فتح بيانات نقطة البيع. أفرغ بعض المساحة ثم أعد تشغيل "
                                   "التطبيق.")
                  : QStringLiteral("This computer's disk is full, so the till's data could not be opened. Free some "
                                   "space, then start the application again.");
}

bool isDiskFullError(const std::exception& error) {
    const auto* storage = dynamic_cast<const DatabaseException*>(&error);
    if (!storage) return false;
    // While the disk is full, a store that could not open, or an I/O error,
    // has the same cause; a constraint or a typo in SQL has not.
    const int primary = storage->code() & 0xff;
    const bool mayBeTheDisk = primary == 0 || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    return isDiskFullCode(storage->code()) || (isDiskFull() && mayBeTheDisk);
}

QString describe(const std::exception& error, bool arabic) {
    if (isDiskFullError(error)) return diskFullText(arabic);
    if (const auto* storage = dynamic_cast<const DatabaseException*>(&error)) return storage->message();
    return QString::fromUtf8(error.what());
}

}  // namespace StorageFailure
