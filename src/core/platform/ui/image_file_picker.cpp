#include "core/platform/ui/image_file_picker.h"

#include "core/locale/bilingual.h"
#include "core/platform/ui/file_dialogs.h"

#include <QImageReader>

namespace {

QString everyImageFormat() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<QString> open(QWidget* parent, const QString& filter) {
    return FileDialogs::instance()->openFile(parent, OpenFileRequest{filter});
}

}  // namespace

std::optional<QString> ImageFilePicker::pick(QWidget* parent) { return open(parent, everyImageFormat()); }

std::optional<QString> ImageFilePicker::pickPhoto(QWidget* parent) {
    return open(parent, Bilingual::pick("الصور", "Images") +
                            QStringLiteral(" (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.svg)"));
}

std::optional<QString> ImageFilePicker::pickCategoryPicture(QWidget* parent) {
    return open(parent, QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.bmp *.gif)"));
}
