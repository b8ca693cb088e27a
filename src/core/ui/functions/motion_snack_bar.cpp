#include "core/ui/functions/motion_snack_bar.h"

#include "core/ui/components/kit_painting.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTimer>
#include <QVariantAnimation>

ToastStyle toastStyle(ToastKind kind) {
    switch (kind) {
    case ToastKind::success: return {kind, 0xFF28A745, Qt::BottomRightCorner, 2000, 400, KitIcon::checkCircle()};
    case ToastKind::info: return {kind, 0xFF00B4D8, Qt::BottomRightCorner, 2000, 400, KitIcon::info()};
    case ToastKind::warning: return {kind, 0xFFFFC107, Qt::TopRightCorner, 3000, 400, KitIcon::warning()};
    case ToastKind::error: return {kind, 0xFFDC3545, Qt::TopRightCorner, 2000, 400, KitIcon::error()};
    }
    return {kind, 0xFF28A745, Qt::BottomRightCorner, 2000, 400, KitIcon::checkCircle()};
}

MotionToast::MotionToast(QWidget* layer, ToastKind kind, const QString& message)
    : QWidget(layer), m_style(toastStyle(kind)), m_message(message), m_layer(layer) {
    setObjectName(QStringLiteral("motionToast"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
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

    layer->installEventFilter(this);
}

QPoint MotionToast::restingPosition() const {
    const QWidget* layer = m_layer;
    if (!layer) return pos();
    const int x = layer->width() - kMargin - kWidth;
    const bool bottom = m_style.corner == Qt::BottomRightCorner || m_style.corner == Qt::BottomLeftCorner;
    const int y = bottom ? layer->height() - kMargin - kHeight : kMargin;
    return {x, y};
}

// Slides in from beyond the window's right edge.
void MotionToast::place(double progress) {
    m_progress = progress;
    if (!m_layer) return;
    const QPoint rest = restingPosition();
    const int startX = m_layer->width();
    move(static_cast<int>(std::lround(startX + (rest.x() - startX) * progress)), rest.y());
}

void MotionToast::start() {
    place(0);
    show();
    raise();
    m_timer->start();
    m_slide->start();
}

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
            if (!m_closing) raise();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void MotionToast::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) dismiss();
}

void MotionToast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor color = QColor::fromRgba(m_style.color);
    QPainterPath shape;
    shape.addRoundedRect(card, 14, 14);
    p.fillPath(shape, color);

    // Dark type on amber, white on the darker colours.
    const QColor ink = m_style.kind == ToastKind::warning ? QColor(0x21, 0x25, 0x29) : QColor(Qt::white);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double disc = 40;
    const double pad = 18;
    const QRectF discRect(rtl ? card.right() - pad - disc : card.left() + pad, card.center().y() - disc / 2, disc,
                          disc);
    QColor discColor = ink;
    discColor.setAlpha(40);
    p.setPen(Qt::NoPen);
    p.setBrush(discColor);
    p.drawEllipse(discRect);
    m_style.icon.paint(p, discRect.adjusted(8, 8, -8, -8), ink);

    const double textStart = pad + disc + 14;
    const QRectF textRect = rtl ? QRectF(card.left() + pad, card.top() + 8, card.width() - textStart - pad,
                                         card.height() - 16)
                                : QRectF(card.left() + textStart, card.top() + 8, card.width() - textStart - pad,
                                         card.height() - 16);
    const QFont font = KitPainting::themeFont(15, 700);
    p.setFont(font);
    p.setPen(ink);
    // At most two lines, the second cut with an ellipsis.
    const QFontMetricsF fm(font);
    QString text = m_message;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(textRect.width());
        if (lines.size() == 1) {
            lines << fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, textRect.width());
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    const double lineHeight = fm.height() + 2;
    double y = textRect.center().y() - lineHeight * lines.size() / 2;
    for (const QString& line : lines) {
        p.drawText(QRectF(textRect.left(), y, textRect.width(), lineHeight),
                   Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, line);
        y += lineHeight;
    }
}

MotionToast* showMotionToast(QWidget* context, ToastKind kind, const QString& message) {
    if (!context) return nullptr;
    QWidget* layer = context->window();
    if (!layer) return nullptr;
    auto* toast = new MotionToast(layer, kind, message);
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
QPointer<QWidget>& storedRoot() {
    static QPointer<QWidget> root;
    return root;
}
}  // namespace

void GlobalMessage::setRootContext(QWidget* root) { storedRoot() = root; }
QWidget* GlobalMessage::rootContext() { return storedRoot(); }

MotionToast* GlobalMessage::showSuccess(const QString& message) {
    return motionSnackBarSuccess(storedRoot(), message);
}
MotionToast* GlobalMessage::showError(const QString& message) { return motionSnackBarError(storedRoot(), message); }
MotionToast* GlobalMessage::showLoading(const QString& message) { return motionSnackBarInfo(storedRoot(), message); }
