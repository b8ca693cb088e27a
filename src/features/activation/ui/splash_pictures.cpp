#include "features/activation/ui/splash_pictures.h"

#include "core/utils/app_paths.h"

#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <future>

namespace {

struct Artwork {
    QSize size;
    QImage image;
    bool readable = false;
};
using Logos = QHash<QString, QImage>;

// Set and read on the UI thread only; the threads behind them only fill their results.
std::shared_future<Logos>& preparedLogos() {
    static std::shared_future<Logos> future;
    return future;
}
std::shared_future<Artwork>& preparedArtwork() {
    static std::shared_future<Artwork> future;
    return future;
}

template <typename T>
const T* ready(const std::shared_future<T>& future) {
    return future.valid() ? &future.get() : nullptr;
}

// The logos are PNG files. Read as PNG without guessing, as a reader left to
// guess first loads every image plugin of the system to ask each whether it
// reads PNG.
QImage readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage drawArtwork(QSvgRenderer& renderer, const QSize& panelSize) {
    if (!renderer.isValid() || panelSize.isEmpty()) return {};
    const QSizeF natural = renderer.defaultSize();
    const QSizeF cover = natural.scaled(QSizeF(panelSize) * 1.02, Qt::KeepAspectRatioByExpanding);
    QImage image(cover.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), cover));
    return image;
}

}  // namespace

namespace SplashPictures {

QString artworkPath() { return AppPaths::assetPath(QStringLiteral("images/splash.svg")); }
QString arabicLogoPath() { return AppPaths::assetPath(QStringLiteral("images/arabic-logo.png")); }
QString englishLogoPath() { return AppPaths::assetPath(QStringLiteral("images/english-logo.png")); }

int brandPanelWidth(int splashWidth) { return static_cast<int>(std::lround(splashWidth * 35.0 / 100.0)); }

QSize artworkPanelSize(const QSize& splashSize) {
    return {splashSize.width() - brandPanelWidth(splashSize.width()), splashSize.height()};
}

void prepare(const QSize& splashSize) {
    if (preparedArtwork().valid()) return;
    // Two threads: the logos are wanted while the panels are made, the
    // artwork only when the first frame is drawn.
    preparedLogos() = std::async(std::launch::async, [paths = QStringList{arabicLogoPath(), englishLogoPath()}] {
                          Logos logos;
                          for (const QString& path : paths) logos.insert(path, readPng(path));
                          return logos;
                      }).share();
    preparedArtwork() = std::async(std::launch::async, [panel = artworkPanelSize(splashSize), svg = artworkPath()] {
                            QSvgRenderer renderer(svg);
                            return Artwork{panel, drawArtwork(renderer, panel), renderer.isValid()};
                        }).share();
}

QImage logo(const QString& path) {
    if (const Logos* logos = ready(preparedLogos())) {
        const auto found = logos->constFind(path);
        if (found != logos->constEnd()) return *found;
    }
    return readPng(path);
}

QImage artwork(const QSize& panelSize) {
    if (const Artwork* made = ready(preparedArtwork()); made && made->size == panelSize) return made->image;
    QSvgRenderer renderer(artworkPath());
    return drawArtwork(renderer, panelSize);
}

bool artworkReadable() {
    if (const Artwork* made = ready(preparedArtwork())) return made->readable;
    return QSvgRenderer(artworkPath()).isValid();
}

}  // namespace SplashPictures
