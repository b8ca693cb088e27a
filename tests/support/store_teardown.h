#pragma once

#include "core/data/persistence/persistence_manager.h"
#include "core/state/worker_pools.h"

// Takes a test's store away once the reads and writes its screens and cubits
// started have ended: a login's day and activity entry, a page's reads, still
// use the store on their pools after the test's last check.
inline void dropTestStore() {
    readPool().waitForDone();
    writePool().waitForDone();
    setGlobalPersistenceManager(nullptr);
}
