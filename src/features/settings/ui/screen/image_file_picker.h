#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The platform's open-file dialog for one image file. Tests put a fake in
// its place.
namespace ImageFilePicker {
// The chosen file's full path; nothing when the dialog was cancelled.
// Throws when the dialog cannot be shown.
std::optional<QString> pickImage(QWidget* parent);

// Tests only: answers in place of the dialog; an empty function restores it.
void setPickerForTests(std::function<std::optional<QString>(QWidget*)> picker);
}  // namespace ImageFilePicker
