/*
 * Builds a file filter for images and hands it to the shared FileDialogs object, so a replaced
 * dialog answers these calls too. The three pickers differ only in the filter text they pass to
 * open.
 */
#include "core/platform/ui/image_file_picker.h"

#include "core/locale/bilingual.h"
#include "core/platform/ui/file_dialogs.h"

#include <QImageReader>

namespace {

// Asks Qt at run time, so the list follows the installed image plugins; png and jpg alone would
// give "Images (*.png *.jpg)".
QString everyImageFormat() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

ImageFilePicker::Picked open(QWidget* parent, const QString& filter) {
    return attempt([&] { return FileDialogs::instance()->openFile(parent, OpenFileRequest{filter}); });
}

}  // namespace

ImageFilePicker::Picked ImageFilePicker::pick(QWidget* parent) { return open(parent, everyImageFormat()); }

ImageFilePicker::Picked ImageFilePicker::pickPhoto(QWidget* parent) {
    return open(parent,
                Bilingual::pick("الصور", "Images") + QStringLiteral(" (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.svg)"));
}

ImageFilePicker::Picked ImageFilePicker::pickCategoryPicture(QWidget* parent) {
    return open(parent, QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.bmp *.gif)"));
}
