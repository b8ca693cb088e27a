#pragma once

#include "shared/catalogue/product.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSet>

#include <functional>
#include <utility>

class QPainterPath;
class QVariantAnimation;

// The sales screen's grid of product tiles: picture, name, price, stock and
// a badge when the stock is low or gone. Tiles are painted, not widgets, so
// a long list costs only the tiles in view.
class PosProductGrid final : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;
    static constexpr double kTileAspect = 0.95;  // width ÷ height

    explicit PosProductGrid(QWidget* parent = nullptr);

    void setProducts(const QList<Product>& products);
    // More tiles at the end (the next page): the scroll place and the
    // decoded pictures stay.
    void appendProducts(const QList<Product>& products);
    const QList<Product>& products() const { return m_products; }
    // The last tiles are within a screenful of coming into view.
    bool isNearEnd() const;
    void setOnProductTap(std::function<void(const Product&)> onProductTap) { m_onTap = std::move(onProductTap); }

    // Columns for a grid of the given width: above 750 five, above 500 three, else two.
    static int columnsForWidth(int width);
    int columnCount() const { return columnsForWidth(width()); }
    // A tile's place in viewport coordinates (scrolled), mirrored right to left.
    QRect tileRect(int index) const;
    // The tile under a viewport point, or -1.
    int indexAt(const QPoint& viewportPoint) const;
    // Whether the tile's picture is a file (false: the placeholder icon).
    bool showsPicture(int index) const;
    // Bytes of picture data the grid holds on to.
    qint64 keptPictureBytes() const;
    void scrollToTile(int index);

    // The product area fades in once when the page opens.
    void fadeIn(int durationMs);
    double contentOpacity() const { return m_opacity; }

    // The words under the empty grid's icon.
    QString emptyTitle() const;
    QString emptySubtitle() const;

signals:
    // Scrolled (or filled) to near the last tile; see isNearEnd().
    void nearEnd();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QSizeF tileSize() const;
    void updateScrollRange();
    void checkNearEnd();
    void paintEmpty(QPainter& painter);
    // The tiles (or the empty grid's words) where `exposed` needs them, at
    // the painter's opacity.
    void paintContent(QPainter& painter, const QRegion& exposed);
    // The whole viewport drawn at full strength, for the fade to lay down.
    const QPixmap& fadePicture();
    void dropFadePicture() { m_fadePicture = QPixmap(); }
    // The tiles' type, made once for a whole paint rather than per tile.
    struct TileFonts {
        explicit TileFonts(const QStringList& families);
        QFont bold;  // the name and the price
        QFont badge;
        QFont stock;
        QFontMetrics boldMetrics;
        QFontMetrics badgeMetrics;
        QFontMetrics stockMetrics;
    };
    void paintTile(QPainter& painter, const QRect& rect, const Product& product, bool pressed, const TileFonts& fonts);
    // The card's shadow, white and edge.
    static void paintCard(QPainter& painter, const QPainterPath& card);
    // A whole-strength card of the given size drawn once, with a margin of
    // kCardMargin around it for its shadow and edge, or null where it cannot
    // be laid down pixel for pixel as drawn in place.
    QPixmap cardPicture(const QSize& size);
    // What a tile's inside shows: its words, sizes and pictures.
    struct Inside {
        QRect rect;  // the whole tile
        bool rtl = false;
        QString name;
        QString badge;  // empty: no badge
        QRgb badgeColour = 0;
        QString stock;
        int stockWidth = 0;
        QString price;    // as fitted to its room
        QPixmap picture;  // the product's photo
        QImage placeholder;
        // The inside's white with the placeholder on it, where the inside
        // is drawn on white; null: the inside draws its picture itself.
        QImage ground;
    };
    Inside insideOf(const QRect& rect, const Product& product, const TileFonts& fonts, bool onWhite);
    // The photo or the placeholder on its rounded grey.
    static void paintPicture(QPainter& painter, const QRect& pictureRect, const Inside& tile);
    // A tile's inside with nothing on it but the placeholder, drawn once per
    // size: every new tile without a photo starts from it, rather than
    // filling its rounded grey anew.
    QImage emptyInside(const QSize& size, const Inside& tile, const TileFonts& fonts);
    // Where a tile's photo or placeholder goes.
    static QRect pictureRectOf(const QRect& rect, const TileFonts& fonts);
    // Everything of a tile inside its card's edge: the picture, the badge,
    // the name, the price and the stock.
    static void paintInside(QPainter& painter, const Inside& tile, const TileFonts& fonts);
    // The inside of a tile drawn once over the card's white.
    static QImage drawnInside(const Inside& tile, const TileFonts& fonts, qreal dpr);
    // What a kept inside is known by: everything its drawing depends on.
    QString insideKey(const QRect& rect, const Product& product, qreal dpr) const;
    // The inside of a tile drawn once over the card's white, or null where
    // it cannot be laid down pixel for pixel as drawn in place.
    QPixmap keptInside(const QRect& rect, const Product& product, const TileFonts& fonts);
    QPixmap picture(const QString& path, const QSize& size);
    QImage placeholder(int size);

    QList<Product> m_products;
    std::function<void(const Product&)> m_onTap;
    int m_pressed = -1;
    double m_opacity = 1;
    QVariantAnimation* m_fade = nullptr;
    // While the grid fades in, each frame lays this down at the frame's
    // opacity instead of drawing every tile again: a tile drawn dimmed
    // cannot use its kept inside, and a screen of them took 18-32 ms a frame.
    QPixmap m_fadePicture;
    // Only the tile-sized copies are kept: a photo is decoded, cut to its tile
    // and dropped, so a catalogue of camera photos costs a few kilobytes each.
    QHash<QString, QPixmap> m_scaled;  // path → cropped picture at the tile size
    QSet<QString> m_unreadable;        // paths with no file or no picture in it
    QImage m_placeholder;              // the tile without a picture, at its last size
    // Tile insides by everything their drawing depends on, costed in bytes:
    // going back to the page repaints every tile in view at once.
    QCache<QString, QPixmap> m_insides;
    // The card at rest by tile size: every tile of a new list lays it down
    // instead of filling its shadow, white and edge as antialiased shapes,
    // which took a third of a new screen of tiles. The columns' rounding
    // makes two sizes at the most.
    QHash<QSize, QPixmap> m_cards;
    QHash<QSize, QImage> m_grounds;
    // The stock's width and the price as fitted to its room, by their text
    // in the tiles' fonts: a list of new products shapes every text of each
    // tile, and a catalogue's prices and stock counts repeat from tile to
    // tile where its names do not.
    class TileTexts {
    public:
        int stockWidth(const QString& stock, const QFontMetrics& metrics);
        QString fittedPrice(const QString& price, int width, const QFontMetrics& metrics);

    private:
        // Kept for a long day of searches without growing with the catalogue.
        static constexpr qsizetype kMostKept = 4096;
        QHash<QString, int> m_stockWidths;
        QHash<std::pair<QString, int>, QString> m_prices;
    };
    TileTexts m_texts;
};
