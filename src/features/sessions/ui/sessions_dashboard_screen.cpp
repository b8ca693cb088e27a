#include "features/sessions/ui/sessions_dashboard_screen.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/screen_header.h"
#include "core/theme/responsive_helper.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The white card the history sits in; its content stays clear of the
// rounded corners.
class HistoryCard final : public QWidget {
public:
    static constexpr double kRadius = 16;
    // `ground` is the page's own colour behind the card.
    HistoryCard(const QColor& ground, QWidget* parent) : QWidget(parent), m_ground(ground) {
        setObjectName(QStringLiteral("sessionsCard"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The lists inside repaint a row or a spinner at a time, and the card
        // behind them with it, so the card is never drawn in place. Away from
        // its corners every row and column of its edges is the same, so it is
        // laid down from a small drawing of its corners, with one column and
        // one row of its edges stretched between them: a page-sized drawing
        // was a shadow blended over a million pixels in the first visit's
        // first frame. The small drawing is kept for every visit and size.
        QPainter p(this);
        const qreal ratio = devicePixelRatioF();
        if (std::abs(ratio - std::round(ratio)) > 1e-9 || width() <= 2 * kCorner || height() <= 2 * kCorner) {
            paintWhole(p, ratio);
            return;
        }
        const QPixmap corners = cornersDrawing(ratio);
        const int k = kCorner;
        const int d = static_cast<int>(std::round(ratio));
        const int xs[] = {0, k, width() - k, width()};
        const int ys[] = {0, k, height() - k, height()};
        // The source's columns and rows in device pixels: a corner, the one
        // middle column or row, the other corner.
        const int from[] = {0, k * d, (k + 1) * d, (2 * k + 1) * d};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const QRect piece(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
                // The middle is the card's plain white: filled, not stretched.
                if (row == 1 && column == 1) {
                    p.fillRect(piece, QColor(Palette::kWhite));
                    continue;
                }
                const QRect source(from[column], from[row], from[column + 1] - from[column], from[row + 1] - from[row]);
                // The sides run the card's height: under the clip of a list's
                // few changed rows a stretch that tall is blended row by row
                // on Qt's shared thread pool, and waited for. A band at a time
                // stays on this thread.
                const int band = std::max(1, kBandRows / d);
                for (int top = piece.top(); top <= piece.bottom(); top += band)
                    p.drawPixmap(QRect(piece.left(), top, piece.width(), std::min(band, piece.bottom() + 1 - top)),
                                 corners, source);
            }
    }
    void resizeEvent(QResizeEvent* event) override {
        m_drawn = QPixmap();
        QWidget::resizeEvent(event);
    }

private:
    // How far in from each side the card's rounded corners, their shadow
    // and its fall-off reach.
    static constexpr int kCorner = 40;
    // Device rows of a side laid down at once: under the count at which Qt
    // hands a blend to its pool.
    static constexpr int kBandRows = 48;

    QPixmap cornersDrawing(qreal ratio) const {
        const QString key = QStringLiteral("sessionsCardCorners:%1:%2").arg(ratio).arg(m_ground.rgba());
        QPixmap drawn;
        if (QPixmapCache::find(key, &drawn)) return drawn;
        const QSize side(2 * kCorner + 1, 2 * kCorner + 1);
        drawn = QPixmap(side * ratio);
        drawn.setDevicePixelRatio(ratio);
        QPainter drawing(&drawn);
        SessionsDashboardScreen::paintCard(drawing, QRect(QPoint(0, 0), side), m_ground);
        drawing.end();
        QPixmapCache::insert(key, drawn);
        return drawn;
    }

    // At a fractional scale the stretched pieces would not meet on whole
    // pixels: the card is drawn whole once per size and copied.
    void paintWhole(QPainter& p, qreal ratio) {
        if (m_drawn.isNull() || m_drawn.deviceIndependentSize() != QSizeF(size()) ||
            m_drawn.devicePixelRatio() != ratio) {
            m_drawn = QPixmap(size() * ratio);
            m_drawn.setDevicePixelRatio(ratio);
            QPainter drawing(&m_drawn);
            SessionsDashboardScreen::paintCard(drawing, rect(), m_ground);
        }
        p.drawPixmap(0, 0, m_drawn);
    }

    QColor m_ground;
    QPixmap m_drawn;
};

}  // namespace

void SessionsDashboardScreen::paintCard(QPainter& p, const QRect& area, const QColor& ground) {
    p.save();
    p.fillRect(area, ground);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr double kRadius = HistoryCard::kRadius;
    const QRectF card = QRectF(area).adjusted(6, 4, -6, -8);
    // The shadow shows only around the card: inside its straight edges the
    // white fill covers every layer, so they are not blended there.
    p.save();
    QRegion rim(area);
    rim -= card.adjusted(kRadius, kRadius, -kRadius, -kRadius).toAlignedRect();
    p.setClipRegion(rim, Qt::IntersectClip);
    KitPainting::paintBoxShadow(p, QRectF(area), card, kRadius, Palette::withAlpha(Palette::kBlack, 18), 12, 0,
                                QPointF(0, 3));
    p.restore();
    QPainterPath path;
    path.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p.fillPath(path, QColor(Palette::kWhite));
    p.setPen(QPen(QColor::fromRgba(Palette::kBorder), 1));
    p.drawPath(path);
    p.restore();
}

SessionsDashboardScreen::SessionsDashboardScreen(SessionHistoryScreen::Dependencies deps, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sessionsDashboard"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor::fromRgba(Palette::kPageGround));
    setPalette(ground);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    m_header = new ScreenHeader({.title = Bilingual::pick("سجل الجلسات", "Sessions Log"),
                                 .subtitle = Bilingual::pick("عرض وإدارة جلسات النظام والتقارير اليومية",
                                                             "View and manage system sessions and daily reports"),
                                 .icon = KitIcon::history(),
                                 .subtitleColor = QColor::fromRgba(Palette::kMuted)},
                                this);
    column->addWidget(m_header);
    auto* card = new HistoryCard(QColor::fromRgba(Palette::kPageGround), this);
    m_history = new SessionHistoryScreen(std::move(deps), true, card);
    card->layout()->setContentsMargins(7, 5, 7, 9);
    card->layout()->addWidget(m_history);
    column->addWidget(card, 1);
    applyMargin();
}

int SessionsDashboardScreen::marginFor(int windowWidth) { return windowWidth >= Breakpoints::kWide ? 32 : 24; }

bool SessionsDashboardScreen::event(QEvent* e) {
    // The margin follows the window, which may be wider than this page.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) {
        if (QWidget* top = window(); top != this) top->installEventFilter(this);
        applyMargin();
    }
    if (e->type() == QEvent::Resize && window() == this) applyMargin();
    return QWidget::event(e);
}

bool SessionsDashboardScreen::eventFilter(QObject* watched, QEvent* e) {
    if (watched == window() && e->type() == QEvent::Resize) applyMargin();
    return QWidget::eventFilter(watched, e);
}

void SessionsDashboardScreen::applyMargin() {
    const int width = window()->width();
    if (width == m_windowWidth) return;
    m_windowWidth = width;
    const int margin = marginFor(width);
    layout()->setContentsMargins(margin, margin, margin, margin);
}
