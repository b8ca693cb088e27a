#pragma once

#include <functional>

// Ending the process goes through here so tests can see the request instead
// of losing their test runner.
namespace AppProcess {
// Quits the event loop and ends the process with `code` (after `delayMs`).
void exit(int code, int delayMs = 0);
// Tests only: receives the exit request instead; an empty function restores the real one.
void setExitHandlerForTests(std::function<void(int code, int delayMs)> handler);
}  // namespace AppProcess
