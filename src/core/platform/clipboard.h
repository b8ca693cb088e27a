#pragma once

#include <QString>

#include <functional>

// The system clipboard, behind a seam so tests can see what was copied
// without touching the desktop's clipboard.
namespace Clipboard {
void setText(const QString& text);
// The seam: a handler receives the text instead (a test's recorder); an
// empty function restores the real clipboard.
void setHandler(std::function<void(const QString&)> handler);
}  // namespace Clipboard
