/*
 * Shows recent activity in a white card: a spinner while the cubit loads, a message when there are
 * no days, otherwise a list. The cubit's change signal leads to refresh, which hands the rows to
 * the model; the view computes each line's place from fixed heights per kind, and the delegate
 * paints the lines. Long turns of the event loop are avoided by drawing letters during loading and
 * painting the first screen of lines into throwaway images before the list appears. Both jobs run
 * on zero timers that hiding the panel stops. The view, the delegate and the preparation share
 * lineHeight and have to agree on it.
 */
#include "features/dashboard/ui/recent_operations.h"

#include "core/locale/clock_text.h"
#include "core/locale/localization.h"
#include "core/locale/bilingual.h"
#include "core/services/activity_kind_label.h"
#include "core/locale/localization.h"
#include "core/state/release_off_thread.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/functions/later_turn.h"
#include "features/dashboard/state/recent_operations_cubit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QHoverEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

using Bilingual::pick;

namespace {

// Keeps the header dates in Latin digits whatever language the words are in.
const QLocale kUsEnglish(QLocale::English, QLocale::UnitedStates);
constexpr QRgb kOpenGreen = Palette::kGreen;
constexpr QRgb kLoginTint = Palette::kBlueTint;

QColor tint(QRgb rgb, double alpha) {
    QColor c = QColor::fromRgba(rgb);
    // Replaces the colour's own alpha; the two are not multiplied.
    c.setAlphaF(alpha);
    return c;
}

// The fonts the lines are drawn in.
struct LineFont {
    double size;
    int weight;
};
// Holds each size and weight RowDelegate draws text in. A font added there but not here would be
// set up during the list's first paint, in the turn the warming is meant to spare. The order is
// the order of warming.
constexpr LineFont kLineFonts[] = {{13, QFont::DemiBold}, {12, QFont::Normal},  {11, QFont::Normal},
                                   {11, QFont::Bold},     {14, QFont::Bold},    {12, QFont::DemiBold},
                                   {13, QFont::Normal},   {14, QFont::DemiBold}};

// How long a turn draws lines out of sight.
constexpr qint64 kPrepareMs = 4;

// Letters drawn a turn: a font's whole set took 7 ms.
constexpr qsizetype kWarmPiece = 48;

// Every Arabic letter alone, first, inside and last in a word, with the
// Latin letters, digits and signs the lines show.
QString lineLetters() {
    static const QString letters = [] {
        const QString arabic = QStringLiteral("ابتثجحخدذرزسشصضطظعغفقكلمنهويءآأؤإئةى");
        const QChar beh(0x0628);
        QString all;
        for (const QChar letter : arabic) {
            // Beh joins on both sides, so its place beside the letter forces each shape: between
            // two behs the letter is inside a word, after one it is last, before one it is first,
            // and between spaces it stands alone. That makes 12 characters for each letter.
            const QChar forms[] = {beh, letter, beh, u' ', beh, letter, u' ', letter, beh, u' ', letter, u' '};
            all += QStringView(forms, std::size(forms));
        }
        all += QStringLiteral(
            "لا لأ لإ لآ ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 :.,/()-—•\u20C1");
        return all;
    }();
    return letters;
}

QString timeText(const QDateTime& at) {
    return ClockText::format(at, QStringLiteral("hh:mm AP"), LocalizedBuildContext::isAr());
}

}  // namespace

// A small turning ring that runs only while it is shown.
class BusySpinner final : public QWidget {
public:
    explicit BusySpinner(int size, QWidget* parent = nullptr) : QWidget(parent), m_size(size) {
        setObjectName(QStringLiteral("busySpinner"));
        m_turn = new QVariantAnimation(this);
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(1.0);
        m_turn->setDuration(1000);
        // Repeats until stopped, at one second a turn.
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    QVariantAnimation* animation() const { return m_turn; }

protected:
    void showEvent(QShowEvent*) override { m_turn->start(); }
    void hideEvent(QHideEvent*) override { m_turn->stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The ring is centred in whatever room the widget gets; as a page of the stack it is
        // stretched to the whole body while the ring keeps its size.
        const QRectF box(QRectF(rect()).center() - QPointF(m_size / 2.0, m_size / 2.0), QSizeF(m_size, m_size));
        KitPainting::paintSpinner(p, box, QColor::fromRgba(Palette::kBrand), 3, m_turn->currentValue().toDouble());
    }

private:
    int m_size;
    QVariantAnimation* m_turn;
};

// ---------------------------------------------------------------- rows

ActivityKindLook ActivityKindLook::of(ActivityType type) {
    auto look = [](QRgb color, KitIcon icon) { return ActivityKindLook{color, std::move(icon)}; };
    switch (type) {
        case ActivityType::sale:
            return look(Palette::kGreen, KitIcon::pointOfSale());
        case ActivityType::refund:
            return look(Palette::kAmber, KitIcon::historyArrow());
        case ActivityType::productAdd:
            return look(Palette::kBrand, KitIcon::addBox());
        case ActivityType::productUpdate:
            return look(Palette::kIndigo, KitIcon::edit());
        case ActivityType::productDelete:
            return look(Palette::kRed, KitIcon::trash());
        case ActivityType::productQuantityUpdate:
            return look(Palette::kBrightViolet, KitIcon::product());
        case ActivityType::restock:
            return look(Palette::kBrand, KitIcon::addBox());
        case ActivityType::expense:
            return look(Palette::kAmberText, KitIcon::wallet());
        case ActivityType::userAdd:
            return look(Palette::kBlue, KitIcon::personAdd());
        case ActivityType::userUpdate:
            return look(Palette::kBlue, KitIcon::account());
        case ActivityType::userDelete:
            return look(Palette::kRed, KitIcon::removeCircle());
        case ActivityType::login:
            return look(Palette::kBlue, KitIcon::login());
        case ActivityType::logout:
            return look(Palette::kGrey, KitIcon::logout());
        case ActivityType::sessionOpen:
            return look(Palette::kGreen, KitIcon::calendar());
        case ActivityType::sessionClose:
            return look(Palette::kGrey, KitIcon::closeDay());
        case ActivityType::settingsChange:
            return look(Palette::kBrightViolet, KitIcon::settingsCompact());
        case ActivityType::backup:
            return look(Palette::kBlue, KitIcon::backup());
        case ActivityType::invoiceDelete:
            return look(Palette::kRed, KitIcon::trashNarrow());
        case ActivityType::printReport:
            return look(Palette::kGrey, KitIcon::print());
        case ActivityType::other:
            break;
    }
    return look(Palette::kGrey, KitIcon::info());
}

// ---------------------------------------------------------------- model

RecentOperationsModel::~RecentOperationsModel() {
    // The page's state holder has let go of the lines by now (it goes
    // first): this is the last hold on a busy day's thousands of lines.
    releaseOffThread(std::move(m_rows));
}

int RecentOperationsModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a line has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant RecentOperationsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const RecentOperationsRow& row = m_rows.at(index.row());
    // The delegate reads whole rows through row() and does not need this. The text serves Qt's own
    // readers of the model, such as the search by typed letters, and kinds without a description
    // give them nothing.
    if (role == Qt::DisplayRole && row.kind == RecentOperationsRow::Kind::operation) return row.entry.description;
    return {};
}

void RecentOperationsModel::setRows(QList<RecentOperationsRow> rows) {
    beginResetModel();
    // The exchange falls between the two reset calls because the view measures the new rows during
    // endResetModel. The old rows are kept until after it and then handed to releaseOffThread, so
    // a long list is not taken apart within the reset.
    QList<RecentOperationsRow> shown = std::exchange(m_rows, std::move(rows));
    endResetModel();
    releaseOffThread(std::move(shown));
}

// Moves from the rows held now to `rows` by the steps in `change`, which must describe exactly
// that difference. Places in the runs count in the new list, so runs have to come in ascending
// order. From A B to X A Y B the runs are one line at 0 and one at 2: the first gives X A B, the
// second X A Y B, and after each the model agrees with what the view was told.
void RecentOperationsModel::updateRows(QList<RecentOperationsRow> rows, const RecentOperationsChange& change) {
    if (change.reset) {
        setRows(std::move(rows));
        return;
    }
    // A second hold on the shared old list costs no copy, and it keeps the assignments below from
    // destroying those rows on this thread.
    QList<RecentOperationsRow> shown = m_rows;
    for (const RecentOperationsChange::Run& run : change.inserted) {
        beginInsertRows({}, static_cast<int>(run.at), static_cast<int>(run.at + run.count - 1));
        if (change.inserted.size() == 1) {
            // One run: the new list is already what the view is told.
            m_rows = rows;
        } else {
            for (qsizetype at = run.at; at < run.at + run.count; ++at) m_rows.insert(at, rows.at(at));
        }
        endInsertRows();
    }
    // Insertions alone leave the old text in lines that were there before. The whole new list has
    // to be in place before dataChanged makes the view read those lines again; without insertions
    // this is where the rows change.
    m_rows = std::move(rows);
    for (const qsizetype at : change.changed) {
        const QModelIndex line = index(static_cast<int>(at));
        emit dataChanged(line, line);
    }
    releaseOffThread(std::move(shown));
}

void RecentOperationsModel::setLoadingMore(bool loadingMore) {
    if (loadingMore == m_loadingMore) return;
    m_loadingMore = loadingMore;
    if (!m_rows.isEmpty()) {
        // The flag shows only in the "Load more" line, which stands last, so redrawing that one
        // line is enough.
        const QModelIndex last = index(static_cast<int>(m_rows.size()) - 1);
        emit dataChanged(last, last);
    }
}

// ---------------------------------------------------------------- view

RecentOperationsView::RecentOperationsView(RecentOperationsModel* model, QWidget* parent)
    : QAbstractItemView(parent), m_model(model) {
    // Setting the model calls reset, which places the lines and reads m_model, so that member has
    // to be set in the initialiser list already.
    setModel(model);
    // Lines removed or reordered without a reset still move the others.
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
        place();
        updateGeometries();
        viewport()->update();
    });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
        place();
        updateGeometries();
        viewport()->update();
    });
    place();
}

// The one source of line heights. They include the 3 px the delegate leaves free above and below:
// an operation with details gets 80, of which 74 can be drawn on, and its third text ends 64 px
// down. Without details the second text ends at 44, within the 56 left of 62. A change to the
// delegate's offsets has to be matched here.
int RecentOperationsView::lineHeight(const RecentOperationsRow& row) {
    using Kind = RecentOperationsRow::Kind;
    switch (row.kind) {
        case Kind::dayHeader:
            return 62;
        case Kind::logins:
            return 40;
        case Kind::operation:
            return row.details.isEmpty() ? 62 : 80;
        case Kind::noOperations:
            return 36;
        case Kind::divider:
            return 17;
        case Kind::loadMore:
            return 52;
    }
    return 0;
}

// Fills m_tops with the top of each line and one entry more for the end of the last. Heights of
// 62, 40 and 80 give 0, 62, 102 and 182, so a line's height is the difference between two
// neighbours, and an empty list still has one entry. It has to run after each change in the number
// or kind of the rows and before updateGeometries or painting.
void RecentOperationsView::place() {
    const QList<RecentOperationsRow>& rows = m_model->rows();
    m_tops.resize(rows.size() + 1);
    int y = 0;
    for (qsizetype at = 0; at < rows.size(); ++at) {
        m_tops[at] = y;
        y += lineHeight(rows.at(at));
    }
    m_tops[rows.size()] = y;
}

int RecentOperationsView::lineAt(int y) const {
    if (y < 0 || y >= contentHeight()) return -1;
    const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    return static_cast<int>(after - m_tops.cbegin()) - 1;
}

QRect RecentOperationsView::visualRect(const QModelIndex& index) const {
    // While an insertion is being announced the model can already hold rows that place has not
    // measured; these get an empty rectangle instead of a read past the end of m_tops.
    if (!index.isValid() || index.model() != m_model || index.row() + 1 >= qsizetype(m_tops.size())) return {};
    const int row = index.row();
    return {-horizontalOffset(), m_tops[row] - verticalOffset(), viewport()->width(), m_tops[row + 1] - m_tops[row]};
}

QModelIndex RecentOperationsView::indexAt(const QPoint& point) const {
    if (point.x() < 0 || point.x() >= viewport()->width()) return {};
    // The point is in the viewport, while the tops count from the start of the content, so the
    // scroll offset is added.
    const int row = lineAt(point.y() + verticalOffset());
    return row < 0 ? QModelIndex() : m_model->index(row);
}

void RecentOperationsView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const QRect rect = visualRect(index);
    if (!rect.isValid()) return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    // The rectangle is relative to the viewport, so the amounts below are distances to move from
    // the present value; the scroll bar keeps the result in its range.
    int value = verticalScrollBar()->value();
    if (hint == PositionAtTop || above) value += rect.top();
    else if (hint == PositionAtBottom || below) value += std::min(rect.top(), rect.bottom() - area.height() + 1);
    else if (hint == PositionAtCenter) value += rect.top() - (area.height() - rect.height()) / 2;
    verticalScrollBar()->setValue(value);
}

QModelIndex RecentOperationsView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int rows = m_model->rowCount();
    if (rows == 0) return {};
    const QModelIndex current = currentIndex();
    // With no current line, each of the keys starts at the first one.
    if (!current.isValid()) return m_model->index(0);
    const int row = current.row();
    const int height = viewport()->height();
    switch (cursorAction) {
        case MoveUp:
        case MovePrevious:
            return m_model->index(std::max(0, row - 1));
        case MoveDown:
        case MoveNext:
            return m_model->index(std::min(rows - 1, row + 1));
        case MoveHome:
            return m_model->index(0);
        case MoveEnd:
            return m_model->index(rows - 1);
        case MovePageUp: {
            // A page up: the line a screen above, never the one already current.
            const int y = std::max(0, m_tops[row] - height + 1);
            return m_model->index(std::min(row - (row > 0 ? 1 : 0), std::max(0, lineAt(y))));
        }
        case MovePageDown: {
            const int y = std::min(contentHeight() - 1, m_tops[row] + height - 1);
            const int at = lineAt(y);
            return m_model->index(std::max(std::min(rows - 1, row + 1), at < 0 ? rows - 1 : at));
        }
        // There is one column, so moving sideways keeps the current line.
        case MoveLeft:
        case MoveRight:
            break;
    }
    return current;
}

int RecentOperationsView::horizontalOffset() const { return horizontalScrollBar()->value(); }
int RecentOperationsView::verticalOffset() const { return verticalScrollBar()->value(); }
bool RecentOperationsView::isIndexHidden(const QModelIndex&) const { return false; }

void RecentOperationsView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QRect lines = rect.normalized();
    const int offset = verticalOffset();
    int first = lineAt(std::max(0, lines.top() + offset));
    // A rectangle that begins below the last line leaves the selection as it is; one that merely
    // ends below it reaches to the last line.
    if (first < 0) return;
    int last = lineAt(lines.bottom() + offset);
    if (last < 0) last = m_model->rowCount() - 1;
    selectionModel()->select(QItemSelection(m_model->index(first), m_model->index(last)), command);
}

QRegion RecentOperationsView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid()) continue;
        // The rows of a range are neighbours and their lines touch, so joining the first and last
        // rectangles covers those between as well.
        region += visualRect(m_model->index(range.top())).united(visualRect(m_model->index(range.bottom())));
    }
    return region;
}

// Works from m_tops, so place has to have run for the present rows. One row already means two
// entries, which the step below relies on.
void RecentOperationsView::updateGeometries() {
    const int height = viewport()->height();
    if (m_model->rowCount() == 0) {
        verticalScrollBar()->setRange(0, 0);
    } else {
        // A step of the wheel or the arrows moves by the first line's height.
        verticalScrollBar()->setSingleStep(m_tops[1] - m_tops[0]);
        verticalScrollBar()->setPageStep(height);
        // The greatest value puts the end of the content at the bottom of the viewport: 900 px of
        // lines in 400 scroll up to 500. Content that fits gives an empty range.
        verticalScrollBar()->setRange(0, std::max(0, contentHeight() - height));
    }
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

bool RecentOperationsView::viewportEvent(QEvent* event) {
    // A persistent index follows its line when rows are inserted above it, so the highlight does
    // not jump to a neighbour.
    QPersistentModelIndex hover = m_hover;
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            hover = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
            break;
        case QEvent::MouseMove:
            hover = indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            hover = QPersistentModelIndex();
            break;
        default:
            break;
    }
    // The line left and the line entered are both repainted, the first before m_hover is
    // overwritten. Movement within one line repaints nothing.
    if (hover != m_hover) {
        if (m_hover.isValid()) viewport()->update(visualRect(m_hover));
        m_hover = hover;
        if (m_hover.isValid()) viewport()->update(visualRect(m_hover));
    }
    return QAbstractItemView::viewportEvent(event);
}

void RecentOperationsView::reset() {
    QAbstractItemView::reset();
    m_hover = QPersistentModelIndex();
    // The new tops come before updateGeometries, which takes the scroll range from them.
    place();
    updateGeometries();
    viewport()->update();
}

void RecentOperationsView::doItemsLayout() {
    // Comes first because Qt's own layout step updates the geometries, which would otherwise use
    // the old tops.
    place();
    QAbstractItemView::doItemsLayout();
}

void RecentOperationsView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    // The signal arrives with the new rows already in the model, so they can be measured now;
    // lines below them get their new tops in the same pass.
    place();
    updateGeometries();
    viewport()->update();
}

void RecentOperationsView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    if (m_hover.isValid() && m_hover.row() >= start && m_hover.row() <= end) m_hover = QPersistentModelIndex();
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void RecentOperationsView::paintEvent(QPaintEvent* event) {
    if (m_model->rowCount() == 0) return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // One option serves all the lines, so each starts again from this state; otherwise the focus
    // or selection of one would carry over to the next.
    const QStyle::State state = option.state;
    const QRect area = event->rect();
    const int offset = verticalOffset();
    // Painting starts at the line under the top of the damaged area and stops at the first one
    // below it, so the cost follows what is visible and not the length of the list.
    const int first = lineAt(std::max(0, area.top() + offset));
    if (first < 0) return;
    const QModelIndex current = currentIndex();
    // Either the view or its viewport may hold the focus.
    const bool focused = hasFocus() || viewport()->hasFocus();
    const QItemSelectionModel* selections = selectionModel();
    QAbstractItemDelegate* delegate = itemDelegate();
    const int rows = m_model->rowCount();
    for (int row = first; row < rows && m_tops[row] - offset <= area.bottom(); ++row) {
        const QModelIndex index = m_model->index(row);
        option.rect =
            QRect(-horizontalOffset(), m_tops[row] - offset, viewport()->width(), m_tops[row + 1] - m_tops[row]);
        option.state = state;
        if (selections && selections->isSelected(index)) option.state |= QStyle::State_Selected;
        if (focused && current == index) option.state |= QStyle::State_HasFocus;
        option.state.setFlag(QStyle::State_MouseOver, index == m_hover);
        delegate->paint(&painter, option, index);
    }
}

// ---------------------------------------------------------------- painting

namespace {

struct CutKey {
    QString text;
    QFont font;
    int width = 0;
    // A screen of another density may round the glyphs' widths otherwise.
    qreal pixelRatio = 1;
    bool operator==(const CutKey&) const = default;
};

// Covers the same fields as the comparison, since equal keys need equal hashes. It stands in the
// key's own namespace, where QHash finds it.
size_t qHash(const CutKey& key, size_t seed = 0) noexcept {
    return qHashMulti(seed, key.text, key.font, key.width, key.pixelRatio);
}

class RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cast is unchecked: the index has to come straight from RecentOperationsModel, so a
        // proxy model between it and the view would break this and paint.
        const auto* model = static_cast<const RecentOperationsModel*>(index.model());
        return {option.rect.width(), RecentOperationsView::lineHeight(model->row(index.row()))};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const RecentOperationsModel*>(index.model());
        const RecentOperationsRow& row = model->row(index.row());
        QPainter& p = *painter;
        // The view passes one painter through all its lines; what a kind sets must not reach the
        // next line.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const bool arabic = Localization::instance().isAr();
        const bool rtl = option.direction == Qt::RightToLeft;
        // The free 3 px above and below leave 6 px between the boxes of neighbouring lines. These
        // margins are counted in lineHeight.
        const QRectF r = QRectF(option.rect).adjusted(4, 3, -4, -3);
        using Kind = RecentOperationsRow::Kind;
        switch (row.kind) {
            case Kind::dayHeader:
                paintHeader(p, r, row, arabic, rtl);
                break;
            case Kind::logins:
                paintLogins(p, r, row, arabic, rtl);
                break;
            case Kind::operation:
                paintOperation(p, r, row, arabic, rtl);
                break;
            case Kind::noOperations:
                p.setFont(KitPainting::themeFont(13, QFont::Normal));
                p.setPen(QColor::fromRgba(Palette::kSoftGrey));
                p.drawText(r, Qt::AlignCenter,
                           pick(arabic, "لا توجد عمليات في هذا اليوم بعد", "No operations in this session yet"));
                break;
            case Kind::divider:
                p.setPen(QPen(QColor::fromRgba(Palette::kBorder), 1));
                p.drawLine(QPointF(r.left(), QRectF(option.rect).center().y()),
                           QPointF(r.right(), QRectF(option.rect).center().y()));
                break;
            case Kind::loadMore:
                paintLoadMore(p, r, model->loadingMore(), arabic, option);
                break;
        }
        p.restore();
    }

private:
    // The side on which reading starts. The boxes are mirrored by hand, so AlignAbsolute is needed
    // to stop Qt from swapping the sides again.
    static Qt::Alignment start(bool rtl) { return Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft); }
    static Qt::Alignment end(bool rtl) { return Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight); }

    void text(QPainter& p, const QRectF& r, Qt::Alignment align, const QString& s) const {
        // The width is rounded down, so the cut text is never allowed more room than its box has.
        p.drawText(r, align | Qt::AlignVCenter, cut(p, s, int(r.width())));
    }

    // `s` as it fits `width` in the painter's font. Cutting shapes the whole
    // text, and drawing it shapes it again: a repaint of the list after each
    // sale did both for every line, so a line's cut is kept by its text,
    // font and width.
    const QString& cut(QPainter& p, const QString& s, int width) const {
        CutKey key{s, p.font(), width, p.device() ? p.device()->devicePixelRatio() : 1.0};
        const auto kept = m_cuts.constFind(key);
        if (kept != m_cuts.cend()) return *kept;
        // Only the lines on show are drawn: a reader scrolling through a busy
        // day leaves the rest behind.
        if (m_cuts.size() >= kKeptCuts) m_cuts.clear();
        QString made = p.fontMetrics().elidedText(s, Qt::ElideRight, width);
        return *m_cuts.insert(std::move(key), std::move(made));
    }

    void paintHeader(QPainter& p, const QRectF& r, const RecentOperationsRow& row, bool arabic, bool rtl) const {
        const QColor color = row.dayOpen ? QColor::fromRgba(kOpenGreen) : QColor::fromRgba(Palette::kGrey);
        QPainterPath box;
        box.addRoundedRect(r, 10, 10);
        // A band at a time, so neither the fill nor its edge is handed to
        // Qt's shared thread pool and waited for (see paintInBands).
        p.setPen(QPen(tint(color.rgba(), 0.3), 1));
        // The edge is drawn centred on the path and reaches half a pixel outside it, so the
        // painted area is widened by one to keep it whole.
        KitPainting::paintInBands(p, r.adjusted(-1, -1, 1, 1), [&] {
            p.fillPath(box, tint(color.rgba(), 0.08));
            p.drawPath(box);
        });
        const QRectF inner = r.adjusted(12, 6, -12, -6);
        const double dateWidth = 84;
        // The date keeps 84 px on the far side, and the label is cut to what is left. Both boxes
        // change sides in a right-to-left layout.
        const QRectF textBox = rtl ? inner.adjusted(dateWidth, 0, 0, 0) : inner.adjusted(0, 0, -dateWidth, 0);
        const QRectF dateBox = rtl ? QRectF(inner.left(), inner.top(), dateWidth, inner.height())
                                   : QRectF(inner.right() - dateWidth, inner.top(), dateWidth, inner.height());
        const QString label =
            row.dayOpen ? pick(arabic, "يوم نشط", "Active session") : pick(arabic, "يوم مغلق", "Closed session");
        p.setFont(KitPainting::themeFont(14, QFont::Bold));
        p.setPen(color);
        const double half = textBox.height() / 2;
        // With a count the label takes the upper half, otherwise the full height, so it stays
        // centred. A line of 62 leaves 44 inside its margins, which gives two halves of 22.
        text(p, QRectF(textBox.topLeft(), QSizeF(textBox.width(), row.count > 0 ? half : textBox.height())), start(rtl),
             label + QStringLiteral(" \u2022 ") + row.openedBy);
        if (row.count > 0) {
            p.setFont(KitPainting::themeFont(12, QFont::Normal));
            p.setPen(QColor::fromRgba(Palette::kMuted));
            text(p, QRectF(textBox.left(), textBox.top() + half, textBox.width(), half), start(rtl),
                 QString::number(row.count) + pick(arabic, " عملية", " operations"));
        }
        p.setFont(KitPainting::themeFont(12, QFont::DemiBold));
        p.setPen(color);
        const double dh = dateBox.height() / 2;
        text(p, QRectF(dateBox.topLeft(), QSizeF(dateBox.width(), dh)), end(rtl),
             kUsEnglish.toString(row.openTime, QStringLiteral("dd/MM/yyyy")));
        p.setFont(KitPainting::themeFont(11, QFont::Normal));
        text(p, QRectF(dateBox.left(), dateBox.top() + dh, dateBox.width(), dh), end(rtl), timeText(row.openTime));
    }

    void paintLogins(QPainter& p, const QRectF& r, const RecentOperationsRow& row, bool arabic, bool rtl) const {
        QPainterPath box;
        box.addRoundedRect(r, 8, 8);
        KitPainting::paintInBands(p, r, [&] { p.fillPath(box, QColor::fromRgba(kLoginTint)); });
        const QColor blue = QColor::fromRgba(Palette::kBlue);
        const QRectF icon(rtl ? r.right() - 30 : r.left() + 10, r.center().y() - 10, 20, 20);
        KitIcon::login().paint(p, icon, blue);
        p.setFont(KitPainting::themeFont(13, QFont::DemiBold));
        p.setPen(blue);
        // The text starts 38 px in: 10 to the icon, 20 for it and a gap of 8.
        const QRectF rest = rtl ? r.adjusted(10, 0, -38, 0) : r.adjusted(38, 0, -10, 0);
        text(p, rest, start(rtl), QString::number(row.count) + pick(arabic, " تسجيل دخول", " login(s)"));
    }

    // Lays out three columns: the tile with the icon, the texts and the time, mirrored for
    // right-to-left. The texts stand at fixed offsets of 0, 26 and 46 from the top, the last only
    // when there are details.
    void paintOperation(QPainter& p, const QRectF& r, const RecentOperationsRow& row, bool arabic, bool rtl) const {
        const ActivityKindLook look = ActivityKindLook::of(row.entry.type);
        const QColor color = QColor::fromRgba(look.color);
        const double tile = 36;
        const QRectF icon(rtl ? r.right() - tile : r.left(), r.top() + 4, tile, tile);
        QPainterPath square;
        square.addRoundedRect(icon, 8, 8);
        KitPainting::paintInBands(p, icon, [&] { p.fillPath(square, tint(look.color, 0.12)); });
        look.icon.paint(p, icon.adjusted(8, 8, -8, -8), color);

        const double timeWidth = 64;
        const QRectF timeBox =
            rtl ? QRectF(r.left(), r.top(), timeWidth, 22) : QRectF(r.right() - timeWidth, r.top(), timeWidth, 22);
        p.setFont(KitPainting::themeFont(11, QFont::Normal));
        p.setPen(QColor::fromRgba(Palette::kMuted));
        text(p, timeBox, end(rtl), timeText(row.entry.timestamp));

        // The 16 px taken off are the gap of 10 beside the tile and 6 beside the time. In a box
        // 392 wide the texts get 276.
        const QRectF middle =
            rtl ? QRectF(r.left() + timeWidth + 6, r.top(), r.width() - tile - timeWidth - 16, r.height())
                : QRectF(r.left() + tile + 10, r.top(), r.width() - tile - timeWidth - 16, r.height());
        // The kind in a small chip, then the description on the same line.
        QFont chipFont = KitPainting::themeFont(11, QFont::Bold);
        const QString chip = activityKindLabel(row.entry.type, arabic);
        // The chip is as wide as its text and 14 px of padding, and is not cut; the description
        // takes the rest. Of 276 px, a chip of 60 and a gap of 6 leave 210.
        const double chipWidth = QFontMetricsF(chipFont).horizontalAdvance(chip) + 14;
        const QRectF chipBox(rtl ? middle.right() - chipWidth : middle.left(), middle.top() + 2, chipWidth, 20);
        QPainterPath pill;
        pill.addRoundedRect(chipBox, 6, 6);
        p.fillPath(pill, tint(look.color, 0.14));
        p.setFont(chipFont);
        p.setPen(color);
        p.drawText(chipBox, Qt::AlignCenter, chip);
        p.setFont(KitPainting::themeFont(13, QFont::DemiBold));
        p.setPen(QColor::fromRgba(Palette::kText));
        const QRectF desc = rtl ? QRectF(middle.left(), middle.top(), middle.width() - chipWidth - 6, 24)
                                : QRectF(chipBox.right() + 6, middle.top(), middle.width() - chipWidth - 6, 24);
        text(p, desc, start(rtl), row.entry.description);
        p.setFont(KitPainting::themeFont(12, QFont::Normal));
        p.setPen(QColor::fromRgba(Palette::kMuted));
        text(p, QRectF(middle.left(), middle.top() + 26, middle.width(), 18), start(rtl), row.entry.userName);
        if (!row.details.isEmpty()) {
            p.setPen(QColor::fromRgba(Palette::kSoftGrey));
            text(p, QRectF(middle.left(), middle.top() + 46, middle.width(), 18), start(rtl), row.details);
        }
    }

    static void paintLoadMore(QPainter& p, const QRectF& r, bool loading, bool arabic, const QStyleOptionViewItem& o) {
        const QColor brand = QColor::fromRgba(Palette::kBrand);
        if (loading) {
            // The turn is fixed at a quarter, so this ring stands still, unlike BusySpinner, which
            // has an animation to repaint it.
            KitPainting::paintSpinner(p, QRectF(r.center() - QPointF(10, 10), QSizeF(20, 20)), brand, 2.5, 0.25);
            return;
        }
        const QString label = pick(arabic, "عرض المزيد", "Load more");
        QFont font = KitPainting::themeFont(14, QFont::DemiBold);
        p.setFont(font);
        // The 28 px are the arrow's 20, a gap of 4 and 4 to spare; the text therefore starts 24 px
        // in.
        const double w = QFontMetricsF(font).horizontalAdvance(label) + 28;
        const QRectF whole(r.center().x() - w / 2, r.center().y() - 12, w, 24);
        // This flag comes from the view's own hover index and covers the whole line, so the label
        // lights up before the pointer is right over it.
        if (o.state & QStyle::State_MouseOver) {
            QPainterPath hover;
            hover.addRoundedRect(whole.adjusted(-8, -4, 8, 4), 8, 8);
            p.fillPath(hover, tint(brand.rgba(), 0.08));
        }
        const bool rtl = o.direction == Qt::RightToLeft;
        KitIcon::chevronDown().paint(p, QRectF(rtl ? whole.right() - 20 : whole.left(), whole.top() + 2, 20, 20),
                                     brand);
        p.setPen(brand);
        p.drawText(rtl ? whole.adjusted(0, 0, -24, 0) : whole.adjusted(24, 0, 0, 0), start(rtl) | Qt::AlignVCenter,
                   label);
    }

    // Bounds the memory kept. A line makes at most four cuts, so this holds 1024 lines or more at
    // one width, and repeated names and times share an entry. The map is mutable because painting
    // is const.
    static constexpr qsizetype kKeptCuts = 4096;
    mutable QHash<CutKey, QString> m_cuts;
};

}  // namespace

// ---------------------------------------------------------------- panel

RecentOperations::RecentOperations(RecentOperationsCubit* cubit, QWidget* parent) : QWidget(parent), m_cubit(cubit) {
    setObjectName(QStringLiteral("recentOperations"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(10);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("recentOperationsTitle"));
    column->addWidget(m_title);

    m_body = new QStackedWidget(this);
    m_spinner = new BusySpinner(32, m_body);
    m_empty = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(KitIcon::history().toIcon(QColor::fromRgba(Palette::kIdleDot), 64).pixmap(64, 64));
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyIcon);
    m_emptyLabel = new QLabel(m_empty);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setObjectName(QStringLiteral("recentOperationsEmpty"));
    emptyColumn->addWidget(m_emptyLabel);
    emptyColumn->addStretch(1);

    m_model = new RecentOperationsModel(this);
    m_list = new RecentOperationsView(m_model, m_body);
    m_list->setObjectName(QStringLiteral("recentOperationsList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // The panel's white card shows through, as the theme has it for lists.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Clicks still arrive and a line can still be current; it just does not become selected.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Moves without a pressed button are needed for the hover in viewportEvent.
    m_list->setMouseTracking(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list does not take ownership of a delegate, so it is made its parent to have it
    // destroyed along with it.
    m_list->setItemDelegate(new RowDelegate(m_list));
    connect(m_list, &QAbstractItemView::clicked, this, &RecentOperations::activate);
    // A click serves the mouse; activation also brings in the keyboard.
    connect(m_list, &QAbstractItemView::activated, this, &RecentOperations::activate);

    m_body->addWidget(m_spinner);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    connect(m_cubit, &RecentOperationsCubit::changed, this, &RecentOperations::refresh);
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        applyFonts();
        refresh();
        // The delegate picks its words while painting, and with an unchanged version refresh gives
        // the model nothing to announce, so the lines have to be repainted explicitly.
        m_list->viewport()->update();
    });
    m_warmTurn = new QTimer(this);
    // A zero timer that fires once gives one piece a turn; the slot starts it again, so input and
    // frames come in between.
    m_warmTurn->setSingleShot(true);
    connect(m_warmTurn, &QTimer::timeout, this, &RecentOperations::warmNextFont);
    m_prepareTurn = new QTimer(this);
    m_prepareTurn->setSingleShot(true);
    connect(m_prepareTurn, &QTimer::timeout, this, &RecentOperations::prepareNextLines);
    applyFonts();
    refresh();
    // If the panel is not visible by that turn, the slot returns without drawing, and showEvent
    // starts the timer again if the days are still loading.
    m_warmTurn->start(0);
}

// A page left for another stays alive a few turns, and one hidden with its
// window may come back: what it draws ahead would take turns from the page
// on show. It takes up where it stopped once the panel shows again.
void RecentOperations::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Letters are worth drawing ahead only while the days are being read; after that the
    // preparation of the lines draws what is needed.
    if (m_cubit->isLoading()) m_warmTurn->start(0);
    if (m_preparing) m_prepareTurn->start(0);
}

void RecentOperations::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_warmTurn->stop();
    m_prepareTurn->stop();
}

namespace {

// Pieces of the lines' letters drawn so far in this process. The fonts keep
// what was drawn, so a panel made later has none of it left to do: warmed
// anew for every visit of the home page, the pieces shared each turn of its
// first fill with the frames of its cards.
int g_warmedPieces = 0;

// Draws the next piece out of sight; false once every font has all its letters.
bool warmNextPiece(qreal ratio) {
    const QString& letters = lineLetters();
    // Rounded up, so a shorter last piece counts too. If the text had 500 letters there would be
    // 11 pieces for each font, and the counter at 25 would mean font 2, piece 3, letters 144 to
    // 191.
    const int pieces = int((letters.size() + kWarmPiece - 1) / kWarmPiece);
    if (g_warmedPieces >= int(std::size(kLineFonts)) * pieces) return false;
    const LineFont& font = kLineFonts[g_warmedPieces / pieces];
    const QString piece = letters.mid((g_warmedPieces % pieces) * kWarmPiece, kWarmPiece);
    ++g_warmedPieces;
    KitPainting::warmFont(KitPainting::themeFont(font.size, font.weight), piece, ratio);
    return true;
}

}  // namespace

void RecentOperations::warmLettersAhead(qreal ratio, std::function<void()> done) {
    // Draws one piece and queues itself for a later turn, carrying `done` along, until nothing is
    // left; then `done` runs once, or at once if all was drawn before. It shares its counter with
    // warmNextFont, so the two do not repeat each other's pieces.
    if (!warmNextPiece(ratio)) {
        if (done) done();
        return;
    }
    runOnLaterTurn(qApp, [ratio, done = std::move(done)]() mutable { warmLettersAhead(ratio, std::move(done)); });
}

// A list's first paint set up each of its fonts and loaded each letter it
// shows, all in one turn of the loop, just as the days came. Unless done
// ahead, while they are read each font is set up and its letters drawn out
// of sight, a few a turn.
void RecentOperations::warmNextFont() {
    // The order of the tests matters: warmNextPiece draws and counts up when asked, so it comes
    // last, after it is known that the panel is visible and still loading.
    if (!isVisible() || !m_cubit->isLoading() || !warmNextPiece(m_list->viewport()->devicePixelRatioF())) return;
    m_warmTurn->start(0);
}

// Each language has its own family: a title kept in the family it was made
// with stands a few pixels off one made in the new language.
void RecentOperations::applyFonts() {
    m_title->setFont(KitPainting::themeFont(18, QFont::Bold));
    m_emptyLabel->setFont(KitPainting::themeFont(14, QFont::Normal));
}

QString RecentOperations::titleText() const { return m_title->text(); }
QString RecentOperations::emptyText() const { return m_emptyLabel->text(); }
bool RecentOperations::showsSpinner() const { return m_body->currentWidget() == m_spinner; }
bool RecentOperations::showsEmptyState() const { return m_body->currentWidget() == m_empty; }

// Empty unless the last line is the "Load more" line. The rectangle is in the list's viewport and
// so moves with scrolling.
QRect RecentOperations::loadMoreRect() const {
    const int rows = m_model->rowCount();
    if (rows == 0 || m_model->row(rows - 1).kind != RecentOperationsRow::Kind::loadMore) return {};
    return m_list->visualRect(m_model->index(rows - 1));
}

void RecentOperations::refresh() {
    m_title->setText(pick("العمليات الأخيرة", "Recent Operations"));
    m_emptyLabel->setText(pick("لا توجد عمليات حديثة", "No recent operations"));
    if (m_cubit->isLoading()) {
        // Ends a preparation under way: its remaining turns return at once, and the list is
        // prepared from the first line again when the load is over.
        m_preparing = false;
        m_body->setCurrentWidget(m_spinner);
        return;
    }
    if (m_cubit->dayCount() == 0) {
        m_preparing = false;
        m_model->setRows({});
        // The model has just dropped its lines. With the old number kept, the following version
        // would be applied as a change to rows that are no longer there.
        m_shownVersion = 0;
        m_body->setCurrentWidget(m_empty);
        return;
    }
    // Keep the reader's place across a quiet reload.
    const int scrolled = m_list->verticalScrollBar() ? m_list->verticalScrollBar()->value() : 0;
    if (m_shownVersion != m_cubit->version()) {
        // The cubit's change covers one step. From version 5 to 6 it can be applied, which leaves
        // the other lines alone; from 4 to 6 a step was missed, so the whole list is set.
        if (m_shownVersion + 1 == m_cubit->version()) m_model->updateRows(m_cubit->rows(), m_cubit->change());
        else m_model->setRows(m_cubit->rows());
        m_shownVersion = m_cubit->version();
    }
    m_model->setLoadingMore(m_cubit->isLoadingMore());
    if (m_body->currentWidget() == m_list) {
        // Set again after the rows have changed; the scroll bar limits it if the list became
        // shorter.
        m_list->verticalScrollBar()->setValue(scrolled);
        return;
    }
    // A list not yet on show stays behind the present page until its first screen is prepared. A
    // hidden panel only records this in m_preparing, and showEvent starts the turns later.
    if (!m_preparing) {
        m_preparing = true;
        m_prepared = 0;
        if (isVisible()) m_prepareTurn->start(0);
    }
}

// The first screen of lines drawn out of sight, a few a turn, before the list
// shows them: drawn at once, its shaping and first letters took one long turn.
// Each line is drawn as the list will draw it, at its width, so the cut texts
// and letters are ready for the list's own paint.
void RecentOperations::prepareNextLines() {
    if (!m_preparing || !isVisible()) return;
    // The list, hidden until now, has not been given its place: it will take the body's.
    const QSize area = m_body->contentsRect().size();
    const int height = area.height();
    const QList<RecentOperationsRow>& rows = m_model->rows();
    int content = 0;
    for (const RecentOperationsRow& row : rows) {
        content += RecentOperationsView::lineHeight(row);
        if (content > height) break;
    }
    // The width has to match the list's own to the pixel, as it is part of the key of each kept
    // cut. The scroll bar takes room only when the lines are higher than the body: 700 px less a
    // bar of 12 gives 688. The count above stops once that is known.
    const int width = area.width() - (content > height ? m_list->verticalScrollBar()->sizeHint().width() : 0);
    const qreal ratio = m_list->viewport()->devicePixelRatioF();
    QElapsedTimer spent;
    spent.start();
    int top = 0;
    // The place reached is worked out again each turn from the number of lines done.
    for (int row = 0; row < m_prepared; ++row) top += RecentOperationsView::lineHeight(rows.at(row));
    // The very first line is drawn whatever the time. After that the clock is read between lines,
    // so a slow one can overrun the 4 ms but no further line is begun. Lines below the first
    // screen are left to the list.
    while (m_prepared < rows.size() && top < height && !(m_prepared > 0 && spent.elapsed() >= kPrepareMs)) {
        const int lineHeight = RecentOperationsView::lineHeight(rows.at(m_prepared));
        // Sized in device pixels: 688 by 62 at a ratio of 1.5 is 1032 by 93. Setting the ratio on
        // the image lets the delegate work in the list's own units and gives the cuts the same
        // ratio in their key. The picture itself is thrown away; the kept cuts and the drawn
        // letters are the gain.
        QImage scratch(QSize(width, lineHeight) * ratio, QImage::Format_ARGB32_Premultiplied);
        scratch.setDevicePixelRatio(ratio);
        scratch.fill(QColor::fromRgba(Palette::kWhite));
        QPainter p(&scratch);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, lineHeight);
        // The delegate mirrors its boxes by this, and the width left for each text follows from
        // them.
        option.direction = m_list->layoutDirection();
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        m_list->itemDelegate()->paint(&p, option, m_model->index(m_prepared));
        p.end();
        top += lineHeight;
        ++m_prepared;
    }
    if (m_prepared < rows.size() && top < height) {
        m_prepareTurn->start(0);
        return;
    }
    m_preparing = false;
    m_body->setCurrentWidget(m_list);
    // A list that was off show starts at its top, whatever place it had before.
    m_list->verticalScrollBar()->setValue(0);
}

void RecentOperations::activate(const QModelIndex& index) {
    // The whole line answers, not just the label drawn in its middle; lines of other kinds ignore
    // the press. While more is loading a further press asks for nothing.
    if (!index.isValid() || m_model->row(index.row()).kind != RecentOperationsRow::Kind::loadMore) return;
    if (!m_model->loadingMore()) m_cubit->loadMore();
}

void RecentOperations::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Moved in by half a pixel, so the one-pixel edge falls on whole pixels along the straight
    // sides and is not clipped by the widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(card, QColor::fromRgba(Palette::kWhite));
    p.setPen(QPen(QColor::fromRgba(Palette::kBorder), 1));
    p.drawPath(card);
}
