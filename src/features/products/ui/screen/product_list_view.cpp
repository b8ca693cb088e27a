/*
 * Scrolls a list of products and answers the pointer over it, with the rows painted on the
 * viewport instead of being widgets. Positions come from rowRect: paintEvent uses it to find the
 * visible rows for paintRows, and rowAt and actionAt use it and actionRect to turn a point into a
 * row and a button. Hover, press and tooltip handling share those two lookups, and a completed
 * click ends in trigger, which calls the edit or delete handler. The edit and delete actions exist
 * only when the manager input is set.
 */
#include "features/products/ui/screen/product_list_view.h"

#include "core/theme/app_theme.h"
#include "core/ui/components/kit_painting.h"
#include "features/products/domain/products_screen_rules.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <QVariantAnimation>

using namespace ProductsUi;
namespace Texts = ProductsScreenRules::Texts;

ProductListView::ProductListView(ProductListInputs inputs, QWidget* parent)
    : QAbstractScrollArea(parent), m_inputs(std::move(inputs)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, move events would arrive only while a button is held and the hover state
    // would never follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(30);
    horizontalScrollBar()->setSingleStep(30);
    // The spinner exists only if more products were loading at construction. It runs from 0 to 1
    // every 900 milliseconds without end, and each step stores the phase and repaints.
    if (m_inputs.loadingMore) {
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(1.0);
        m_spin->setDuration(900);
        m_spin->setLoopCount(-1);
        connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_phase = v.toDouble();
            viewport()->update();
        });
        m_spin->start();
    }
}

// True only for a path that is set, not empty and names an existing file. The disk is asked on
// each call, so a picture deleted meanwhile stops counting.
bool ProductListView::showsPicture(int index) const {
    if (index < 0 || index >= productCount()) return false;
    const auto& path = m_inputs.products[index].imagePath;
    return path && !path->isEmpty() && QFileInfo(*path).isFile();
}

// Gives a null pixmap for a product without a path. The device pixel ratio is passed along so that
// the thumbnail can suit the screen's density.
QPixmap ProductListView::picture(const Product& product, int side) {
    if (!product.imagePath) return {};
    return m_thumbnails.get(*product.imagePath, side, devicePixelRatioF());
}

// Mirrors a rectangle laid out left to right within the given width. In a width of 300, one at x
// 10 that is 40 wide moves to 300 - 10 - 40 = 250.
QRect ProductListView::placed(const QRect& r, int width) const {
    if (!rtl()) return r;
    return QRect(width - r.x() - r.width(), r.y(), r.width(), r.height());
}

// Relies on rows being ordered from top to bottom: the first row that starts below the point ends
// the search. Gives -1 when no row is hit.
int ProductListView::rowAt(const QPoint& point) const {
    for (int i = 0; i < rowCount(); ++i) {
        const QRect r = rowRect(i);
        if (r.top() > point.y()) break;
        if (r.contains(point)) return i;
    }
    return -1;
}

// Takes the -1 of rowAt as it is, and also turns down a row index past the last product.
std::optional<ProductListView::Action> ProductListView::actionAt(int index, const QPoint& point) const {
    if (index < 0 || index >= productCount() || !m_inputs.manager) return std::nullopt;
    if (actionRect(index, Action::edit).contains(point)) return Action::edit;
    if (actionRect(index, Action::remove).contains(point)) return Action::remove;
    return std::nullopt;
}

void ProductListView::trigger(int index, Action action) {
    if (index < 0 || index >= productCount() || !m_inputs.manager) return;
    // A copy: the handler may replace the list this view shows.
    const Product product = m_inputs.products[index];
    if (action == Action::edit) {
        if (m_inputs.onEdit) m_inputs.onEdit(product);
    } else if (m_inputs.onDelete) {
        m_inputs.onDelete(product);
    }
}

// Row rectangles move with the scrolling, so the row's top is added to the present offset: at 200
// with the row at 150, the target is 350. The scroll bar limits that to its range.
void ProductListView::scrollToRow(int index) {
    const QRect r = rowRect(index);
    if (r.isNull()) return;
    verticalScrollBar()->setValue(verticalScrollBar()->value() + r.top());
}

// The offset is kept until the view has a size, because a scroll bar whose range is still empty
// would cut it to 0. A later call replaces an offset still waiting.
void ProductListView::restoreOffset(int offset) {
    m_pendingOffset = offset;
    if (viewport()->height() > 0 && isVisible()) updateScrollRanges();
}

void ProductListView::updateScrollRanges() {
    verticalScrollBar()->setPageStep(viewport()->height());
    // Content 1000 high in a viewport of 400 scrolls from 0 to 600; content that fits gives a
    // range of 0.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - viewport()->width()));
    // Must come after the range is set, or the old range would limit the value. The pending offset
    // is cleared first, so it is applied once and later resizes leave the user's position alone.
    if (m_pendingOffset && viewport()->height() > 0) {
        const int offset = *m_pendingOffset;
        m_pendingOffset.reset();
        verticalScrollBar()->setValue(offset);
    }
}

// A function given with the inputs takes precedence over the shared rule; statusTextOf chooses the
// same way.
QColor ProductListView::statusColorOf(const Product& product) const {
    return m_inputs.statusColor ? m_inputs.statusColor(product.quantity, product.minQuantity)
                                : ProductsScreenRules::statusColor(product.quantity, product.minQuantity);
}

QString ProductListView::statusTextOf(const Product& product) const {
    return m_inputs.statusText ? m_inputs.statusText(product.quantity, product.minQuantity)
                               : ProductsScreenRules::statusText(product.quantity, product.minQuantity, english());
}

void ProductListView::paintActionButton(QPainter& p, const QRect& rect, Action action, bool hovered) const {
    const QRgb color = action == Action::edit ? kBrand : kRed;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), 8, 8);
    p.fillPath(path, AppTheme::withOpacity(color, hovered ? 0.16 : 0.08));
    const QRectF icon(rect.center().x() - 9.5, rect.center().y() - 9.5, 19, 19);
    (action == Action::edit ? KitIcon::edit() : KitIcon::trashShort()).paint(p, icon, QColor::fromRgba(color));
}

// The fill and border arguments are opacities of the one colour, from 0 to 1, and a border of 0
// draws no outline. The half-pixel inset puts the 1-pixel line on whole pixels, and the text is
// cut to leave 5 pixels on either side.
void ProductListView::paintChip(QPainter& p, const QRect& rect, const QString& text, const QColor& color, double fill,
                                double border, const QFont& chipFont) const {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QColor bg = color;
    bg.setAlphaF(fill);
    p.fillPath(path, bg);
    if (border > 0) {
        QColor line = color;
        line.setAlphaF(border);
        p.setPen(QPen(line, 1));
        p.drawPath(path);
    }
    p.setFont(chipFont);
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter, QFontMetrics(chipFont).elidedText(text, Qt::ElideRight, rect.width() - 10));
}

void ProductListView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setLayoutDirection(layoutDirection());
    // Both stay -1 when no row is visible, and paintRows is called even then.
    int first = -1;
    int last = -1;
    for (int i = 0; i < rowCount(); ++i) {
        const QRect r = rowRect(i);
        if (r.bottom() < 0) continue;
        // Ends the loop at the first row below the viewport, which again needs rows in order from
        // the top.
        if (r.top() > viewport()->height()) break;
        if (first < 0) first = i;
        last = i;
    }
    paintRows(p, first, last);
}

void ProductListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

void ProductListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    const auto action = actionAt(row, point);
    // Repaints only when the row or button under the pointer changes, not on each movement.
    if (row != m_hoverRow || action != m_hoverAction) {
        m_hoverRow = row;
        m_hoverAction = action;
        viewport()->setCursor(action ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void ProductListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    m_pressRow = rowAt(point);
    m_pressAction = actionAt(m_pressRow, point);
}

// A click counts only if press and release hit the same button of the same row. The press state is
// copied and cleared before trigger runs, since the handler may replace the list.
void ProductListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    const int row = m_pressRow;
    const auto action = m_pressAction;
    m_pressRow = -1;
    m_pressAction.reset();
    if (row >= 0 && action && rowAt(point) == row && actionAt(row, point) == action) trigger(row, *action);
}

void ProductListView::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    m_hoverRow = -1;
    m_hoverAction.reset();
    viewport()->update();
}

bool ProductListView::viewportEvent(QEvent* event) {
    // The viewport can change size while the view itself does not, for instance when a scroll bar
    // appears, so the ranges are refreshed here as well as in resizeEvent.
    if (event->type() == QEvent::Resize) updateScrollRanges();
    if (event->type() == QEvent::Leave) {
        m_hoverRow = -1;
        m_hoverAction.reset();
        viewport()->update();
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (const auto action = actionAt(row, help->pos())) {
            QToolTip::showText(help->globalPos(), pick(*action == Action::edit ? Texts::edit() : Texts::deleteLabel()),
                               viewport());
        } else {
            QToolTip::hideText();
        }
        // Reports the tooltip event as handled, also away from the buttons, where a tip still
        // showing has just been hidden.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ProductListView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange) viewport()->update();
}
