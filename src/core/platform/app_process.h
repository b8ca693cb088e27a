#pragma once

#include <functional>

// Ending and restarting the process go through here so tests can see the
// request instead of losing their test runner.
namespace AppProcess {
// Quits the event loop and ends the process with `code` (after `delayMs`).
void exit(int code, int delayMs = 0);
// After `delayMs`, starts the program again as it was started and ends this
// process with code 0. When the program cannot be started, this process goes
// on and `failed` is called instead, so the caller can say so.
void restart(int delayMs, std::function<void()> failed);
// The seams: a handler receives the request instead (a test's recorder); an
// empty function restores the real one.
void setExitHandler(std::function<void(int code, int delayMs)> handler);
void setRestartHandler(std::function<void(int delayMs, std::function<void()> failed)> handler);
}  // namespace AppProcess
