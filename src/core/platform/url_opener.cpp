/*
 * Passes the address to the handler when one is set, otherwise to QDesktopServices, and returns
 * that call's answer.
 */
#include "core/platform/url_opener.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl&)> g_handler;
}

void UrlOpener::setHandler(std::function<bool(const QUrl&)> handler) { g_handler = std::move(handler); }

bool UrlOpener::open(const QUrl& url) {
    if (g_handler) return g_handler(url);
    return QDesktopServices::openUrl(url);
}
