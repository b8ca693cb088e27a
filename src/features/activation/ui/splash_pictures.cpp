#include "features/activation/ui/splash_pictures.h"

#include "core/theme/palette.h"
#include "core/utils/app_paths.h"
#include "core/utils/pages_ahead.h"
#include "features/activation/ui/kept_pictures.h"
#include "features/activation/ui/splash_painters.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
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
    // The artwork column's first frame, for the language the splash opens in.
    QImage firstFrame;
    bool firstFrameArabic = false;
};
struct Logo {
    QString path;
    QImage image;
};

// The bottom of the brand column as its first frame draws it: its ground and
// the waves over it.
struct Waves {
    QImage frame;
    bool isArabic = false;
};

// What was made ahead, on the UI thread. Each picture is handed over once and
// then let go of here, so that the splash's pictures leave memory with it.
struct Ahead {
    std::future<Logo> logo;
    std::future<Artwork> artwork;
    std::future<Waves> waves;
    bool started = false;
    Logo logoMade;
    std::optional<Artwork> artworkMade;
    std::optional<Waves> wavesMade;

    void collectLogo() {
        if (logo.valid()) logoMade = logo.get();
    }
    void collectArtwork() {
        if (artwork.valid()) artworkMade = artwork.get();
    }
    void collectWaves() {
        if (waves.valid()) wavesMade = waves.get();
    }
};

Ahead& ahead() {
    static Ahead made;
    return made;
}

// A first frame composed ahead, let go of here at the first asking: the
// frame only when it was made for that size, moment and language.
QImage handOver(QImage& kept, bool madeArabic, const QSize& size, double t, bool isArabic) {
    QImage frame = std::exchange(kept, QImage());
    if (t != 0 || isArabic != madeArabic || frame.size() != size) return {};
    return frame;
}

// A picture about to be drawn whole, its pages mapped ahead of the drawing.
QImage blankImage(const QSize& size, QImage::Format format) {
    QImage image(size, format);
    mapPagesAhead(image.constBits(), image.sizeInBytes());
    return image;
}

// The logos are PNG files. Read as PNG without guessing, as a reader left to
// guess first loads every image plugin of the system to ask each whether it
// reads PNG. Handed over premultiplied, the form a pixmap keeps: made ahead,
// the conversion is then done on the reading thread, not when the pixmap is
// made on the UI thread.
QImage readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    // The reader fills a picture handed to it when it has the file's size
    // and form: one with its pages mapped ahead.
    QImage image;
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (size.isValid() && format != QImage::Format_Invalid) image = blankImage(size, format);
    if (!reader.read(&image)) image = QImage();
    if (!image.isNull() && image.hasAlphaChannel()) image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

QImage drawArtwork(QSvgRenderer& renderer, const QSize& panelSize) {
    if (!renderer.isValid() || panelSize.isEmpty()) return {};
    const QSizeF natural = renderer.defaultSize();
    const QSizeF cover = natural.scaled(QSizeF(panelSize) * 1.02, Qt::KeepAspectRatioByExpanding);
    QImage image = blankImage(cover.toSize(), QImage::Format_ARGB32_Premultiplied);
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
    // Threads of their own: the logo is wanted while the panels are made, the
    // artwork and the waves only when the first frame is drawn. Only the logo
    // of the language the splash opens in: the other shows only after a
    // change of language. Each picture kept from an earlier start for the
    // same build, size and language is mapped instead of made; one made here
    // is kept for the next start before it is handed over, so that a start
    // ended right after its first frame still leaves it whole.
    made.logo = std::async(std::launch::async, [path = isArabic ? arabicLogoPath() : englishLogoPath(), isArabic] {
        const QString key = KeptPictures::keyFor(QStringLiteral("logo"), {}, isArabic, path);
        const QString name = isArabic ? QStringLiteral("logo-ar") : QStringLiteral("logo-en");
        QImage image = KeptPictures::load(name, key);
        if (image.isNull()) {
            image = readPng(path);
            KeptPictures::save(name, key, image);
        }
        return Logo{path, image};
    });
    made.artwork =
        std::async(std::launch::async, [panel = artworkPanelSize(splashSize), svg = artworkPath(), isArabic] {
            const QString pictureKey = KeptPictures::keyFor(QStringLiteral("artwork"), panel, false, svg);
            const QString frameKey = KeptPictures::keyFor(QStringLiteral("artwork column"), panel, isArabic, svg);
            const QString frameName =
                isArabic ? QStringLiteral("artwork-column-ar") : QStringLiteral("artwork-column-en");
            Artwork made{panel, KeptPictures::load(QStringLiteral("artwork"), pictureKey), true,
                         KeptPictures::load(frameName, frameKey), isArabic};
            if (!made.image.isNull() && !made.firstFrame.isNull()) return made;
            QSvgRenderer renderer(svg);
            made.image = drawArtwork(renderer, panel);
            made.readable = renderer.isValid();
            made.firstFrame = QImage();
            // The column's shades cover it whole and cost the first frame more than
            // anything else in it; composed here, that frame only lays it down.
            if (!made.image.isNull()) {
                made.firstFrame = blankImage(panel, QImage::Format_RGB32);
                QPainter painter(&made.firstFrame);
                paintArtworkPanel(painter, panel, made.image, pictureShift(0, isArabic), isArabic);
                painter.end();
                KeptPictures::save(QStringLiteral("artwork"), pictureKey, made.image);
                KeptPictures::save(frameName, frameKey, made.firstFrame);
            }
            return made;
        });
    // The waves' antialiased curves are the dearest part of the brand column's
    // first frame; composed here over the column's ground, that frame only
    // lays them down.
    made.waves = std::async(
        std::launch::async, [column = QSize(brandPanelWidth(splashSize.width()), splashSize.height()), isArabic] {
            Waves made{{}, isArabic};
            if (column.isEmpty() || column.height() < kWavesHeight) return made;
            const QString key = KeptPictures::keyFor(QStringLiteral("waves"), column, isArabic);
            const QString name = isArabic ? QStringLiteral("waves-ar") : QStringLiteral("waves-en");
            made.frame = KeptPictures::load(name, key);
            if (!made.frame.isNull()) return made;
            const QImage rows = groundRows(column.height());
            made.frame = blankImage(QSize(column.width(), kWavesHeight), QImage::Format_RGB32);
            QPainter painter(&made.frame);
            const int top = column.height() - kWavesHeight;
            for (int y = 0; y < kWavesHeight; ++y)
                painter.fillRect(QRect(0, y, column.width(), 1), QColor::fromRgba(rows.pixel(0, top + y)));
            BottomWavePainter(0, isArabic).paint(painter, QSizeF(made.frame.size()));
            painter.end();
            KeptPictures::save(name, key, made.frame);
            return made;
        });
}

void letGo() {
    Ahead& made = ahead();
    made.collectLogo();
    made.collectArtwork();
    made.collectWaves();
    made = Ahead();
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

QImage firstFrame(const QSize& panelSize, double t, bool isArabic) {
    Ahead& made = ahead();
    made.collectArtwork();
    if (!made.artworkMade) return {};
    return handOver(made.artworkMade->firstFrame, made.artworkMade->firstFrameArabic, panelSize, t, isArabic);
}

QImage wavesFirstFrame(const QSize& wavesSize, double t, bool isArabic) {
    Ahead& made = ahead();
    made.collectWaves();
    if (!made.wavesMade) return {};
    return handOver(made.wavesMade->frame, made.wavesMade->isArabic, wavesSize, t, isArabic);
}

QImage groundRows(int height) {
    QLinearGradient gradient(0, 0, 0, height);
    const QRgb stops[] = {Palette::kNightGround, Palette::kNightGroundMiddle, Palette::kNightGroundEdge,
                          Palette::kNightGroundShade, Palette::kBrand};
    for (int i = 0; i < 5; ++i) gradient.setColorAt(i / 4.0, QColor::fromRgba(stops[i]));
    QImage rows(1, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&rows);
    painter.fillRect(rows.rect(), gradient);
    return rows;
}

double pictureShift(double t, bool isArabic) { return (t - 0.5) * 4 * (isArabic ? -1 : 1); }

void paintArtworkPanel(QPainter& p, const QSize& size, const QImage& picture, double shift, bool isArabic) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    p.setClipRect(area);

    p.fillRect(area, QColor(Palette::kNightGroundMiddle));
    if (!picture.isNull()) {
        const QPointF topLeft((size.width() - picture.width()) / 2.0 + shift, (size.height() - picture.height()) / 2.0);
        p.drawImage(topLeft, picture);
    }

    // Diagonal shade from the top corner on the reading-start side.
    const QPointF start = isArabic ? area.topRight() : area.topLeft();
    const QPointF end = isArabic ? area.bottomLeft() : area.bottomRight();
    QLinearGradient diagonal(start, end);
    diagonal.setColorAt(0, withOpacity(Palette::kNightGround, 0.55));
    diagonal.setColorAt(0.5, withOpacity(Palette::kBrand, 0.2));
    diagonal.setColorAt(1, withOpacity(Palette::kNightGround, 0));
    p.fillRect(area, diagonal);

    // Fade at the seam with the brand panel.
    const double seamX = isArabic ? area.right() : area.left();
    const double fadeX = isArabic ? area.right() - 0.2 * area.width() : area.left() + 0.2 * area.width();
    QLinearGradient seam(QPointF(seamX, 0), QPointF(fadeX, 0));
    seam.setColorAt(0, withOpacity(Palette::kNightGround, 0.95));
    seam.setColorAt(1, withOpacity(Palette::kNightGround, 0));
    p.fillRect(area, seam);

    // Vignette.
    const double radius = 1.15 * qMin(area.width(), area.height());
    QRadialGradient vignette(area.center(), radius);
    vignette.setColorAt(0, withOpacity(Palette::kNightGround, 0));
    vignette.setColorAt(0.55, withOpacity(Palette::kNightGround, 0));
    vignette.setColorAt(1, withOpacity(Palette::kNightGround, 0.6));
    p.fillRect(area, vignette);
}

bool artworkReadable() {
    Ahead& made = ahead();
    made.collectArtwork();
    if (made.artworkMade) return made.artworkMade->readable;
    return QSvgRenderer(artworkPath()).isValid();
}

}  // namespace SplashPictures
