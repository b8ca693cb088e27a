/*
 * Lays out and paints the products as a column of equally high cards, with a spinner row at the
 * end while more are loading. No card geometry is stored: rowRect() works a row's place out from
 * its index and the scroll position, and painting and the button rectangles start from it.
 * contentHeight() uses the same step from row to row, so the two must change together. Inside a
 * card everything is measured as if the page read left to right and then passed through placed()
 * for the actual direction.
 */
#include "features/products/ui/screen/products_grid_view.h"

#include "core/theme/palette.h"
#include "core/theme/app_theme.h"
#include "core/ui/components/kit_painting.h"
#include "core/utils/money.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

using namespace ProductsUi;
namespace Rules = ProductsScreenRules;
namespace Texts = ProductsScreenRules::Texts;

namespace {
constexpr int kSide = 6;  // room for the card's shadow
// The card's inner margin. The two buttons and the 8 px between them take 2 * 36 + 8 = 80 px;
// actionRect() and paintCard() both count on that sum.
constexpr int kPad = 14;
constexpr int kButton = 36;
}  // namespace

ProductsGridView::ProductsGridView(ProductListInputs inputs, QWidget* parent)
    : ProductListView(std::move(inputs), parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has to be called from this constructor and not from the base class's: the ranges depend on
    // contentHeight(), and during the base constructor this override is not yet in effect.
    updateScrollRanges();
}

// One gap on top and one after each card. Three cards give 10 + 3 * 94 = 292, and the spinner
// makes it 348, which is just where rowRect(3) ends: it starts at 292 and is 56 high.
int ProductsGridView::contentHeight() const {
    const int cards = productCount();
    int h = kGap + cards * (kCardHeight + kGap);
    if (showsSpinner()) h += kSpinnerHeight;
    return h;
}

// The row's place in the viewport, so it moves with the scroll bar and can lie outside the visible
// part. Row 2 starts at 10 + 2 * 94 = 198 in the content, and at 98 when scrolled by 100. An index
// outside the rows gives an empty rectangle; the spinner's index is valid while it is shown.
QRect ProductsGridView::rowRect(int index) const {
    if (index < 0 || index >= rowCount()) return {};
    const int y = kGap + index * (kCardHeight + kGap) - verticalScrollBar()->value();
    const int h = index < productCount() ? kCardHeight : kSpinnerHeight;
    return QRect(kSide, y, viewport()->width() - 2 * kSide, h);
}

QRect ProductsGridView::actionRect(int index, Action action) const {
    if (index < 0 || index >= productCount() || !showsActions()) return {};
    const QRect card = rowRect(index);
    // In a left-to-right card the buttons close the row: edit, then delete.
    const int x = card.width() - kPad - (action == Action::edit ? 2 * kButton + 8 : kButton);
    // Still relative to the card, because placed() works within the card's width; moving to the
    // viewport comes after it. In a card 600 wide, edit starts at 600 - 14 - 80 = 506 and delete
    // at 550, 8 px after edit ends, both 24 px from the top.
    const QRect local(x, (card.height() - kButton) / 2, kButton, kButton);
    return placed(local, card.width()).translated(card.topLeft());
}

QColor ProductsGridView::borderColor(int index) const {
    // The spinner row has no product, so its index yields an invalid colour like any other out of
    // range.
    if (index < 0 || index >= productCount()) return {};
    const Product& product = inputs().products[index];
    switch (Rules::cardBorder(product.quantity, product.minQuantity)) {
        case Rules::StockBorder::out:
            return AppTheme::withOpacity(kRed, 0.5);
        case Rules::StockBorder::low:
            return AppTheme::withOpacity(kAmber, 0.5);
        case Rules::StockBorder::plain:
            break;
    }
    return QColor::fromRgba(kBorder);
}

void ProductsGridView::paintRows(QPainter& p, int first, int last) {
    // A negative first row means there is nothing to paint.
    if (first < 0) return;
    for (int i = first; i <= last; ++i) {
        if (i < productCount()) {
            paintCard(p, i);
        } else {
            // The index after the last product is the spinner row; the 28 px circle is centred in
            // it.
            const QRect r = rowRect(i);
            KitPainting::paintSpinner(p, QRectF(r.center().x() - 14, r.center().y() - 14, 28, 28),
                                      QColor::fromRgba(kBrand), 3, spinnerPhase());
        }
    }
}

void ProductsGridView::paintCard(QPainter& p, int index) {
    const Product& product = inputs().products[index];
    const QRect card = rowRect(index);
    const bool hovered = hoveredRow() == index;

    // The shadow goes first so that the card's fill covers its inner part. Hovering makes it
    // darker and wider, the sign that the pointer is on this row.
    KitPainting::paintBoxShadow(p, QRectF(card), 12, Palette::withAlpha(Palette::kBlack, hovered ? 22 : 12),
                                hovered ? 10 : 6, 0, QPointF(0, 2));
    QPainterPath path;
    path.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(path, QColor(Palette::kWhite));
    p.setPen(QPen(borderColor(index), 1.2));
    p.drawPath(path);

    // Columns laid out as in a left-to-right card, then placed for the direction.
    const int w = card.width();
    const int actions = showsActions() ? 2 * kButton + 8 + 12 : 0;
    const int thumbX = kPad;
    const int textX = thumbX + kThumb + 14;
    // The width left after the fixed parts is shared 3 : 2 : 2. A card of 800 with buttons has 800
    // - 68 - 14 - 92 = 626 left: 268 for the name, 178 for the price and 180 for the quantity. The
    // last share is found by subtraction, so the pixels lost in rounding are not left over. In a
    // card too narrow for the fixed parts the shares are 0, not negative.
    const int flexible = std::max(0, w - textX - kPad - actions);
    const int nameW = flexible * 3 / 7;
    const int priceW = flexible * 2 / 7;
    const int qtyW = flexible - nameW - priceW;
    auto at = [&](int x, int y, int width, int height) {
        return placed(QRect(x, y, width, height), w).translated(card.topLeft());
    };
    // The side is already chosen for the direction here; AlignAbsolute keeps drawText() from
    // swapping left and right a second time.
    const Qt::Alignment start = Qt::AlignAbsolute | (rtl() ? Qt::AlignRight : Qt::AlignLeft);

    // Picture.
    const QRect thumb = at(thumbX, (kCardHeight - kThumb) / 2, kThumb, kThumb);
    const QPixmap pix = picture(product, kThumb);
    if (!pix.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(thumb), 8, 8);
        // Saved and restored around the picture, or the rounded clip would cut off everything
        // painted after it.
        p.save();
        p.setClipPath(clip);
        p.drawPixmap(thumb, pix);
        p.restore();
    } else {
        paintFoodPlaceholder(p, QRectF(thumb), 8);
    }

    // Name, category, code.
    const QFont nameFont = ProductsUi::font(15, 700);
    const QFont categoryFont = ProductsUi::font(12, 600);
    const QFont codeFont = ProductsUi::font(11, 400);
    const bool hasCategory = !product.category.isEmpty();
    const int nameH = QFontMetrics(nameFont).height();
    const int catH = hasCategory ? QFontMetrics(categoryFont).height() + 2 : 0;
    const int codeH = QFontMetrics(codeFont).height();
    // Centres the lines that are present. With heights 20, 16 and 14 the block starts at (84 - 20
    // - 18 - 14 - 2) / 2 = 15, where 18 is the category line with its 2 px gap; without a category
    // catH is 0 and it starts at 24.
    int y = (kCardHeight - nameH - catH - codeH - 2) / 2;
    const QString name = product.getNameForLocale(!english());
    QRect r = at(textX, y, nameW - 8, nameH);
    p.setFont(nameFont);
    p.setPen(QColor::fromRgba(kText));
    p.drawText(r, start | Qt::AlignVCenter, QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, r.width()));
    y += nameH + 2;
    if (hasCategory) {
        r = at(textX, y, nameW - 8, catH - 2);
        p.setFont(categoryFont);
        p.setPen(QColor::fromRgba(kGreen));
        p.drawText(r, start | Qt::AlignVCenter,
                   QFontMetrics(categoryFont).elidedText(product.category, Qt::ElideRight, r.width()));
        y += catH;
    }
    r = at(textX, y, nameW - 8, codeH);
    p.setFont(codeFont);
    p.setPen(QColor::fromRgba(AppColors::kHintGrey));
    p.drawText(r, start | Qt::AlignVCenter, product.barcode);

    // Sell price and status.
    const QFont captionFont = ProductsUi::font(12, 400);
    const QFont priceFont = ProductsUi::font(15, 700);
    const QFont chipFont = ProductsUi::font(12, 700);
    const int captionH = QFontMetrics(captionFont).height();
    const int lineH = std::max(QFontMetrics(priceFont).height(), 24);
    const int blockTop = (kCardHeight - captionH - 6 - lineH) / 2;
    // Draws the small heading of a column. The text starts 22 px in, after the 16 px icon and a 6
    // px gap, and its width is cut by 30 so that 8 px stay free before the next column.
    auto caption = [&](int x, int width, const KitIcon& icon, const QString& text) {
        const QRect iconRect = at(x, blockTop + (captionH - 16) / 2, 16, 16);
        icon.paint(p, QRectF(iconRect), QColor::fromRgba(kMuted));
        const QRect textRect = at(x + 22, blockTop, width - 30, captionH);
        p.setFont(captionFont);
        p.setPen(QColor::fromRgba(kMuted));
        p.drawText(textRect, start | Qt::AlignVCenter,
                   QFontMetrics(captionFont).elidedText(text, Qt::ElideRight, textRect.width()));
    };
    const int priceX = textX + nameW;
    caption(priceX, priceW, KitIcon::money(), pick(Texts::sellPrice()));
    const QString price = Money::format(product.price);
    // The 4 spare pixels keep a price that fits its column from being elided in its own rectangle.
    const int priceTextW = QFontMetrics(priceFont).horizontalAdvance(price) + 4;
    const int lineY = blockTop + captionH + 6;
    r = at(priceX, lineY, std::min(priceTextW, priceW - 8), lineH);
    p.setFont(priceFont);
    p.setPen(QColor::fromRgba(kGreen));
    p.drawText(r, start | Qt::AlignVCenter, QFontMetrics(priceFont).elidedText(price, Qt::ElideRight, r.width()));
    const QString status = statusTextOf(product);
    const int chipW = QFontMetrics(chipFont).horizontalAdvance(status) + 16;
    const int chipX = priceX + priceTextW + 8;
    // The chip is drawn whole or not at all. In a column of 178, a price taking 70 and a chip of
    // 76 end at 70 + 8 + 76 = 154, so it shows; a price taking 100 would bring the end to 184, and
    // it is left out. The card's border still marks low or missing stock then.
    if (chipX + chipW <= priceX + priceW)
        paintChip(p, at(chipX, lineY, chipW, lineH), status, statusColorOf(product), 0.1, 0, chipFont);

    // Quantity.
    const int qtyX = priceX + priceW;
    caption(qtyX, qtyW, KitIcon::inventory(), pick(Texts::quantity()));
    r = at(qtyX, lineY, qtyW - 8, lineH);
    p.setFont(priceFont);
    p.setPen(QColor::fromRgba(kText));
    p.drawText(r, start | Qt::AlignVCenter, QString::number(product.quantity));

    if (showsActions()) {
        // The rectangles come from actionRect(), so the buttons are painted exactly where that
        // method says they are.
        paintActionButton(p, actionRect(index, Action::edit), Action::edit, isHovered(index, Action::edit));
        paintActionButton(p, actionRect(index, Action::remove), Action::remove, isHovered(index, Action::remove));
    }
}
