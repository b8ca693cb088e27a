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

QToolButton* iconButton(const KitIcon& icon, QRgb color, int iconSize, const QString& tooltip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(icon.toIcon(QColor::fromRgba(color), iconSize));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setAutoRaise(true);
    b->setToolTip(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 8px; padding: 4px; }"
                                    "QToolButton:hover { background: #F3F4F6; }"));
    return b;
}

namespace Icons {
namespace {
KitIcon stroke(const char* name, const char* paths, const char* extra = "") {
    return KitIcon::stroked(QString::fromLatin1(name), QString::fromLatin1(paths), QString::fromLatin1(extra));
}
}  // namespace

KitIcon search() { return stroke("search", "<circle cx=\"10.5\" cy=\"10.5\" r=\"6\"/><path d=\"M15 15l5 5\"/>"); }
KitIcon edit() { return stroke("edit", "<path d=\"M4 20h4L19 9l-4-4L4 16Z\"/><path d=\"M13.5 6.5l4 4\"/>"); }
KitIcon trash() {
    return stroke("trash", "<path d=\"M4 7h16M9 7V4.5h6V7M6.5 7l1 13h9l1-13\"/><path d=\"M10 11v5M14 11v5\"/>");
}
KitIcon grid() {
    return stroke("grid", "<rect x=\"4\" y=\"4\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>"
                          "<rect x=\"13.5\" y=\"4\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>"
                          "<rect x=\"4\" y=\"13.5\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>"
                          "<rect x=\"13.5\" y=\"13.5\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>");
}
KitIcon table() {
    return stroke("table", "<rect x=\"3.5\" y=\"4.5\" width=\"17\" height=\"15\" rx=\"2\"/>"
                           "<path d=\"M3.5 9.5h17M3.5 14.5h17M9.5 9.5v10\"/>");
}
KitIcon category() {
    return stroke("category", "<path d=\"M12 3.5l4.5 7.5h-9Z\"/><circle cx=\"17\" cy=\"17\" r=\"3.5\"/>"
                              "<rect x=\"3.5\" y=\"13.5\" width=\"7\" height=\"7\" rx=\"1\"/>");
}
KitIcon money() {
    return stroke("money", "<rect x=\"3\" y=\"6\" width=\"18\" height=\"12\" rx=\"2\"/><circle cx=\"12\" cy=\"12\" r=\"2.5\"/>"
                           "<path d=\"M6.5 9.5v0M17.5 14.5v0\"/>");
}
KitIcon fastFood() {
    return stroke("fastFood", "<path d=\"M4 11a8 5 0 0 1 16 0Z\"/><path d=\"M3.5 14h17\"/>"
                              "<path d=\"M4.5 17h15v1a2 2 0 0 1-2 2h-11a2 2 0 0 1-2-2Z\"/>");
}
KitIcon addPhoto() {
    return stroke("addPhoto", "<path d=\"M20 13v5a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h3l1.5-2h3\"/>"
                              "<circle cx=\"12\" cy=\"13\" r=\"3.5\"/><path d=\"M19 3v5M16.5 5.5h5\"/>");
}
KitIcon add() { return stroke("add", "<path d=\"M12 5v14M5 12h14\"/>"); }
}  // namespace Icons

QPixmap Thumbnails::get(const QString& path, int side, qreal dpr) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    // A file replaced under the same name gets a fresh picture.
    const QString key = path + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                        QLatin1Char('|') + QString::number(side) + QLatin1Char('@') + QString::number(dpr);
    if (auto it = m_cache.constFind(key); it != m_cache.constEnd()) return *it;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    QPixmap pixmap;
    if (!image.isNull()) {
        const int target = qRound(side * dpr);
        const QImage cover =
            image.scaled(QSize(target, target), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        pixmap = QPixmap::fromImage(
            cover.copy((cover.width() - target) / 2, (cover.height() - target) / 2, target, target));
        pixmap.setDevicePixelRatio(dpr);
    }
    m_cache.insert(key, pixmap);
    return pixmap;
}

void paintFoodPlaceholder(QPainter& p, const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    p.fillPath(path, AppTheme::withOpacity(kGreen, 0.12));
    const double icon = rect.width() * 0.6;
    Icons::fastFood().paint(p, QRectF(rect.center().x() - icon / 2, rect.center().y() - icon / 2, icon, icon),
                            AppTheme::withOpacity(kGreen, 0.7));
}

}  // namespace ProductsUi
