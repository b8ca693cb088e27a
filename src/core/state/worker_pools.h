#pragma once

#include <QThreadPool>

#include <functional>

// The threads that read the store and work out what a page shows from it
// (lists, counts, reports, the password check), apart from Qt's global pool:
// painting splits its fills over that one, and a frame must not wait behind
// a read of a million rows.
//
// Sized for reads: each holds a read-only connection of its own, so a few
// run side by side (a login starts five at once) without taking every core
// from the painting.
QThreadPool& readPool();

// The one thread that writes a sale to the store and its activity entry
// after it, so the window never waits for the disk. One thread: sales go to
// the file in the order they were paid.
QThreadPool& writePool();

// The one thread that reads the whole store file for damage once it opens:
// its priority is lowered for that alone, and neither the painting's pool nor
// the reads wait behind it.
QThreadPool& storeCheckPool();

// Runs `work` over the indexes [0, count), a piece of at most `piece` of them
// at a time, on the calling thread and on whichever read threads are free
// at the start; returns once every piece is done. Never waits for a thread
// to come free, so a read may call it. `work` must not throw.
void spreadOverFreeReaders(qsizetype count, qsizetype piece,
                           const std::function<void(qsizetype begin, qsizetype end)>& work);
// The same, the calling thread first doing `meanwhile` while the free read
// threads start on the pieces; it then takes the pieces left. An exception
// from `meanwhile` is thrown again once every piece is done.
void spreadOverFreeReaders(qsizetype count, qsizetype piece,
                           const std::function<void(qsizetype begin, qsizetype end)>& work,
                           const std::function<void()>& meanwhile);
