/*
 * Lays out and paints the product list as a table. Every rectangle is worked out anew from the
 * viewport's width and the scroll bars, so no stored layout can go stale. Column widths lead to
 * column rectangles, these to the heading and the rows, and a column crossed with a row gives a
 * cell. Painting and the button rectangles both start from those cells, so a change to the widths
 * or to the mirroring moves them together.
 */
#include "features/products/ui/screen/products_table_view.h"

#include "core/theme/palette.h"
#include "core/theme/app_theme.h"
#include "core/ui/components/kit_painting.h"
#include "core/utils/money.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <numeric>

using namespace ProductsUi;
namespace Texts = ProductsScreenRules::Texts;

namespace {
constexpr int kCellPad = 16;
constexpr int kButton = 34;
// The narrowest width of each column; a wider view shares the rest out.
constexpr int kBaseWidths[] = {250, 160, 150, 120, 100, 130, 112};
}  // namespace

// The ranges are set here because virtual calls made while the base class is being built would not
// reach this class's contentWidth and contentHeight.
ProductsTableView::ProductsTableView(ProductListInputs inputs, QWidget* parent)
    : ProductListView(std::move(inputs), parent) {
    updateScrollRanges();
}

QStringList ProductsTableView::headings() const {
    QStringList list{pick(Texts::columnName()),  pick(Texts::columnBarcode()),  pick(Texts::columnCategory()),
                     pick(Texts::columnPrice()), pick(Texts::columnQuantity()), pick(Texts::columnStatus())};
    if (showsActions()) list << pick(Texts::columnActions());
    return list;
}

// Shares the spare room in proportion to the base widths. With seven columns the base is 1022; a
// viewport of 1122 leaves 100 to share, so the name column gets 100 * 250 / 1022 = 24. In a
// narrower viewport the base widths stand and the table is wider than its view.
QList<int> ProductsTableView::columnWidths() const {
    const int count = showsActions() ? 7 : 6;
    QList<int> widths;
    for (int i = 0; i < count; ++i) widths << kBaseWidths[i];
    const int base = std::accumulate(widths.cbegin(), widths.cend(), 0);
    const int room = viewport()->width();
    if (room > base) {
        int given = 0;
        for (int i = 0; i < count; ++i) {
            const int extra = (room - base) * widths[i] / base;
            widths[i] += extra;
            given += extra;
        }
        // Whole-number division drops fractions, so the shares can fall short of the room. In the
        // example they add up to 95, and the name column takes the other 5, which makes the table
        // end exactly at the view's edge.
        widths[0] += room - base - given;
    }
    return widths;
}

int ProductsTableView::tableWidth() const {
    const QList<int> widths = columnWidths();
    return std::accumulate(widths.cbegin(), widths.cend(), 0);
}

int ProductsTableView::contentWidth() const { return tableWidth(); }

int ProductsTableView::contentHeight() const { return kHeadingHeight + rowCount() * kRowHeight; }

// The rectangle runs the full height of the content, heading included; an unknown column gives an
// empty one.
QRect ProductsTableView::columnRect(int column) const {
    const QList<int> widths = columnWidths();
    if (column < 0 || column >= widths.size()) return {};
    int x = 0;
    for (int i = 0; i < column; ++i) x += widths[i];
    const int total = tableWidth();
    const int offset = horizontalScrollBar()->value();
    const int y = -verticalScrollBar()->value();
    if (!rtl()) return QRect(x - offset, y, widths[column], contentHeight());
    // Right to left the first column stands at the right edge of the table,
    // and the table's right edge at the view's right edge before scrolling.
    const int mirroredX = total - x - widths[column];
    // With a table of 1022 in a view of 800, column 0 has a mirrored x of 772. Unscrolled it
    // starts at 772 - 222 = 550 and ends at the view's right edge. Scrolled by 222, the last
    // column starts at 0, so a growing scroll value uncovers the columns to the left.
    return QRect(mirroredX - (total - viewport()->width()) + offset, y, widths[column], contentHeight());
}

// Right to left the last column is the leftmost one, hence the smaller of the two left edges. The
// heading moves with the vertical scroll and doesn't stay at the top.
QRect ProductsTableView::headingRect() const {
    const QRect first = columnRect(0);
    const QRect last = columnRect(static_cast<int>(columnWidths().size()) - 1);
    return QRect(std::min(first.left(), last.left()), -verticalScrollBar()->value(), tableWidth(), kHeadingHeight);
}

// QRect::bottom() is the last pixel inside the heading, so the rows start one below it:
// unscrolled, row 0 is at 52 and row 2 at 172. Rows after the last product, which show a spinner,
// have a rectangle too.
QRect ProductsTableView::rowRect(int index) const {
    if (index < 0 || index >= rowCount()) return {};
    const QRect heading = headingRect();
    return QRect(heading.left(), heading.bottom() + 1 + index * kRowHeight, heading.width(), kRowHeight);
}

QRect ProductsTableView::cell(int row, int column) const {
    const QRect c = columnRect(column);
    const QRect r = rowRect(row);
    return QRect(c.left(), r.top(), c.width(), r.height());
}

// Tested against productCount and not rowCount, so a spinner row has no buttons. Column 6 exists
// only while the actions are shown. Inside the cell, edit starts at 16 and delete at 16 + 34 + 8 =
// 58, ending at 92 of the column's base width of 112.
QRect ProductsTableView::actionRect(int index, Action action) const {
    if (index < 0 || index >= productCount() || !showsActions()) return {};
    const QRect c = cell(index, 6);
    const QRect local(kCellPad + (action == Action::edit ? 0 : kButton + 8), (kRowHeight - kButton) / 2, kButton,
                      kButton);
    return placed(local, c.width()).translated(c.topLeft());
}

void ProductsTableView::paintRows(QPainter& p, int first, int last) {
    const QRect heading = headingRect();
    // The heading is painted before the test of first, so it shows even when there are no rows to
    // paint.
    if (heading.bottom() >= 0) paintHeading(p);
    if (first < 0) return;
    for (int i = first; i <= last; ++i) {
        if (i < productCount()) {
            paintRow(p, i);
        } else {
            // An index past the products is a loading row: just a spinner at the cell's reading
            // start.
            const QRect c = cell(i, 0);
            const int x = rtl() ? c.right() - kCellPad - 24 : c.left() + kCellPad;
            KitPainting::paintSpinner(p, QRectF(x, c.center().y() - 12, 24, 24), QColor::fromRgba(kBrand), 3,
                                      spinnerPhase());
        }
    }
}

void ProductsTableView::paintHeading(QPainter& p) {
    const QRect heading = headingRect();
    p.fillRect(heading, AppTheme::withOpacity(kGreen, 0.10));
    const QFont headFont = ProductsUi::font(13, 700);
    p.setFont(headFont);
    p.setPen(QColor::fromRgba(kBrand));
    // The side is already chosen from rtl() here; AlignAbsolute keeps Qt from swapping left and
    // right a second time.
    const Qt::Alignment start = Qt::AlignAbsolute | (rtl() ? Qt::AlignRight : Qt::AlignLeft);
    const QStringList titles = headings();
    for (int i = 0; i < titles.size(); ++i) {
        const QRect c = columnRect(i);
        const QRect text(c.left() + kCellPad, heading.top(), c.width() - 2 * kCellPad, kHeadingHeight);
        p.drawText(text, start | Qt::AlignVCenter,
                   QFontMetrics(headFont).elidedText(titles[i], Qt::ElideRight, text.width()));
    }
    p.fillRect(QRect(heading.left(), heading.bottom(), heading.width(), 1), AppTheme::withOpacity(kGreen, 0.25));
}

void ProductsTableView::paintRow(QPainter& p, int index) {
    const Product& product = inputs().products[index];
    const QRect row = rowRect(index);
    // The hover tint goes first so that the rule and the cell contents are drawn over it.
    if (hoveredRow() == index) p.fillRect(row, AppTheme::withOpacity(kGreen, 0.05));
    p.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), QColor(Palette::kTableRule));
    const Qt::Alignment start = Qt::AlignAbsolute | (rtl() ? Qt::AlignRight : Qt::AlignLeft);
    auto inner = [&](int column) {
        const QRect c = cell(index, column);
        return QRect(c.left() + kCellPad, c.top(), c.width() - 2 * kCellPad, c.height());
    };

    // Picture and name.
    QRect c = inner(0);
    const QRect thumb = placed(QRect(0, (kRowHeight - kThumb) / 2, kThumb, kThumb), c.width()).translated(c.topLeft());
    const QPixmap pix = picture(product, kThumb);
    if (!pix.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(thumb), 6, 6);
        // The rounded clip must end with the picture, or the rest of the row would be cut to the
        // thumbnail's shape.
        p.save();
        p.setClipPath(clip);
        p.drawPixmap(thumb, pix);
        p.restore();
    } else {
        paintFoodPlaceholder(p, QRectF(thumb), 6);
    }
    const QFont nameFont = ProductsUi::font(14, 700);
    // At the base width of 250 the padded cell has 218, which leaves 174 beside the picture, so
    // the name is held to kNameMax, 160.
    const int nameW = std::min(kNameMax, c.width() - kThumb - 12);
    const QRect name = placed(QRect(kThumb + 12, 0, nameW, kRowHeight), c.width()).translated(c.topLeft());
    p.setFont(nameFont);
    p.setPen(QColor::fromRgba(kText));
    p.drawText(name, start | Qt::AlignVCenter,
               QFontMetrics(nameFont).elidedText(product.getNameForLocale(!english()), Qt::ElideRight, nameW));

    const QFont cellFont = ProductsUi::font(13, 400);
    auto text = [&](int column, const QString& value, QRgb color, const QFont& f) {
        const QRect r = inner(column);
        p.setFont(f);
        p.setPen(QColor::fromRgba(color));
        p.drawText(r, start | Qt::AlignVCenter, QFontMetrics(f).elidedText(value, Qt::ElideRight, r.width()));
    };
    text(1, product.barcode, kMuted, cellFont);

    // The category chip shows even when the product has none.
    const QFont chipFont = ProductsUi::font(12, 600);
    c = inner(2);
    // An empty category gives 0 + 20, raised to 36; a text 60 wide gives 80. The padded cell is
    // the upper limit, so a long category can't run into the next column.
    const int catW = std::min(c.width(), std::max(36, QFontMetrics(chipFont).horizontalAdvance(product.category) + 20));
    paintChip(p, placed(QRect(0, (kRowHeight - 26) / 2, catW, 26), c.width()).translated(c.topLeft()), product.category,
              QColor::fromRgba(kBrand), 0.08, 0, chipFont);
    p.setPen(Qt::NoPen);

    text(3, Money::format(product.price), kText, ProductsUi::font(13, 600));
    text(4, QString::number(product.quantity), kText, cellFont);

    c = inner(5);
    const QString status = statusTextOf(product);
    const int statusW = std::min(c.width(), QFontMetrics(chipFont).horizontalAdvance(status) + 22);
    paintChip(p, placed(QRect(0, (kRowHeight - 26) / 2, statusW, 26), c.width()).translated(c.topLeft()), status,
              statusColorOf(product), 0.10, 0.30, chipFont);

    if (showsActions()) {
        paintActionButton(p, actionRect(index, Action::edit), Action::edit, isHovered(index, Action::edit));
        paintActionButton(p, actionRect(index, Action::remove), Action::remove, isHovered(index, Action::remove));
    }
}
