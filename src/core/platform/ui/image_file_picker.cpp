#include "core/platform/ui/image_file_picker.h"

#include <QFileDialog>
#include <QImageReader>

namespace {
std::function<std::optional<QString>()> g_handler;

QString imageFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
}  // namespace

void ImageFilePicker::setHandlerForTests(std::function<std::optional<QString>()> handler) {
    g_handler = std::move(handler);
}

std::optional<QString> ImageFilePicker::pick(QWidget* parent) {
    if (g_handler) return g_handler();
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), imageFilter());
    if (path.isEmpty()) return std::nullopt;
    return path;
}
