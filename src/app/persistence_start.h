#pragma once

#include <functional>
#include <memory>

struct AppServices;

// Brings up the storage and what depends on it. The database open runs on a
// worker thread; the steps after it run on the UI thread once it is done.
class PersistenceStart final {
public:
    // An open that takes longer is logged as timed out (and goes on).
    static constexpr int kLimitMs = 5000;

    // Starts the storage and returns at once, so the window draws and stays
    // live while it opens. `building` is told, on the UI thread, when the
    // open builds what the file lacks (once per file; long on a big store);
    // `finished` runs after the steps that follow the open. An open still
    // running when the application quits is stopped, and what it was
    // building rolls back for the next start. `open` is the open step itself
    // (nothing: the store's own, PersistenceInitializer::initialize). The
    // steps after it load what `services` holds and give it the backups.
    static void begin(std::shared_ptr<AppServices> services, std::function<void()> finished,
                      std::function<void()> building = {}, int limitMs = kLimitMs, std::function<bool()> open = {});

    // The steps after the open, on the UI thread; never throws.
    static void afterOpen(AppServices* services, bool opened);

    // The language load of the interface (the locale state holder), run after
    // the store settings are read.
    static void setLanguageStep(std::function<void()> step);
};

// The whole of the storage start, run synchronously (open and the steps after it).
void initializePersistenceSystem(AppServices* services);
