/*
 * Draws a logo centred in a widget of fixed size. The constructor loads the bundled image, so
 * there is a pixmap to paint before any path arrives, and setStoreLogoPath falls back to that
 * image when the path is empty, missing or does not decode.
 */
#include "core/ui/components/app_logo.h"

#include "core/utils/app_paths.h"

#include <QFileInfo>
#include <QPainter>

AppLogo::AppLogo(int width, int height, Qt::AspectRatioMode fit, QWidget* parent)
    : QWidget(parent), m_size(width, height), m_fit(fit) {
    setFixedSize(m_size);
    _buildAssetLogo();
}

QString AppLogo::builtInLogoPath() { return AppPaths::assetPath(QStringLiteral("images/logo.png")); }

void AppLogo::_buildAssetLogo() {
    m_pixmap = QPixmap(builtInLogoPath());
    m_builtIn = true;
    update();
}

void AppLogo::setStoreLogoPath(const QString& path) {
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        QPixmap stored(path);
        if (!stored.isNull()) {
            m_pixmap = stored;
            m_builtIn = false;
            update();
            return;
        }
    }
    _buildAssetLogo();
}

void AppLogo::paintEvent(QPaintEvent*) {
    if (m_pixmap.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // In a 50x50 widget a 200x100 pixmap becomes 50x25 at y 12 with KeepAspectRatio. With
    // KeepAspectRatioByExpanding it becomes 100x50 at x -25, and the overhang is clipped.
    const QSize target = m_pixmap.size().scaled(size(), m_fit);
    const QRect box(QPoint((width() - target.width()) / 2, (height() - target.height()) / 2), target);
    p.setClipRect(rect());
    p.drawPixmap(box, m_pixmap);
}
