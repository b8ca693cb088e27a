/*
 * Draws products as a scrolling grid of tiles straight onto the viewport, with no widget per tile,
 * and turns clicks into taps and scrolling into requests for more products. Painting and hit
 * testing share one calculation of where a tile lies. A paint goes from the exposed rows to each
 * tile's card and then its inside, taking both from kept pictures when the tile is at full
 * strength and the screen scale is whole. Changes the pictures' keys don't cover, such as a new
 * font, must clear them. During a fade one picture of the whole grid is laid down instead.
 */
#include "features/sales/ui/pos_product_grid.h"

#include "core/ui/components/kit_painting.h"
#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/theme/app_theme.h"
#include "core/ui/components/kit_icon.h"
#include "core/utils/money.h"
#include "features/sales/domain/product_browsing.h"
#include "core/theme/responsive_helper.h"

#include <QEasingCurve>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
using Palette::kAmber;
using Palette::kBrand;
using Palette::kRed;
constexpr QRgb kPriceGreen = Palette::kGreen;
// With this radius a corner's arc is centred at (12, 12). The inset area's corner (5, 5) lies
// about 9.9 from there, so it is within the card. A larger radius or a smaller inset needs this
// checked again.
constexpr double kRadius = 12;
// The inside kept of a tile starts this far within its edge: clear of the
// border's stroke and of the rounded corners, all on the card's white.
constexpr int kInsideInset = 5;
// A screenful of tiles on a large window: more would lift the till's
// resident memory for tiles scrolled out of view.
constexpr qsizetype kKeptInsideBytes = 3 * 1024 * 1024;
// Room around a card's picture for its shadow and its edge's stroke; whole
// pixels, so the picture lays down what drawing in place gives.
constexpr int kCardMargin = 2;

// The raster engine hands a blit of 96 rows or more to the global thread
// pool in parts and waits for them. For a tile's card and inside, waking
// those threads cost more than the copy: a fifth of a new screen of tiles,
// and more when the machine's cores are busy. Laid down in bands of fewer
// rows, the window's thread copies them itself, to the same pixels.
constexpr int kBandRows = 64;

// The source rectangle counts device pixels and the target position logical ones, hence the
// division by the ratio. A picture of 150 rows at ratio 2 goes down as rows 0-63, 64-127 and
// 128-149, at offsets 0, 32 and 64.
void layDown(QPainter& p, const QPoint& at, const QPixmap& picture) {
    const qreal dpr = picture.devicePixelRatio();
    const int rows = picture.height();
    for (int top = 0; top < rows; top += kBandRows)
        p.drawPixmap(QPointF(at) + QPointF(0, top / dpr), picture,
                     QRectF(0, top, picture.width(), std::min(kBandRows, rows - top)));
}

KitIcon placeholderFood() {
    return KitIcon::fromSvgBody(
        QStringLiteral("tileFood"),
        QStringLiteral("<g fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.6\" stroke-linecap=\"round\" "
                       "stroke-linejoin=\"round\"><path d=\"M7 3v7a2 2 0 0 0 2 2v9M11 3v7a2 2 0 0 1-2 2M9 3v5\"/>"
                       "<path d=\"M17 21V3c-2 1.5-3 4-3 7v3h3\"/></g>"));
}
}  // namespace

// The limit given to m_insides is in bytes, because keptInside passes each picture's byte count as
// its cost.
PosProductGrid::PosProductGrid(QWidget* parent) : QAbstractScrollArea(parent), m_insides(kKeptInsideBytes) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PosProductGrid::checkNearEnd);
    // The fade picture shows the grid at one scroll position, so it is stale as soon as the value
    // changes.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PosProductGrid::dropFadePicture);
}

// The limits are exclusive: a width equal to a breakpoint gets the smaller number of columns.
int PosProductGrid::columnsForWidth(int width) {
    if (width > Breakpoints::kProductGridFiveAbove) return 5;
    if (width > Breakpoints::kProductGridThreeAbove) return 3;
    return 2;
}

// The pressed index pointed into the old list, so it is reset before anything can use it with the
// new one. A shorter list can also pull the scroll value back, which runs checkNearEnd through the
// scroll bar, so nearEnd may be emitted more than once in a call.
void PosProductGrid::setProducts(const QList<Product>& products) {
    m_products = products;
    m_pressed = -1;
    dropFadePicture();
    // A picture may have been replaced or removed since the last list.
    m_scaled.clear();
    // Paths that failed to load get another try with the new list.
    m_unreadable.clear();
    // Insides whose key starts with "p" depend on an image file, which can change while its path
    // stays the same. The others are fully described by their key and stay. keys() returns a list
    // of its own, so entries can be removed during the loop.
    for (const QString& key : m_insides.keys())
        if (key.startsWith(QLatin1Char('p'))) m_insides.remove(key);
    updateScrollRange();
    viewport()->update();
    checkNearEnd();
}

// Products already shown keep their indexes, so the pressed tile and the kept pictures remain
// valid. An empty page returns before checkNearEnd and so does not ask for another one, while a
// page too short to move the end out of reach asks again at once.
void PosProductGrid::appendProducts(const QList<Product>& products) {
    if (products.isEmpty()) return;
    m_products.append(products);
    dropFadePicture();
    updateScrollRange();
    viewport()->update();
    checkNearEnd();
}

// Near means that at most one viewport height is left to scroll. With a maximum of 2000 and a
// viewport 600 high this holds from value 1400 on. Content that fits without scrolling has a
// maximum of 0 and so counts as near.
bool PosProductGrid::isNearEnd() const {
    if (m_products.isEmpty()) return false;
    const QScrollBar* bar = verticalScrollBar();
    return bar->maximum() - bar->value() <= viewport()->height();
}

// Nothing remembers an earlier emission: the signal repeats at every scroll step near the end, so
// a receiver has to cope with repeats while it is still loading.
void PosProductGrid::checkNearEnd() {
    if (isNearEnd()) emit nearEnd();
}

QString PosProductGrid::emptyTitle() const {
    return LocalizedBuildContext::isAr() ? QStringLiteral("لا توجد منتجات") : QStringLiteral("No products found");
}

QString PosProductGrid::emptySubtitle() const {
    return LocalizedBuildContext::isAr() ? QStringLiteral("لم يتم العثور على منتجات تطابق البحث")
                                         : QStringLiteral("No products match your search");
}

// The size stays fractional so that the columns and their gaps fill the width exactly; tileRect
// does the rounding. A viewport narrower than its gaps gives zero, which indexAt and paintContent
// check for.
QSizeF PosProductGrid::tileSize() const {
    const int columns = columnCount();
    const double w = std::max(0.0, (viewport()->width() - kSpacing * (columns - 1)) / double(columns));
    return {w, w / kTileAspect};
}

void PosProductGrid::updateScrollRange() {
    const int columns = columnCount();
    // Rounds up to whole rows: 11 products in 5 columns give (11 + 4) / 5 = 3.
    const int rows = (static_cast<int>(m_products.size()) + columns - 1) / columns;
    const double h = tileSize().height();
    // There is one gap fewer than there are rows. Rounding up keeps the last fraction of a pixel
    // within reach of the scroll bar.
    const int content = rows > 0 ? static_cast<int>(std::ceil(rows * h + (rows - 1) * kSpacing)) : 0;
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

// Gives the tile's place in viewport coordinates, so one scrolled off the top has a negative top.
// An index out of range gives a null rectangle, which scrollToTile relies on.
QRect PosProductGrid::tileRect(int index) const {
    if (index < 0 || index >= m_products.size()) return {};
    const int columns = columnCount();
    const QSizeF size = tileSize();
    const int row = index / columns;
    int column = index % columns;
    // Right to left, the first product sits in the last column: with 5 columns, column 0 becomes
    // 4. indexAt applies the same mirroring to get back.
    if (layoutDirection() == Qt::RightToLeft) column = columns - 1 - column;
    const double x = column * (size.width() + kSpacing);
    const double y = row * (size.height() + kSpacing) - verticalScrollBar()->value();
    // Aligning widens the rectangle to whole pixels, then one pixel comes off the right and
    // bottom. An extent from 10.3 to 110.7 becomes 10 to 111 and ends as 100 wide, while 10.9 to
    // 111.3 ends as 101. Tiles of one grid can thus differ by a pixel, so the kept cards and
    // grounds are looked up by size.
    return QRectF(x, y, size.width(), size.height()).toAlignedRect().adjusted(0, 0, -1, -1);
}

// Reverses tileRect: the division finds the cell, gap included, and the contains test then turns
// away points in the gap.
int PosProductGrid::indexAt(const QPoint& point) const {
    const int columns = columnCount();
    const QSizeF size = tileSize();
    if (size.width() <= 0) return -1;
    const double y = point.y() + verticalScrollBar()->value();
    const int row = static_cast<int>(std::floor(y / (size.height() + kSpacing)));
    // floor takes a point just left of the grid to column -1, which is rejected below; a plain
    // cast would round it to 0 and hit the first column.
    int column = static_cast<int>(std::floor(point.x() / (size.width() + kSpacing)));
    if (row < 0 || column < 0 || column >= columns) return -1;
    if (layoutDirection() == Qt::RightToLeft) column = columns - 1 - column;
    const int index = row * columns + column;
    if (index >= m_products.size() || !tileRect(index).contains(point)) return -1;
    return index;
}

// Looks at the disk on each call. A file that exists but can't be decoded still counts here,
// although its tile shows the placeholder.
bool PosProductGrid::showsPicture(int index) const {
    if (index < 0 || index >= m_products.size()) return false;
    const auto& path = m_products[index].imagePath;
    return path && !path->isEmpty() && QFileInfo(*path).isFile();
}

void PosProductGrid::scrollToTile(int index) {
    const QRect rect = tileRect(index);
    if (rect.isNull()) return;
    // The rectangle's top is relative to the viewport, so adding the current value gives the
    // tile's place in the content. The scroll bar limits the result, so a tile in the last rows
    // may stop below the top.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.top());
}

// Starts the fade over, even in the middle of an earlier one. The first paint above zero opacity
// draws the grid into the fade picture and later frames reuse it, so a frame costs one picture
// instead of a screen of tiles.
void PosProductGrid::fadeIn(int durationMs) {
    if (!m_fade) {
        m_fade = new QVariantAnimation(this);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_opacity = v.toDouble();
            // At full strength paintEvent draws the tiles directly again, so the viewport-sized
            // picture can be freed.
            if (m_opacity >= 1.0) dropFadePicture();
            viewport()->update();
        });
    }
    m_fade->stop();
    dropFadePicture();
    m_fade->setDuration(durationMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setEasingCurve(QEasingCurve::InOutCubic);
    m_opacity = 0;
    m_fade->start();
}

// Returns the image cropped to fill the size, or a null pixmap if it can't be read. One size is
// kept per path, so asking for another size decodes the file again and replaces the kept one.
QPixmap PosProductGrid::picture(const QString& path, const QSize& size) {
    if (m_unreadable.contains(path)) return {};
    const qreal dpr = devicePixelRatioF();
    // Sizes are compared in device pixels, so a move to a screen with another scale usually misses
    // the kept pixmap and scales the image anew.
    const QSize target = size * dpr;
    if (auto kept = m_scaled.constFind(path); kept != m_scaled.constEnd() && kept->size() == target) return *kept;
    QImage image;
    if (QFileInfo(path).isFile()) {
        QImageReader reader(path);
        // Applies the orientation stored in the file, so a photo taken sideways is upright before
        // it is cropped.
        reader.setAutoTransform(true);
        image = reader.read();
    }
    if (image.isNull() || target.isEmpty()) {
        // An empty target says nothing about the file, so only a failed read marks the path.
        // Marked paths are not opened again on later paints until setProducts clears them.
        if (image.isNull()) m_unreadable.insert(path);
        return {};
    }
    // Cropped to fill: scale to cover, then cut the middle; the full-size
    // image goes when this returns.
    const QImage cover = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // An image of 400 by 200 for a target of 100 by 100 is scaled to 200 by 100, and then 50
    // columns are cut from each side.
    QPixmap pixmap = QPixmap::fromImage(cover.copy(
        (cover.width() - target.width()) / 2, (cover.height() - target.height()) / 2, target.width(), target.height()));
    pixmap.setDevicePixelRatio(dpr);
    m_scaled.insert(path, pixmap);
    return pixmap;
}

// Counts the scaled product images alone, in device pixels; kept insides, cards and grounds are
// not included. A pixmap of 300 by 200 at 32 bits adds 240000 bytes.
qint64 PosProductGrid::keptPictureBytes() const {
    qint64 bytes = 0;
    for (const QPixmap& pixmap : m_scaled) bytes += qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8;
    return bytes;
}

QImage PosProductGrid::placeholder(int size) {
    // Drawn once per size: reading the drawing anew for every tile would
    // cost more than the rest of the tile.
    const qreal dpr = devicePixelRatioF();
    // One size is held at a time. The width is compared in device pixels, so a change of scale
    // also redraws it: size 40 at ratio 1.5 needs 60.
    if (m_placeholder.isNull() || m_placeholder.width() != qRound(size * dpr)) {
        m_placeholder = QImage(QSize(size, size) * dpr, QImage::Format_ARGB32_Premultiplied);
        m_placeholder.fill(Qt::transparent);
        QPainter painter(&m_placeholder);
        painter.setRenderHint(QPainter::Antialiasing);
        placeholderFood().paint(painter, QRectF(QPointF(0, 0), QSizeF(size, size) * dpr),
                                AppTheme::withOpacity(kBrand, 0.25));
        painter.end();
        // Set after painting, because the rectangle above is already multiplied by the ratio; set
        // earlier, the painter would scale the drawing a second time.
        m_placeholder.setDevicePixelRatio(dpr);
    }
    return m_placeholder;
}

// The metrics are built from the fonts, and members are initialised in the order the class
// declares them, so the fonts must be declared before the metrics.
PosProductGrid::TileFonts::TileFonts(const QStringList& families)
    : bold(AppTheme::makeFont(families, 13, 700)),
      badge(AppTheme::makeFont(families, 10, 700)),
      stock(AppTheme::makeFont(families, 11, 400)),
      boldMetrics(bold),
      badgeMetrics(badge),
      stockMetrics(stock) {}

// A product that can't be sold is drawn in place at half strength. Any other takes its card and
// inside from kept pictures, and a null picture from either helper means that part is drawn in
// place as well.
void PosProductGrid::paintTile(QPainter& p, const QRect& rect, const Product& product, bool pressed,
                               const TileFonts& fonts) {
    p.save();
    const bool sellable = ProductBrowsing::isSellable(product);
    if (!sellable) p.setOpacity(p.opacity() * 0.5);

    // The raised card.
    QPainterPath card;
    card.addRoundedRect(QRectF(rect), kRadius, kRadius);
    const QPixmap resting = p.opacity() == 1.0 ? cardPicture(rect.size()) : QPixmap();
    if (!resting.isNull()) layDown(p, rect.topLeft() - QPoint(kCardMargin, kCardMargin), resting);
    else paintCard(p, card);

    // Only a whole-strength card is white inside; a dimmed or fading one
    // shows what lies behind it through.
    const QPixmap inside = sellable && p.opacity() == 1.0 ? keptInside(rect, product, fonts) : QPixmap();
    if (!inside.isNull()) layDown(p, rect.topLeft() + QPoint(kInsideInset, kInsideInset), inside);
    else paintInside(p, insideOf(rect, product, fonts, false), fonts);

    // The pressed tint goes on top and is never part of a kept picture, so pressing a tile neither
    // adds nor outdates one.
    if (pressed) p.fillPath(card, AppTheme::withOpacity(kBrand, 0.08));
    p.restore();
}

// The key is the text alone, so the widths hold for one font; changeEvent empties the store when
// the font changes. A full store is cleared as a whole, which bounds it without tracking use.
int PosProductGrid::TileTexts::stockWidth(const QString& stock, const QFontMetrics& metrics) {
    if (const auto kept = m_stockWidths.constFind(stock); kept != m_stockWidths.constEnd()) return *kept;
    if (m_stockWidths.size() >= kMostKept) m_stockWidths.clear();
    return *m_stockWidths.insert(stock, metrics.horizontalAdvance(stock));
}

// The width is part of the key because the same price can be cut at different places in tiles of
// different widths.
QString PosProductGrid::TileTexts::fittedPrice(const QString& price, int width, const QFontMetrics& metrics) {
    const std::pair<QString, int> key{price, width};
    if (const auto kept = m_prices.constFind(key); kept != m_prices.constEnd()) return *kept;
    if (m_prices.size() >= kMostKept) m_prices.clear();
    return *m_prices.insert(key, metrics.elidedText(price, Qt::ElideRight, width));
}

void PosProductGrid::paintCard(QPainter& p, const QPainterPath& card) {
    // A band at a time, so the fills stay on this thread (see paintInBands);
    // the band's area takes in the shadow below and the stroke's outer half.
    KitPainting::paintInBands(p, card.boundingRect().adjusted(-1, -1, 1, 2.5), [&] {
        // The order matters: the shadow goes first, so that a card at full strength covers all of
        // it but the strip below, and the border goes last so the fill can't cover its inner half.
        p.fillPath(card.translated(0, 1.5), Palette::withAlpha(Palette::kBlack, 18));
        p.fillPath(card, QColor(Palette::kWhite));
        p.setPen(QPen(QColor(Palette::kBorder), 1));
        p.drawPath(card);
    });
}

// The card holds nothing of the product, so all full-strength tiles of a size share one picture. A
// null result tells paintTile to draw the card itself.
QPixmap PosProductGrid::cardPicture(const QSize& size) {
    // A fractional scale would place the picture's pixels off the grid of
    // the ones drawn in place.
    const qreal dpr = devicePixelRatioF();
    if (dpr != std::floor(dpr)) return {};
    if (const auto kept = m_cards.constFind(size); kept != m_cards.constEnd() && kept->devicePixelRatio() == dpr)
        return *kept;
    // The shadow hangs 1.5 below the card and the edge's stroke half a pixel
    // outside it, each within the margin.
    const QSize whole = size + QSize(2 * kCardMargin, 3 * kCardMargin);
    // A card of 180 by 240 gets a picture of 184 by 246, or 368 by 492 pixels at ratio 2. The card
    // starts at (2, 2) in it, which paintTile takes off again when laying it down.
    QPixmap picture(whole * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(QPointF(kCardMargin, kCardMargin), QSizeF(size)), kRadius, kRadius);
    paintCard(painter, card);
    painter.end();
    m_cards.insert(size, picture);
    return picture;
}

// The key must hold whatever changes the inside's pixels, or a tile would show another state's
// picture. Two things are left out and handled by clearing: the font in changeEvent, and the
// contents of the image file in setProducts.
QString PosProductGrid::insideKey(const QRect& rect, const Product& product, qreal dpr) const {
    const bool picture = product.imagePath && !product.imagePath->isEmpty();
    // The leading letter is what setProducts looks for. Seventeen digits tell any two different
    // prices apart, and the separator keeps neighbouring fields from running together, as 12 and 3
    // would with 1 and 23.
    return QStringList{picture ? QStringLiteral("p") : QStringLiteral("n"),
                       QString::number(rect.width()),
                       QString::number(rect.height()),
                       QString::number(dpr),
                       QString::number(int(layoutDirection())),
                       LocalizedBuildContext::isAr() ? QStringLiteral("ar") : QStringLiteral("en"),
                       product.getNameForLocale(LocalizedBuildContext::isAr()),
                       QString::number(product.price, 'g', 17),
                       QString::number(product.quantity),
                       QString::number(int(ProductBrowsing::stockBadge(product))),
                       picture ? *product.imagePath : QString()}
        .join(QChar(0x1f));
}

// The clip rounds the corners of both the photo and the grey box. It is restored at the end, since
// the badge and texts drawn next must not be cut by it.
void PosProductGrid::paintPicture(QPainter& p, const QRect& pictureRect, const Inside& tile) {
    QPainterPath clip;
    clip.addRoundedRect(QRectF(pictureRect), 8, 8);
    p.save();
    p.setClipPath(clip);
    if (!tile.picture.isNull()) {
        p.drawPixmap(pictureRect, tile.picture);
    } else {
        p.fillRect(pictureRect, QColor(Palette::kMistGrey));
        // Two fifths of the shorter side, the same sum as in insideOf, so the placeholder is laid
        // down unscaled: a box of 100 by 60 gets an icon of 24.
        const int iconSize = std::min(pictureRect.width(), pictureRect.height()) * 2 / 5;
        const QRect iconRect(pictureRect.center().x() - iconSize / 2, pictureRect.center().y() - iconSize / 2, iconSize,
                             iconSize);
        p.drawImage(iconRect, tile.placeholder);
    }
    p.restore();
}

// Makes the white ground with the grey box and icon that tiles without a photo have in common. The
// passed tile lends its placeholder and nothing else, so no text or badge may be drawn here.
QImage PosProductGrid::emptyInside(const QSize& size, const Inside& tile, const TileFonts& fonts) {
    const qreal dpr = devicePixelRatioF();
    if (const auto kept = m_grounds.constFind(size); kept != m_grounds.constEnd() && kept->devicePixelRatio() == dpr)
        return *kept;
    // Drawn for a tile at the origin: whole pixels apart, every tile of the
    // size has the same pixels there.
    const QRect rect(QPoint(0, 0), size);
    const QRect area = rect.adjusted(kInsideInset, kInsideInset, -kInsideInset, -kInsideInset);
    QImage ground(area.size() * dpr, QImage::Format_RGB32);
    ground.setDevicePixelRatio(dpr);
    ground.fill(QColor(Palette::kWhite));
    QPainter painter(&ground);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moves the tile's coordinates so that the inset corner (5, 5) falls on the image's first
    // pixel.
    painter.translate(-area.topLeft());
    paintPicture(painter, pictureRectOf(rect, fonts), tile);
    painter.end();
    m_grounds.insert(size, ground);
    return ground;
}

// Returns the opaque inside of a full-strength tile, drawing it on the first request. A null
// result, for a fractional scale or a tile with no room inside, makes paintTile draw in place.
QPixmap PosProductGrid::keptInside(const QRect& rect, const Product& product, const TileFonts& fonts) {
    // A fractional scale would place the kept pixels off the grid of the
    // ones drawn in place.
    const qreal dpr = devicePixelRatioF();
    if (dpr != std::floor(dpr)) return {};
    const QRect area = rect.adjusted(kInsideInset, kInsideInset, -kInsideInset, -kInsideInset);
    if (area.isEmpty()) return {};
    const QString key = insideKey(rect, product, dpr);
    if (const QPixmap* kept = m_insides.object(key)) return *kept;
    auto inside =
        std::make_unique<QPixmap>(QPixmap::fromImage(drawnInside(insideOf(rect, product, fonts, true), fonts, dpr)));
    // The copy is taken before the insert, because the cache then owns the object and deletes it
    // at once if its cost is above the limit.
    const QPixmap made = *inside;
    // Four bytes a pixel: a tile of 180 by 240 has an inside of 170 by 230, which is 156400 bytes
    // at ratio 1, so 20 of them fit in the limit. At ratio 2 it is 5.
    const qsizetype bytes = qsizetype(made.width()) * made.height() * 4;
    m_insides.insert(key, inside.release(), bytes);
    return made;
}

QImage PosProductGrid::drawnInside(const Inside& tile, const TileFonts& fonts, qreal dpr) {
    const QRect area = tile.rect.adjusted(kInsideInset, kInsideInset, -kInsideInset, -kInsideInset);
    // Shares its pixels with the kept ground until the painter first writes, when it gets its own
    // copy, so the texts don't end up in the ground.
    QImage inside = tile.ground;
    if (inside.isNull()) {
        inside = QImage(area.size() * dpr, QImage::Format_RGB32);
        inside.setDevicePixelRatio(dpr);
        // A new image's pixels are undefined, so the whole area is filled before anything is drawn
        // on it.
        inside.fill(QColor(Palette::kWhite));
    }
    QPainter painter(&inside);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A painter on an image does not take over the grid's direction, and the leading and trailing
    // alignment of the texts depends on it.
    painter.setLayoutDirection(tile.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    painter.translate(-area.topLeft());
    paintInside(painter, tile, fonts);
    painter.end();
    return inside;
}

// The picture gets the height that the two text lines and their gaps leave. With a bold height of
// 18, a tile of 180 by 240 keeps 18 + 18 + 12 + 8 = 56 for text, so the picture is 164 by 176.
// Very short tiles still get 10.
QRect PosProductGrid::pictureRectOf(const QRect& rect, const TileFonts& fonts) {
    const int pad = 8;
    const int nameHeight = fonts.boldMetrics.height();
    const int bottomHeight = nameHeight;
    const int textBlock = nameHeight + bottomHeight + 3 * 4 + pad;
    return {rect.left() + pad, rect.top() + pad, rect.width() - 2 * pad, std::max(10, rect.height() - pad - textBlock)};
}

// Gathers what paintInside draws, so that painting itself looks up nothing about the product.
// onWhite is for a tile drawn on an opaque white ground; one drawn in place must not ask for it,
// as a dimmed tile would lose what shows through.
PosProductGrid::Inside PosProductGrid::insideOf(const QRect& rect, const Product& product, const TileFonts& fonts,
                                                bool onWhite) {
    const bool english = !LocalizedBuildContext::isAr();
    Inside tile;
    tile.rect = rect;
    tile.rtl = layoutDirection() == Qt::RightToLeft;
    tile.name = product.getNameForLocale(!english);
    const auto badge = ProductBrowsing::stockBadge(product);
    if (badge != ProductBrowsing::StockBadge::None) {
        tile.badge = ProductBrowsing::stockBadgeText(badge).pick(english);
        tile.badgeColour = badge == ProductBrowsing::StockBadge::Low ? kAmber : kRed;
    }
    tile.stock = QStringLiteral("x") + QString::number(product.quantity);
    tile.stockWidth = m_texts.stockWidth(tile.stock, fonts.stockMetrics) + 4;
    const int pad = 8;
    // The stock text is measured first because the price gets what it leaves: in a tile 180 wide
    // with a stock width of 24 that is 180 - 16 - 4 - 24 = 136. paintInside's price rectangle
    // comes to the same width.
    const int priceWidth = rect.width() - 2 * pad - 4 - tile.stockWidth;
    tile.price = m_texts.fittedPrice(Money::format(product.price), priceWidth, fonts.boldMetrics);
    const QRect pictureRect = pictureRectOf(rect, fonts);
    if (product.imagePath && !product.imagePath->isEmpty())
        tile.picture = picture(*product.imagePath, pictureRect.size());
    // Also covers a path whose file is missing or can't be read. The placeholder must be set
    // before emptyInside is called, which paints it into the ground.
    if (tile.picture.isNull()) {
        tile.placeholder = placeholder(std::min(pictureRect.width(), pictureRect.height()) * 2 / 5);
        if (onWhite) tile.ground = emptyInside(rect.size(), tile, fonts);
    }
    return tile;
}

namespace {
// Shaping was most of drawing a screen of new tiles, and eliding then drawing
// shaped each name twice. A left-to-right name in the scripts before Hebrew
// is laid out once and drawn from that layout when it fits, which lands on
// the same pixels; any other name, or one too wide, is elided as before.
void paintName(QPainter& p, const QRect& rect, const QString& name, const QFontMetrics& metrics) {
    // "Café" passes, while one Arabic letter sends the name to the elided path. So does an emoji,
    // whose code units lie above the limit.
    const bool plain = p.layoutDirection() == Qt::LeftToRight &&
                       std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x0590; });
    if (plain) {
        QTextOption option(Qt::AlignLeft);
        option.setTextDirection(Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        // Trailing spaces count towards the measured width, so the check below compares the full
        // text with the rectangle.
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        QTextLayout layout(name, p.font(), p.device());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(rect.width());
        layout.endLayout();
        if (line.naturalTextWidth() <= rect.width()) {
            line.setPosition(QPointF(0, 0));
            line.draw(&p, QPointF(rect.x(), rect.y() + (rect.height() - (line.ascent() + line.descent())) / 2));
            return;
        }
    }
    p.drawText(rect, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
               metrics.elidedText(name, Qt::ElideRight, rect.width()));
}
}  // namespace

// The painter's layout direction must agree with the tile's, since the badge and price are placed
// by the flag and the text alignment by the painter. Both callers see to that.
void PosProductGrid::paintInside(QPainter& p, const Inside& tile, const TileFonts& fonts) {
    const QRect& rect = tile.rect;
    const bool rtl = tile.rtl;
    const int pad = 8;
    const QFontMetrics& nameMetrics = fonts.boldMetrics;
    const int nameHeight = nameMetrics.height();
    const int bottomHeight = nameHeight;
    const QRect pictureRect = pictureRectOf(rect, fonts);

    // A ground already holds the grey box and icon, so the picture step is needed only without
    // one.
    if (tile.ground.isNull()) paintPicture(p, pictureRect, tile);

    // Stock badge at the picture's top start corner.
    if (!tile.badge.isEmpty()) {
        const QFontMetrics& fm = fonts.badgeMetrics;
        const int w = std::min(fm.horizontalAdvance(tile.badge) + 12, pictureRect.width() - 8);
        const int h = fm.height() + 4;
        // right() is the last pixel inside, hence 5 and not 6. With the picture from 8 to 171 and
        // a badge 50 wide, x is 116 and the badge ends at 165, leaving 6 pixels as on the other
        // side.
        const int x = rtl ? pictureRect.right() - 5 - w : pictureRect.left() + 6;
        const QRect badgeRect(x, pictureRect.top() + 6, w, h);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(badgeRect), h / 2.0, h / 2.0);
        p.fillPath(pill, QColor::fromRgba(tile.badgeColour));
        p.setFont(fonts.badge);
        p.setPen(QColor(Palette::kWhite));
        p.drawText(badgeRect, Qt::AlignCenter, fm.elidedText(tile.badge, Qt::ElideRight, w - 8));
    }

    // Name, then price at the start and stock at the end.
    const QRect textArea(rect.left() + pad + 2, pictureRect.bottom() + 6, rect.width() - 2 * pad - 4,
                         rect.bottom() - pictureRect.bottom() - 6 - pad);
    const QRect nameRect(textArea.left(), textArea.top(), textArea.width(), nameHeight);
    p.setFont(fonts.bold);
    p.setPen(QColor::fromRgba(AppColors::kText));
    paintName(p, nameRect, tile.name, nameMetrics);

    const QRect bottomRect(textArea.left(), nameRect.bottom() + 4, textArea.width(), bottomHeight);
    p.setFont(fonts.stock);
    p.setPen(QColor::fromRgba(AppColors::kHintGrey));
    p.drawText(bottomRect, Qt::AlignVCenter | Qt::AlignTrailing, tile.stock);
    p.setFont(fonts.bold);
    p.setPen(QColor::fromRgba(kPriceGreen));
    // Takes the stock's width off the end where the stock stands, the right one or, right to left,
    // the left one, so the two texts can't overlap.
    const QRect priceRect = bottomRect.adjusted(rtl ? tile.stockWidth : 0, 0, rtl ? 0 : -tile.stockWidth, 0);
    p.drawText(priceRect, Qt::AlignVCenter | Qt::AlignLeading, tile.price);
}

void PosProductGrid::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    if (m_opacity < 1.0) {
        // Fully faded out, nothing of the grid shows.
        if (m_opacity <= 0.0) return;
        // The opacity applies to the finished picture as a whole, so a tile's shadow and fill
        // don't show through its upper layers during the fade.
        p.setOpacity(m_opacity);
        p.drawPixmap(QPoint(0, 0), fadePicture());
        return;
    }
    paintContent(p, event->region());
}

// Draws either onto the viewport or into the fade picture. Scroll position and size come from the
// widget in both cases, so the two look alike.
void PosProductGrid::paintContent(QPainter& p, const QRegion& exposed) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setLayoutDirection(layoutDirection());
    if (m_products.isEmpty()) {
        paintEmpty(p);
        return;
    }
    const int columns = columnCount();
    const QSizeF size = tileSize();
    if (size.height() <= 0) return;
    const TileFonts fonts(font().families());
    const int scroll = verticalScrollBar()->value();
    // With 250 from one row's top to the next, a scroll of 600 and a viewport 700 high, rows 2 to
    // 5 are visited.
    const int firstRow = std::max(0, static_cast<int>(scroll / (size.height() + kSpacing)));
    const int lastRow = static_cast<int>((scroll + viewport()->height()) / (size.height() + kSpacing));
    // A toast sliding over the grid or a dialog closing above it uncovers a
    // strip of a tile or two at each frame: a whole screen of tiles drawn
    // for it took 7-17 ms.
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = 0; column < columns; ++column) {
            const int index = row * columns + column;
            // Indexes rise through both loops, so the first one past the list ends the painting.
            if (index >= m_products.size()) return;
            const QRect rect = tileRect(index);
            // The card's shadow and edge lie a little outside the tile.
            if (!exposed.intersects(rect.adjusted(-2, -2, 2, 3))) continue;
            paintTile(p, rect, m_products[index], index == m_pressed, fonts);
        }
}

// The check covers size and scale alone. Whatever else changes the grid's look has to call
// dropFadePicture, or the fade goes on showing the old state.
const QPixmap& PosProductGrid::fadePicture() {
    const qreal dpr = devicePixelRatioF();
    const QSize size = viewport()->size() * dpr;
    if (m_fadePicture.size() == size && m_fadePicture.devicePixelRatio() == dpr) return m_fadePicture;
    m_fadePicture = QPixmap(size);
    m_fadePicture.setDevicePixelRatio(dpr);
    m_fadePicture.fill(Qt::transparent);
    QPainter painter(&m_fadePicture);
    paintContent(painter, QRegion(viewport()->rect()));
    return m_fadePicture;
}

void PosProductGrid::paintEmpty(QPainter& p) {
    const QRect area = viewport()->rect();
    const QFont titleFont = AppTheme::makeFont(font().families(), 16, 700);
    const QFont subtitleFont = AppTheme::makeFont(font().families(), 13, 400);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int subtitleHeight = QFontMetrics(subtitleFont).height();
    // Half the shorter side, up to 96: an area 150 high gets an icon of 75.
    const int size = std::min(96, std::min(area.width(), area.height()) / 2);
    const int gap = 12;
    const int top = area.center().y() - (size + gap + titleHeight + 4 + subtitleHeight) / 2;
    KitIcon::inventory().paint(p, QRect(area.center().x() - size / 2, top, size, size), QColor(Palette::kSilver));
    const QRect titleRect(area.left() + 16, top + size + gap, area.width() - 32, titleHeight);
    p.setFont(titleFont);
    p.setPen(QColor(Palette::kSegmentText));
    p.drawText(titleRect, Qt::AlignCenter | Qt::TextSingleLine, emptyTitle());
    p.setFont(subtitleFont);
    p.setPen(QColor(Palette::kGrey));
    p.drawText(titleRect.translated(0, titleHeight + 4).adjusted(0, 0, 0, subtitleHeight - titleHeight),
               Qt::AlignCenter | Qt::TextSingleLine, emptySubtitle());
}

// Tile sizes follow the viewport, so pictures made for the old size would no longer be found and
// would just take up memory. The elided prices can stay, since their key includes the width.
void PosProductGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    m_scaled.clear();
    m_insides.clear();
    m_cards.clear();
    m_grounds.clear();
    updateScrollRange();
}

void PosProductGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int index = indexAt(event->position().toPoint());
    // An unsellable product is never recorded as pressed, so it gets neither the tint nor a tap on
    // release.
    m_pressed = index >= 0 && ProductBrowsing::isSellable(m_products[index]) ? index : -1;
    dropFadePicture();
    viewport()->update();
}

void PosProductGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The press is cleared before the callback runs, so the tile is already at rest whatever the
    // callback does to the grid. Releasing over another tile or a gap gives no tap.
    const int pressed = m_pressed;
    m_pressed = -1;
    dropFadePicture();
    viewport()->update();
    if (pressed < 0 || indexAt(event->position().toPoint()) != pressed) return;
    // A copy: the callback may replace the list.
    const Product product = m_products[pressed];
    if (m_onTap) m_onTap(product);
}

void PosProductGrid::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::LanguageChange || event->type() == QEvent::StyleChange) {
        // The grounds go too, because the font's height decides how tall the picture area is. The
        // cards stay: they hold no text and look the same in both directions.
        m_insides.clear();
        m_grounds.clear();
        m_texts = {};
        dropFadePicture();
        viewport()->update();
    }
}

bool PosProductGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // The viewport already has its new height here, so the range is brought up to date before
        // the end is checked: a taller window may need more products without any scrolling. The
        // base class then passes the event on to resizeEvent.
        updateScrollRange();
        checkNearEnd();
    }
    return QAbstractScrollArea::viewportEvent(event);
}
