/*
 * Asks the user for one image file through Qt's file dialog, or through the replacement function
 * held in g_picker when one has been set.
 */
#include "features/settings/ui/screen/image_file_picker.h"

#include "core/ui/components/settings_ui.h"

#include <QFileDialog>

namespace {
std::function<std::optional<QString>(QWidget*)> g_picker;
}

void ImageFilePicker::setPickerForTests(std::function<std::optional<QString>(QWidget*)> picker) {
    g_picker = std::move(picker);
}

std::optional<QString> ImageFilePicker::pickImage(QWidget* parent) {
    if (g_picker) return g_picker(parent);
    const QString filter = Bilingual::pick("الصور", "Images") +
                           QStringLiteral(" (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.svg)");
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    // Qt returns an empty path on cancel, which becomes nullopt here.
    if (path.isEmpty()) return std::nullopt;
    return path;
}
