/*
 * Draws and lays out the small building blocks of the analytics page: text helpers, a card
 * background, chips, buttons, a bar, a table of text and two containers that place their own
 * children. The painted controls keep their state in fields, and a size hint and its paint code
 * share one font function, so a change that alters the text's width has to call updateGeometry as
 * well as update. The containers compute their height from a width and repeat the same sums when
 * placing children, so measuring and placing have to stay in step. Layouts mirror by themselves in
 * right-to-left pages, but hand-painted and hand-placed parts are mirrored here.
 */
#include "features/analytics/ui/arp_widgets.h"

#include "core/theme/palette.h"
#include "core/theme/ui/style_role.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/settings_ui.h"
#include "core/ui/components/slim_scroll_bar.h"
#include "core/theme/responsive_helper.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayoutItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace ArpUi {

// Tested from the widest down with inclusive limits, so a width of exactly kWide is already
// desktop.
WidthClass widthClassFor(int windowWidth) {
    if (windowWidth >= Breakpoints::kWide) return WidthClass::desktop;
    if (windowWidth >= Breakpoints::kMedium) return WidthClass::tablet;
    return WidthClass::narrow;
}

int sideMargin(int windowWidth) {
    switch (widthClassFor(windowWidth)) {
        case WidthClass::desktop:
            return 32;
        case WidthClass::tablet:
            return 24;
        case WidthClass::narrow:
            break;
    }
    return 16;
}

// The walk starts at the widget itself, so the page gets its own width when it asks. Null gives 0,
// which callers then see as the narrowest class.
int pageWidthOf(const QWidget* widget) {
    if (!widget) return 0;
    // The classes describe the room the page's cards have: at 1024 px with
    // the side bar open that is 754 px, not the window's 1024.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("arpScreen")) return w->width();
    // For a widget that has no parent yet, window() is the widget itself, so this is its own width
    // until it is placed.
    return widget->window()->width();
}

QLabel* label(const QString& text, double pixelSize, int weight, const QColor& color, QWidget* parent) {
    return SettingsUi::label(text, pixelSize, weight, color, parent);
}

// The row comes back without a parent layout and the caller has to add it to one; the tile and the
// heading already belong to `parent`. The heading takes the stretch, so anything appended later
// ends up at the far end.
QHBoxLayout* cardHeader(const KitIcon& icon, const QColor& color, const QString& title, double titleSize,
                        QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* tile = new IconView(icon, 20, color, parent);
    tile->setTile(40, SettingsUi::faded(color, 0.12), 12);
    row->addWidget(tile);
    QLabel* heading = label(title, titleSize, 700, QColor::fromRgb(Palette::kText), parent);
    heading->setObjectName(QStringLiteral("cardTitle"));
    row->addWidget(heading, 1);
    return row;
}

QLabel* emptyText(const QString& text, QWidget* parent) {
    QLabel* empty = label(text, 14, 500, QColor::fromRgb(Palette::kMuted), parent);
    empty->setObjectName(QStringLiteral("emptyText"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(80);
    return empty;
}

// A widget without a layout or a hint of its own reports a height of -1. The minimum height is
// never below 0, so the result can be passed to resize as it is.
int heightAtWidth(const QWidget* widget, int width) {
    const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return std::max(height, widget->minimumHeight());
}

void showAtWidth(QWidget* widget, int width) {
    widget->resize(width, heightAtWidth(widget, width));
    widget->show();
}

// The area takes ownership of `content`. Its height is fixed once from the size hint of this
// moment, so the row has to be filled before the call; cells added later that make it higher would
// be cut off.
QWidget* sideways(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    // The content stretches to fill a wide area but is not pressed below its minimum size, and
    // that is what brings up the sideways scrolling.
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SlimScrollBar::applyHorizontal(area);
    StyleRole::set(area, "clear");
    area->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the automatic background of the content on.
    content->setAutoFillBackground(false);
    // As high as the row itself, plus the thin bar when it shows.
    area->setFixedHeight(content->sizeHint().height() + SlimScrollBar::kThickness + 2);
    return area;
}

}  // namespace ArpUi

// The sizes a grid takes from a plain, unwrapped label with a preferred size
// policy, and the place it gives it, so that the rows stand where their
// labels stood.
class ArpTextRows::Cell final : public QLayoutItem {
public:
    // The alignment goes to the text only and not to the base class, so the grid gives the cell
    // its whole place instead of a shrunken, aligned one.
    Cell(const QWidget* owner, QString text, QFont font, QColor ink, QMargins margins, Qt::Alignment alignment,
         int fixedWidth)
        : m_owner(owner),
          m_text(std::move(text)),
          m_font(std::move(font)),
          m_ink(ink),
          m_margins(margins),
          m_alignment(alignment | Qt::TextExpandTabs),
          m_fixedWidth(fixedWidth) {}

    // With a fixed width of 60 the answer is 60 whether the text needs 30 or 80: the upper bound
    // trims it and the lower one fills it up. Without a fixed width it is the size of the text and
    // its margins.
    QSize sizeHint() const override {
        measure();
        return m_hint.boundedTo(maximumSize()).expandedTo(QSize(m_fixedWidth, 0));
    }
    // Equal to the hint, so the minimum width the grid works out for itself covers the longest
    // text of a column.
    QSize minimumSize() const override {
        measure();
        QSize size = m_hint.boundedTo(maximumSize());
        if (m_fixedWidth > 0) size.setWidth(m_fixedWidth);
        return size;
    }
    QSize maximumSize() const override { return {m_fixedWidth > 0 ? m_fixedWidth : QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    // A cell with an empty text still counts: a grid skips items that call themselves empty, and
    // their column or row could close up.
    bool isEmpty() const override { return false; }
    // A fixed width of 60 in a place 100 wide takes the left 60. The rectangle is in the owner's
    // coordinates and serves both painting and cellRect.
    void setGeometry(const QRect& rect) override {
        m_rect = QRect(rect.topLeft(), rect.size().boundedTo(maximumSize()));
    }
    QRect geometry() const override { return m_rect; }
    // Only drops the cached size; the next size question measures again with the font the owner
    // has by then.
    void invalidate() override { m_measured = false; }

    const QString& text() const { return m_text; }

    void paint(QPainter& painter, QStyle* style, const QPalette& base, bool enabled) const {
        // The text itself decides its direction, not the page: an Arabic text aligned left in a
        // left-to-right page is drawn from the right.
        const Qt::LayoutDirection direction = m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        const int flags = QStyle::visualAlignment(direction, m_alignment) |
                          (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
        QPalette palette = base;
        // The style takes its pen from a palette role, so the ink goes into a copy of the palette.
        // Set without a group, it holds for the active, inactive and disabled states alike.
        palette.setColor(QPalette::WindowText, m_ink);
        painter.save();
        // A label draws inside itself only.
        painter.setClipRect(m_rect);
        painter.setFont(resolvedFont());
        style->drawItemText(&painter, m_rect.marginsRemoved(m_margins), flags, palette, enabled, m_text,
                            QPalette::WindowText);
        painter.restore();
    }

private:
    // Whatever the cell's font leaves unset comes from the owner's font. Measuring and painting
    // both go through here, so the text is drawn in the font its place was sized for.
    QFont resolvedFont() const { return m_font.resolve(m_owner->font()); }

    // Runs from the const size questions, which a grid asks many times in one layout, hence the
    // cache in mutable fields.
    void measure() const {
        if (m_measured) return;
        m_measured = true;
        const QFontMetrics metrics(resolvedFont());
        const Qt::LayoutDirection direction = m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        // Only the size of the bounds is used, and centring could do no more than move the text
        // inside the large box, so it is left out.
        const int flags = QStyle::visualAlignment(direction, m_alignment) & ~(Qt::AlignVCenter | Qt::AlignHCenter);
        const int marginsWide = m_margins.left() + m_margins.right();
        const int marginsHigh = m_margins.top() + m_margins.bottom();
        // Unwrapped, the width a label tries changes nothing but where the line would start.
        const int room = (m_fixedWidth > 0 ? m_fixedWidth : 2000) - marginsWide;
        const QRect bounds = metrics.boundingRect(0, 0, room, 2000, flags, m_text);
        // A text of 50 by 18 with margins of 8 at the sides and 4 above and below gives 66 by 26;
        // with a fixed width of 80 it gives 80 by 26.
        m_hint = QSize(bounds.width() + marginsWide, bounds.height() + marginsHigh).expandedTo(QSize(m_fixedWidth, 0));
    }

    // Not owned, and read only for its font; it has to outlive the cell.
    const QWidget* m_owner;
    QString m_text;
    QFont m_font;
    QColor m_ink;
    QMargins m_margins;
    Qt::Alignment m_alignment;
    int m_fixedWidth;
    // Empty until the grid has placed the cell, and an empty rectangle is never painted.
    QRect m_rect;
    mutable bool m_measured = false;
    mutable QSize m_hint;
};

ArpTextRows::ArpTextRows(QWidget* parent) : QWidget(parent) {}

// The widget must already have a QGridLayout as its layout: the constructor sets none, and the
// cast does not check.
void ArpTextRows::addCell(int row, int column, const QString& text, const QFont& font, const QColor& ink,
                          const QMargins& margins, Qt::Alignment alignment, int fixedWidth) {
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* cell = new Cell(this, text, font, ink, margins, alignment, fixedWidth);
    // The order of adding is the index cellRect takes and the order cellTexts returns, whatever
    // the row and column. Nothing here takes a cell out of the grid again, so these pointers stay
    // in step with its items.
    m_cells.append(cell);
    grid->addItem(cell, row, column);
}

QStringList ArpTextRows::cellTexts() const {
    QStringList texts;
    for (const Cell* cell : m_cells) texts << cell->text();
    return texts;
}

// An index out of range gives a null pointer from value() and so an empty rectangle. Before the
// first layout the rectangle is empty for a valid index too.
QRect ArpTextRows::cellRect(qsizetype index) const {
    return m_cells.value(index) ? m_cells[index]->geometry() : QRect();
}

// Cells that do not touch the exposed area are skipped, so a partial repaint costs only the texts
// in it.
void ArpTextRows::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const Cell* cell : m_cells)
        if (event->rect().intersects(cell->geometry())) cell->paint(painter, style(), palette(), isEnabled());
}

ArpPanel::ArpPanel(QWidget* parent) : QWidget(parent) {}

void ArpPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is smaller than the widget to leave its shadow room inside, with more below because
    // the shadow is shifted down by 2. A widget of 200 by 100 gets a card of 194 by 93, so
    // contents need margins that allow for it.
    const QRectF box = QRectF(rect()).adjusted(3, 2, -3, -5);
    KitPainting::paintBoxShadow(painter, box, 16, Palette::withAlpha(Palette::kBlack, 14), 8, 0, QPointF(0, 2));
    QPainterPath path;
    path.addRoundedRect(box, 16, 16);
    painter.fillPath(path, QColor(Palette::kWhite));
    painter.setPen(QPen(QColor::fromRgb(Palette::kBorder), 1));
    painter.drawPath(path);
}

// ---------------------------------------------------------------- chips

ArpChip::ArpChip(const QString& text, const KitIcon& icon, QWidget* parent) : Pressable(parent), m_icon(icon) {
    setText(text);
    setAccessibleName(text);
    setActionFocus(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // A chip keeps its label whole; a row too narrow for them scrolls instead.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The chosen label is bolder and so wider, which is why the layout is told as well as the painter.
void ArpChip::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    updateGeometry();
    update();
}

void ArpChip::setLabel(const QString& text) {
    setText(text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

QFont ArpChip::labelFont() const { return SettingsUi::font(13, m_selected ? 700 : 500); }

// The icon's 24 are 18 for itself and 6 of gap. A text 50 wide with an icon asks for 110: less 1
// of inset and 14 of padding on each side and the icon's 24, 56 are left, 6 more than the text
// needs.
QSize ArpChip::sizeHint() const {
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text());
    return {textWidth + 36 + (m_icon.isNull() ? 0 : 24), 36};
}

void ArpChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor brand = QColor::fromRgb(Palette::kBrand);
    const QRectF pill = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    // Being chosen wins over the hover colour, so a selected chip looks the same under the
    // pointer.
    painter.fillPath(path, m_selected ? brand : (isHovered() ? QColor(Palette::kMistGrey) : QColor(Palette::kWhite)));
    painter.setPen(QPen(m_selected ? brand : QColor::fromRgb(Palette::kBorder), hasFocusRing() ? 2 : 1));
    painter.drawPath(path);
    const QColor ink = m_selected ? QColor(Palette::kWhite) : QColor::fromRgb(Palette::kText);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF textRect = pill.adjusted(14, 0, -14, 0);
    if (!m_icon.isNull()) {
        // The icon stands where reading starts, and the text's rectangle gives up the same 24 on
        // that side.
        const double x = rtl ? pill.right() - 14 - 18 : pill.left() + 14;
        m_icon.paint(painter, QRectF(x, pill.center().y() - 9, 18, 18), m_selected ? ink : brand);
        if (rtl) textRect.setRight(textRect.right() - 24);
        else textRect.setLeft(textRect.left() + 24);
    }
    painter.setFont(labelFont());
    painter.setPen(ink);
    // The leading alignment follows the layout direction, so it needs no branch of its own; a
    // label longer than the room runs over instead of being cut.
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextDontClip, text());
}

namespace {

// The small round close button of a filter chip.
class ChipCloseButton final : public Pressable {
public:
    explicit ChipCloseButton(QWidget* parent) : Pressable(parent) {
        setFixedSize(20, 20);
        setActionFocus(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor brand = QColor::fromRgb(Palette::kBrand);
        painter.setPen(Qt::NoPen);
        // Keyboard focus looks the same as hovering, since the circle has no room for a ring of
        // its own.
        painter.setBrush(isHovered() || hasFocusRing() ? brand : SettingsUi::faded(brand, 0.18));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        KitIcon::close().paint(painter, QRectF(rect()).adjusted(5, 5, -5, -5),
                               isHovered() || hasFocusRing() ? QColor(Palette::kWhite) : brand);
    }
};

}  // namespace

// The chip does not remove itself: a click on the close button only emits removed(), and the
// receiver has to drop the filter and the chip.
ArpFilterChip::ArpFilterChip(const KitIcon& icon, const QString& text, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(new IconView(icon, 16, QColor::fromRgb(Palette::kBrand), this));
    m_label = ArpUi::label(text, 13, 600, QColor::fromRgb(Palette::kBrand), this);
    row->addWidget(m_label);
    m_close = new ChipCloseButton(this);
    // The button shows only a cross, so a screen reader is given the filter's text as its name.
    m_close->setAccessibleName(text);
    row->addWidget(m_close);
    connect(m_close, &QAbstractButton::clicked, this, &ArpFilterChip::removed);
}

QString ArpFilterChip::text() const { return m_label->text(); }

void ArpFilterChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the 1 px outline centred on this edge covers whole pixels and stays inside
    // the widget.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.fillPath(path, QColor::fromRgb(Palette::kChipSelected));
    painter.setPen(QPen(SettingsUi::faded(QColor::fromRgb(Palette::kBrand), 0.3), 1));
    painter.drawPath(path);
}

// ---------------------------------------------------------------- action buttons

ArpActionButton::ArpActionButton(const QString& text, const KitIcon& icon, const QColor& color, Look look,
                                 QWidget* parent)
    : Pressable(parent), m_icon(icon), m_color(color), m_look(look) {
    setText(text);
    setAccessibleName(text);
    setActionFocus(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The two looks differ in font size, padding and height, so the layout has to measure the button
// again.
void ArpActionButton::setLook(Look look) {
    if (m_look == look) return;
    m_look = look;
    updateGeometry();
    update();
}

QFont ArpActionButton::labelFont() const { return SettingsUi::font(m_look == Look::raised ? 13 : 12, 700); }

// These sums have to cover what paintEvent uses. A text 40 wide asks for 98 when raised: 2 of
// inset, 12 of padding, 18 of icon, 6 of gap and 12 of padding leave 48 for it. When tinted it
// asks for 84 and has 46.
QSize ArpActionButton::sizeHint() const {
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text());
    if (text().isEmpty()) return m_look == Look::raised ? QSize(44, 40) : QSize(36, 30);
    return m_look == Look::raised ? QSize(textWidth + 24 + 34, 40) : QSize(textWidth + 16 + 28, 30);
}

void ArpActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool raised = m_look == Look::raised;
    // The raised look keeps 3 px free at the bottom for its shadow, so icon and text are centred
    // on the box and not on the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, raised ? -3 : -1);
    const double radius = raised ? 10 : 8;
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    const QColor ground =
        raised ? (isHovered() ? m_color.darker(110) : m_color) : SettingsUi::faded(m_color, isHovered() ? 0.16 : 0.08);
    // A band at a time (see paintInBands): the shadow's layers and the
    // rounded ground are each enough spans to go to Qt's shared pool, and the
    // header's buttons are drawn in the turn that shows the page.
    KitPainting::paintInBands(painter, QRectF(rect()), [&] {
        if (raised) KitPainting::paintBoxShadow(painter, box, radius, SettingsUi::faded(m_color, 0.25), 6, 0, {0, 2});
        painter.fillPath(path, ground);
    });
    // Drawn after the ground, which would cover its inner half. On the raised look it is white, as
    // the button's own colour would not show on itself.
    if (hasFocusRing()) {
        painter.setPen(QPen(raised ? QColor(Palette::kWhite) : m_color, 2));
        painter.drawPath(path);
    }
    const QColor ink = raised ? QColor(Palette::kWhite) : m_color;
    const double iconSize = raised ? 18 : 14;
    const double pad = raised ? 12 : 8;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Without a text the icon stands in the middle; otherwise it goes to the side where reading
    // starts.
    const double iconX = text().isEmpty() ? box.center().x() - iconSize / 2
                         : rtl            ? box.right() - pad - iconSize
                                          : box.left() + pad;
    m_icon.paint(painter, QRectF(iconX, box.center().y() - iconSize / 2, iconSize, iconSize), ink);
    QRectF textRect = box.adjusted(pad, 0, -pad, 0);
    if (rtl) textRect.setRight(iconX - 6);
    else textRect.setLeft(iconX + iconSize + 6);
    painter.setFont(labelFont());
    painter.setPen(ink);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextDontClip, text());
}

// ---------------------------------------------------------------- bar

ArpBar::ArpBar(double fill, const QColor& color, const QColor& track, int height, QWidget* parent)
    : QWidget(parent), m_fill(std::clamp(fill, 0.0, 1.0)), m_color(color), m_track(track) {
    // The fill was clamped to 0 to 1 above, so the painted part stays within the track when a
    // share comes in over 1 or below 0.
    setFixedHeight(height);
    setMinimumWidth(40);
}

void ArpBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(rect());
    const double r = whole.height() / 2;
    QPainterPath track;
    track.addRoundedRect(whole, r, r);
    painter.fillPath(track, m_track);
    // Has to come before the minimum width below, which would give an empty bar a dot.
    if (m_fill <= 0) return;
    QRectF filled = whole;
    // At least as wide as high, so that both ends stay round: a bar of 100 by 8 filled to 0.03
    // shows 8 px, not 3. Small shares therefore look alike; fill() still gives the exact one.
    filled.setWidth(std::max(whole.height(), whole.width() * m_fill));
    if (layoutDirection() == Qt::RightToLeft) filled.moveRight(whole.right());
    QPainterPath bar;
    bar.addRoundedRect(filled, r, r);
    painter.fillPath(bar, m_color);
}

// ---------------------------------------------------------------- grid

ArpGrid::ArpGrid(Columns columns, Ratio ratio, int spacing, QWidget* parent)
    : QWidget(parent), m_columns(std::move(columns)), m_ratio(std::move(ratio)), m_spacing(spacing) {
    // The height is fixed but depends on the width, so a layout asks heightForWidth instead of
    // stretching the grid.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ArpGrid::addCard(QWidget* card) {
    // Qt hides a widget when its parent is set, so this is done only when needed; relayout shows
    // the card again.
    if (card->parentWidget() != this) card->setParent(this);
    m_cards.append(card);
    relayout();
    updateGeometry();
}

namespace {

// Kept as a fraction so that rounding does not add up over a row. At 501 wide with 3 columns and
// gaps of 16 a card is 156.33: the third starts at 344.67, rounded to 345, and with its 156 ends
// exactly at 501.
double gridCardWidth(int width, int columns, int spacing) {
    return (width - (columns - 1) * spacing) / static_cast<double>(columns);
}

}  // namespace

// Has to give the same columns and card height as relayout, or the cards would not fit the height
// the layout grants. At 1000 wide with 3 columns, gaps of 20 and a ratio of 1.6, cards are 320 by
// 200, and 7 of them make 3 rows: 640. The ratio must be above 0.
int ArpGrid::heightForWidth(int width) const {
    const int columns = std::max(1, m_columns(this, width));
    const int cardHeight = static_cast<int>(std::round(gridCardWidth(width, columns, m_spacing) / m_ratio(columns)));
    const int rows = (static_cast<int>(m_cards.size()) + columns - 1) / columns;
    // With no cards the formula would give minus one gap, hence the separate 0.
    return rows == 0 ? 0 : rows * cardHeight + (rows - 1) * m_spacing;
}

// Places all cards for the present width and records the column count that columnCount and
// cardRatio report, so those two are only as fresh as the last call.
void ArpGrid::relayout() {
    const int w = width();
    const int columns = std::max(1, m_columns(this, w));
    const bool columnsChanged = columns != m_columnCount;
    m_columnCount = columns;
    const double cardWidth = gridCardWidth(w, columns, m_spacing);
    const int cardHeight = static_cast<int>(std::round(cardWidth / m_ratio(columns)));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        int x = static_cast<int>(std::round(column * (cardWidth + m_spacing)));
        // Mirrored within the grid: the first column ends at the right edge.
        if (rtl) x = w - x - static_cast<int>(std::round(cardWidth));
        m_cards[i]->setGeometry(x, row * (cardHeight + m_spacing), static_cast<int>(std::round(cardWidth)), cardHeight);
        // Shown only once it has its geometry, so a new card does not appear at an old size. A
        // card hidden from outside comes back at the next relayout.
        m_cards[i]->show();
    }
    // The page's width, not the grid's, may choose the columns: a change of
    // them is a change of the height for every width.
    if (columnsChanged || heightForWidth(w) != height()) updateGeometry();
}

void ArpGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Neither event has to bring a resize: the column choice can change at the same width while the
// grid is hidden, and a new direction mirrors the cards in place.
bool ArpGrid::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::LayoutDirectionChange) relayout();
    return QWidget::event(event);
}

// ---------------------------------------------------------------- wrapping row

ArpWrapRow::ArpWrapRow(int gap, QWidget* parent) : QWidget(parent), m_gap(gap) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Setting the parent hides the widget, so it has to be shown again. The row owns it from here on.
void ArpWrapRow::add(QWidget* widget) {
    widget->setParent(this);
    widget->show();
    m_items.append(widget);
    relayout();
}

// Deleted later, so a row can be cleared from a signal of one of its own items. They leave the
// list at once, and the row shrinks to a height of 0 without waiting for them.
void ArpWrapRow::clear() {
    for (QWidget* item : m_items) item->deleteLater();
    m_items.clear();
    relayout();
}

// The 600 is only a wish for the width; the height is the one for the width the row has now.
QSize ArpWrapRow::sizeHint() const { return {600, flow(std::max(width(), 1), false)}; }

void ArpWrapRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void ArpWrapRow::relayout() {
    const int height = flow(width(), true);
    // Fixing the height resizes the row, which calls relayout again; that pass finds the same
    // height and stops here. The minimum is checked too, because a height that merely happens to
    // match is not yet fixed.
    if (height != this->height() || minimumHeight() != height) setFixedHeight(height);
}

// One walk both measures and places, so heightForWidth and relayout cannot disagree. At 200 wide
// with a gap of 8, items of 90, 90 and 60, each 30 high, put the first two side by side; the third
// would reach 256 and wraps to y = 38, for a height of 68.
int ArpWrapRow::flow(int width, bool apply) const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = 0, y = 0, rowHeight = 0;
    for (QWidget* item : m_items) {
        // A missing hint is -1, and the minimum size lifts it to 0 or more.
        const QSize size = item->sizeHint().expandedTo(item->minimumSize());
        // An item wider than the whole row stays at its start and runs over; without the test on x
        // it would leave an empty row above it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (apply) item->setGeometry(rtl ? width - x - size.width() : x, y, size.width(), size.height());
        x += size.width() + m_gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    // The last row has no gap below it, and a row without items gives 0.
    return y + rowHeight;
}
