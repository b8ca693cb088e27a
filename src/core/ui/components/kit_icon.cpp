#include "core/ui/components/kit_icon.h"

#include <QPixmap>
#include <QSvgRenderer>

namespace {
const QString kStroke =
    QStringLiteral("fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
                   "stroke-linejoin=\"round\"");

}  // namespace

KitIcon KitIcon::stroked(const QString& name, const QString& paths, const QString& extra) {
    return KitIcon(name, QStringLiteral("<g %1>%2</g>%3").arg(kStroke, paths, extra));
}

QByteArray KitIcon::svg(const QColor& color) const {
    QString body = m_body;
    body.replace(QStringLiteral("currentColor"), color.name(QColor::HexRgb));
    const QString opacity = QString::number(color.alphaF(), 'f', 3);
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" height=\"24\">"
                          "<g opacity=\"%1\">%2</g></svg>")
        .arg(opacity, body)
        .toUtf8();
}

void KitIcon::paint(QPainter& painter, const QRectF& rect, const QColor& color) const {
    if (isNull()) return;
    QSvgRenderer renderer(svg(color));
    renderer.render(&painter, rect);
}

QIcon KitIcon::toIcon(const QColor& color, int size) const {
    QPixmap pixmap(size * 2, size * 2);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QRectF(0, 0, size * 2, size * 2), color);
    }
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}
