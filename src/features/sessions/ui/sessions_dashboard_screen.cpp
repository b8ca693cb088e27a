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
        // behind them with it: its shadow and rounded fill cost the whole
        // card's outline on each such repaint, so it is drawn once per size
        // over the page's colour and copied. The page is made anew at each
        // visit: the drawing is kept in the pixmap cache, so the next visit's
        // first frame copies it too.
        const qreal ratio = devicePixelRatioF();
        if (m_drawn.isNull() || m_drawn.deviceIndependentSize() != QSizeF(size()) ||
            m_drawn.devicePixelRatio() != ratio) {
            const QString key =
                QStringLiteral("sessionsCard:%1x%2@%3:%4").arg(width()).arg(height()).arg(ratio).arg(m_ground.rgba());
            if (!QPixmapCache::find(key, &m_drawn)) {
                m_drawn = QPixmap(size() * ratio);
                m_drawn.setDevicePixelRatio(ratio);
                m_drawn.fill(m_ground);
                QPainter drawing(&m_drawn);
                paintCard(drawing);
                drawing.end();
                QPixmapCache::insert(key, m_drawn);
            }
        }
        QPainter p(this);
        p.drawPixmap(0, 0, m_drawn);
    }
    void resizeEvent(QResizeEvent* event) override {
        m_drawn = QPixmap();
        QWidget::resizeEvent(event);
    }

private:
    void paintCard(QPainter& p) const {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(6, 4, -6, -8);
        // The shadow shows only around the card: inside its straight edges the
        // white fill covers every layer, so they are not blended there.
        p.save();
        QRegion rim(rect());
        rim -= card.adjusted(kRadius, kRadius, -kRadius, -kRadius).toAlignedRect();
        p.setClipRegion(rim, Qt::IntersectClip);
        KitPainting::paintBoxShadow(p, QRectF(rect()), card, kRadius, Palette::withAlpha(Palette::kBlack, 18), 12, 0,
                                    QPointF(0, 3));
        p.restore();
        QPainterPath path;
        path.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        p.fillPath(path, QColor(Palette::kWhite));
        p.setPen(QPen(QColor::fromRgba(Palette::kBorder), 1));
        p.drawPath(path);
    }

    QColor m_ground;
    QPixmap m_drawn;
};

}  // namespace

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
