/*
 * Sends text to a handler when one is set and otherwise to Qt's clipboard, doing nothing when Qt
 * returns no clipboard.
 */
#include "core/platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
std::function<void(const QString&)> g_handler;
}

void Clipboard::setHandler(std::function<void(const QString&)> handler) { g_handler = std::move(handler); }

void Clipboard::setText(const QString& text) {
    if (g_handler) {
        g_handler(text);
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}
