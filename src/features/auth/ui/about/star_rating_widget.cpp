/*
 * Shows five stars, previews the one under the pointer and records the one clicked. The rating
 * widget handles all mouse input and owns the state, while a child strip only paints what
 * shownValue, starRect and the growth animations tell it. Hit testing and painting both use
 * starRect, so a star is drawn where it can be clicked. A click stores the rating in the widget
 * and in a file-level variable, from which the next widget starts, and then fades in a thank-you
 * text.
 */
#include "features/auth/ui/about/star_rating_widget.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "build_settings.h"
#include "core/platform/url_opener.h"
#include "core/ui/components/animated_value.h"
#include "features/auth/ui/login_kit.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

using namespace LoginPalette;

namespace {

// Empty until the first rating of the run. It is read and written without a lock, so it belongs to
// the GUI thread.
std::optional<int> g_lastRating;

constexpr int kStarSize = 34;
constexpr int kStarGap = 10;
using Palette::kStarAmber;

// Ten points alternate between the outer and inner radius in steps of 36 degrees, starting
// straight up. For a box of 34 the radii are 17 and 7.65. Only the width sets the size, so the box
// should be square.
QPainterPath starPath(const QRectF& box) {
    QPainterPath path;
    const QPointF c = box.center();
    const double outer = box.width() / 2;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF at(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0) path.moveTo(at);
        else path.lineTo(at);
    }
    path.closeSubpath();
    return path;
}

// The strip of five stars; the rating widget does the input.
class StarStrip final : public QWidget {
public:
    // The strip borrows the owner's list of animations, which must hold five entries before the
    // first paint.
    explicit StarStrip(StarRatingWidget* owner, const QList<AnimatedValue*>* grow)
        : QWidget(owner), m_owner(owner), m_grow(grow) {
        // This gives 226 x 50 pixels, with a margin of 8 on each side that starRect repeats. A
        // star grown to 1.25 is 42.5 wide, 4.25 more per side, so it stays inside the margin.
        setFixedSize(5 * kStarSize + 4 * kStarGap + 16, kStarSize + 16);
        setCursor(Qt::PointingHandCursor);
        // Mouse events pass through to the rating widget, whose coordinates starAt expects.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int shown = m_owner->shownValue();
        for (int n = 1; n <= 5; ++n) {
            // starRect answers in the owner's coordinates; subtracting the strip's position turns
            // them into its own.
            const QRect cell = m_owner->starRect(n).translated(-pos());
            const double s = (*m_grow)[n - 1]->value();
            QRectF box(cell);
            box = QRectF(box.center().x() - box.width() * s / 2, box.center().y() - box.height() * s / 2,
                         box.width() * s, box.height() * s);
            const QPainterPath star = starPath(box);
            if (n <= shown) {
                p.fillPath(star, QColor::fromRgb(kStarAmber));
            } else {
                p.setPen(QPen(white(0.3), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPath(star);
            }
        }
    }

private:
    StarRatingWidget* m_owner;
    const QList<AnimatedValue*>* m_grow;
};

using Bilingual::pick;

}  // namespace

std::optional<int> StarRatingWidget::lastRating() { return g_lastRating; }
void StarRatingWidget::_reset() { g_lastRating.reset(); }

StarRatingWidget::StarRatingWidget(bool isAr, QWidget* parent) : QWidget(parent), m_isAr(isAr), m_rating(g_lastRating) {
    // Without tracking, move events arrive only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    for (int i = 0; i < 5; ++i) {
        auto* grow = new AnimatedValue(1, 120, QEasingCurve::OutCubic, this);
        // The strip does not exist yet, but the lambda reads m_stars only when it runs, and no
        // star animation starts before the constructor has created it.
        connect(grow, &AnimatedValue::changed, this, [this] { m_stars->update(); });
        m_grow.append(grow);
    }
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    m_title = makeLoginLabel(pick(isAr, "قيم تجربتك مع تالورا", "Rate Your Experience"), 15, 700, textPrimary(), this);
    col->addWidget(m_title);
    m_stars = new StarStrip(this, &m_grow);
    col->addWidget(m_stars, 0, Qt::AlignHCenter);
    m_thanks = makeLoginLabel(QString(), 12.5, 700, QColor::fromRgb(kStarAmber), this);
    m_thanks->setStyleSheet(
        QStringLiteral("color: rgb(251,191,36); background: rgba(251,191,36,30);"
                       " border: 1px solid rgba(251,191,36,70); border-radius: 12px;"
                       " padding: 6px 14px;"));
    auto* fade = new QGraphicsOpacityEffect(m_thanks);
    m_thanks->setGraphicsEffect(fade);
    m_thanksFade = new AnimatedValue(0, 200, QEasingCurve::OutCubic, this);
    connect(m_thanksFade, &AnimatedValue::changed, fade, [fade](double v) { fade->setOpacity(v); });
    // A new opacity effect starts at 0.7, so it is set to match the animation's start value of 0.
    fade->setOpacity(0);
    col->addWidget(m_thanks, 0, Qt::AlignHCenter);
    // A rating from earlier in the run skips the fade.
    if (m_rating) m_thanksFade->jumpTo(1);
    refreshThanks();
}

QRect StarRatingWidget::starRect(int star) const {
    // Stars run in reading order: the first at the start of the line.
    const QRect strip = m_stars->geometry();
    // Star 1 has index 0 in left-to-right layouts and 5 - 1 = 4, the rightmost place, in
    // right-to-left ones.
    const int index = layoutDirection() == Qt::RightToLeft ? 5 - star : star - 1;
    return QRect(strip.left() + 8 + index * (kStarSize + kStarGap), strip.top() + 8, kStarSize, kStarSize);
}

QString StarRatingWidget::titleText() const { return m_title->text(); }
QString StarRatingWidget::thanksText() const { return m_thanks->text(); }
// isHidden reports an explicit hide, so the answer does not depend on the dialog itself being on
// screen.
bool StarRatingWidget::thanksShown() const { return m_rating.has_value() && !m_thanks->isHidden(); }

// Each star's area grows by half the gap, 5 pixels, on both sides, so neighbours meet without a
// dead zone or overlap. Returns 0 when no star is hit.
int StarRatingWidget::starAt(const QPoint& position) const {
    for (int n = 1; n <= 5; ++n)
        if (starRect(n).adjusted(-kStarGap / 2, -6, kStarGap / 2, 6).contains(position)) return n;
    return 0;
}

void StarRatingWidget::setHovered(std::optional<int> star) {
    // Moves within the same star stop here, so its animation is not restarted.
    if (star == m_hovered) return;
    if (m_hovered) m_grow[*m_hovered - 1]->animateTo(1);
    m_hovered = star;
    if (m_hovered) m_grow[*m_hovered - 1]->animateTo(1.25);
    setCursor(m_hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_stars->update();
}

void StarRatingWidget::mouseMoveEvent(QMouseEvent* event) {
    const int star = starAt(event->position().toPoint());
    // The 0 for "no star" must become an empty optional, since setHovered uses star - 1 as an
    // index.
    setHovered(star ? std::optional<int>(star) : std::nullopt);
}

void StarRatingWidget::leaveEvent(QEvent*) { setHovered(std::nullopt); }

void StarRatingWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const int star = starAt(event->position().toPoint())) _handleRating(star);
}

void StarRatingWidget::_handleRating(int stars) {
    m_rating = stars;
    g_lastRating = stars;
    m_stars->update();
    refreshThanks();
    // Going back to 0 first makes the fade play again when a rating is changed.
    m_thanksFade->jumpTo(0);
    m_thanksFade->animateTo(1);
    // A full rating is asked to be shared publicly; a failure to open is of no consequence.
    if (stars == 5) UrlOpener::open(QUrl(QString::fromUtf8(build_settings::kVendorMapUrl)));
}

void StarRatingWidget::refreshThanks() {
    if (!m_rating) {
        // The text is cleared as well as hidden, so that thanksText is empty without a rating.
        m_thanks->hide();
        m_thanks->clear();
        return;
    }
    m_thanks->setText(
        *m_rating == 5
            ? pick(m_isAr, "شكراً لتقييمك الرائع 5 نجوم! 🌟", "Thank you for your 5-star review! 🌟")
            : pick(m_isAr, "شكراً جزيلاً لتقييمك! ❤️", "Thank you for your feedback! ❤️"));
    m_thanks->show();
}

void StarRatingWidget::paintEvent(QPaintEvent*) {}
