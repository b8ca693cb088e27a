/*
 * Shows a table and guest picker over the till's window and passes the cashier's choices to a
 * TableGridModel. A tapped cell asks the model what to do: either the cells are redrawn, or a
 * sheet slides up over the picker to ask about the order that table holds. The sheet just reports
 * the answer by signal; the picker lowers it, tells the model and refreshes. With a host window,
 * the picker covers it and paints a grabbed, dimmed picture of it, so a change that alters the
 * cart has to be followed by a new grab.
 */
#include "features/sales/ui/table_status_grid.h"

#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/kit_painting.h"
#include "core/utils/money.h"
#include "core/ui/components/kit_icon.h"
#include "features/sales/ui/sales_ui_helpers.h"

#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace SalesUi;

namespace {

// An occupied cell fills this height exactly: 8 above, 22 for icon and number, a gap of 2, 16 for
// the total and 8 below. Change it together with the numbers in TableCell::paintEvent.
constexpr int kCellHeight = 56;
constexpr int kGridSpacing = 8;
constexpr int kCardRadius = 20;
constexpr int kWindowMargin = 16;  // the card never touches the window's edges
constexpr int kSheetMaxWidth = 560;
// Space at the top of the sheet's panel for the drag handle, which is painted from 10 to 15 px
// below the panel's edge.
constexpr int kHandleArea = 26;

// Blends channel by channel, alpha included: t = 0 gives a, t = 1 gives b.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(
        static_cast<float>(lerp(a.redF(), b.redF(), t)), static_cast<float>(lerp(a.greenF(), b.greenF(), t)),
        static_cast<float>(lerp(a.blueF(), b.blueF(), t)), static_cast<float>(lerp(a.alphaF(), b.alphaF(), t)));
}

QLabel* iconLabel(const KitIcon& icon, QRgb color, int size, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setPixmap(icon.toIcon(QColor::fromRgba(color), size).pixmap(size, size));
    l->setFixedSize(size, size);
    return l;
}

// A round-cornered tinted tile holding an icon: the title's and the sheet's emblem.
class IconBadge final : public QWidget {
public:
    IconBadge(const KitIcon& icon, QRgb tint, QRgb background, int size, QWidget* parent)
        : QWidget(parent), m_icon(icon), m_tint(tint), m_background(background) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_background));
        // Corner and inset grow with the badge, so both sizes in use look alike: 52 px gives a
        // radius of 15.6 and an inset of 11.44, 38 px gives 11.4 and 8.36.
        p.drawRoundedRect(QRectF(rect()), width() * 0.3, width() * 0.3);
        const double inset = width() * 0.22;
        m_icon.paint(p, QRectF(rect()).adjusted(inset, inset, -inset, -inset), QColor::fromRgba(m_tint));
    }

private:
    KitIcon m_icon;
    QRgb m_tint;
    QRgb m_background;
};

// The small box in front of each legend label, drawn like the cell it stands for.
class LegendSwatch final : public QWidget {
public:
    // Takes a finished Look instead of colours of its own, so a change in TableCell::lookOf
    // reaches the legend and the cells together.
    LegendSwatch(const TableCell::Look& look, QWidget* parent) : QWidget(parent), m_look(look) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen is drawn centred on its path. Moving the path in by half the border keeps the
        // whole stroke inside the widget: a 2 px border needs 1 px, a 1 px border half a pixel.
        const double inset = m_look.borderWidth / 2;
        const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        p.setPen(QPen(m_look.border, m_look.borderWidth));
        p.setBrush(m_look.fill);
        p.drawRoundedRect(r, 4, 4);
    }

private:
    TableCell::Look m_look;
};

// The white card of the dialog; its shadow is painted by the backdrop.
class CardSurface final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
        p.fillPath(path, QColor(Palette::kWhite));
    }
};

// A round step button of the guests row.
QToolButton* stepButton(const KitIcon& icon, const QString& name, QWidget* parent) {
    QToolButton* b = iconButton(icon, kBrand, 30, parent);
    b->setObjectName(name);
    b->setProperty("role", QStringLiteral("tableStep"));
    return b;
}

}  // namespace

// ---------------------------------------------------------------------------
// TableCell

TableCell::Look TableCell::lookOf(bool selected, bool occupied) {
    // Selected wins over occupied: the cashier must see which table the
    // order goes to, even when that table already holds one.
    if (selected) return {QColor::fromRgba(kGreen), QColor(Palette::kDeepEmerald), 2, QColor(Palette::kWhite)};
    if (occupied) return {QColor::fromRgba(kAmber), QColor(Palette::kDeepAmber), 1, QColor(Palette::kWhite)};
    // The thicker border belongs to the selected look alone, which is why the border width is
    // blended along with the colours when a cell changes state.
    return {QColor(Palette::kWhite), QColor(Palette::kTicketRule), 1, QColor(Palette::kSlateGrey)};
}

// Both ends of the blend start as the same look and the progress starts at 1, so a new cell
// appears settled instead of fading in.
TableCell::TableCell(const TableGridModel::Cell& cell, QWidget* parent)
    : Pressable(parent), m_cell(cell), m_progress(new AnimatedValue(1, kColourMs, QEasingCurve::OutCubic, this)) {
    m_from = m_to = lookOf(cell.selected, cell.occupied);
    setObjectName(QStringLiteral("tableCell%1").arg(cell.number));
    // The number is read from m_cell at the click, so it stays right after setCell has replaced
    // the cell.
    connect(this, &QAbstractButton::clicked, this, [this] { emit tapped(m_cell.number); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kCellHeight);
    setAttribute(Qt::WA_Hover);
    connect(m_progress, &AnimatedValue::changed, this, [this] { update(); });
}

// Takes new data for a cell already on show. A change of selected or occupied starts a fade; a
// change of the held total alone is just repainted with the new text.
void TableCell::setCell(const TableGridModel::Cell& cell) {
    const bool lookChanged = cell.selected != m_cell.selected || cell.occupied != m_cell.occupied;
    m_cell = cell;
    if (lookChanged) {
        // Start from what is on screen, so a change during a change stays smooth.
        m_from = current();
        // The order matters: current() blends from m_from, m_to and the progress, so the starting
        // look has to be taken before m_to is replaced and the progress goes back to 0. Otherwise
        // a cell caught halfway would jump before fading.
        m_to = lookOf(cell.selected, cell.occupied);
        m_progress->jumpTo(0);
        m_progress->animateTo(1);
    }
    update();
}

TableCell::Look TableCell::current() const {
    const double t = m_progress->value();
    if (t >= 1) return m_to;
    return {mix(m_from.fill, m_to.fill, t), mix(m_from.border, m_to.border, t),
            lerp(m_from.borderWidth, m_to.borderWidth, t), mix(m_from.content, m_to.content, t)};
}

bool TableCell::isAnimating() const { return m_progress->isRunning(); }

// Empty for a free table, whatever heldTotal contains.
QString TableCell::totalText() const { return m_cell.occupied ? Money::format(m_cell.heldTotal) : QString(); }

QSize TableCell::sizeHint() const { return {96, kCellHeight}; }

QSize TableCell::minimumSizeHint() const { return {64, kCellHeight}; }

void TableCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Look look = current();

    const double inset = look.borderWidth / 2;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QColor fill = look.fill;
    // Pressed is tested first, since a pressed cell is usually hovered too and should show the
    // darker of the two shades.
    if (isPressedDown()) fill = fill.darker(108);
    else if (isHovered()) fill = fill.darker(103);
    p.setPen(QPen(look.border, look.borderWidth));
    p.setBrush(fill);
    p.drawRoundedRect(r, 12, 12);

    // Icon and number side by side, the held total under them.
    const QFont numberFont = SalesUi::font(16, 700);
    const QString number = QString::number(m_cell.number);
    const int numberWidth = QFontMetrics(numberFont).horizontalAdvance(number);
    constexpr int kIcon = 20;
    constexpr int kGap = 6;
    const double rowWidth = kIcon + kGap + numberWidth;
    const double rowHeight = 22;
    const bool showsTotal = m_cell.occupied;
    // A free cell has no second line, so its row is centred: (56 - 22) / 2 = 17. An occupied one
    // starts at 8 to leave room for the total.
    const double rowTop = showsTotal ? 8 : (height() - rowHeight) / 2;
    const double rowLeft = (width() - rowWidth) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // QPainter does not mirror rectangles for right-to-left pages, so the two places are swapped
    // by hand. In a 96 px cell with an 18 px number the row is 44 wide and starts at 26: left to
    // right the icon is at 26 and the number at 52, right to left the number is at 26 and the icon
    // at 50.
    const QRectF iconRect(rtl ? rowLeft + rowWidth - kIcon : rowLeft, rowTop + (rowHeight - kIcon) / 2, kIcon, kIcon);
    const QRectF numberRect(rtl ? rowLeft : rowLeft + kIcon + kGap, rowTop, numberWidth, rowHeight);
    (m_cell.occupied ? KitIcon::tableFilled() : KitIcon::diningTable()).paint(p, iconRect, look.content);
    p.setPen(look.content);
    p.setFont(numberFont);
    p.drawText(numberRect, Qt::AlignCenter, number);

    if (showsTotal) {
        QColor totalColor = look.content;
        totalColor.setAlphaF(0.92f);
        p.setPen(totalColor);
        p.setFont(SalesUi::font(11, 600));
        const QRectF totalRect(4, rowTop + rowHeight + 2, width() - 8, 16);
        // A long amount is shortened with an ellipsis to the cell's width less 4 px on either
        // side, so it cannot run over the border or into the next cell.
        const QString text = p.fontMetrics().elidedText(totalText(), Qt::ElideRight, int(totalRect.width()));
        p.drawText(totalRect, Qt::AlignCenter, text);
    }
}

// ---------------------------------------------------------------------------
// OccupiedTableSheet

OccupiedTableSheet::OccupiedTableSheet(int table, const SavedOrder& order, QWidget* parent)
    : QWidget(parent), m_table(table), m_rise(new AnimatedValue(0, 240, QEasingCurve::OutCubic, this)) {
    // The sheet needs a parent: it covers the parent's whole area, follows its size and is deleted
    // with it. The order is read only here, to build the labels, so the caller's copy need not
    // outlive the constructor.
    setObjectName(QStringLiteral("occupiedTableSheet"));
    setFocusPolicy(Qt::NoFocus);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("occupiedSheetPanel"));
    auto* layout = new QVBoxLayout(m_panel);
    // The top margin of 32 px keeps the texts clear of the handle, which is painted by the sheet
    // and is unknown to this layout.
    layout->setContentsMargins(24, kHandleArea + 6, 24, 14);
    layout->setSpacing(16);

    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    head->addWidget(new IconBadge(KitIcon::tableFilled(), Palette::kDeepAmber, Palette::kAmberWash, 52, m_panel));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = label(pick(QStringLiteral("طاولة "), QStringLiteral("Table ")) + QString::number(table), 20, 800, kText,
                    m_panel);
    m_detail = label(QString::number(order.itemCount()) + pick(QStringLiteral(" صنف"), QStringLiteral(" items")) +
                         QStringLiteral("  •  ") + Money::format(order.grandTotal()),
                     14, 500, kMuted, m_panel);
    alignToStart(m_title);
    alignToStart(m_detail);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    head->addLayout(texts, 1);
    layout->addLayout(head);

    // One above the other: the long label of the second must not be cut.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    m_resume = new GradientIconButton(pick(QStringLiteral("استئناف الطلب"), QStringLiteral("Resume Order")),
                                      GradientIconButton::Variant::Warning, m_panel);
    m_resume->setObjectName(QStringLiteral("resumeOrder"));
    m_resume->setIcon(KitIcon::resume());
    m_newOrder = new GradientIconButton(
        pick(QStringLiteral("طلب جديد لنفس الطاولة"), QStringLiteral("New order for same table")),
        GradientIconButton::Variant::Secondary, m_panel);
    m_newOrder->setObjectName(QStringLiteral("newOrderForTable"));
    m_newOrder->setIcon(KitIcon::addCircle());
    for (GradientIconButton* b : {m_resume, m_newOrder}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setButtonHeight(50);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // The buttons report the choice and leave the sheet standing. Whoever receives the signal has
    // to call dismiss().
    m_resume->setOnPressed([this] { emit resumeChosen(m_table); });
    m_newOrder->setOnPressed([this] { emit newOrderChosen(m_table); });

    // Each step of the animation moves the panel. The m_dismissing test is needed because the
    // value is also 0 at the start of the rise; without it the sheet could delete itself before it
    // had come up.
    connect(m_rise, &AnimatedValue::changed, this, [this](double v) {
        place();
        if (m_dismissing && v <= 0) deleteLater();
    });
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    // Placed before it is shown: with the rise still at 0 the panel lies just below the lower
    // edge, so it does not flash at its resting place first.
    place();
    show();
    raise();
    m_rise->animateTo(1);
}

QRect OccupiedTableSheet::panelRect() const { return m_panel->geometry(); }

// Sets the panel from the rise and the drag together. In a sheet 720 wide and 600 high with a 240
// px panel, a rise of 0.5 gives y = 600 - 120 = 480, and a drag of 30 makes it 510; the width
// stops at 560, leaving 80 px on either side.
void OccupiedTableSheet::place() {
    const int w = qMin(width(), kSheetMaxWidth);
    const int h = qMin(m_panel->sizeHint().height(), height());
    const int y = height() - int(h * m_rise->value()) + int(m_dragOffset);
    m_panel->setGeometry((width() - w) / 2, y, w, h);
    update();
}

// May be called repeatedly; calls after the first do nothing. The sheet stays alive while it
// slides down and is deleted at the end. A drag offset is kept, so a pulled panel goes on down
// from where it was let go.
void OccupiedTableSheet::dismiss() {
    if (m_dismissing) return;
    m_dismissing = true;
    m_rise->setDuration(180);
    // Not yet risen, so there is nothing to slide and no further change to wait for.
    if (m_rise->value() <= 0) {
        deleteLater();
        return;
    }
    m_rise->animateTo(0);
}

void OccupiedTableSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The dimming follows the rise: alpha 35 halfway up, 70 when fully open, and back to 0 on the
    // way out.
    p.fillRect(rect(), Palette::withAlpha(Palette::kBlack, int(70 * m_rise->value())));
    const QRectF panel = panelRect();
    // Shadow, white surface and handle are painted here on the sheet, because the shadow falls
    // outside the panel and a child widget cannot paint beyond its own area. The panel lies on top
    // and carries the contents.
    KitPainting::paintBoxShadow(p, panel, 22, Palette::withAlpha(Palette::kBlack, 45), 24, 0, {0, -4});
    QPainterPath path;
    // Rounded at the top only: the bottom runs past the window's edge.
    path.addRoundedRect(panel.adjusted(0, 0, 0, 30), 22, 22);
    p.fillPath(path, QColor(Palette::kWhite));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Palette::kTicketRule));
    p.drawRoundedRect(QRectF(panel.center().x() - 22, panel.top() + 10, 44, 5), 2.5, 2.5);
}

// Presses on the panel's plain areas and labels arrive here too, since those widgets pass them on
// to their parent. The sheet keeps what it gets, even while sliding away, so a tap on the dimmed
// area closes the sheet and not the picker behind it.
void OccupiedTableSheet::mousePressEvent(QMouseEvent* event) {
    if (m_dismissing) return;
    const QPoint at = event->position().toPoint();
    if (!panelRect().contains(at)) {
        dismiss();
        return;
    }
    m_dragging = true;
    m_dragStartY = at.y();
}

void OccupiedTableSheet::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return;
    // Held at 0 or more, so the panel can be pulled down but not lifted off the lower edge.
    m_dragOffset = qMax(0.0, event->position().y() - m_dragStartY);
    place();
}

void OccupiedTableSheet::mouseReleaseEvent(QMouseEvent*) {
    if (!m_dragging) return;
    m_dragging = false;
    // Pulled down by a third of its height: put away; less springs back.
    if (m_dragOffset > m_panel->height() / 3.0) {
        // For a 240 px panel, a pull of 81 px closes it and one of exactly 80 does not.
        dismiss();
        return;
    }
    // Back to the resting place in one step; the rise is not animated again.
    m_dragOffset = 0;
    place();
}

// A child widget does not follow its parent's size by itself. The event is passed on, so the
// parent still handles its own resize.
bool OccupiedTableSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// TableStatusGrid

TableStatusGrid::TableStatusGrid(int guests, int tableNumber, TableGridModel::Callbacks callbacks,
                                 QMap<int, SavedOrder> occupiedTables, QWidget* host)
    : QDialog(host), m_model(tableNumber, guests, std::move(occupiedTables), std::move(callbacks)), m_host(host) {
    setObjectName(QStringLiteral("tableStatusGrid"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Over a window the picker paints a dimmed picture of that window
    // itself: a see-through window shows black where no compositor runs,
    // as on many store tills.
    if (!host) setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(pick(QStringLiteral("اختر الطاولة والضيوف"), QStringLiteral("Select Table & Guests")));
    setLayoutDirection(Localization::instance().layoutDirection());
    setFocusPolicy(Qt::StrongFocus);

    m_card = new CardSurface(this);
    m_card->setObjectName(QStringLiteral("tableGridCard"));
    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(20, 18, 20, 12);
    layout->setSpacing(10);

    // Title row.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(new IconBadge(KitIcon::diningTable(), kBrand, Palette::kChipSelected, 38, m_card));
    m_title = label(windowTitle(), 18, 800, kText, m_card);
    alignToStart(m_title);
    titleRow->addWidget(m_title, 1);
    m_close = iconButton(KitIcon::close(), kMuted, 20, m_card);
    m_close->setObjectName(QStringLiteral("closeTableGrid"));
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(m_close);
    layout->addLayout(titleRow);

    // Legend, grid and guests scroll together when the window is short.
    m_scroll = new QScrollArea(m_card);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scrollContent = new QWidget;
    m_scrollContent->setObjectName(QStringLiteral("tableGridContent"));
    m_scrollContent->setAutoFillBackground(false);
    auto* content = new QVBoxLayout(m_scrollContent);
    // Room for the 2 px borders and a little air before the scroll bar.
    content->setContentsMargins(2, 2, 2, 2);
    content->setSpacing(14);
    content->addWidget(buildLegend(m_scrollContent));
    content->addWidget(buildGrid(m_scrollContent));
    content->addWidget(buildGuests(m_scrollContent));
    content->addStretch(1);
    // The content has its layout and widgets by now, which QScrollArea expects before setWidget.
    // The scroll area takes ownership, hence no parent above.
    m_scroll->setWidget(m_scrollContent);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    // Confirm.
    m_confirm = new GradientIconButton(pick(QStringLiteral("تأكيد"), QStringLiteral("Confirm")),
                                       GradientIconButton::Variant::Primary, m_card);
    m_confirm->setObjectName(QStringLiteral("confirmTable"));
    m_confirm->setIcon(KitIcon::check());
    m_confirm->setButtonHeight(50);
    m_confirm->setFocusPolicy(Qt::NoFocus);
    // Hands over no choice: taps and guest steps have already gone to the model, so this just ends
    // the dialog as accepted.
    m_confirm->setOnPressed([this] { accept(); });
    layout->addWidget(m_confirm);

    // Last in the constructor on purpose: refreshGuests fills the count label, which was created
    // empty, and followHost measures the card, the scroll content and the confirm button, so these
    // must exist.
    refreshGuests();
    followHost();
    if (host) host->installEventFilter(this);
}

QWidget* TableStatusGrid::buildLegend(QWidget* parent) {
    auto* legend = new QWidget(parent);
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    const struct {
        bool selected;
        bool occupied;
        const char* en;
        const char* ar;
    } items[] = {
        {true, false, "Selected", "مختار"},
        {false, true, "Occupied", "مشغولة"},
        {false, false, "Available", "فارغة"},
    };
    // The rows name English first while pick takes the Arabic text first, hence the swapped
    // arguments. fromUtf8 is needed because the texts are plain char literals.
    for (const auto& item : items) {
        auto* one = new QHBoxLayout;
        one->setSpacing(7);
        one->addWidget(new LegendSwatch(TableCell::lookOf(item.selected, item.occupied), legend));
        QLabel* text = label(pick(QString::fromUtf8(item.ar), QString::fromUtf8(item.en)), 13, 500, kMuted, legend);
        m_legendLabels.append(text);
        one->addWidget(text);
        row->addLayout(one);
    }
    row->addStretch(1);
    return legend;
}

// Creates one cell for each entry of the model and keeps them in the same order. cell() and
// refreshCells() find a cell by its position, so the model has to list the tables from 1 upwards
// without gaps.
QWidget* TableStatusGrid::buildGrid(QWidget* parent) {
    auto* grid = new QWidget(parent);
    grid->setObjectName(QStringLiteral("tableGrid"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(kGridSpacing);
    layout->setVerticalSpacing(kGridSpacing);
    for (const TableGridModel::Cell& c : m_model.cells()) {
        auto* cell = new TableCell(c, grid);
        connect(cell, &TableCell::tapped, this, &TableStatusGrid::tapTable);
        // Table numbers start at 1, grid positions at 0. With five columns, for example, table 7
        // has index 6 and lands in the second row, second column.
        const int index = c.number - 1;
        layout->addWidget(cell, index / TableGridModel::kColumns, index % TableGridModel::kColumns);
        m_cells.append(cell);
    }
    for (int column = 0; column < TableGridModel::kColumns; ++column) layout->setColumnStretch(column, 1);
    return grid;
}

QWidget* TableStatusGrid::buildGuests(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("guestsRow"));
    box->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 8, 10, 8);
    row->setSpacing(10);
    row->addWidget(iconLabel(KitIcon::people(), kBrand, 22, box));
    m_guestsCaption =
        label(pick(QStringLiteral("عدد الضيوف"), QStringLiteral("Number of Guests")), 15, 600, kText, box);
    alignToStart(m_guestsCaption);
    row->addWidget(m_guestsCaption, 1);
    m_minus = stepButton(KitIcon::removeCircle(), QStringLiteral("removeGuest"), box);
    m_guestsLabel = label(QString(), 20, 800, kText, box);
    m_guestsLabel->setObjectName(QStringLiteral("guestsCount"));
    m_guestsLabel->setAlignment(Qt::AlignCenter);
    // Keeps the step buttons in place under the finger when the count goes from one digit to two.
    m_guestsLabel->setMinimumWidth(40);
    m_plus = stepButton(KitIcon::addCircle(), QStringLiteral("addGuest"), box);
    row->addWidget(m_minus);
    row->addWidget(m_guestsLabel);
    row->addWidget(m_plus);
    // The model decides whether the count may change. On a false answer the label stays as it is
    // and no new picture of the host is taken.
    connect(m_minus, &QToolButton::clicked, this, [this] {
        if (m_model.removeGuest()) refreshGuests();
    });
    connect(m_plus, &QToolButton::clicked, this, [this] {
        if (m_model.addGuest()) refreshGuests();
    });
    return box;
}

// Takes the table's number, not an index: 1 is the first cell, and a number outside the grid gives
// nullptr.
TableCell* TableStatusGrid::cell(int table) const {
    if (table < 1 || table > m_cells.size()) return nullptr;
    return m_cells[table - 1];
}

// Hands the model's whole state to the cells, since one tap can change two of them, the old choice
// and the new. setCell fades just those whose look differs. Cells are neither added nor removed
// here.
void TableStatusGrid::refreshCells() {
    const QList<TableGridModel::Cell> cells = m_model.cells();
    for (int i = 0; i < cells.size() && i < m_cells.size(); ++i) m_cells[i]->setCell(cells[i]);
    refreshBackdrop();
}

void TableStatusGrid::refreshGuests() {
    m_guestsLabel->setText(QString::number(m_model.guests()));
    refreshBackdrop();
}

void TableStatusGrid::refreshBackdrop() {
    // The choices change the cart behind the picker; the picture follows
    // once the cart has been redrawn.
    if (!m_host) return;
    // Once at the next turn of the loop, and again when the cart's rows have
    // finished sliding in.
    for (const int delay : {0, 450}) {
        // Tied to this picker, so a grab still waiting when the picker is deleted is dropped. The
        // host is tested again because it may have gone in the meantime. Calls are not merged:
        // each queues its own two grabs, and the newest picture replaces the last.
        QTimer::singleShot(delay, this, [this] {
            if (!m_host) return;
            m_backdrop = m_host->grab();
            update();
        });
    }
}

// Taps are ignored while a sheet is up, so two sheets cannot stand over each other. When the sheet
// is to be shown, the cells are left alone until the cashier has answered.
void TableStatusGrid::tapTable(int table) {
    if (occupiedSheet()) return;
    switch (m_model.tap(table)) {
        case TableGridModel::Tap::Selected:
            refreshCells();
            break;
        case TableGridModel::Tap::ShowOccupiedSheet:
            openSheet(table);
            break;
    }
}

void TableStatusGrid::openSheet(int table) {
    const std::optional<SavedOrder> held = m_model.heldOrderAt(table);
    // Without a held order there is nothing to resume, so no sheet opens and the tap has no
    // effect.
    if (!held) return;
    auto* sheet = new OccupiedTableSheet(table, *held, this);
    m_sheet = sheet;
    // The sheet goes away first; a callback may open a dialog of its own.
    connect(sheet, &OccupiedTableSheet::resumeChosen, this, [this, sheet](int n) {
        sheet->dismiss();
        // The sheet must not be touched from here on: if the callback opens a dialog with an event
        // loop of its own, the sheet can finish sliding and be deleted before this call returns.
        m_model.resumeOrderAt(n);
        refreshBackdrop();
    });
    connect(sheet, &OccupiedTableSheet::newOrderChosen, this, [this, sheet](int n) {
        sheet->dismiss();
        m_model.newOrderForTable(n);
        // Ends in refreshBackdrop as well, so the cart's picture is renewed along with the cells.
        refreshCells();
    });
}

// Lays the picker exactly over the host and takes a new picture of it. The picker is a window of
// its own, so it does not appear in that picture.
void TableStatusGrid::followHost() {
    if (m_host) {
        m_backdrop = m_host->grab();
        setGeometry(QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size()));
    } else {
        // Nothing to cover: the dialog is the card and room for its shadow.
        resize(kMaxWidth + 2 * kWindowMargin, kMaxHeight + 2 * kWindowMargin);
    }
    placeCard();
}

// Sizes the card by hand, as the dialog itself has no layout. A dialog of 800 by 600 leaves a room
// of 768 by 568; the card takes its natural height if that fits both the room and kMaxHeight, and
// is centred there.
void TableStatusGrid::placeCard() {
    const QRect room = rect().adjusted(kWindowMargin, kWindowMargin, -kWindowMargin, -kWindowMargin);
    auto* layout = static_cast<QVBoxLayout*>(m_card->layout());
    const QMargins margins = layout->contentsMargins();
    const int width = qBound(0, room.width(), kMaxWidth);
    const int contentWidth = width - margins.left() - margins.right();
    // Labels that wrap need more height on a narrow card, so the height is asked for at the real
    // width where the layout supports it.
    const int contentHeight = m_scrollContent->layout()->hasHeightForWidth()
                                  ? m_scrollContent->layout()->heightForWidth(contentWidth)
                                  : m_scrollContent->sizeHint().height();
    // Adds up the card's three rows, title, scroll area and confirm button, with the two gaps
    // between them. A row added to the card must be added here too, or the scroll area is squeezed
    // by its height.
    const int natural = margins.top() + margins.bottom() + layout->itemAt(0)->sizeHint().height() + contentHeight +
                        m_confirm->sizeHint().height() + 2 * layout->spacing();
    // When the height is cut, the scroll area gives way, being the row with the stretch; title and
    // confirm button stay in view.
    const int height = std::min({natural, int(kMaxHeight), qMax(0, room.height())});
    m_card->setGeometry(room.left() + (room.width() - width) / 2, room.top() + (room.height() - height) / 2, width,
                        height);
    update();
}

void TableStatusGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_host) {
        // Stretched to the dialog's area, so a picture taken at another size still covers it until
        // the next grab.
        if (!m_backdrop.isNull()) p.drawPixmap(rect(), m_backdrop);
        p.fillRect(rect(), Palette::withAlpha(Palette::kVeilNavy, 120));
    }
    KitPainting::paintBoxShadow(p, m_card->geometry(), kCardRadius, Palette::withAlpha(Palette::kBlack, 70), 32, 0,
                                {0, 10});
}

// Not reached by a press while the sheet is up, as the sheet covers the whole picker and keeps its
// presses.
void TableStatusGrid::mousePressEvent(QMouseEvent* event) {
    // A tap beside the card is a tap outside the dialog.
    if (event->button() == Qt::LeftButton && !m_card->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

// Handled before QDialog sees the key, because its own answer to Escape is to reject at once,
// sheet or not.
void TableStatusGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape puts the sheet away before it closes the picker.
        if (OccupiedTableSheet* sheet = occupiedSheet()) sheet->dismiss();
        else reject();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TableStatusGrid::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeCard();
}

// The host may have moved or been redrawn between construction and showing, so position and
// picture are taken again. The focus goes to the picker itself so that Escape arrives in
// keyPressEvent.
void TableStatusGrid::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    followHost();
    setFocus();
}

// WindowUnblocked comes when a modal dialog that was blocking this window closes, WindowActivate
// when the window becomes the active one again.
bool TableStatusGrid::event(QEvent* event) {
    // Back from a question the resume asked over the picker: the cart may have changed.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowUnblocked) refreshBackdrop();
    return QDialog::event(event);
}

bool TableStatusGrid::eventFilter(QObject* watched, QEvent* event) {
    // The picker is a separate window and would stay behind when the host moves or changes size.
    // The event is only watched, not swallowed, so the host still gets it.
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) followHost();
    return QDialog::eventFilter(watched, event);
}

// Opens the picker and returns at once; the outcome comes later through done: true for Confirm,
// false for the close button, Escape or a tap beside the card. A null context gives a picker
// without host or backdrop. The dialog deletes itself on closing, so the returned pointer must not
// be kept beyond that.
TableStatusGrid* showTableStatusGridDialog(QWidget* context, int guests, int tableNumber,
                                           std::function<void(int)> onGuestsChanged,
                                           std::function<void(const SavedOrder&)> onResume,
                                           std::function<void(int)> onTableSelected,
                                           QMap<int, SavedOrder> occupiedTables, std::function<void(bool)> done) {
    // Filled by position, in another order than the parameters above. The table and guest
    // callbacks have the same type, so swapping them would still compile and send guest counts to
    // the table handler.
    TableGridModel::Callbacks callbacks{std::move(onTableSelected), std::move(onGuestsChanged), std::move(onResume)};
    auto* dialog = new TableStatusGrid(guests, tableNumber, std::move(callbacks), std::move(occupiedTables),
                                       context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Shared with the handler so that done is called at most once, even if finished should be
    // emitted again.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, dialog, [answered, done = std::move(done)](int result) {
        if (*answered) return;
        *answered = true;
        if (done) done(result == QDialog::Accepted);
    });
    dialog->open();
    return dialog;
}
