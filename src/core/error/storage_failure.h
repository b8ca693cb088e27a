#pragma once

#include <QString>

#include <exception>
#include <functional>

// Whether the disk has refused a write for lack of space. Storage errors
// reach the screens as short failure texts; this lets the screen whose work
// failed tell the person at the till what is wrong and what to do, in their
// words, instead of SQLite's "database or disk is full".
namespace StorageFailure {

// SQLite's result code (extended or not) and, for an I/O error, the system's
// errno: true when they mean that the disk is full.
bool isDiskFullCode(int sqliteCode, int systemErrno = 0);

// A write was refused for lack of space. Any thread.
void noteDiskFull();
// A write transaction reached the disk again. Any thread.
void noteWriteSucceeded();
bool isDiskFull();

// What to tell the person at the till.
QString diskFullText(bool arabic);
// The same when the store could not even open: only a new start opens it.
QString diskFullAtStartText(bool arabic);

// The store's file was replaced under this process (a restore in another
// window, or a file copied over it by hand): the write that found it was
// refused, and so is every write after it. Any thread.
void noteStoreReplaced();
bool isStoreReplaced();
// Told once, on the thread whose write found the file replaced.
void setStoreReplacedListener(std::function<void()> listener);
QString storeReplacedText(bool arabic);
// Whether the error is a write refused because the file was replaced.
bool isStoreReplacedError(const std::exception& error);

// Whether a full disk is behind a storage error (also a store that could not
// open for it).
bool isDiskFullError(const std::exception& error);

// A failed storage step in the user's words: the disk-full text when a full
// disk is behind the error (also a store that could not open for it), the
// replaced-store text when the file was replaced, else the error's own text.
QString describe(const std::exception& error, bool arabic);

}  // namespace StorageFailure
