#pragma once

#include <QHash>
#include <QPainterPath>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

// One scattered drawing over the band's high sides.
struct ScatterPlacement {
    QString asset;    // file under assets/svgs/
    double x;         // top-left, fraction of the page width
    double y;         // top-left, fraction of the page height
    double size;      // drawn width in px
    double rotation;  // radians about the drawing's centre
    double opacity;
};

// The painted light background of the form pages: the green band and, on
// pages wider than 768 px, faint line-art drawings. Placement is absolute
// (not mirrored in right-to-left pages).
class PremiumBackgroundDecoration final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLineArtMinWidth = 768;  // line art only on wider pages

    explicit PremiumBackgroundDecoration(QWidget* parent = nullptr);

    // The ten scattered drawings, made once from the seed 42.
    static const QList<ScatterPlacement>& scatterPlacements();
    static QStringList scatterAssets();
    bool showsLineArt() const { return width() > kLineArtMinWidth; }
    // The band's outline for a page of the given size.
    static QPainterPath greenArcPath(const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawSvg(QPainter& p, const QString& asset, QPointF topLeft, double width, const QColor& color, double opacity,
                 double rotation);
    QImage tinted(const QString& asset, double width, const QColor& color);

    QHash<QString, QImage> m_cache;
};
