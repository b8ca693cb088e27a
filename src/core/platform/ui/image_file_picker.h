#pragma once

#include <QString>

#include <optional>

class QWidget;

// The open-file dialog restricted to image files, through the file-dialog
// seam so tests answer it. Each caller keeps the list of formats its users
// have always been offered.
namespace ImageFilePicker {
// Any image format the toolkit reads. Nothing when the dialog was cancelled.
std::optional<QString> pick(QWidget* parent);
// The photo formats of the store and user forms, labelled in the interface language.
std::optional<QString> pickPhoto(QWidget* parent);
// The formats of the category picture.
std::optional<QString> pickCategoryPicture(QWidget* parent);
}  // namespace ImageFilePicker
