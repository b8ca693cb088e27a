#pragma once

#include <QString>

#include <memory>

class AppWindow;
struct AppServices;

// The allocator's settings: first thing in main(), as a limit on the heap's
// arenas binds only threads started after it.
void tuneAllocator();
// How many times the heap's free pages have gone back to the system: that
// happens once the till has been left alone for a few seconds after its
// last work.
int freedMemoryReleases();

// Starts the session bus's connection on a thread of its own: in main(),
// before the application object, which is made meanwhile.
void connectSessionBusAhead();
// Reads the system's font configuration on a thread of its own: in main(),
// before the application object, which is made meanwhile.
void readFontConfigurationAhead();

// The start as far as the startup screen: the window prepared and shown, the
// services made, the storage started (waited for at most its limit),
// the startup screen in the window, fading to the root view when the splash
// has had its time. Returns the application's services, which the root view
// keeps. Throws what its steps do not handle themselves.
std::shared_ptr<AppServices> startApplication(AppWindow& window);

// The bare page in place of the start that failed: the toolkit's default
// look, English, left to right.
void showStartupError(AppWindow& window, const QString& error);
