#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>
#include <QString>

// A one-colour line icon of the kit, drawn on a 24 x 24 grid and tinted when painted.
class KitIcon {
public:
    KitIcon() = default;

    static KitIcon close();
    static KitIcon logout();
    static KitIcon checkCircle();
    static KitIcon info();
    static KitIcon warning();
    static KitIcon error();
    static KitIcon minimize();
    static KitIcon person();
    static KitIcon bell();
    static KitIcon inventory();
    static KitIcon check();
    static KitIcon arrowForward();
    static KitIcon pointOfSale();
    static KitIcon arrowBack();  // points to the reading start; mirror it for right-to-left
    static KitIcon chevronDown();
    static KitIcon chevronForward();  // points to the reading end; mirror it for right-to-left
    static KitIcon receipt();
    static KitIcon fromSvgBody(const QString& name, const QString& body) { return KitIcon(name, body); }
    // An icon in the kit's line style: `paths` stroked 2 px wide with round
    // ends, `extra` (filled dots and the like) drawn as given.
    static KitIcon stroked(const QString& name, const QString& paths, const QString& extra = {});

    bool isNull() const { return m_body.isEmpty(); }
    const QString& name() const { return m_name; }

    void paint(QPainter& painter, const QRectF& rect, const QColor& color) const;
    QIcon toIcon(const QColor& color, int size = 24) const;
    QByteArray svg(const QColor& color) const;

    bool operator==(const KitIcon& other) const { return m_name == other.m_name && m_body == other.m_body; }

private:
    KitIcon(QString name, QString body) : m_name(std::move(name)), m_body(std::move(body)) {}
    QString m_name;
    QString m_body;  // SVG elements that use the colour `currentColor`
};
