#pragma once

#include <QUrl>

#include <functional>

// Opening a web address in the system browser goes through here so tests
// can see what would have been opened.
namespace UrlOpener {
// True when the address was handed to the browser.
bool open(const QUrl& url);
// Tests only: receives the request instead; an empty function restores the real one.
void setHandlerForTests(std::function<bool(const QUrl&)> handler);
}  // namespace UrlOpener
