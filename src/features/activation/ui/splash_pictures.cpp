#include "features/activation/ui/splash_pictures.h"

#include "core/utils/app_paths.h"

#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <future>

namespace {

struct Prepared {
    QSize artworkSize;
    QImage artwork;
    bool artworkReadable = false;
    QHash<QString, QImage> logos;
};

// Set and read on the UI thread only; the thread behind it only fills its result.
std::shared_future<Prepared>& prepared() {
    static std::shared_future<Prepared> future;
    return future;
}

const Prepared* ready() {
    const auto& future = prepared();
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
    if (prepared().valid()) return;
    const QSize panel = artworkPanelSize(splashSize);
    const QString svg = artworkPath();
    const QStringList logos{arabicLogoPath(), englishLogoPath()};
    prepared() = std::async(std::launch::async, [panel, svg, logos] {
                     Prepared made;
                     for (const QString& path : logos) made.logos.insert(path, readPng(path));
                     QSvgRenderer renderer(svg);
                     made.artworkReadable = renderer.isValid();
                     made.artworkSize = panel;
                     made.artwork = drawArtwork(renderer, panel);
                     return made;
                 }).share();
}

QImage logo(const QString& path) {
    if (const Prepared* made = ready()) {
        const auto found = made->logos.constFind(path);
        if (found != made->logos.constEnd()) return *found;
    }
    return readPng(path);
}

QImage artwork(const QSize& panelSize) {
    if (const Prepared* made = ready(); made && made->artworkSize == panelSize) return made->artwork;
    QSvgRenderer renderer(artworkPath());
    return drawArtwork(renderer, panelSize);
}

bool artworkReadable() {
    if (const Prepared* made = ready()) return made->artworkReadable;
    return QSvgRenderer(artworkPath()).isValid();
}

}  // namespace SplashPictures
