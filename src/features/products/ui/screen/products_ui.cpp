/*
 * Makes the products page's icon buttons, square thumbnails and picture placeholder. A null pixmap
 * from the thumbnails is the sign for a caller to paint the placeholder instead.
 */
#include "features/products/ui/screen/products_ui.h"

#include "core/locale/localization.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace ProductsUi {

// Without a parent the caller owns the button.
QToolButton* iconButton(const KitIcon& icon, QRgb color, int iconSize, const QString& tooltip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(icon.toIcon(QColor::fromRgba(color), iconSize));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setAutoRaise(true);
    b->setToolTip(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("role", QStringLiteral("productsIcon"));
    return b;
}

QPixmap Thumbnails::get(const QString& path, int side, qreal dpr) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    // A file replaced under the same name gets a fresh picture.
    const QString key = path + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                        QLatin1Char('|') + QString::number(side) + QLatin1Char('@') + QString::number(dpr);
    if (auto it = m_cache.constFind(key); it != m_cache.constEnd()) return *it;
    QImageReader reader(path);
    // Applies the orientation stored in the image, so a photo taken sideways stands upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    QPixmap pixmap;
    if (!image.isNull()) {
        // Works in device pixels: a side of 32 at a ratio of 2 needs 64. A 200 x 100 image is
        // scaled to 128 x 64 and its middle cut out from x = 32; the ratio set afterwards makes it
        // draw as 32 again.
        const int target = qRound(side * dpr);
        const QImage cover =
            image.scaled(QSize(target, target), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        pixmap =
            QPixmap::fromImage(cover.copy((cover.width() - target) / 2, (cover.height() - target) / 2, target, target));
        pixmap.setDevicePixelRatio(dpr);
    }
    // A picture that could not be decoded is kept as a null pixmap, so it isn't read again until
    // the file's time changes. Entries for older times stay until clear().
    m_cache.insert(key, pixmap);
    return pixmap;
}

void paintFoodPlaceholder(QPainter& p, const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    p.fillPath(path, AppTheme::withOpacity(kGreen, 0.12));
    const double icon = rect.width() * 0.6;
    KitIcon::fastFood().paint(p, QRectF(rect.center().x() - icon / 2, rect.center().y() - icon / 2, icon, icon),
                              AppTheme::withOpacity(kGreen, 0.7));
}

}  // namespace ProductsUi
