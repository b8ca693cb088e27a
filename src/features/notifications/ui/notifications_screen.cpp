/*
 * Shows the stock alerts as counters, a filter bar and a scrolling list of cards, and passes
 * clicks on to the cubit. Data runs one way: a state change reaches the screen's rebuild, which
 * picks the loading, page or error view and, for a loaded list, makes the three sections anew from
 * the cubit. The widgets hold copies of what they show and report clicks through callbacks,
 * leaving the cubit to change the data. The two bars and the cards also rearrange themselves when
 * a resize takes them across a width limit.
 */
#include "features/notifications/ui/notifications_screen.h"

#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/ui/components/empty_state.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/screen_header.h"
#include "core/ui/components/section_card.h"
#include "features/auth/state/user_cubit.h"
#include "core/ui/components/kit_icon.h"
#include "features/notifications/state/notifications_cubit.h"
#include "core/ui/components/kit_icon.h"
#include "features/stock/ui/stock_ui.h"
#include "features/stock/ui/stock_widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace StockUi;

namespace {

QRgb priorityColor(NotifyPriority priority) { return priority == NotifyPriority::high ? kRed : kAmber; }

// The button shows only an icon, so the tooltip carries its wording, and the object name tells it
// apart from the other buttons on the same card.
QToolButton* roundButton(const KitIcon& icon, QRgb color, const QString& tip, const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon.toIcon(QColor::fromRgba(color), 20));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 6px; }"
                       "QToolButton:hover { background: rgba(0, 0, 0, 0.06); }"));
    return b;
}

QLabel* metaChip(const KitIcon& icon, const QString& text, bool compact, QWidget* parent) {
    auto* chip = new QLabel(parent);
    const int size = compact ? 12 : 14;
    // An icon and its text in one rich label keeps the chip a single pill.
    const QByteArray svg = icon.svg(QColor::fromRgba(kMuted)).toBase64();
    // The text is escaped because the label reads it as HTML; a code such as A<B would otherwise
    // lose its end. It is also the last argument put in, so a percent sign followed by a digit
    // inside it is not taken for a placeholder.
    chip->setTextFormat(Qt::RichText);
    chip->setText(QStringLiteral("<img src=\"data:image/svg+xml;base64,%1\" width=\"%2\" height=\"%2\"/>%3")
                      .arg(QString::fromLatin1(svg))
                      .arg(size)
                      .arg(text.isEmpty() ? QString() : QStringLiteral("&nbsp;") + text.toHtmlEscaped()));
    chip->setFont(font(compact ? 11 : 12));
    // The label's own text is markup with an embedded image, so the plain text is kept here for
    // chipTexts to read back.
    chip->setProperty("chipText", text);
    chip->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: rgba(255, 255, 255, 0.75); border: 1px solid %2;"
                       " border-radius: 10px; padding: %3; }")
            .arg(css(kMuted), css(kBorder), compact ? QStringLiteral("1px 7px") : QStringLiteral("3px 9px")));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

QLabel* badge(const QString& text, QRgb color, bool compact, QWidget* parent) {
    QLabel* b = pill(text, color, parent, compact ? 10 : 11);
    b->setObjectName(QStringLiteral("priorityBadge"));
    return b;
}

}  // namespace

// ---- SummaryCard ----

SummaryCard::SummaryCard(const QString& label, int count, const KitIcon& icon, QRgb accent, QWidget* parent)
    : QWidget(parent), m_label(label), m_count(count), m_icon(icon), m_accent(accent) {
    // The height is pinned to the hint, so a layout can stretch the card sideways only.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

// The hint depends on the compact flag, so the flag is set first and the fixed height is then
// taken again: 56 when compact, 76 otherwise.
void SummaryCard::setCompact(bool compact) {
    m_compact = compact;
    setFixedHeight(sizeHint().height());
    update();
}

QSize SummaryCard::sizeHint() const { return {200, m_compact ? 56 : 76}; }

void SummaryCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel is taken off each side so that the one-pixel outline falls on whole pixels and
    // is not cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor accent = QColor::fromRgba(m_accent);
    painter.setBrush(tint(m_accent, 0.08));
    painter.setPen(QPen(tint(m_accent, 0.25), 1));
    painter.drawRoundedRect(r, 14, 14);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double pad = m_compact ? 12 : 18;
    const double iconSize = m_compact ? 20 : 26;
    const double circle = m_compact ? 36 : 48;
    // Boxes are worked out for left-to-right and mirrored about the card's middle when needed. On
    // a card 200 wide, r runs from 0.5 to 199.5, so an icon box from 18.5 to 44.5 moves to a left
    // edge of 200 - 44.5 = 155.5.
    auto place = [&](QRectF box) {
        if (rtl) box.moveLeft(r.left() + r.right() - box.right());
        return box;
    };
    const QRectF icon = place(QRectF(r.left() + pad, r.center().y() - iconSize / 2, iconSize, iconSize));
    m_icon.paint(painter, icon, accent);
    painter.setPen(accent);
    painter.setFont(StockUi::font(m_compact ? 14 : 16, 700));
    // The label gets what remains between the icon and the count disc: both pads, the icon, the
    // disc and a gap of 10 on either side of the label are taken off the width.
    const QRectF labelBox = place(
        QRectF(r.left() + pad + iconSize + 10, r.top(), r.width() - 2 * pad - iconSize - circle - 20, r.height()));
    // The side is already chosen by hand from the direction. AlignAbsolute stops Qt from swapping
    // left and right a second time in a right-to-left layout.
    painter.drawText(labelBox, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_label);
    const QRectF disc = place(QRectF(r.right() - pad - circle, r.center().y() - circle / 2, circle, circle));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Palette::kWhite));
    painter.drawEllipse(disc);
    painter.setPen(accent);
    painter.setFont(StockUi::font(m_compact ? 15 : 19, 800));
    painter.drawText(disc, Qt::AlignCenter, QString::number(m_count));
}

// ---- SummaryRow ----

SummaryRow::SummaryRow(int read, int urgent, int unread, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("summaryRow"));
    // The order matters: arrange places these by index, and the third one, unread, is the card
    // that gets a line to itself in the middle arrangement.
    m_cards << new SummaryCard(pick(QStringLiteral("مقروءة"), QStringLiteral("Read")), read, KitIcon::doneAll(), kGreen,
                               this)
            << new SummaryCard(pick(QStringLiteral("عاجلة"), QStringLiteral("Urgent")), urgent, KitIcon::warning(),
                               kRed, this)
            << new SummaryCard(pick(QStringLiteral("غير مقروءة"), QStringLiteral("Unread")), unread, KitIcon::bell(),
                               kAmber, this);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    arrange(width());
}

void SummaryRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width());
}

// Chooses between three arrangements by width: 0 stacks the cards, 1 puts two above one, 2 puts
// all in one line. It runs on each resize, and the early return leaves the grid alone until a
// limit is crossed.
void SummaryRow::arrange(int width) {
    const int arrangement = width < kStackedBelow ? 0 : width < kAllInLineFrom ? 1 : 2;
    if (arrangement == m_arrangement) return;
    m_arrangement = arrangement;
    // Taking a card out of the grid doesn't delete it; it stays a child of the row and is placed
    // again below. Only the stacked arrangement uses the low, compact cards.
    for (SummaryCard* card : std::as_const(m_cards)) {
        m_grid->removeWidget(card);
        card->setCompact(arrangement == 0);
    }
    // A grid keeps its column stretches after its widgets are gone. Without this reset, going from
    // one line to the stack would leave empty columns 1 and 2 claiming a share of the width.
    for (int c = 0; c < 3; ++c) m_grid->setColumnStretch(c, 0);
    switch (arrangement) {
        case 0:
            for (int i = 0; i < 3; ++i) m_grid->addWidget(m_cards.at(i), i, 0);
            m_grid->setColumnStretch(0, 1);
            break;
        case 1:
            m_grid->addWidget(m_cards.at(0), 0, 0);
            m_grid->addWidget(m_cards.at(1), 0, 1);
            // Row 1, column 0, spanning one row and two columns, so the last card is as wide as
            // the two above it.
            m_grid->addWidget(m_cards.at(2), 1, 0, 1, 2);
            m_grid->setColumnStretch(0, 1);
            m_grid->setColumnStretch(1, 1);
            break;
        default:
            for (int i = 0; i < 3; ++i) {
                m_grid->addWidget(m_cards.at(i), 0, i);
                m_grid->setColumnStretch(i, 1);
            }
            break;
    }
}

// ---- NotifyFilterChip ----

NotifyFilterChip::NotifyFilterChip(const QString& label, int count, QRgb color, bool selected, QWidget* parent)
    : QPushButton(parent), m_label(label), m_count(count), m_color(color), m_selected(selected) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFlat(true);
    // The label is painted by hand and never set as the button's text, so assistive tools need the
    // name given separately.
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The size policy is fixed, so the layout sizes the chip by its hint; updateGeometry makes it ask
// for the hint again after the flag has changed it.
void NotifyFilterChip::setCompact(bool compact) {
    m_compact = compact;
    updateGeometry();
    update();
}

// Must use the same fonts and count width as paintEvent, or the painted parts no longer fit the
// chip. In the full size the extra 40 is the pad of 16 at both ends plus the gap of 8 between
// label and count.
QSize NotifyFilterChip::sizeHint() const {
    const QFontMetrics labelMetrics(StockUi::font(m_compact ? 13 : 14, 700));
    const QFontMetrics countMetrics(StockUi::font(m_compact ? 11 : 12, 700));
    // The count's pill is its text plus 14, but at least 24: a digit 7 wide would give 21 and is
    // raised to 24, while a number 20 wide gives 34.
    const int countWidth = std::max(24, countMetrics.horizontalAdvance(QString::number(m_count)) + 14);
    return {labelMetrics.horizontalAdvance(m_label) + countWidth + (m_compact ? 30 : 40), m_compact ? 34 : 40};
}

void NotifyFilterChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor color = QColor::fromRgba(m_color);
    // A selected chip is a solid fill without an outline; the others get a pale fill, stronger
    // under the mouse, and a thin outline.
    painter.setPen(m_selected ? Qt::NoPen : QPen(tint(m_color, 0.3), 1));
    painter.setBrush(m_selected ? color : tint(m_color, underMouse() ? 0.16 : 0.1));
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QFont labelFont = StockUi::font(m_compact ? 13 : 14, 700);
    const QFont countFont = StockUi::font(m_compact ? 11 : 12, 700);
    const int labelWidth = QFontMetrics(labelFont).horizontalAdvance(m_label);
    const int countWidth = std::max(24, QFontMetrics(countFont).horizontalAdvance(QString::number(m_count)) + 14);
    const double pad = m_compact ? 12 : 16;
    QRectF labelBox(r.left() + pad, r.top(), labelWidth, r.height());
    QRectF countBox(labelBox.right() + 8, r.center().y() - 10, countWidth, 20);
    // The boxes were laid out from the left edge. Mirroring both about the chip's middle puts the
    // label at the right with the count to its left.
    if (rtl) {
        labelBox.moveLeft(r.left() + r.right() - labelBox.right());
        countBox.moveLeft(r.left() + r.right() - countBox.right());
    }
    painter.setFont(labelFont);
    painter.setPen(m_selected ? QColor(Palette::kWhite) : color);
    painter.drawText(labelBox, Qt::AlignCenter, m_label);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_selected ? Palette::withAlpha(Palette::kWhite, 64) : tint(m_color, 0.18));
    painter.drawRoundedRect(countBox, 10, 10);
    painter.setFont(countFont);
    painter.setPen(m_selected ? QColor(Palette::kWhite) : color);
    painter.drawText(countBox, Qt::AlignCenter, QString::number(m_count));
}

// ---- FiltersBar ----

FiltersBar::FiltersBar(Input input, QWidget* parent) : QWidget(parent), m_input(std::move(input)) {
    setObjectName(QStringLiteral("filtersBar"));
    // The entries must stay in the order of the NotifyFilter values, because chip() uses the value
    // as an index: all is 0, unread is 1, urgent is 2.
    const struct {
        NotifyFilter filter;
        QString label;
        int count;
        QRgb color;
    } chips[] = {
        {NotifyFilter::all, pick(QStringLiteral("الكل"), QStringLiteral("All")), m_input.total, kBrand},
        {NotifyFilter::unread, pick(QStringLiteral("غير مقروءة"), QStringLiteral("Unread")), m_input.unread, kAmber},
        {NotifyFilter::urgent, pick(QStringLiteral("عاجلة"), QStringLiteral("Urgent")), m_input.urgent, kRed}};
    m_chipsBox = new QWidget(this);
    for (const auto& c : chips) {
        auto* chip = new NotifyFilterChip(c.label, c.count, c.color, c.filter == m_input.filter, m_chipsBox);
        // The filter is captured by value, as the array it comes from is gone when the constructor
        // ends. A click only reports the choice; the highlight was fixed when the chip was made
        // and moves when the screen makes a new bar.
        connect(chip, &QPushButton::clicked, this, [this, filter = c.filter] {
            if (m_input.onFilter) m_input.onFilter(filter);
        });
        m_chips << chip;
    }

    m_buttons = new QWidget(this);
    // Made without a label, since arrange sets the wording that suits the width.
    m_markAll = new GradientIconButton(QString(), GradientIconButton::Variant::Primary, m_buttons);
    m_markAll->setObjectName(QStringLiteral("markAllRead"));
    m_markAll->setGradient(ButtonGradient::horizontal(kBrand, Palette::kBrandGradientEnd));
    m_markAll->setIcon(KitIcon::doneAll());
    m_markAll->setButtonHeight(40);
    m_markAll->setOnPressed([this] {
        if (m_input.onMarkAllRead) m_input.onMarkAllRead();
    });
    m_delete = new QPushButton(m_buttons);
    m_delete->setObjectName(QStringLiteral("deleteSelected"));
    // Whether onDeleteSelected is set is how the bar learns that something is selected. Without it
    // the icon is grey and the button is disabled, and this stays so for the life of the bar.
    m_delete->setIcon(
        KitIcon::trashNarrow().toIcon(QColor::fromRgba(m_input.onDeleteSelected ? kRed : Palette::kSoftGrey), 18));
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setFont(StockUi::font(14, 700));
    m_delete->setMinimumHeight(40);
    m_delete->setEnabled(static_cast<bool>(m_input.onDeleteSelected));
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_input.onDeleteSelected) m_input.onDeleteSelected();
    });

    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(8);
    arrange(width());
}

NotifyFilterChip* FiltersBar::chip(NotifyFilter filter) const { return m_chips.at(static_cast<int>(filter)); }

void FiltersBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width());
}

// Arrangement 0 has two lines with short labels, 1 has one line with a short label for marking as
// read, and 2 has one line with full labels and full-size chips. The button and chip layouts are
// made anew only when the arrangement changes.
void FiltersBar::arrange(int width) {
    const int arrangement = width < kTwoLinesBelow ? 0 : width < kShortLabelsBelow ? 1 : 2;
    if (arrangement == m_arrangement) return;
    m_arrangement = arrangement;
    const bool full = arrangement == 2;
    m_markAll->setLabel(full ? pick(QStringLiteral("تحديد الكل كمقروءة"), QStringLiteral("Mark All as Read"))
                             : pick(QStringLiteral("كمقروءة"), QStringLiteral("Read")));
    m_delete->setText(arrangement == 0 ? pick(QStringLiteral("حذف"), QStringLiteral("Delete"))
                                       : pick(QStringLiteral("حذف المحدد"), QStringLiteral("Delete Selected")));
    for (NotifyFilterChip* chip : std::as_const(m_chips)) chip->setCompact(!full);

    // A widget can hold only one layout, so the old one has to go before the next is installed.
    // Deleting a layout leaves its widgets alive, and on the first pass there is none, which
    // delete accepts.
    delete m_buttons->layout();
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    delete m_chipsBox->layout();
    QLayout* chipsLayout = nullptr;
    if (arrangement == 0) {
        // Two lines: the buttons share the width, the chips wrap below.
        buttons->addWidget(m_markAll, 1);
        buttons->addWidget(m_delete, 1);
        m_delete->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* flow = new QGridLayout(m_chipsBox);
        // Allows about 150 for a chip, with the 8 making up for the gap that the last chip doesn't
        // need. A width of 400 gives 408 / 150 = 2, so the third chip starts a second line; below
        // 142 the division gives 0 and is raised to 1.
        const int perLine = std::max(1, (width + 8) / 150);
        for (int i = 0; i < m_chips.size(); ++i)
            flow->addWidget(m_chips.at(i), i / perLine, i % perLine, Qt::AlignLeading);
        // The empty column after the last chip takes the spare width, which keeps the chips
        // together at the leading edge.
        flow->setColumnStretch(perLine, 1);
        chipsLayout = flow;
    } else {
        buttons->addWidget(m_markAll);
        buttons->addWidget(m_delete);
        // The same button is reused across arrangements, so the expanding policy of the two-line
        // form has to be undone here.
        m_delete->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* line = new QHBoxLayout(m_chipsBox);
        for (NotifyFilterChip* chip : std::as_const(m_chips)) line->addWidget(chip);
        chipsLayout = line;
    }
    chipsLayout->setContentsMargins(0, 0, 0, 0);
    chipsLayout->setSpacing(8);

    m_grid->removeWidget(m_buttons);
    m_grid->removeWidget(m_chipsBox);
    // Stretches outlive the widgets they were set for, so both forms start from zero; the stretch
    // on the empty middle column would otherwise stay on in the two-line form.
    for (int c = 0; c < 3; ++c) m_grid->setColumnStretch(c, 0);
    if (arrangement == 0) {
        m_grid->addWidget(m_buttons, 0, 0);
        m_grid->addWidget(m_chipsBox, 1, 0);
        m_grid->setColumnStretch(0, 1);
    } else {
        m_grid->addWidget(m_buttons, 0, 0);
        m_grid->addWidget(m_chipsBox, 0, 2);
        // Column 1 holds nothing and takes the spare width, pushing the buttons and the chips to
        // opposite ends.
        m_grid->setColumnStretch(1, 1);
    }
}

// ---- NotificationCard ----

QColor NotificationCard::_priorityTint(NotifyPriority priority) { return tint(priorityColor(priority), 0.10); }
QColor NotificationCard::_priorityBorder(NotifyPriority priority) { return tint(priorityColor(priority), 0.30); }

NotificationCard::NotificationCard(const NotifyItem& item, bool selected, Actions actions, QWidget* parent)
    : QWidget(parent), m_item(item), m_selected(selected), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("notificationCard_") + item.id);
    // Starts in the wide form so that the card has a body at once; the resize event changes it if
    // the width turns out to be below the limit.
    rebuild(false);
}

// The list has an entry for each chip, so the chip that has only an icon adds an empty text at the
// end.
QStringList NotificationCard::chipTexts() const {
    QStringList texts;
    for (const QLabel* chip : m_chips) texts << chip->property("chipText").toString();
    return texts;
}

void NotificationCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool narrow = width() < kNarrowBelow;
    // The body is remade only when the width crosses the limit, not on each resize. As this runs
    // inside the resize event, renewBody has to leave the card's own layout in place.
    if (narrow != m_narrow) rebuild(narrow);
}

// Makes the whole body again for the given width class, from the item and flags stored in the
// card. The steps depend on each other: renewBody gives the parent for the new widgets, the action
// buttons must exist before they are placed, and one of the two arrange methods comes last to
// place the pieces.
void NotificationCard::rebuild(bool narrow) {
    m_narrow = narrow;
    QWidget* const host = renewBody();
    // The chips belong to the body that is about to be deleted, so their pointers are dropped
    // before buildChips adds new ones.
    m_chips.clear();
    const AppLocalizations& loc = LocalizedBuildContext::loc();
    const QRgb color = priorityColor(m_item.priority);

    buildActionButtons(host);
    QLabel* avatar = buildAvatar(color, narrow, host);
    auto* title = new ElidedLabel(m_item.getTitle(loc), host);
    title->setObjectName(QStringLiteral("alertTitle"));
    title->setFont(StockUi::font(narrow ? 15 : 16, 700));
    auto* message = label(m_item.getMessage(loc), narrow ? 13 : 14, 400, Palette::kTicketGrey, host);
    message->setObjectName(QStringLiteral("alertMessage"));
    message->setWordWrap(true);
    if (narrow) {
        // Room for two lines of text and 2 spare pixels: a line spacing of 17 gives 36. Longer
        // messages are cut off there.
        message->setMaximumHeight(message->fontMetrics().lineSpacing() * 2 + 2);
        // Ignoring the width hint lets the message shrink with the card and not hold it at the
        // width the text would like.
        message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    QHBoxLayout* chips = buildChips(narrow, host);

    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(title, 0);
    titleLine->addWidget(badge(m_item.getBadge(loc), color, narrow, host));
    // The stretch takes the spare width, so the badge stays next to the title and isn't pushed to
    // the far end.
    titleLine->addStretch(1);

    auto* topLine = new QHBoxLayout;
    topLine->setSpacing(2);
    topLine->addWidget(m_deleteButton);
    topLine->addWidget(m_selectButton);
    topLine->addStretch(1);

    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(narrow ? 12 : 16, 8, narrow ? 12 : 16, narrow ? 10 : 14);
    column->setSpacing(6);
    column->addLayout(topLine);
    if (narrow) arrangeNarrow(column, avatar, titleLine, message, chips);
    else arrangeWide(column, avatar, titleLine, message, chips);
}

QWidget* NotificationCard::renewBody() {
    // The card keeps its own layout (it may be mid-resize); only the body is made again.
    if (!m_built) {
        m_built = true;
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
    }
    // The old body is hidden at once because deleteLater only acts back in the event loop, and
    // until then it is still a child of the card and would show together with the new one.
    if (m_body) {
        layout()->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    return m_body;
}

// Delete, select and read, each a round icon button with its tooltip.
void NotificationCard::buildActionButtons(QWidget* host) {
    m_deleteButton = roundButton(KitIcon::trashNarrow(), kRed, pick(QStringLiteral("حذف"), QStringLiteral("Delete")),
                                 QStringLiteral("deleteAlert"), host);
    // Icon and tooltip show what a click will do or undo, taken from m_selected as it stood at
    // this build. The click itself changes neither; it only calls the action.
    m_selectButton = roundButton(m_selected ? KitIcon::checkboxTicked() : KitIcon::checkboxEmpty(), kMuted,
                                 m_selected ? pick(QStringLiteral("إلغاء التحديد"), QStringLiteral("Deselect"))
                                            : pick(QStringLiteral("تحديد"), QStringLiteral("Select")),
                                 QStringLiteral("selectAlert"), host);
    m_readButton = roundButton(m_item.isRead ? KitIcon::markUnread() : KitIcon::markRead(), kMuted,
                               m_item.isRead ? pick(QStringLiteral("وضع كغير مقروء"), QStringLiteral("Mark as unread"))
                                             : pick(QStringLiteral("وضع كمقروء"), QStringLiteral("Mark as read")),
                               QStringLiteral("readAlert"), host);
    // The handlers look the action up at the time of the click, and an action that was not given
    // makes the click do nothing.
    connect(m_deleteButton, &QToolButton::clicked, this, [this] {
        if (m_actions.remove) m_actions.remove();
    });
    connect(m_selectButton, &QToolButton::clicked, this, [this] {
        if (m_actions.toggleSelection) m_actions.toggleSelection();
    });
    connect(m_readButton, &QToolButton::clicked, this, [this] {
        if (m_actions.toggleRead) m_actions.toggleRead();
    });
}

// The radius is half the side, which turns the square label into a circle, and the icon takes half
// the side too: 48 gives a radius of 24 and an icon of 24.
QLabel* NotificationCard::buildAvatar(QRgb color, bool narrow, QWidget* host) {
    auto* avatar = new QLabel(host);
    const int avatarSize = narrow ? 40 : 48;
    avatar->setFixedSize(avatarSize, avatarSize);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(
        KitIcon::inventory().toIcon(QColor::fromRgba(color), avatarSize / 2).pixmap(avatarSize / 2, avatarSize / 2));
    avatar->setStyleSheet(
        QStringLiteral("background: %1; border-radius: %2px;").arg(css(color, 0.16)).arg(avatarSize / 2));
    return avatar;
}

// The product's code, the quantity when there is one, and the kind of alert.
QHBoxLayout* NotificationCard::buildChips(bool narrow, QWidget* host) {
    const AppLocalizations& loc = LocalizedBuildContext::loc();
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    // A narrow card shows the bare code, as the wording in front of it would take up the line.
    const QString codeText =
        narrow ? m_item.code : pick(QStringLiteral("كود المنتج: "), QStringLiteral("Product code: ")) + m_item.code;
    m_chips << metaChip(KitIcon::tag(), codeText, narrow, host);
    // A product that has run out gets no quantity chip, so the row then has two chips in place of
    // three.
    if (m_item.quantity >= 1) m_chips << metaChip(KitIcon::box(), m_item.getQuantityHint(loc), narrow, host);
    m_chips << metaChip(KitIcon::inventory(), QString(), narrow, host);
    for (QLabel* chip : std::as_const(m_chips)) chips->addWidget(chip);
    chips->addStretch(1);
    return chips;
}

namespace {

// The avatar at the top of `line`, and the column of the title line and the
// message that goes beside it (returned, for the caller to add).
QVBoxLayout* besideAvatar(QHBoxLayout* line, QWidget* avatar, QHBoxLayout* titleLine, QWidget* message,
                          int textSpacing) {
    line->addWidget(avatar, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(textSpacing);
    text->addLayout(titleLine);
    text->addWidget(message);
    return text;
}

}  // namespace

// On a narrow card the avatar sits beside the title and message, the chips
// below them, and the read button on a line of its own.
void NotificationCard::arrangeNarrow(QVBoxLayout* column, QWidget* avatar, QHBoxLayout* titleLine, QWidget* message,
                                     QHBoxLayout* chips) {
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    // The call to besideAvatar is an argument, so it runs first and puts the avatar into the line
    // before the text column is added after it. The stretch of 1 gives the text the remaining
    // width.
    head->addLayout(besideAvatar(head, avatar, titleLine, message, 4), 1);
    column->addLayout(head);
    column->addLayout(chips);
    auto* readLine = new QHBoxLayout;
    // At the left edge whatever the reading direction.
    readLine->setDirection(QBoxLayout::LeftToRight);
    // Qt mirrors a horizontal box in a right-to-left widget. Setting the direction to
    // right-to-left there is mirrored back, so the button still ends up on the left.
    if (layoutDirection() == Qt::RightToLeft) readLine->setDirection(QBoxLayout::RightToLeft);
    readLine->addWidget(m_readButton);
    readLine->addStretch(1);
    column->addLayout(readLine);
}

// The chips go under the message in the text column, and the read button stands at the end of the
// line, centred on its height.
void NotificationCard::arrangeWide(QVBoxLayout* column, QWidget* avatar, QHBoxLayout* titleLine, QWidget* message,
                                   QHBoxLayout* chips) {
    auto* body = new QHBoxLayout;
    body->setSpacing(14);
    // Has to come before the text column and the button are added, since it puts the avatar first
    // in the line.
    QVBoxLayout* text = besideAvatar(body, avatar, titleLine, message, 6);
    text->addLayout(chips);
    body->addLayout(text, 1);
    body->addWidget(m_readButton, 0, Qt::AlignVCenter);
    column->addLayout(body);
}

void NotificationCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Neither the selection nor the read flag changes the colours.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The white fill is drawn without a pen, so the card's only outline is the border of the
    // second pass over the same rectangle.
    painter.setBrush(QColor(Palette::kWhite));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(r, 14, 14);
    painter.setBrush(_priorityTint(m_item.priority));
    painter.setPen(QPen(_priorityBorder(m_item.priority), 1));
    painter.drawRoundedRect(r, 14, 14);
}

// ---- NotificationsScreen ----

NotificationsScreen::NotificationsScreen(NotificationsCubit& cubit, UserCubit* users, QWidget* parent)
    : QWidget(parent), m_cubit(cubit), m_users(users) {
    setObjectName(QStringLiteral("notificationsScreen"));
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    // The handler uses the passed state only to leave out the one-shot alert; rebuild reads the
    // current state from the cubit itself. Without the test, that alert would switch the screen to
    // its error view.
    connect(&m_cubit, &NotificationsCubit::stateChanged, this, [this](const NotificationsStates& state) {
        // The one-shot alert of a saved product is the main window's toast.
        if (!std::holds_alternative<NotificationsError>(state)) rebuild();
    });
    // The texts of the content are picked when its widgets are made, so a new language needs new
    // widgets. m_content is cleared to make rebuild create them, and m_header because
    // refreshHeaderUser tests it before use.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        if (m_content) {
            m_root->removeWidget(m_content);
            m_content->deleteLater();
            m_content = nullptr;
            m_header = nullptr;
        }
        rebuild();
    });
    // The user source is optional; without it the header is left without a current user.
    if (m_users) connect(m_users, &UserCubit::stateChanged, this, &NotificationsScreen::refreshHeaderUser);
    // The cubit may already hold a state for which no signal will come, so the first view is drawn
    // from it here.
    rebuild();
}

// Searches the current list widget, so the cards come in list order; without a list the result is
// empty.
QList<NotificationCard*> NotificationsScreen::cards() const {
    return m_list ? m_list->findChildren<NotificationCard*>() : QList<NotificationCard*>{};
}

// Called both when the user changes and when a new header has been made. Either can come while the
// other side is absent, in which case nothing is done. A user without a photo passes an empty
// path.
void NotificationsScreen::refreshHeaderUser() {
    if (!m_header || !m_users) return;
    const User& user = m_users->user();
    m_header->setCurrentUser({user.name, user.photoPath.value_or(QString()), user.isManager()});
}

// The one place that turns the cubit's state into what is on screen. It makes the content if there
// is none, switches the stack to the view for the state, and refills the page's sections only for
// a loaded list. m_view is kept equal to the index shown.
void NotificationsScreen::rebuild() {
    const NotificationsStates& state = m_cubit.state();
    // A width of 0 counts as wide, so a screen that has no size yet isn't built in the narrow
    // form.
    const bool narrow = width() > 0 && width() < kNarrowBelow;
    if (!m_content) buildContent(narrow);
    // The cast is unchecked and relies on buildContent giving m_content a QStackedLayout.
    auto* stack = static_cast<QStackedLayout*>(m_content->layout());
    if (std::holds_alternative<NotificationsLoading>(state)) {
        m_view = 0;
        stack->setCurrentIndex(0);
        return;
    }
    const auto* loaded = std::get_if<NotificationsLoaded>(&state);
    // With loading dealt with above, the only kind left besides the list is NotificationsError.
    if (!loaded) {
        m_view = 2;
        stack->setCurrentIndex(2);
        return;
    }
    m_view = 1;
    stack->setCurrentIndex(1);
    showSummary();
    showFilters();
    showList(*loaded, narrow);
}

// The three views the state switches between: loading, the page and the
// unexpected error. The page's sections are filled by `rebuild`.
void NotificationsScreen::buildContent(bool narrow) {
    m_content = new QWidget(this);
    auto* stack = new QStackedLayout(m_content);
    // The order of these three calls fixes the indexes that rebuild uses: 0 loading, 1 page, 2
    // error.
    stack->addWidget(buildLoadingView());
    stack->addWidget(buildPageView());
    stack->addWidget(buildErrorView(narrow));
    m_root->addWidget(m_content);
}

QWidget* NotificationsScreen::buildLoadingView() {
    auto* loading = new QWidget(m_content);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(new StockSpinner(loading), 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    return loading;
}

// The header and the empty section cards: counters, filters and the list.
QWidget* NotificationsScreen::buildPageView() {
    auto* page = new QWidget(m_content);
    page->setObjectName(QStringLiteral("notificationsPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    ScreenHeader::Options header;
    header.title = pick(QStringLiteral("التنبيهات"), QStringLiteral("Notifications"));
    header.subtitle =
        pick(QStringLiteral("إدارة التنبيهات والإشعارات"), QStringLiteral("Manage alerts and notifications"));
    header.icon = KitIcon::bell();
    m_header = new ScreenHeader(header, page);
    column->addWidget(m_header);
    // The header has just been made, so it needs the current user now and not only at the next
    // change.
    refreshHeaderUser();
    // The three cards start without a child. showSummary and showFilters later find theirs by
    // object name, so a name changed here must be changed there as well.
    auto* summaryCard = new SectionCard(nullptr, page);
    summaryCard->setObjectName(QStringLiteral("summarySection"));
    column->addWidget(summaryCard);
    auto* filtersCard = new SectionCard(nullptr, page);
    filtersCard->setObjectName(QStringLiteral("filtersSection"));
    column->addWidget(filtersCard);
    auto* listCard = new SectionCard(nullptr, page);
    listCard->setObjectName(QStringLiteral("listSection"));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("alertsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the width of the view, so the cards get resize events and can change to
    // their narrow form; with the horizontal bar off, only vertical scrolling is left.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    listCard->setChild(scroll);
    // Only the list has a stretch, so it takes the height that the header and the other two
    // sections leave.
    column->addWidget(listCard, 1);
    return page;
}

// The narrow flag sets the font size once, when the content is made; a later rebuild with the same
// content doesn't change it.
QWidget* NotificationsScreen::buildErrorView(bool narrow) {
    auto* unexpected = new QWidget(m_content);
    auto* unexpectedLayout = new QVBoxLayout(unexpected);
    auto* text = label(pick(QStringLiteral("حدث خطأ غير متوقع"), QStringLiteral("An unexpected error occurred")),
                       narrow ? 16 : 20, 700, kRed, unexpected);
    text->setObjectName(QStringLiteral("unexpectedError"));
    text->setAlignment(Qt::AlignCenter);
    unexpectedLayout->addWidget(text);
    return unexpected;
}

void NotificationsScreen::showSummary() {
    auto* summaryCard = m_content->findChild<SectionCard*>(QStringLiteral("summarySection"));
    if (QWidget* old = summaryCard->child()) old->deleteLater();
    // The counts come from the cubit because the loaded list has only the alerts that pass the
    // filter.
    m_summary = new SummaryRow(m_cubit.readCount(), m_cubit.urgentCount(), m_cubit.unreadCount());
    summaryCard->setChild(m_summary);
}

void NotificationsScreen::showFilters() {
    auto* filtersCard = m_content->findChild<SectionCard*>(QStringLiteral("filtersSection"));
    // A rebuild can be the direct result of a click in this very bar. deleteLater keeps the
    // clicked button alive until its signal has returned; deleting it here would pull it away in
    // the middle of its own handler.
    if (QWidget* old = filtersCard->child()) old->deleteLater();
    FiltersBar::Input input;
    input.filter = m_cubit.selectedFilter();
    input.total = m_cubit.totalCount();
    input.unread = m_cubit.unreadCount();
    input.urgent = m_cubit.urgentCount();
    // The callbacks hold the cubit itself and not the screen, so the cubit has to outlive the
    // widgets that keep them.
    NotificationsCubit* cubit = &m_cubit;
    input.onFilter = [cubit](NotifyFilter filter) { cubit->filterData(filter); };
    input.onMarkAllRead = [cubit] { cubit->markAllAsRead(); };
    // Left unset when nothing is selected, which FiltersBar takes as the sign to disable its
    // delete button. A change in the selection therefore needs a new bar to show.
    if (!m_cubit.selectedIds().isEmpty()) input.onDeleteSelected = [cubit] { cubit->removeSelected(); };
    m_filters = new FiltersBar(std::move(input));
    filtersCard->setChild(m_filters);
}

void NotificationsScreen::showList(const NotificationsLoaded& loaded, bool narrow) {
    auto* scroll = m_content->findChild<QScrollArea*>(QStringLiteral("alertsScroll"));
    NotificationsCubit* cubit = &m_cubit;
    // The list is made again in place; its scroll position stays.
    const int scrollPosition = scroll->verticalScrollBar()->value();
    // takeWidget hands the old list back to the caller. If it were left in place, setWidget would
    // delete it at once, possibly while a button on one of its cards is still handling a click.
    QWidget* old = scroll->takeWidget();
    if (old) old->deleteLater();
    // The old empty view was a child of the list just given up, so the pointer is cleared and set
    // again only if the new list is empty.
    m_empty = nullptr;
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("alertsList"));
    auto* listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(0, 0, 4, 0);
    listLayout->setSpacing(narrow ? 8 : 12);
    if (loaded.items.isEmpty()) {
        m_empty = new EmptyState({.variant = EmptyStateVariant::notifications}, m_list);
        m_empty->setObjectName(QStringLiteral("alertsEmpty"));
        listLayout->addStretch(1);
        listLayout->addWidget(m_empty);
        listLayout->addStretch(1);
    } else {
        for (const NotifyItem& item : loaded.items) {
            // The id is copied because the callbacks live on in the card, while the item belongs
            // to a state that the cubit can replace.
            const QString id = item.id;
            const bool selected = m_cubit.selectedIds().contains(id);
            NotificationCard::Actions actions;
            actions.remove = [cubit, id] { cubit->removeItem(id); };
            actions.toggleRead = [cubit, id] { cubit->markItemAsRead(id); };
            // The choice between selecting and deselecting is fixed by the selection at this
            // build, and so matches the tick box drawn on the card. The next rebuild makes a card
            // with the opposite choice.
            actions.toggleSelection = [cubit, id, selected] {
                if (selected) cubit->removeSelectedId(id);
                else cubit->addSelected(id);
            };
            listLayout->addWidget(new NotificationCard(item, selected, std::move(actions), m_list));
        }
        // Takes up the spare height under a short list, so the cards stay at the top and aren't
        // spread out.
        listLayout->addStretch(1);
    }
    scroll->setWidget(m_list);
    // Has to follow setWidget, as the range comes from the new list. The bar limits the value to
    // that range, so after removals a position past the new end becomes the last one possible.
    scroll->verticalScrollBar()->setValue(scrollPosition);
}
