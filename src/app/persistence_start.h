#pragma once


#include <functional>

// Brings up the storage and what depends on it. The database open runs on a
// worker thread; the steps after it run on the UI thread once it is done.
// The caller waits at most `limitMs` (processing events, never sleeping);
// after that the start goes on and the remaining steps run when the open
// finishes.
class PersistenceStart final {
public:
    static constexpr int kLimitMs = 5000;

    // Returns true when everything finished within the limit.
    static bool runWithLimit(int limitMs = kLimitMs);

    // The steps after the open, on the UI thread; never throws.
    static void _afterOpen(bool opened);

    // The language load of the interface (the locale state holder), run after
    // the store settings are read.
    static void setLanguageStep(std::function<void()> step);

    // Tests only: replaces the open step (normally PersistenceInitializer::initialize).
    static void setOpenStepForTests(std::function<bool()> step);
};

// The whole of the storage start, run synchronously (open and the steps after it).
void _initializePersistenceSystem();
