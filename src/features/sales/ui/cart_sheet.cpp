/*
 * Lays a dimmed sheet over a page and keeps it the page's size through an event filter. One
 * fraction of the height decides everything: sheetRect derives the rectangle from it, and place,
 * painting and the mouse handlers all use that rectangle. Dragging the handle changes the
 * fraction, and a press outside the sheet closes and deletes the widget.
 */
#include "features/sales/ui/cart_sheet.h"

#include "core/theme/palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kHandleArea = 22;
}

CartSheet::CartSheet(QWidget* page, const std::function<QWidget*(QWidget*)>& makeContent) : QWidget(page) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_content = makeContent(this);
    page->installEventFilter(this);
    setGeometry(page->rect());
    place();
    raise();
}

QRect CartSheet::sheetRect() const {
    const int h = static_cast<int>(height() * m_fraction);
    return {0, height() - h, width(), h};
}

void CartSheet::setFraction(double fraction) {
    m_fraction = std::clamp(fraction, kMin, kMax);
    place();
}

void CartSheet::place() {
    const QRect sheet = sheetRect();
    // With a height of 800 and 0.85 the sheet starts at 120 and the content at 142. The strip
    // between is left bare so that presses on the handle reach the sheet.
    m_content->setGeometry(sheet.adjusted(8, kHandleArea, -8, 0));
    update();
}

void CartSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Palette::withAlpha(Palette::kBlack, 90));
    const QRect sheet = sheetRect();
    QPainterPath path;
    // The shape runs 24 pixels past the bottom edge, which hides its lower rounded corners.
    path.addRoundedRect(QRectF(sheet).adjusted(0, 0, 0, 24), 20, 20);
    p.fillPath(path, QColor(Palette::kPaleGrey));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Palette::kTicketRule));
    p.drawRoundedRect(QRectF(sheet.center().x() - 20, sheet.top() + 8, 40, 5), 2.5, 2.5);
}

void CartSheet::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QRect sheet = sheetRect();
    if (!sheet.contains(at)) {
        close();
        return;
    }
    if (at.y() < sheet.top() + kHandleArea) {
        m_dragging = true;
        m_dragStartY = at.y();
        m_dragStartFraction = m_fraction;
    }
}

void CartSheet::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || height() <= 0) return;
    // Measured from where the drag began, so rounding does not build up: 80 pixels up in a height
    // of 800 adds 0.1.
    setFraction(m_dragStartFraction + double(m_dragStartY - event->position().y()) / height());
}

void CartSheet::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }

bool CartSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    }
    return QWidget::eventFilter(watched, event);
}
