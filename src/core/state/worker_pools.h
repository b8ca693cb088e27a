#pragma once

#include <QThreadPool>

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
