#include "core/utils/pages_ahead.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

void mapPagesAhead(const void* start, qsizetype bytes) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (!start || bytes <= 0) return;
    static const auto page = static_cast<quintptr>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<quintptr>(start);
    const quintptr aligned = first & ~(page - 1);
    // Older kernels refuse the advice; the writes then map the pages themselves.
    ::madvise(reinterpret_cast<void*>(aligned), first + quintptr(bytes) - aligned, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(start);
    Q_UNUSED(bytes);
#endif
}
