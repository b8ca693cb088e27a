#include "features/activation/ui/splash_pictures.h"

#include "core/utils/app_paths.h"

#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <future>
#include <optional>
#include <utility>

namespace {

struct Artwork {
    QSize size;
    QImage image;
    bool readable = false;
};
struct Logo {
    QString path;
    QImage image;
};

// What was made ahead, on the UI thread. Each picture is handed over once and
// then let go of here, so that the splash's pictures leave memory with it.
struct Ahead {
    std::future<Logo> logo;
    std::future<Artwork> artwork;
    bool started = false;
    Logo logoMade;
    std::optional<Artwork> artworkMade;

    void collectLogo() {
        if (logo.valid()) logoMade = logo.get();
    }
    void collectArtwork() {
        if (artwork.valid()) artworkMade = artwork.get();
    }
};

Ahead& ahead() {
    static Ahead made;
    return made;
}

// The logos are PNG files. Read as PNG without guessing, as a reader left to
// guess first loads every image plugin of the system to ask each whether it
// reads PNG. Handed over premultiplied, the form a pixmap keeps: made ahead,
// the conversion is then done on the reading thread, not when the pixmap is
// made on the UI thread.
QImage readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (!image.isNull() && image.hasAlphaChannel()) image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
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

void prepare(const QSize& splashSize, bool isArabic) {
    Ahead& made = ahead();
    if (made.started) return;
    made.started = true;
    // Two threads: the logo is wanted while the panels are made, the artwork
    // only when the first frame is drawn. Only the logo of the language the
    // splash opens in: the other shows only after a change of language.
    made.logo = std::async(std::launch::async, [path = isArabic ? arabicLogoPath() : englishLogoPath()] {
        return Logo{path, readPng(path)};
    });
    made.artwork = std::async(std::launch::async, [panel = artworkPanelSize(splashSize), svg = artworkPath()] {
        QSvgRenderer renderer(svg);
        return Artwork{panel, drawArtwork(renderer, panel), renderer.isValid()};
    });
}

QImage logo(const QString& path) {
    Ahead& made = ahead();
    made.collectLogo();
    if (!made.logoMade.path.isEmpty() && made.logoMade.path == path) {
        made.logoMade.path.clear();
        return std::exchange(made.logoMade.image, QImage());
    }
    return readPng(path);
}

QImage artwork(const QSize& panelSize) {
    Ahead& made = ahead();
    made.collectArtwork();
    if (made.artworkMade && made.artworkMade->size == panelSize && !made.artworkMade->image.isNull())
        return std::exchange(made.artworkMade->image, QImage());
    QSvgRenderer renderer(artworkPath());
    return drawArtwork(renderer, panelSize);
}

bool artworkReadable() {
    Ahead& made = ahead();
    made.collectArtwork();
    if (made.artworkMade) return made.artworkMade->readable;
    return QSvgRenderer(artworkPath()).isValid();
}

}  // namespace SplashPictures
