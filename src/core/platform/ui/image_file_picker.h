#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The open-file dialog restricted to image files, behind a seam so tests can
// answer it.
namespace ImageFilePicker {
// The full path of the one chosen image, or nothing when the dialog was cancelled.
std::optional<QString> pick(QWidget* parent);
// Tests only: answers instead of the dialog; an empty function restores the real one.
void setHandlerForTests(std::function<std::optional<QString>()> handler);
}  // namespace ImageFilePicker
