#include "core/utils/pages_ahead.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

void mapPagesAhead(const void* start, qsizetype bytes) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (!start || bytes <= 0) return;
    static const auto page = static_cast<quintptr>(::sysconf(_SC_PAGESIZE));
    // A piece at a time: the kernel holds the process's map while it maps a
    // piece, and another thread that changes the map (a new thread's stack,
    // a big block freed) waits for that piece only, not for the whole block.
    constexpr quintptr kPiece = 256 * 1024;
    const auto first = reinterpret_cast<quintptr>(start);
    const quintptr end = first + quintptr(bytes);
    for (quintptr from = first & ~(page - 1); from < end; from += kPiece) {
        // Older kernels refuse the advice; the writes then map the pages themselves.
        if (::madvise(reinterpret_cast<void*>(from), qMin(kPiece, end - from), MADV_POPULATE_WRITE) != 0) return;
    }
#else
    Q_UNUSED(start);
    Q_UNUSED(bytes);
#endif
}
