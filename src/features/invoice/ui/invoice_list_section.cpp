/*
 * Shows the invoices as one scroll area of painted cards, and a section around it that swaps in an
 * empty view when nothing was found. A state enters through InvoiceListSection::setState, which
 * first switches the busy look and then hands the sales to InvoiceListView::setSales. Painting,
 * hit testing and scrolling all derive a card's place from its row number, the card height and the
 * gap, so these must stay in step. Mouse events become a row and perhaps a button, and the section
 * turns the row into its sale before passing it on. Nearing the end of the cards emits nearEnd,
 * which leaves the section as moreWanted.
 */
#include "features/invoice/ui/invoice_list_section.h"

#include "core/locale/bilingual.h"
#include "core/locale/localization.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <utility>

namespace {

bool uiIsArabic() { return Localization::instance().isAr(); }

// The busy bar's size in the loading views of the page's lists.
constexpr QSize kBusyBar(160, 6);

// What is left below the view before the next page is asked for: a few
// screens' worth, so a steady scroll never reaches the end of what was read.
constexpr int kScreensAhead = 3;

}  // namespace

// The view takes over the caption, which may be null, and frees it with itself. The equal
// stretches above and below keep bar and caption in the middle.
QWidget* makeListLoadingView(QWidget* parent, QLabel* caption) {
    auto* view = new QWidget(parent);
    auto* layout = new QVBoxLayout(view);
    layout->addStretch(1);
    auto* spinner = new QProgressBar(view);
    // An empty range is how QProgressBar is told to show a busy animation instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(kBusyBar);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    if (caption) {
        caption->setParent(view);
        caption->setAlignment(Qt::AlignCenter);
        layout->addWidget(caption);
    }
    layout->addStretch(1);
    return view;
}

InvoiceListView::InvoiceListView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("invoiceList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves arrive only while a button is held, and hover would not work.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    // This bar and the label below are never shown. They lend paintBusy the style, palette and
    // font that the real widgets would have.
    m_busyBar = new QProgressBar(this);
    m_busyBar->hide();
    m_busyBar->setRange(0, 0);
    m_busyBar->setTextVisible(false);
    m_busyBar->setFixedSize(kBusyBar);
    m_busyCaption = new QLabel(this);
    m_busyCaption->hide();
    // The empty view's hint has the same name, so a style sheet rule for it reaches both.
    m_busyCaption->setObjectName(QStringLiteral("invoiceListHint"));
}

// Outside loading the caption is ignored when looking for a change. A new caption during loading,
// as after a change of language, only repaints and lets the animation run on.
void InvoiceListView::setLoading(bool loading, const QString& caption) {
    if (loading == m_loading && (!loading || caption == m_caption)) return;
    m_caption = caption;
    if (loading != m_loading) {
        m_loading = loading;
        // The cards are about to go or come back, so neither a hover nor a half-made click may
        // survive: a release after the switch must not open a card.
        setHover(-1, std::nullopt);
        m_pressRow = -1;
        if (loading) {
            // Stands in for the progress bar as the object the style animates. The style sends it
            // StyleAnimationUpdate events, which eventFilter turns into repaints; deleting it when
            // loading ends stops them.
            m_busyTick = new QObject(this);
            m_busyTick->installEventFilter(this);
        } else {
            delete std::exchange(m_busyTick, nullptr);
        }
        // Must follow the change of m_loading, which it reads. The empty range while loading also
        // pulls the scroll value to 0, so the list comes back at its top.
        updateScrollRange();
    }
    viewport()->update();
}

bool InvoiceListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_busyTick && event->type() == QEvent::StyleAnimationUpdate) {
        // Repaints the bar alone, so the caption and the rest of the view are not drawn again for
        // each step of the animation.
        viewport()->update(busyBarRect());
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

QFont InvoiceListView::captionFont() const {
    // The label is never shown, so nothing else would apply the style sheet to it before its font
    // is read.
    m_busyCaption->ensurePolished();
    return m_busyCaption->font();
}

// Where the loading view's column put the bar: the bar and the caption's
// line, one layout space apart, centred between the margins.
QRect InvoiceListView::busyBarRect() const {
    const QStyle* look = style();
    const int top = look->pixelMetric(QStyle::PM_LayoutTopMargin);
    const int bottom = look->pixelMetric(QStyle::PM_LayoutBottomMargin);
    const int gap = look->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    const int column = kBusyBar.height() + gap + QFontMetrics(captionFont()).height();
    // With margins of 9, a gap of 6, a caption line of 16 and a view 400 high, the column is 6 + 6
    // + 16 = 28 and y is 9 + (400 - 18 - 28) / 2 = 186. The caption's line counts even when the
    // caption is empty, so the bar does not move with it.
    const int y = top + (viewport()->height() - top - bottom - column) / 2;
    return QRect(QPoint((viewport()->width() - kBusyBar.width()) / 2, y), kBusyBar);
}

void InvoiceListView::paintBusy(QPainter& painter) {
    QStyleOptionProgressBar bar;
    // Copies palette and state from the hidden bar, along with its rectangle and itself as style
    // object; those two are replaced below.
    bar.initFrom(m_busyBar);
    bar.rect = busyBarRect();
    bar.state |= QStyle::State_Horizontal;
    // Equal bounds make the style draw the busy form.
    bar.minimum = 0;
    bar.maximum = 0;
    bar.progress = -1;
    bar.textVisible = false;
    bar.textAlignment = Qt::AlignLeft;
    // The animation's events must reach m_busyTick, where eventFilter waits for them, and not the
    // hidden bar.
    bar.styleObject = m_busyTick;
    // Within its own bounds, as a widget of its own was: the style's frame
    // reaches a pixel past them.
    painter.save();
    painter.setClipRect(bar.rect);
    m_busyBar->style()->drawControl(QStyle::CE_ProgressBar, &bar, &painter, m_busyBar);
    painter.restore();
    if (m_caption.isEmpty()) return;
    const int gap = style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    const QFont font = captionFont();
    // Starts one gap below the bar, the same gap that busyBarRect counted: a bar at 186 ends
    // before 192, and the caption's line begins at 198.
    const QRect line(0, bar.rect.bottom() + 1 + gap, viewport()->width(), QFontMetrics(font).height());
    // Clipped to its line as the label it replaces was.
    painter.setClipRect(line);
    painter.setFont(font);
    m_busyCaption->style()->drawItemText(&painter, line, Qt::AlignCenter, m_busyCaption->palette(), true, m_caption,
                                         m_busyCaption->foregroundRole());
}

void InvoiceListView::setSales(QList<Sale> sales, bool hasMore, bool isManager) {
    // A new first page (new criteria) starts at the top; a further page
    // appended keeps the place.
    const bool appended = !m_sales.isEmpty() && sales.size() > m_sales.size() && sales.first().id == m_sales.first().id;
    // A further page leaves the cards already on screen as they were: only
    // the new ones that come into view are drawn. Drawing the whole screen
    // again doubled the turn in which a page landed during a scroll.
    const bool cardsKept = appended && isManager == m_manager && m_hoverRow < 0;
    // Taken before the list is replaced: the old count is the row of the first new card. With 20
    // cards held and 40 arriving, it is row 20.
    const int firstNew = static_cast<int>(m_sales.size());
    m_sales = std::move(sales);
    m_hasMore = hasMore;
    m_manager = isManager;
    // The same row may now be another sale, so hover and press are dropped. Dropping a hover
    // changes how its card looks, which is why cardsKept asks for none.
    m_hoverRow = -1;
    m_hoverAction.reset();
    m_pressRow = -1;
    // Comes before the scroll value and cardRect are used, since the new range may move the value.
    updateScrollRange();
    if (!appended) verticalScrollBar()->setValue(0);
    if (!cardsKept) viewport()->update();
    else if (const int top = cardRect(firstNew).top(); top < viewport()->height())
        viewport()->update(QRect(0, top, viewport()->width(), viewport()->height() - top));
    // A page can land without any scrolling and still leave a tall view short of cards, so the
    // check cannot wait for the next scroll.
    askForMoreWhenNearEnd();
}

// Goes by the window's width and not the view's own. At exactly kCompactBelow a card is still
// wide.
bool InvoiceListView::compact() const { return window()->width() < InvoiceCard::kCompactBelow; }

int InvoiceListView::contentHeight() const {
    const int n = static_cast<int>(m_sales.size());
    // There is one gap fewer than cards: three wide cards take 3 * 88 + 2 * kGap + kEndRoom. An
    // empty list is 0, so it gets no scroll range from the end room.
    return n == 0 ? 0 : n * cardHeight() + (n - 1) * kGap + kEndRoom;
}

// In viewport coordinates, so a card scrolled past has a negative y. The row is not checked
// against the list.
QRect InvoiceListView::cardRect(int row) const {
    const int y = row * (cardHeight() + kGap) - verticalScrollBar()->value();
    return QRect(0, y, viewport()->width() - 1, cardHeight());
}

// Gives an empty rectangle for a row outside the list or a button the card does not offer, such as
// a refund on a refund. The place depends on the button's index among those shown, so it must come
// from the same actions() list that the card uses.
QRect InvoiceListView::actionRect(int row, InvoiceCard::Action action) const {
    if (row < 0 || row >= m_sales.size()) return {};
    const QList<InvoiceCard::Action> shown = InvoiceCard::actions(m_sales[row], m_manager);
    const int index = static_cast<int>(shown.indexOf(action));
    if (index < 0) return {};
    return InvoiceCard::actionRect(cardRect(row), index, static_cast<int>(shown.size()), compact(),
                                   layoutDirection() == Qt::RightToLeft);
}

// Turns a viewport point into a row, or -1 in a gap, past the last card or while loading; the
// mouse and tooltip handlers rely on this. With cards of 88 and, say, a gap of 12, a content y of
// 190 falls in row 1 at offset 90, past the card, and gives -1.
int InvoiceListView::rowAt(const QPoint& point) const {
    if (m_loading) return -1;
    const int y = point.y() + verticalScrollBar()->value();
    // Division rounds towards zero, so a point just above the content would otherwise count as row
    // 0.
    if (y < 0) return -1;
    const int row = y / (cardHeight() + kGap);
    if (row >= m_sales.size() || y - row * (cardHeight() + kGap) >= cardHeight()) return -1;
    return row;
}

// The scroll bar limits the value to its range, so one of the last rows may stop below the top of
// the view.
void InvoiceListView::scrollToRow(int row) { verticalScrollBar()->setValue(row * (cardHeight() + kGap)); }

// Expects a row from rowAt, as only negative ones are caught here. No value for a valid row means
// the card itself, which a click opens.
std::optional<InvoiceCard::Action> InvoiceListView::actionAt(int row, const QPoint& point) const {
    if (row < 0) return std::nullopt;
    for (const InvoiceCard::Action action : InvoiceCard::actions(m_sales[row], m_manager))
        if (actionRect(row, action).contains(point)) return action;
    return std::nullopt;
}

// To be called after a change in the number of cards, the view's size or the loading flag, because
// the bar does not follow them by itself.
void InvoiceListView::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // No bar beside the busy one: the cards it would scroll are not shown.
    bar->setRange(0, m_loading ? 0 : std::max(0, contentHeight() - viewport()->height()));
}

void InvoiceListView::askForMoreWhenNearEnd() {
    if (!m_hasMore || m_loading) return;
    // With a view 600 high the next page is wanted once less than 1800 is left below: a content of
    // 5000 scrolled to 2500 leaves 1900 and waits, at 2700 it leaves 1700 and asks. The signal
    // repeats with each scroll until the state changes, so the receiver has to cope with repeats.
    const int below = contentHeight() - verticalScrollBar()->value() - viewport()->height();
    if (below < kScreensAhead * std::max(1, viewport()->height())) emit nearEnd();
}

// Nothing is moved on screen: the cards take their places from the scroll bar's value, so a
// repaint is all a scroll needs.
void InvoiceListView::scrollContentsBy(int, int) {
    viewport()->update();
    askForMoreWhenNearEnd();
}

void InvoiceListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A taller view shows more cards, which shortens the range and can bring the end near without
    // a scroll.
    updateScrollRange();
    askForMoreWhenNearEnd();
}

void InvoiceListView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (m_loading) {
        paintBusy(painter);
        return;
    }
    if (m_sales.isEmpty()) return;
    const int step = cardHeight() + kGap;
    const int top = verticalScrollBar()->value();
    // Only rows that touch the view are drawn. With a step of 100, a scroll value of 250 and a
    // view 600 high, these are rows 2 to 8, the first and last cut by the edges.
    const int first = std::max(0, top / step);
    const int last = std::min(static_cast<int>(m_sales.size()) - 1, (top + viewport()->height()) / step);
    InvoiceCard::Look look;
    look.compact = compact();
    look.rtl = layoutDirection() == Qt::RightToLeft;
    look.ar = uiIsArabic();
    // The viewport is see-through, and the list stands on the page's ground.
    look.ground = QColor::fromRgba(Palette::kPageGround);
    for (int row = first; row <= last; ++row) {
        look.hovered = row == m_hoverRow;
        look.hoveredAction = row == m_hoverRow ? m_hoverAction : std::nullopt;
        // Read through the shared list: a writable index would copy every
        // sale the holder still shares with the list, on the first paint.
        InvoiceCard::paint(painter, cardRect(row), m_sales.at(row), m_manager, look);
    }
}

void InvoiceListView::setHover(int row, std::optional<InvoiceCard::Action> action) {
    // Moving about within one card or button ends here, so it costs no repaint.
    if (row == m_hoverRow && action == m_hoverAction) return;
    m_hoverRow = row;
    m_hoverAction = action;
    // The hand covers the whole card and not just its buttons, since a click anywhere on it does
    // something.
    viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

void InvoiceListView::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    setHover(row, actionAt(row, event->position().toPoint()));
}

void InvoiceListView::leaveEvent(QEvent* event) {
    // No further move arrives once the pointer is gone, so the last card would stay lit.
    setHover(-1, std::nullopt);
    QAbstractScrollArea::leaveEvent(event);
}

// Only remembers where the press began; the release decides whether it was a click.
void InvoiceListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressRow = rowAt(event->position().toPoint());
    m_pressAction = actionAt(m_pressRow, event->position().toPoint());
}

void InvoiceListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int row = rowAt(event->position().toPoint());
    const auto action = actionAt(row, event->position().toPoint());
    // A click counts when press and release meet on the same card and the same button, or both on
    // the card outside its buttons. Pressing print and letting go beside it does nothing. The test
    // for row >= 0 is needed because two points in gaps are both -1 and would match.
    const bool same = row >= 0 && row == m_pressRow && action == m_pressAction;
    // Cleared before the signals go out, so a receiver that replaces the sales finds no press
    // pending.
    m_pressRow = -1;
    if (!same) return;
    if (action) emit actionTriggered(row, *action);
    else emit opened(row);
}

// The buttons are painted and have no widgets to carry tooltips, so the text is looked up from the
// point under the pointer.
bool InvoiceListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (const auto action = actionAt(row, help->pos()))
            QToolTip::showText(help->globalPos(), InvoiceCard::actionLabel(*action, uiIsArabic()), viewport());
        else QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

InvoiceListSection::InvoiceListSection(QWidget* parent) : QWidget(parent) {
    m_stack = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    // The list is on show from the page's first frame, blank until a read
    // starts, then busy, then with its cards: none of these is a widget
    // shown or hidden on the way, which asked the display server where the
    // pointer was each time.
    m_list = new InvoiceListView(m_stack);
    m_stack->addWidget(m_list);
    // Row numbers mean something only inside the list, so the sale itself is passed on.
    connect(m_list, &InvoiceListView::opened, this, [this](int row) { emit openRequested(m_list->sales().at(row)); });
    connect(m_list, &InvoiceListView::actionTriggered, this,
            [this](int row, InvoiceCard::Action action) { emit actionRequested(m_list->sales().at(row), action); });
    connect(m_list, &InvoiceListView::nearEnd, this, &InvoiceListSection::moreWanted);

    // The cards choose their language while painting, so they need a repaint besides the new
    // texts.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        retranslate();
        m_list->viewport()->update();
    });
    retranslate();
}

InvoiceListView* InvoiceListSection::listView() { return m_list; }

// Built when a result is first empty and kept from then on. m_empty is set before retranslate
// runs, because that leaves the titles alone while it is null.
QWidget* InvoiceListSection::emptyView() {
    if (m_empty) return m_empty;
    m_empty = new QWidget(m_stack);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch(1);
    auto* icon = new QLabel(m_empty);
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(120, 120);
    icon->setObjectName(QStringLiteral("invoiceEmptyIcon"));
    icon->setPixmap(KitIcon::receipt().toIcon(QColor::fromRgba(Palette::kBrand), 56).pixmap(56, 56));
    emptyLayout->addWidget(icon, 0, Qt::AlignHCenter);
    m_emptyTitle = new QLabel(m_empty);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setObjectName(QStringLiteral("invoiceEmptyTitle"));
    emptyLayout->addWidget(m_emptyTitle);
    m_emptyHint = new QLabel(m_empty);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setObjectName(QStringLiteral("invoiceListHint"));
    emptyLayout->addWidget(m_emptyHint);
    emptyLayout->addStretch(1);
    m_stack->addWidget(m_empty);
    retranslate();
    return m_empty;
}

QString InvoiceListSection::loadingCaption() const {
    return Bilingual::pick(uiIsArabic(), QStringLiteral("جاري تحميل الفواتير..."),
                           QStringLiteral("Loading invoices..."));
}

void InvoiceListSection::setState(const InvoiceState& state, bool isManager) {
    // Set before retranslate, which picks the empty view's title by it. One bound, start or end,
    // is enough to make a period.
    m_period = state.startDate.has_value() || state.endDate.has_value();
    retranslate();
    if (state.loading) {
        m_readStarted = true;
        m_list->setLoading(true, loadingCaption());
        m_stack->setCurrentWidget(m_list);
        return;
    }
    // Must come before setSales, whose check for a further page gives up while the list is
    // loading.
    m_list->setLoading(false);
    // Before any read there is nothing to report, so the list stays blank instead of claiming
    // there are no invoices. An error or sales in hand count as a read.
    if (!m_readStarted && state.sales.isEmpty() && !state.isError()) return;
    m_readStarted = true;
    // Passed on even when empty, so the list drops its old cards behind the empty view.
    m_list->setSales(state.sales, state.hasMore(), isManager);
    m_stack->setCurrentWidget(state.sales.isEmpty() ? emptyView() : static_cast<QWidget*>(m_list));
}

bool InvoiceListSection::showsLoading() const { return m_list->isLoading() && m_stack->currentWidget() == m_list; }
bool InvoiceListSection::showsEmpty() const { return m_empty && m_stack->currentWidget() == m_empty; }
// Empty until emptyView has been built.
QString InvoiceListSection::emptyTitle() const { return m_emptyTitle ? m_emptyTitle->text() : QString(); }

void InvoiceListSection::retranslate() {
    const bool ar = uiIsArabic();
    // Renews the busy caption in the new language; setLoading ignores the call when the text is
    // the same.
    if (m_list->isLoading()) m_list->setLoading(true, loadingCaption());
    if (!m_empty) return;
    m_emptyTitle->setText(
        m_period ? Bilingual::pick(ar, QStringLiteral("لا توجد فواتير في الفترة المحددة"),
                                   QStringLiteral("No invoices in the selected period"))
                 : Bilingual::pick(ar, QStringLiteral("لا توجد فواتير حديثة"), QStringLiteral("No recent invoices")));
    m_emptyHint->setText(Bilingual::pick(ar, QStringLiteral("جرب تغيير معايير البحث أو الفلتر"),
                                         QStringLiteral("Try changing search or filter criteria")));
}
