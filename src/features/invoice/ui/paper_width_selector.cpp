/*
 * Draws two joined buttons as one pill and turns a click on either into a width in millimetres for
 * the caller. The button group moves the checked state by itself; the click handlers then go
 * through select(), which stores the width and calls the callback only on a real change. Each
 * segment paints itself from its position, its parent's layout direction and its checked, hover,
 * press and focus state.
 */
#include "features/invoice/ui/paper_width_selector.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/theme/palette.h"
#include "core/theme/app_theme.h"
#include "core/ui/components/kit_icon.h"
#include "shared/documents/paper_width.h"

namespace {

// Widths are doubles, so they match within 0.001 instead of bit for bit.
bool same(double a, double b) { return std::abs(a - b) < 0.001; }

}  // namespace

WidthSegment::WidthSegment(const QString& text, Position position, QWidget* parent)
    : Pressable(parent), m_position(position) {
    setText(text);
    setCheckable(true);
    setActionFocus(Qt::TabFocus);
    // Laid out as the push button it used to be; Enter stays with the page.
    setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed, QSizePolicy::PushButton));
    setEnterKeys(EnterKeys::none);
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    setFont(f);
}

// A text 45 wide gives 85 and is raised to 88; a text 60 wide gives 100.
QSize WidthSegment::sizeHint() const {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {std::max(88, textWidth + 40), 36};
}

void WidthSegment::paintEvent(QPaintEvent*) {
    const QColor dark = QColor::fromRgba(AppColors::kSecondary);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The outer end is rounded: the left one when the segment comes first
    // left-to-right or last right-to-left.
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    // First in a left-to-right row is true != false, so the left end is round; first right-to-left
    // is true != true, so the right end is.
    const bool roundLeft = (m_position == Position::first) != rtl;
    // Half a pixel inwards, so that the one-pixel outline fills whole pixels and is not cut off at
    // the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = r.height() / 2;
    QPainterPath path;
    if (roundLeft) {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left() + radius, r.top());
        // From the top (90 degrees) 180 degrees counter-clockwise through the left side; the other
        // branch sweeps -180 to pass through the right.
        path.arcTo(QRectF(r.left(), r.top(), 2 * radius, r.height()), 90, 180);
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
    } else {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, r.height()), 90, -180);
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
    }
    QColor fill = Qt::transparent;
    // Checked wins over hover and press, so the selected segment does not change its fill under
    // the pointer.
    if (isChecked()) fill = dark;
    else if (isHovered() || isDown()) fill = AppTheme::withOpacity(AppColors::kSecondary, isDown() ? 0.16 : 0.08);
    // The first segment's frame draws the line between the two.
    if (m_position == Position::last) painter.setClipRect(rect().adjusted(roundLeft ? 0 : 1, 0, roundLeft ? -1 : 0, 0));
    painter.fillPath(path, fill);
    painter.setPen(QPen(dark, hasFocus() ? 2 : 1));
    painter.drawPath(path);

    painter.setPen(isChecked() ? QColor(Palette::kWhite) : dark);
    painter.setFont(font());
    QTextOption option(Qt::AlignCenter);
    // Keeps the number before the unit when the page itself runs right to left.
    option.setTextDirection(Qt::LeftToRight);
    painter.drawText(QRectF(rect()), text(), option);
}

PaperWidthSelector::PaperWidthSelector(double width, std::function<void(double)> onChanged, QWidget* parent)
    : QWidget(parent), m_width(width), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("paperWidthSelector"));

    m_icon = new QLabel(this);
    m_icon->setPixmap(KitIcon::receipt().toIcon(QColor::fromRgba(AppColors::kSecondary), 22).pixmap(22, 22));
    m_80 = new WidthSegment(QStringLiteral("80 mm"), WidthSegment::Position::first, this);
    m_58 = new WidthSegment(QStringLiteral("58 mm"), WidthSegment::Position::last, this);
    m_80->setObjectName(QStringLiteral("segment80"));
    m_58->setObjectName(QStringLiteral("segment58"));

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_group->addButton(m_80);
    m_group->addButton(m_58);
    (same(width, PaperWidth::k58mm) ? m_58 : m_80)->setChecked(true);
    // Connected to clicked, which setChecked() does not emit, so the initial selection above never
    // reaches the callback.
    connect(m_80, &QAbstractButton::clicked, this, [this] { select(PaperWidth::k80mm); });
    connect(m_58, &QAbstractButton::clicked, this, [this] { select(PaperWidth::k58mm); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 4);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(m_icon);
    row->addSpacing(10);
    row->addWidget(m_80);
    row->addWidget(m_58);
    row->addStretch(1);
}

QAbstractButton* PaperWidthSelector::segment(double widthMm) const {
    if (same(widthMm, PaperWidth::k80mm)) return m_80;
    if (same(widthMm, PaperWidth::k58mm)) return m_58;
    return nullptr;
}

// The width is stored before the callback runs, so a callback that asks width() gets the new
// value.
void PaperWidthSelector::select(double widthMm) {
    // The selected segment stays selected; choosing it again is no change.
    if (same(widthMm, m_width)) return;
    m_width = widthMm;
    if (m_onChanged) m_onChanged(widthMm);
}
