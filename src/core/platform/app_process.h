#pragma once

#include <functional>

// Ending the process goes through here so tests can see the request instead
// of losing their test runner.
namespace AppProcess {
// Quits the event loop and ends the process with `code` (after `delayMs`).
void exit(int code, int delayMs = 0);
// The seam: a handler receives the exit request instead (a test's recorder);
// an empty function restores the real exit.
void setExitHandler(std::function<void(int code, int delayMs)> handler);
}  // namespace AppProcess
