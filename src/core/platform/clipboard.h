#pragma once

#include <QString>

#include <functional>

// The system clipboard, behind a seam so tests can see what was copied
// without touching the desktop's clipboard.
namespace Clipboard {
void setText(const QString& text);
// Tests only: receives the text instead; an empty function restores the real clipboard.
void setHandlerForTests(std::function<void(const QString&)> handler);
}  // namespace Clipboard
