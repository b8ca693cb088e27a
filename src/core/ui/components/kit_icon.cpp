#include "core/ui/components/kit_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QThread>
#include <QtMath>

namespace {
const QString kStroke =
    QStringLiteral("fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
                   "stroke-linejoin=\"round\"");

KitIcon strokeIcon(const char* name, const QString& paths, const QString& extra = {}) {
    return KitIcon::stroked(QString::fromLatin1(name), paths, extra);
}
}  // namespace

KitIcon KitIcon::stroked(const QString& name, const QString& paths, const QString& extra) {
    return KitIcon(name, QStringLiteral("<g %1>%2</g>%3").arg(kStroke, paths, extra));
}

KitIcon KitIcon::close() { return strokeIcon("close", QStringLiteral("<path d=\"M6 6L18 18M18 6L6 18\"/>")); }

KitIcon KitIcon::logout() {
    return strokeIcon("logout", QStringLiteral("<path d=\"M10 4H6a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h4\"/>"
                                               "<path d=\"M15 8l4 4-4 4M19 12H9\"/>"));
}

KitIcon KitIcon::checkCircle() {
    return strokeIcon("checkCircle",
                      QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M8 12.3l2.7 2.7L16.2 9.5\"/>"));
}

KitIcon KitIcon::info() {
    return strokeIcon("info", QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 11v5.5\"/>"),
                      QStringLiteral("<circle cx=\"12\" cy=\"7.8\" r=\"1.25\" fill=\"currentColor\"/>"));
}

KitIcon KitIcon::warning() {
    return strokeIcon("warning", QStringLiteral("<path d=\"M12 3.5L21.5 20H2.5Z\"/><path d=\"M12 9.5v4.5\"/>"),
                      QStringLiteral("<circle cx=\"12\" cy=\"17\" r=\"1.2\" fill=\"currentColor\"/>"));
}

KitIcon KitIcon::error() {
    return strokeIcon("error",
                      QStringLiteral("<path d=\"M8.3 3h7.4L21 8.3v7.4L15.7 21H8.3L3 15.7V8.3Z\"/>"
                                     "<path d=\"M12 7.5v5.5\"/>"),
                      QStringLiteral("<circle cx=\"12\" cy=\"16.3\" r=\"1.2\" fill=\"currentColor\"/>"));
}

KitIcon KitIcon::minimize() { return strokeIcon("minimize", QStringLiteral("<path d=\"M6 12h12\"/>")); }

KitIcon KitIcon::person() {
    return strokeIcon("person", QStringLiteral("<circle cx=\"12\" cy=\"8.5\" r=\"3.8\"/>"
                                               "<path d=\"M4.5 20c.8-3.8 3.8-6 7.5-6s6.7 2.2 7.5 6\"/>"));
}

KitIcon KitIcon::bell() {
    return strokeIcon("bell", QStringLiteral("<path d=\"M6 16.5V11a6 6 0 0 1 12 0v5.5l1.5 1.5h-15Z\"/>"
                                             "<path d=\"M10 20.5a2.2 2.2 0 0 0 4 0\"/>"));
}

KitIcon KitIcon::inventory() {
    return strokeIcon("inventory", QStringLiteral("<path d=\"M3.5 7.5L12 3.5l8.5 4v9L12 20.5l-8.5-4Z\"/>"
                                                  "<path d=\"M3.5 7.5L12 11.5l8.5-4M12 11.5v9\"/>"));
}

KitIcon KitIcon::check() { return strokeIcon("check", QStringLiteral("<path d=\"M5 12.5l4.5 4.5L19 7.5\"/>")); }

KitIcon KitIcon::arrowForward() {
    return strokeIcon("arrowForward", QStringLiteral("<path d=\"M5 12h13M13 6l6 6-6 6\"/>"));
}

KitIcon KitIcon::pointOfSale() {
    return strokeIcon("pointOfSale",
                      QStringLiteral("<rect x=\"5\" y=\"3\" width=\"14\" height=\"7\" rx=\"1.5\"/>"
                                     "<path d=\"M3.5 21l1.5-8h14l1.5 8Z\"/><path d=\"M8 16.5h2M14 16.5h2\"/>"));
}

KitIcon KitIcon::arrowBack() { return strokeIcon("arrowBack", QStringLiteral("<path d=\"M19 12H6M11 6l-6 6 6 6\"/>")); }

KitIcon KitIcon::chevronDown() { return strokeIcon("chevronDown", QStringLiteral("<path d=\"M6.5 9.5L12 15l5.5-5.5\"/>")); }

KitIcon KitIcon::receipt() {
    return strokeIcon("receipt", QStringLiteral("<path d=\"M6 3h12v18l-2-1.5-2 1.5-2-1.5-2 1.5-2-1.5-2 1.5Z\"/>"
                                                "<path d=\"M9 8h6M9 12h6M9 16h3\"/>"));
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
    if (isNull() || rect.isEmpty()) return;
    // Drawing an icon parses its SVG first, and a page draws dozens of icons
    // per frame (a grid of product tiles): each icon is drawn once per size
    // and colour and then copied. Under a rotation or scaling, or off the GUI
    // thread where pixmaps do not exist, it is drawn from the SVG each time.
    const bool plain = painter.worldTransform().type() <= QTransform::TxTranslate && painter.device() &&
                       QThread::currentThread() == qApp->thread();
    if (!plain) {
        QSvgRenderer renderer(svg(color));
        renderer.render(&painter, rect);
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
