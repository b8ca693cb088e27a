/*
 * Shows short messages as cards that slide in over a window and close by themselves or on a click.
 * showMotionToast finds the window of its context, makes the toast a child of it and starts it; a
 * timer then leads to dismiss, which ends in the toast's deletion. The toast filters its window's
 * events to stay in place and on top. Painting goes through a cached pixmap, so the slide moves a
 * finished picture and does not lay out the text on each frame.
 */
#include "core/ui/functions/motion_snack_bar.h"

#include "core/theme/palette.h"
#include "core/ui/components/kit_painting.h"

#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

ToastStyle toastStyle(ToastKind kind) {
    switch (kind) {
        case ToastKind::success:
            return {kind, Palette::kToastSuccess, Qt::BottomRightCorner, 2000, 400, KitIcon::checkCircle()};
        case ToastKind::info:
            return {kind, Palette::kToastInfo, Qt::BottomRightCorner, 2000, 400, KitIcon::info()};
        case ToastKind::warning:
            return {kind, Palette::kToastWarning, Qt::TopRightCorner, 3000, 400, KitIcon::warning()};
        case ToastKind::error:
            return {kind, Palette::kToastError, Qt::TopRightCorner, 2000, 400, KitIcon::error()};
    }
    // Reached for a value outside the four kinds: it gets the success look but keeps the kind it
    // was given.
    return {kind, Palette::kToastSuccess, Qt::BottomRightCorner, 2000, 400, KitIcon::checkCircle()};
}

namespace {

constexpr int kMaxLines = 4;
constexpr double kTextInset = 18 + 40 + 14;  // the pad, the icon's disc and the gap after it

QFont toastFont() { return KitPainting::themeFont(15, 700); }

// The message in lines at word boundaries, at most kMaxLines, the last cut
// with an ellipsis when more is left.
QStringList toastLines(const QString& text, double width, Qt::LayoutDirection direction) {
    const QFont font = toastFont();
    const QFontMetricsF fm(font);
    QTextLayout layout(text, font);
    QTextOption option;
    // A single word wider than the line is broken inside, so it cannot run out of the card.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // With three lines stored, the fourth takes all the remaining text, not just what fits, so
        // that elidedText can see whether something has to be cut.
        if (lines.size() == kMaxLines - 1) {
            lines << fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        // Trimming drops the space at which the line was wrapped; it would otherwise shift
        // right-aligned text.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Used both for the card's height and for placing the lines, so the two stay in step.
double toastLineHeight() { return QFontMetricsF(toastFont()).height() + 2; }

}  // namespace

MotionToast::MotionToast(QWidget* layer, ToastKind kind, const QString& message)
    : QWidget(layer), m_style(toastStyle(kind)), m_message(message), m_layer(layer) {
    setObjectName(QStringLiteral("motionToast"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Taller than usual when the message needs more than two lines, so it is read whole.
    const double textWidth = kWidth - 1 - kTextInset - 18;
    // The width has to match textRect in paintCard: 1 for the card's two half-pixel insets, 72 for
    // kTextInset and 18 for the far pad. If they differ, painting may wrap into more lines than
    // the height was made for.
    const int lines =
        static_cast<int>(toastLines(message, textWidth, layer ? layer->layoutDirection() : Qt::LeftToRight).size());
    // kHeight is the minimum. With a line height of 22, four lines would ask for 4 * 22 + 24 = 112
    // px.
    setFixedSize(kWidth, std::max(kHeight, static_cast<int>(std::ceil(lines * toastLineHeight() + 24))));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(message);

    m_slide = new QVariantAnimation(this);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    m_slide->setDuration(m_style.appearMs);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { place(v.toDouble()); });

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);  // a coarse timer may close up to 5 % early
    m_timer->setInterval(m_style.displayMs);
    connect(m_timer, &QTimer::timeout, this, &MotionToast::dismiss);

    // The window's resizes and new children reach the toast through eventFilter.
    layer->installEventFilter(this);
}

// The corner decides only between top and bottom; x is at the right edge in every case. Without a
// layer the toast stays where it is.
QPoint MotionToast::restingPosition() const {
    const QWidget* layer = m_layer;
    if (!layer) return pos();
    const int x = layer->width() - kMargin - kWidth;
    const bool bottom = m_style.corner == Qt::BottomRightCorner || m_style.corner == Qt::BottomLeftCorner;
    const int y = bottom ? layer->height() - kMargin - height() : kMargin;
    return {x, y};
}

// Slides in from beyond the window's right edge.
void MotionToast::place(double progress) {
    // Remembered so that a window resize can place the toast again at the same stage of its slide.
    m_progress = progress;
    if (!m_layer) return;
    const QPoint rest = restingPosition();
    const int startX = m_layer->width();
    // In a window 1000 px wide with a resting x of 600, progress 0 gives 1000, just out of view,
    // 0.5 gives 800 and 1 gives 600.
    move(static_cast<int>(std::lround(startX + (rest.x() - startX) * progress)), rest.y());
}

// Placed before it is shown, so it does not flash at its default position. The timer starts
// together with the slide, so the display time includes the slide in.
void MotionToast::start() {
    place(0);
    show();
    raise();
    m_timer->start();
    m_slide->start();
}

// Reached from the timer and from a click; the flag lets the first one through and makes later
// calls do nothing. The signal goes out before close(), which triggers the deletion, so receivers
// still find a live toast.
void MotionToast::dismiss() {
    if (m_closing) return;
    m_closing = true;
    m_timer->stop();
    m_slide->stop();
    hide();
    emit dismissed();
    close();
}

bool MotionToast::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_layer && event->type() == QEvent::Resize) place(m_progress);
    if (watched == m_layer && event->type() == QEvent::ChildAdded && !m_closing) {
        // Keep above views added to the window after the toast.
        QTimer::singleShot(0, this, [this] {
            // Asked again because the toast may have been dismissed while this call was waiting.
            if (!m_closing) raise();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void MotionToast::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the card does not dismiss it, so a press can be taken back by dragging
    // away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) dismiss();
}

// Lays the text out again only when the width or the direction differs from the last call. The
// reference points into that cache, so a call with other values changes what it refers to.
const QStringList& MotionToast::lines(double width) const {
    if (width != m_linesWidth || layoutDirection() != m_linesDirection) {
        m_lines = toastLines(m_message, width, layoutDirection());
        m_linesWidth = width;
        m_linesDirection = layoutDirection();
    }
    return m_lines;
}

void MotionToast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, picture());
}

void MotionToast::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The disc and the text swap sides with the direction, so the cached picture is dropped and
    // rebuilt at the next paint.
    if (event->type() == QEvent::LayoutDirectionChange) m_picture = QPixmap();
}

void MotionToast::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_picture = QPixmap();
}

// Rebuilds the picture when it was dropped or when the pixel ratio changed, as on a move to
// another screen. At ratio 2 a card of 300 by 80 gets 600 by 160 pixels, while paintCard still
// works in 300 by 80.
QPixmap MotionToast::picture() {
    const qreal ratio = devicePixelRatioF();
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio) {
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        // A new pixmap has undefined contents; clearing it keeps the area outside the rounded
        // corners see-through.
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        paintCard(p);
    }
    return m_picture;
}

void MotionToast::paintCard(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor color = QColor::fromRgba(m_style.color);
    QPainterPath shape;
    shape.addRoundedRect(card, 14, 14);
    // A band at a time: the fills stay on this thread (see paintInBands).
    KitPainting::paintInBands(p, card, [&] { p.fillPath(shape, color); });

    // Dark type on amber, white on the darker colours.
    const QColor ink = m_style.kind == ToastKind::warning ? QColor(Palette::kToastInk) : QColor(Palette::kWhite);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double disc = 40;
    const double pad = 18;
    const QRectF discRect(rtl ? card.right() - pad - disc : card.left() + pad, card.center().y() - disc / 2, disc,
                          disc);
    QColor discColor = ink;
    // 40 of 255 is about 16 % opacity, a light tint of the ink over the card's colour.
    discColor.setAlpha(40);
    p.setPen(Qt::NoPen);
    p.setBrush(discColor);
    KitPainting::paintInBands(p, discRect, [&] { p.drawEllipse(discRect); });
    m_style.icon.paint(p, discRect.adjusted(8, 8, -8, -8), ink);

    // The same sum as kTextInset; a change to the pad, disc or gap has to be made in both places.
    const double textStart = pad + disc + 14;
    const QRectF textRect =
        rtl ? QRectF(card.left() + pad, card.top() + 8, card.width() - textStart - pad, card.height() - 16)
            : QRectF(card.left() + textStart, card.top() + 8, card.width() - textStart - pad, card.height() - 16);
    p.setFont(toastFont());
    p.setPen(ink);
    const QStringList& shown = lines(textRect.width());
    const double lineHeight = toastLineHeight();
    // Centres the block of lines: two lines of 22 around a centre at 40 start at 40 - 22 = 18.
    double y = textRect.center().y() - lineHeight * shown.size() / 2;
    for (const QString& line : shown) {
        // AlignAbsolute stops Qt from swapping left and right in a right-to-left layout; `rtl` has
        // already chosen the side.
        p.drawText(QRectF(textRect.left(), y, textRect.width(), lineHeight),
                   Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, line);
        y += lineHeight;
    }
}

// Returns null when there is no context. The toast belongs to the window and deletes itself after
// closing, so callers must not hold on to the plain pointer.
MotionToast* showMotionToast(QWidget* context, ToastKind kind, const QString& message) {
    if (!context) return nullptr;
    QWidget* layer = context->window();
    if (!layer) return nullptr;
    auto* toast = new MotionToast(layer, kind, message);
    // Taken from the context, whose direction may differ from its window's, and set before the
    // first paint.
    toast->setLayoutDirection(context->layoutDirection());
    toast->start();
    return toast;
}

MotionToast* motionSnackBarSuccess(QWidget* context, const QString& message) {
    return showMotionToast(context, ToastKind::success, message);
}
MotionToast* motionSnackBarInfo(QWidget* context, const QString& message) {
    return showMotionToast(context, ToastKind::info, message);
}
MotionToast* motionSnackBarWarning(QWidget* context, const QString& message) {
    return showMotionToast(context, ToastKind::warning, message);
}
MotionToast* motionSnackBarError(QWidget* context, const QString& message) {
    return showMotionToast(context, ToastKind::error, message);
}

namespace {
// The QPointer turns null when the root is destroyed; messages sent after that show nothing and
// return null.
QPointer<QWidget>& storedRoot() {
    static QPointer<QWidget> root;
    return root;
}
}  // namespace

void GlobalMessage::setRootContext(QWidget* root) { storedRoot() = root; }
QWidget* GlobalMessage::rootContext() { return storedRoot(); }

MotionToast* GlobalMessage::showSuccess(const QString& message) { return motionSnackBarSuccess(storedRoot(), message); }
MotionToast* GlobalMessage::showError(const QString& message) { return motionSnackBarError(storedRoot(), message); }
// An info toast, so it closes on its timer like the others and does not wait for any work to end.
MotionToast* GlobalMessage::showLoading(const QString& message) { return motionSnackBarInfo(storedRoot(), message); }
