#pragma once

#include <QUrl>

#include <functional>

// Opening a web address in the system browser goes through here so tests
// can see what would have been opened.
namespace UrlOpener {
// True when the address was handed to the browser.
bool open(const QUrl& url);
// The seam: a handler receives the request instead (a test's recorder); an
// empty function restores the browser.
void setHandler(std::function<bool(const QUrl&)> handler);
}  // namespace UrlOpener
