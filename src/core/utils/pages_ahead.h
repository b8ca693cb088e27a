#pragma once

#include <QtGlobal>

// Maps the pages of a new block of memory in a few calls to the kernel, before
// anything is written to it. Left to the writes, each page's first write
// traps into the kernel on its own: a picture the size of a screen takes over
// a thousand such traps, which on a virtual machine cost more than drawing
// it. Nothing happens where the kernel cannot do it. The window's pixels are
// shared with the display server: mapped while the server still had their
// making to do, they reached the screen later, so they are mapped only once
// that has been sent to it (see the start of the application).
void mapPagesAhead(const void* start, qsizetype bytes);
