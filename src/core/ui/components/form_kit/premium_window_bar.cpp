/*
 * Draws a 48-pixel title bar and turns pointer input on it into calls on a WindowController. A
 * left press on the stretching drag area starts a system move, while each button runs a callback
 * that leads back into minimizeWindow or closeWindow. Those two log a failed result and carry on.
 * The layout direction set by setArabic decides both the order of the row and the side on which
 * the logo is painted.
 */
#include "core/ui/components/form_kit/premium_window_bar.h"

#include "core/theme/palette.h"
#include "core/logging/file_logger.h"
#include "core/ui/components/form_kit/window_controller.h"
#include "core/utils/app_paths.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <exception>

namespace {

// The drag area: shows the logo at the reading start and moves the window.
class DragArea final : public QWidget {
public:
    DragArea(WindowController* window, QWidget* parent) : QWidget(parent), m_window(window) {
        m_logo = QPixmap(AppPaths::assetPath(QStringLiteral("images/logo-light.png")));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // False when the image failed to load, in which case paintEvent draws the point-of-sale icon
    // instead.
    bool hasLogo() const { return !m_logo.isNull(); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_window) m_window->startDrag();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        if (!m_logo.isNull()) {
            const double h = 30;
            // The width follows the image's proportions at a fixed height of 30: a 200 x 50 image
            // is drawn 120 wide.
            const double w = h * m_logo.width() / m_logo.height();
            p.drawPixmap(QRectF(rtl ? width() - w : 0, (height() - h) / 2, w, h), m_logo, QRectF(m_logo.rect()));
        } else {
            const double s = 18;
            KitIcon::pointOfSale().paint(p, QRectF(rtl ? width() - s : 0, (height() - s) / 2, s, s),
                                         QColor(Palette::kFormGreen));
        }
    }

private:
    WindowController* m_window;
    QPixmap m_logo;
};

}  // namespace

WindowButton::WindowButton(KitIcon icon, bool isClose, std::function<void()> onTap, QWidget* parent)
    : Pressable(parent), m_icon(std::move(icon)), m_isClose(isClose), m_onTap(std::move(onTap)) {
    setFixedSize(32, 32);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: closing the window may take the button with it.
        if (const auto tap = m_onTap) tap();
    });
}

QColor WindowButton::currentBackground() const {
    // Transparent at rest, so the rounded square painted behind the icon shows only under the
    // pointer.
    if (!isHovered()) return Qt::transparent;
    return m_isClose ? QColor(Palette::kRed) : QColor(Palette::kTrackGrey);
}

void WindowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(currentBackground());
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    const QColor ink = (isHovered() && m_isClose) ? QColor(Palette::kWhite) : QColor(Palette::kFieldHint);
    // An inset of 8 on each side centres the 16-pixel icon in the fixed 32-pixel button.
    m_icon.paint(p, QRectF(8, 8, 16, 16), ink);
}

PremiumWindowBar::PremiumWindowBar(bool isArabic, WindowController* window, QWidget* parent)
    : QWidget(parent), m_window(window) {
    setFixedHeight(48);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    m_drag = new DragArea(window, this);
    // The stretch of 1 gives the drag area all spare width, which keeps the buttons at the reading
    // end.
    row->addWidget(m_drag, 1);
    m_minimize = new WindowButton(
        KitIcon::minimize(), false, [this] { minimizeWindow(); }, this);
    m_close = new WindowButton(
        KitIcon::close(), true, [this] { closeWindow(); }, this);
    row->addWidget(m_minimize);
    row->addSpacing(6);
    row->addWidget(m_close);
    setArabic(isArabic);
}

void PremiumWindowBar::setArabic(bool isArabic) { setLayoutDirection(isArabic ? Qt::RightToLeft : Qt::LeftToRight); }

// The cast holds because the constructor only ever stores a DragArea in m_drag, whose type is
// local to this source and so is kept as a plain QWidget.
bool PremiumWindowBar::showsLogoImage() const { return static_cast<DragArea*>(m_drag)->hasLogo(); }

// Leaves full screen first, since a full-screen window cannot be minimised.
void PremiumWindowBar::minimizeWindow() {
    if (!m_window) return;
    // The default result counts as success, so a window that is not full screen goes straight on
    // to minimising; a failure to leave full screen skips that step and is logged below.
    Result<void> done = m_window->isFullScreen() ? m_window->setFullScreen(false) : Result<void>();
    if (done) done = m_window->minimize();
    if (!done) FileLogger::error(QStringLiteral("Failed to minimize window"), done.error().message);
}

// Ends the application without asking: the close request is let through.
void PremiumWindowBar::closeWindow() {
    if (!m_window) return;
    // Must come before close(), or the request would still be intercepted.
    m_window->setPreventClose(false);
    if (const Result<void> closed = m_window->close(); !closed)
        FileLogger::error(QStringLiteral("Failed to close window"), closed.error().message);
}
