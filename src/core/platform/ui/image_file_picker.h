#pragma once

#include "core/error/failure.h"

#include <QString>

#include <optional>

class QWidget;

// The open-file dialog restricted to image files, through the file-dialog
// seam so tests answer it. Each caller keeps the list of formats its users
// have always been offered. The path is empty when the dialog was cancelled,
// and a failure when the platform could not show it.
namespace ImageFilePicker {
using Picked = Result<std::optional<QString>>;
// Any image format the toolkit reads.
Picked pick(QWidget* parent);
// The photo formats of the store and user forms, labelled in the interface language.
Picked pickPhoto(QWidget* parent);
// The formats of the category picture.
Picked pickCategoryPicture(QWidget* parent);
}  // namespace ImageFilePicker
