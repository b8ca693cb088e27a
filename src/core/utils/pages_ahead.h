#pragma once

#include <QtGlobal>

// Maps the pages of a new block of memory in a few calls to the kernel, before
// anything is written to it. Left to the writes, each page's first write
// traps into the kernel on its own: a picture the size of a screen takes over
// a thousand such traps, which on a virtual machine cost more than drawing
// it. Nothing happens where the kernel cannot do it. Meant for the process's
// own pictures: the window's pixels, shared with the display server, reached
// the screen later when mapped so.
void mapPagesAhead(const void* start, qsizetype bytes);
