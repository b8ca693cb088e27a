#include "core/ui/components/kit_icon.h"

#include <QCache>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QThread>
#include <QtMath>

namespace {
const QString kStroke = QStringLiteral(
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"");

}  // namespace

KitIcon KitIcon::stroked(const QString& name, const QString& paths, const QString& extra) {
    return KitIcon(name, QStringLiteral("<g %1>%2</g>%3").arg(kStroke, paths, extra));
}

QByteArray KitIcon::svg(const QColor& color) const {
    QString body = m_body;
    body.replace(QStringLiteral("currentColor"), color.name(QColor::HexRgb));
    const QString opacity = QString::number(color.alphaF(), 'f', 3);
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" height=\"24\">"
               "<g opacity=\"%1\">%2</g></svg>")
        .arg(opacity, body)
        .toUtf8();
}

void KitIcon::paint(QPainter& painter, const QRectF& rect, const QColor& color) const {
    if (isNull() || rect.isEmpty()) return;
    // Drawing an icon parses its SVG first, and a page draws dozens of icons
    // per frame (a grid of product tiles): each icon is drawn once per size
    // and colour and then copied. Under a rotation or scaling, or off the GUI
    // thread where pixmaps do not exist, it is drawn from the SVG each time.
    const bool plain = painter.worldTransform().type() <= QTransform::TxTranslate && painter.device() &&
                       QThread::currentThread() == qApp->thread();
    if (!plain) {
        if (QThread::currentThread() != qApp->thread()) {
            QSvgRenderer(svg(color)).render(&painter, rect);
            return;
        }
        // Parsed once per look: a mirrored arrow on every row of a list in
        // right-to-left is parsed anew on each repaint otherwise.
        static auto* parsed = new QCache<QString, QSvgRenderer>(64);
        const QString key = m_name + QLatin1Char(':') + QString::number(qHash(m_body)) + QLatin1Char(':') +
                            QString::number(color.rgba());
        QSvgRenderer* renderer = parsed->object(key);
        if (!renderer) {
            renderer = new QSvgRenderer(svg(color));
            parsed->insert(key, renderer);
        }
        renderer->render(&painter, rect);
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QSize pixels(qCeil(rect.width() * ratio), qCeil(rect.height() * ratio));
    const QString key = QStringLiteral("KitIcon:") + m_name + QLatin1Char(':') + QString::number(qHash(m_body)) +
                        QLatin1Char(':') + QString::number(color.rgba()) + QLatin1Char(':') +
                        QString::number(pixels.width()) + QLatin1Char('x') + QString::number(pixels.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(pixels);
        pixmap.fill(Qt::transparent);
        QPainter drawing(&pixmap);
        drawing.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(svg(color)).render(&drawing, QRectF(QPointF(0, 0), QSizeF(pixels)));
        drawing.end();
        pixmap.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, pixmap);
    }
    painter.drawPixmap(QRectF(rect.topLeft(), QSizeF(pixels) / ratio), pixmap, QRectF(pixmap.rect()));
}

QIcon KitIcon::toIcon(const QColor& color, int size) const {
    // One icon per look, made once. Every new icon leaves each size it is
    // drawn at in the pixmap cache under a key of its own, so buttons made
    // anew for every cart row, dialog and toast would fill that cache with
    // copies of the same few drawings, sale after sale. Never freed: the
    // icons may be in use until the very end.
    static auto* made = new QCache<QString, QIcon>(512);
    const QString key = m_name + QLatin1Char(':') + QString::number(qHash(m_body)) + QLatin1Char(':') +
                        QString::number(color.rgba()) + QLatin1Char(':') + QString::number(size);
    if (const QIcon* kept = made->object(key)) return *kept;
    QPixmap pixmap(size * 2, size * 2);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QRectF(0, 0, size * 2, size * 2), color);
    }
    pixmap.setDevicePixelRatio(2);
    const QIcon icon(pixmap);
    made->insert(key, new QIcon(icon));
    return icon;
}
