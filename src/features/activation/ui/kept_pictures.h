#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Pictures of the splash kept on disk from an earlier start, so that the next
// start maps them instead of drawing them again. A picture made fresh writes
// every page of its memory for the first time, which on a virtual machine
// costs more than the drawing itself; a kept one is mapped from the system's
// file cache, whose pages are already there. Each picture is kept with the key
// it was made for, and is used only for that key: the key names everything
// its pixels depend on (this build of the program, the toolkit's version, the
// source file, the size and the language), so a kept picture has exactly the
// pixels the drawing would have.
namespace KeptPictures {

// The key of the picture `what` drawn at `size` in the language given, from
// the file at `source` (empty when it is drawn from nothing but code). Empty
// when this build cannot be told from another: nothing is then kept.
QString keyFor(const QString& what, const QSize& size, bool isArabic, const QString& source = {});

// The picture kept as `name` for `key`, mapped read-only; null when there is
// none, it was kept for another key, or the file is not whole.
QImage load(const QString& name, const QString& key);

// Keeps `picture` as `name` for `key`, replacing what was kept under that name.
// A picture with no key, or one that cannot be written, is not kept.
bool save(const QString& name, const QString& key, const QImage& picture);

// Where the pictures are kept.
QString directory();

}  // namespace KeptPictures
