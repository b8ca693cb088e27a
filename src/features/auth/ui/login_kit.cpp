#include "features/auth/ui/login_kit.h"

#include "core/locale/localization.h"
#include "core/theme/app_theme.h"
#include "core/theme/font_loader.h"
#include "core/state/worker_pools.h"
#include "core/theme/palette.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/modality_let_go.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace LoginPalette {

QFont font(double pixelSize, int weight, double letterSpacing) {
    FontLoader::ensureLoaded();
    QFont f = AppTheme::makeFont({FontLoader::kArabicFamily, FontLoader::riyalFamily()}, pixelSize, weight);
    if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

}  // namespace LoginPalette

using namespace LoginPalette;

// ---------------------------------------------------------------- backdrop

namespace {

// The share of a disc of radius R that a Gaussian of sigma s spreads to a
// point r from its centre: ∫₀ᴿ ρ/s² · exp(−(r² + ρ²)/(2s²)) · I₀(rρ/s²) dρ.
double blurredDiscValue(double radius, double sigma, double r) {
    const int steps = 256;  // even, for Simpson's rule
    const double h = radius / steps;
    const double s2 = sigma * sigma;
    double sum = 0;
    for (int i = 0; i <= steps; ++i) {
        const double rho = i * h;
        const double f = rho / s2 * std::exp(-(r * r + rho * rho) / (2 * s2)) * std::cyl_bessel_i(0.0, r * rho / s2);
        sum += f * (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2));
    }
    return sum * h / 3;
}

// Alpha stops of a blurred disc over the gradient radius R + 3 sigma.
const QList<QPair<double, double>>& blurredDiscProfile(double radius, double sigma) {
    static QMap<QPair<int, int>, QList<QPair<double, double>>> cache;
    const auto key = qMakePair(qRound(radius * 10), qRound(sigma * 10));
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    QList<QPair<double, double>> stops;
    const double outer = radius + 3 * sigma;
    const int count = 24;
    for (int i = 0; i <= count; ++i) {
        const double at = static_cast<double>(i) / count;
        stops.append({at, qBound(0.0, blurredDiscValue(radius, sigma, at * outer), 1.0)});
    }
    stops.last().second = 0;
    return *cache.insert(key, stops);
}

// Whether every pixel of `area` lies inside the rounded rectangle, clear of
// its edge and of whatever an antialiased outline or border touches there:
// inside the band across it that leaves the corners out, or the band down it.
bool insideRoundedRect(const QRect& area, const QRect& box, double radius) {
    constexpr int kClear = 2;
    const int corner = static_cast<int>(std::ceil(radius)) + kClear;
    return box.adjusted(corner, kClear, -corner, -kClear).contains(area) ||
           box.adjusted(kClear, corner, -kClear, -corner).contains(area);
}

}  // namespace

void paintBlurredDisc(QPainter& painter, const QRectF& disc, const QColor& color, double sigma) {
    const double radius = disc.width() / 2;
    const double outer = radius + 3 * sigma;
    QRadialGradient gradient(disc.center(), outer);
    for (const auto& [at, share] : blurredDiscProfile(radius, sigma)) {
        QColor c = color;
        c.setAlphaF(static_cast<float>(color.alphaF() * share));
        gradient.setColorAt(at, c);
    }
    // The square around the gradient's reach rather than its circle: past
    // the circle the gradient pads with its last stop, which is clear, so the
    // corners change nothing. Filled a few rows at a time, a circle's outline
    // was laid out again for every band, which cost more than the fill.
    painter.fillRect(QRectF(disc.center() - QPointF(outer, outer), QSizeF(2 * outer, 2 * outer)), gradient);
}

LoginBackdrop::LoginBackdrop(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_drawnOrbs[0] = m_drawnOrbs[1] = QPointF(-1e6, -1e6);
}

LoginBackdrop::~LoginBackdrop() {
    // The ground and the mesh cover the window: freeing them held the turn
    // that puts the main window up for milliseconds. The images share the
    // pixmaps' pixels, so the last hold on them ends on a worker.
    QImage ground = std::exchange(m_ground, QPixmap()).toImage();
    QImage mesh = std::exchange(m_mesh, QPixmap()).toImage();
    if (ground.isNull() && mesh.isNull()) return;
    readPool().start([ground = std::move(ground), mesh = std::move(mesh)]() mutable {
        ground = QImage();
        mesh = QImage();
    });
}

QRectF LoginBackdrop::orbRect(int index, double theta, const QSizeF& window) {
    if (index == 0) return {20 * std::cos(theta) - 90, 24 * std::sin(theta) - 120, 360, 360};
    const double right = 22 * std::sin(theta) + 40;
    const double bottom = 26 * std::cos(theta) - 80;
    return {window.width() - right - 240, window.height() - bottom - 240, 240, 240};
}

QRectF LoginBackdrop::orbRect(int index) const { return orbRect(index, 2 * M_PI * m_progress, QSizeF(size())); }

QRect LoginBackdrop::glowReach(const QPointF& centre, int index) {
    const double reach = (index == 0 ? 360 : 240) / 2.0 + 3 * kOrbSigma;
    return QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void LoginBackdrop::setProgress(double progress) {
    m_progress = progress;
    // The glows move a few pixels a second: a frame is drawn only once one of
    // them has moved visibly, at a bounded rate, and only where they reach,
    // not on every tick of the clock over the whole window.
    if (m_sinceFrame.isValid() && m_sinceFrame.elapsed() < kFrameMs) return;
    QRegion changed;
    for (int i = 0; i < 2; ++i) {
        const QPointF now = orbRect(i).center();
        const QPointF moved = now - m_drawnOrbs[i];
        if (std::abs(moved.x()) + std::abs(moved.y()) < 0.25) continue;
        changed += glowReach(m_drawnOrbs[i], i);
        changed += glowReach(now, i);
    }
    if (changed.isEmpty()) return;
    m_sinceFrame.start();
    update(changed);
}

void LoginBackdrop::addGlassRegion(QWidget* card, double radius) { m_glass.append({card, radius}); }

QList<int> LoginBackdrop::meshLines(int length) {
    QList<int> lines;
    for (int at = 0; at <= length; at += kMeshStep) lines.append(at);
    return lines;
}

QImage LoginBackdrop::meshImage(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.fill(Qt::transparent);
    // What a painter leaves where one line passes and where two cross, taken
    // from a painter itself so the mesh stays exactly what it drew. The lines
    // are then set pixel by pixel: drawn by a painter, every full-height line
    // was handed to the painting threads a few rows at a time, and a busy
    // machine kept a new login screen waiting for them.
    QImage probe(2, 2, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    {
        QPainter p(&probe);
        p.setPen(meshPen());
        p.drawLine(0, 0, 0, 2);
        p.drawLine(0, 0, 2, 0);
    }
    const auto at = [](const QImage& from, int x, int y) {
        return reinterpret_cast<const quint32*>(from.constScanLine(y))[x];
    };
    const quint32 crossing = at(probe, 0, 0);
    const quint32 line = at(probe, 1, 0);
    const QList<int> columns = meshLines(size.width() - 1);
    QList<bool> meshRow(size.height(), false);
    for (int y : meshLines(size.height() - 1)) meshRow[y] = true;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        if (meshRow.at(y)) std::fill(row, row + size.width(), line);
        for (int x : columns) row[x] = meshRow.at(y) ? crossing : line;
    }
    return image;
}

QPen LoginBackdrop::meshPen() { return QPen(white(0.022), 1); }

void LoginBackdrop::resizeEvent(QResizeEvent*) {
    // Drawn again at the next paint, for the size the backdrop has then: a
    // screen laid out in steps is not drawn for each size it passes through.
    m_ground = QPixmap();
    m_mesh = QPixmap();
}

void LoginBackdrop::drawGround() {
    m_ground = QPixmap(size());
    QPainter p(&m_ground);
    const QPointF centre = QRectF(rect()).center();
    QRadialGradient gradient(centre, 1.4 * std::min(width(), height()));
    gradient.setColorAt(0, QColor::fromRgba(kNightGroundCentre));
    gradient.setColorAt(1, QColor::fromRgba(kNightGround));
    p.fillRect(rect(), gradient);
    // The mesh is drawn once per size and laid over each frame in one go:
    // fifty clipped lines a frame kept a core busy.
    m_mesh = QPixmap::fromImage(meshImage(size()));
}

QList<LoginBackdrop::Shown> LoginBackdrop::glassShown() const {
    QList<Shown> shown;
    for (const Glass& glass : m_glass)
        if (glass.widget && glass.widget->isVisible())
            shown.append({QRect(glass.widget->mapTo(this, QPoint(0, 0)), glass.widget->size()), glass.radius});
    return shown;
}

const QPainterPath& LoginBackdrop::meshArea(const QList<Shown>& cards) {
    if (m_meshAreaSize == size() && m_meshAreaCards == cards && !m_meshArea.isEmpty()) return m_meshArea;
    QPainterPath open;
    open.addRect(QRectF(rect()));
    for (const Shown& card : cards) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(card.at), card.radius, card.radius);
        open = open.subtracted(outline);
    }
    m_meshArea = open;
    m_meshAreaSize = size();
    m_meshAreaCards = cards;
    return m_meshArea;
}

void LoginBackdrop::paintEvent(QPaintEvent* event) {
    // The spinner and the buttons of the card repaint small areas many times
    // a second, each from this backdrop up: what lies wholly outside such an
    // area is left out, so a spinner's frame costs as much as its own size.
    const QRect exposed = event->rect();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_ground.size() != size()) drawGround();
    p.drawPixmap(0, 0, m_ground);

    const struct {
        QRgb color;
        double opacity;
    } orbs[2] = {{Palette::kOrbGreen, 0.38}, {Palette::kUserCardGreen, 0.42}};
    for (int i = 0; i < 2; ++i) {
        const QRectF disc = orbRect(i);
        m_drawnOrbs[i] = disc.center();
        const QRect reach = glowReach(disc.center(), i);
        if (!reach.intersects(exposed)) continue;
        // A band at a time (see paintInBands), over no more of the glow than
        // is exposed: each band lays the whole disc out again.
        KitPainting::paintInBands(p, QRectF(reach & exposed), [&] {
            paintBlurredDisc(p, disc, withOpacity(orbs[i].color, orbs[i].opacity), kOrbSigma);
        });
    }

    const QList<Shown> cards = glassShown();
    // Inside a card there is no mesh: neither its clip nor its lines are needed.
    for (const Shown& card : cards)
        if (insideRoundedRect(exposed, card.at, card.radius)) return;
    p.setClipPath(meshArea(cards));
    p.setRenderHint(QPainter::Antialiasing, false);
    KitPainting::paintInBands(p, QRectF(exposed), [&] { p.drawPixmap(0, 0, m_mesh); });
}

// ---------------------------------------------------------------- glass card

GlassCard::GlassCard(double radius, std::optional<QColor> fill, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_fill(fill.value_or(glassFill())) {}

void GlassCard::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const auto at = [&box](double ax, double ay) {
        return QPointF(box.left() + (ax + 1) / 2 * box.width(), box.top() + (ay + 1) / 2 * box.height());
    };
    QLinearGradient sheen(at(-0.8, -1), at(0.2, 0.4));
    sheen.setColorAt(0, glassBorderTop());
    sheen.setColorAt(0.18, white(0.06));
    sheen.setColorAt(0.6, white(0));
    const QRect exposed = event->rect();
    if (insideRoundedRect(exposed, rect(), m_radius)) {
        // Away from the edge the outline covers whole pixels, which a plain
        // rectangle fills the same; rasterising the whole outline was most of
        // the cost of a spinner's frame.
        KitPainting::paintInBands(p, QRectF(exposed), [&] {
            p.fillRect(exposed, m_fill);
            p.fillRect(exposed, sheen);
        });
        return;
    }
    QPainterPath path;
    path.addRoundedRect(box, m_radius, m_radius);
    // A band at a time over what is exposed, so no fill of the card is handed
    // to Qt's shared thread pool and waited for (see paintInBands).
    KitPainting::paintInBands(p, QRectF(exposed), [&] {
        p.fillPath(path, m_fill);
        p.fillPath(path, sheen);
        p.setPen(QPen(glassBorderRest(), 1));
        p.drawPath(path);
    });
}

// ---------------------------------------------------------------- buttons

LoginButton::LoginButton(const QString& label, const KitIcon& icon, double pressScale, int pressMs, bool focusable,
                         QWidget* parent)
    : Pressable(parent), m_label(label), m_icon(icon), m_pressScale(pressScale) {
    setAttribute(Qt::WA_Hover);
    m_scale = new AnimatedValue(1, pressMs, QEasingCurve::OutCubic, this);
    m_hover = new AnimatedValue(0, 180, QEasingCurve::InOutCubic, this);
    m_focus = new AnimatedValue(0, 180, QEasingCurve::InOutCubic, this);
    for (AnimatedValue* v : {m_scale, m_hover, m_focus})
        connect(v, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    // Only the keyboard focuses a button: a click acts and leaves no ring.
    setActionFocus(focusable ? Qt::TabFocus : Qt::NoFocus);
    setEnterKeys(EnterKeys::mainOnly);
    setPressScales(1.0, pressScale);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the action may close the dialog this button sits in.
        if (const auto action = m_onPressed) action();
    });
}

void LoginButton::setLabel(const QString& label) {
    m_label = label;
    updateGeometry();
    update();
}

void LoginButton::setIcon(const KitIcon& icon) {
    m_icon = icon;
    updateGeometry();
    update();
}

QRectF LoginButton::faceRect() const { return QRectF(rect()).adjusted(kRoomX, kRoomTop, -kRoomX, -kRoomBottom); }

double LoginButton::hoverValue() const { return m_hover->value(); }
double LoginButton::focusValue() const { return m_focus->value(); }

void LoginButton::applyPressScale(QPainter& painter) const {
    const double s = m_scale->value();
    if (qFuzzyCompare(s, 1.0)) return;
    const QPointF c = faceRect().center();
    painter.translate(c);
    painter.scale(s, s);
    painter.translate(-c);
}

void LoginButton::interactionChanged() {
    m_scale->animateTo(targetScale());
    m_hover->animateTo(isHovered() ? 1 : 0);
    m_focus->animateTo(hasFocusRing() ? 1 : 0);
}

namespace {

// Label and icon side by side, centred in `face`; the icon after the label
// (`iconAfter`) or before it, in reading order.
void paintLabelRow(QPainter& p, const QRectF& face, const QString& label, const QFont& font, const QColor& color,
                   const KitIcon& icon, double iconSize, bool iconAfter, Qt::LayoutDirection direction) {
    const QFontMetricsF fm(font);
    const double textWidth = std::min(fm.horizontalAdvance(label), face.width() - (icon.isNull() ? 0 : iconSize + 8));
    const double total = textWidth + (icon.isNull() ? 0 : iconSize + 8);
    double x = face.center().x() - total / 2;
    // In reading order: first item, then second. Right-to-left reverses the row.
    const bool iconFirstVisually = icon.isNull() ? false : (iconAfter == (direction == Qt::RightToLeft));
    QRectF iconRect;
    QRectF textRect;
    if (iconFirstVisually) {
        iconRect = QRectF(x, face.center().y() - iconSize / 2, iconSize, iconSize);
        textRect = QRectF(x + iconSize + 8, face.top(), textWidth, face.height());
    } else {
        textRect = QRectF(x, face.top(), textWidth, face.height());
        if (!icon.isNull()) iconRect = QRectF(x + textWidth + 8, face.center().y() - iconSize / 2, iconSize, iconSize);
    }
    p.setFont(font);
    p.setPen(color);
    p.drawText(textRect, Qt::AlignCenter | Qt::AlignAbsolute,
               fm.elidedText(label, Qt::ElideRight, textRect.width() + 1));
    if (!icon.isNull()) icon.paint(p, iconRect, color);
}

QSize labelRowSize(const QString& label, const QFont& font, bool hasIcon, double iconSize) {
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(label) + (hasIcon ? iconSize + 8 : 0);
    return {static_cast<int>(std::ceil(w)),
            static_cast<int>(std::ceil(std::max(fm.height(), hasIcon ? iconSize : 0.0)))};
}

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(
        static_cast<float>(lerp(a.redF(), b.redF(), t)), static_cast<float>(lerp(a.greenF(), b.greenF(), t)),
        static_cast<float>(lerp(a.blueF(), b.blueF(), t)), static_cast<float>(lerp(a.alphaF(), b.alphaF(), t)));
}

}  // namespace

LoginFilledButton::LoginFilledButton(const QString& label, const KitIcon& icon, Kind kind, QWidget* parent)
    : LoginButton(label, icon, 0.97, 110, false, parent), m_kind(kind) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor LoginFilledButton::gradientStart() const {
    return QColor::fromRgb(m_kind == Kind::primary ? Palette::kDocumentGreen : Palette::kDeepRed);
}
QColor LoginFilledButton::gradientEnd() const {
    return QColor::fromRgb(m_kind == Kind::primary ? kGlowGreen : Palette::kRed);
}

QSize LoginFilledButton::sizeHint() const {
    const QSize row = labelRowSize(m_label, LoginPalette::font(16, 800), !m_icon.isNull(), 19);
    return {row.width() + 48 + 2 * kRoomX, row.height() + 34 + kRoomTop + kRoomBottom};
}

void LoginFilledButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    applyPressScale(p);
    const QRectF face = faceRect();
    QColor shadow = m_kind == Kind::primary ? QColor::fromRgb(kGlowGreen) : QColor::fromRgb(Palette::kRed);
    shadow.setAlphaF(0.3f);
    KitPainting::paintBoxShadow(p, face, 14, shadow, 18, 0, QPointF(0, 6));
    QLinearGradient gradient(face.topLeft(), face.topRight());
    gradient.setColorAt(0, gradientStart());
    gradient.setColorAt(1, gradientEnd());
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(face, 14, 14);
    paintLabelRow(p, face.adjusted(12, 0, -12, 0), m_label, LoginPalette::font(16, 800), QColor(Palette::kWhite),
                  m_icon, 19, true, layoutDirection());
}

GhostButton::GhostButton(const QString& label, const KitIcon& icon, bool tall, QWidget* parent)
    : LoginButton(label, icon, 0.97, 110, true, parent), m_tall(tall) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QColor GhostButton::labelColor() const {
    return mix(textSecondary(), QColor(Palette::kWhite), std::max(hoverValue(), focusValue()));
}

QColor GhostButton::borderColor() const {
    const QColor hovered = mix(white(0.12), white(0.28), hoverValue());
    return mix(hovered, QColor::fromRgb(kGlowGreen), focusValue());
}

double GhostButton::borderWidth() const { return lerp(1, 1.8, focusValue()); }

QSize GhostButton::sizeHint() const {
    const QSize row = labelRowSize(m_label, LoginPalette::font(15, 700), !m_icon.isNull(), 17);
    return {row.width() + 36 + 2 * kRoomX, row.height() + (m_tall ? 32 : 24) + kRoomTop + kRoomBottom};
}

void GhostButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    applyPressScale(p);
    const QRectF face = faceRect();
    const double active = std::max(hoverValue(), focusValue());
    if (active > 0) KitPainting::paintBoxShadow(p, face, 14, white(0.06 * active), 14, 0, QPointF(0, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(mix(white(0.05), white(0.12), active));
    p.drawRoundedRect(face, 14, 14);
    const double bw = borderWidth();
    p.setPen(QPen(borderColor(), bw));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(face.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), 14, 14);
    // The icon comes before the label.
    paintLabelRow(p, face.adjusted(18, 0, -18, 0), m_label, LoginPalette::font(15, 700), labelColor(), m_icon, 17,
                  false, layoutDirection());
}

SecondaryOutlinedButton::SecondaryOutlinedButton(const QString& label, const KitIcon& icon, bool danger,
                                                 QWidget* parent)
    : LoginButton(label, icon, 0.96, 120, true, parent), m_danger(danger) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor SecondaryOutlinedButton::accent() const { return QColor::fromRgb(m_danger ? kGlowRed : kGlowGreen); }
QColor SecondaryOutlinedButton::hoverColor() const { return QColor::fromRgb(m_danger ? kGlowRed : kGlowGreenLight); }

QColor SecondaryOutlinedButton::labelColor() const {
    return mix(textSecondary(), hoverColor(), std::max(hoverValue(), focusValue()));
}

QColor SecondaryOutlinedButton::borderColor() const {
    QColor hovered = accent();
    hovered.setAlphaF(0.4f);
    return mix(mix(white(0.12), hovered, hoverValue()), accent(), focusValue());
}

double SecondaryOutlinedButton::borderWidth() const { return lerp(1, 1.8, focusValue()); }

QSize SecondaryOutlinedButton::sizeHint() const {
    const QSize row = labelRowSize(m_label, LoginPalette::font(13.5, 600), !m_icon.isNull(), 16);
    return {row.width() + 32 + 2 * kRoomX, 40 + kRoomTop + kRoomBottom};
}

void SecondaryOutlinedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    applyPressScale(p);
    const QRectF face = faceRect();
    const double active = std::max(hoverValue(), focusValue());
    QColor fill = accent();
    fill.setAlphaF(static_cast<float>(0.12 * active));
    if (active > 0) {
        QColor glow = accent();
        glow.setAlphaF(static_cast<float>(0.15 * active));
        KitPainting::paintBoxShadow(p, face, 12, glow, 12, 0, QPointF(0, 4));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(mix(white(0.04), fill, active));
    p.drawRoundedRect(face, 12, 12);
    const double bw = borderWidth();
    p.setPen(QPen(borderColor(), bw));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(face.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), 12, 12);
    paintLabelRow(p, face.adjusted(16, 0, -16, 0), m_label, LoginPalette::font(13.5, 600), labelColor(), m_icon, 16,
                  false, layoutDirection());
}

// ---------------------------------------------------------------- icon button

LoginIconButton::LoginIconButton(const KitIcon& icon, const QColor& color, int size, QWidget* parent)
    : Pressable(parent), m_icon(icon), m_color(color) {
    setFixedSize(size, size);
    setActionFocus(Qt::TabFocus);
    setEnterKeys(EnterKeys::mainOnly);
}

void LoginIconButton::setIcon(const KitIcon& icon) {
    m_icon = icon;
    update();
}

void LoginIconButton::setColor(const QColor& color) {
    m_color = color;
    update();
}

void LoginIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        p.setPen(QPen(QColor::fromRgb(kGlowGreen), 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    const double icon = std::min(width(), height()) * 0.55;
    m_icon.paint(p, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon), m_color);
}

// ---------------------------------------------------------------- spinner

LoginSpinner::LoginSpinner(int size, QColor color, QWidget* parent) : QWidget(parent), m_color(color) {
    setFixedSize(size, size);
    m_spin = spinnerTurn(this, &m_phase, 1400);
}

void LoginSpinner::showEvent(QShowEvent*) { m_spin->start(); }
void LoginSpinner::hideEvent(QHideEvent*) { m_spin->stop(); }

void LoginSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    KitPainting::paintSpinner(p, QRectF(rect()).adjusted(3, 3, -3, -3), m_color, 3.5, m_phase);
}

// ---------------------------------------------------------------- dialogs

namespace {

// Draws its widget scaled about its centre and faded: the dialog's opening.
class ScaleFadeEffect final : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;
    void setFrame(double scale, double opacity) {
        m_scale = scale;
        m_opacity = opacity;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap pixmap =
            sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
        if (pixmap.isNull()) return;
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(offset, QSizeF(pixmap.size()) / pixmap.devicePixelRatio());
        const QPointF c = box.center();
        painter->setOpacity(m_opacity);
        painter->translate(c);
        painter->scale(m_scale, m_scale);
        painter->translate(-c);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    double m_scale = 1;
    double m_opacity = 1;
};

QImage softened(const QImage& page, int factor) {
    if (page.isNull()) return {};
    const QSize small(std::max(1, page.width() / factor), std::max(1, page.height() / factor));
    // Two smooth halvings on the way down spread each pixel further than one step would.
    return page.scaled(small * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

VeilDialog::VeilDialog(QWidget* context, QWidget* card, Style style, QWidget* parent)
    : QDialog(parent ? parent : (context ? context->window() : nullptr)),
      m_context(context),
      m_card(card),
      m_style(style) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setLayoutDirection(Localization::instance().layoutDirection());

    m_veil = new QWidget(this);
    m_veil->installEventFilter(this);
    m_card->setParent(this);

    auto* frame = new QVBoxLayout(m_card);
    frame->setContentsMargins(style.padding, style.padding, style.padding, style.padding);
    m_scroll = new QScrollArea(m_card);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; border: none; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,40); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget();
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_scroll->setWidget(m_content);
    m_content->setAutoFillBackground(false);
    frame->addWidget(m_scroll);
    m_content->installEventFilter(this);

    m_opening = new QVariantAnimation(this);
    m_opening->setStartValue(0.0);
    m_opening->setEndValue(1.0);
    m_opening->setDuration(style.transitionMs);
    m_opening->setEasingCurve(QEasingCurve::OutQuint);
    connect(m_opening, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_transition = v.toDouble();
        if (auto* effect = dynamic_cast<ScaleFadeEffect*>(m_card->graphicsEffect()))
            effect->setFrame(lerp(m_style.startScale, 1, m_transition), m_transition);
        update();
    });
    connect(m_opening, &QVariantAnimation::finished, this, [this] {
        m_transition = 1;
        m_card->setGraphicsEffect(nullptr);
        update();
    });
}

void VeilDialog::setCardMaxSize(int width, int height) {
    m_maxWidth = width;
    m_maxHeight = height;
    layoutCard();
}

void VeilDialog::present() {
    QWidget* window = m_context ? m_context->window() : nullptr;
    if (window) {
        m_page = window->grab().toImage();
        setGeometry(window->geometry());
    } else {
        resize(1024, 768);
    }
    if (m_style.blurPage) {
        m_pageSoft = softened(m_page, 6);
        m_pageFrost = softened(m_page, 24);
    }
    layoutCard();
    // Shown again, it opens from the start, even if it closed while opening.
    m_opening->stop();
    m_transition = 0;
    auto* effect = new ScaleFadeEffect(m_card);
    effect->setFrame(m_style.startScale, 0);
    m_card->setGraphicsEffect(effect);
    open();
    m_opening->start();
}

void VeilDialog::layoutCard() {
    m_veil->setGeometry(rect());
    m_veil->lower();
    const int padding = m_style.padding;
    const int width = std::max(0, std::min(m_maxWidth, this->width() - 48));
    const int inner = std::max(0, width - 2 * padding);
    QLayout* layout = m_content->layout();
    const int natural = layout->hasHeightForWidth() ? layout->heightForWidth(inner) : layout->sizeHint().height();
    int height = natural + 2 * padding;
    if (m_maxHeight > 0) height = std::min(height, m_maxHeight);
    height = std::max(0, std::min(height, this->height() - 48));
    m_card->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

QRectF VeilDialog::visualCardRect() const {
    const QRectF box(m_card->geometry());
    const double s = lerp(m_style.startScale, 1, m_transition);
    const QPointF c = box.center();
    return QRectF(c.x() - box.width() * s / 2, c.y() - box.height() * s / 2, box.width() * s, box.height() * s);
}

void VeilDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutCard();
}

bool VeilDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_veil && event->type() == QEvent::MouseButtonPress) {
        if (m_style.dismissOnOutsideClick) done(kDismissed);
        return true;
    }
    if (watched == m_content && event->type() == QEvent::LayoutRequest) layoutCard();
    return QDialog::eventFilter(watched, event);
}

void VeilDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (m_style.escapeCloses) done(kDismissed);
        return;
    }
    // Enter belongs to the field that has it; the dialog has no default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void VeilDialog::done(int result) {
    const ModalityLetGo letGo(this);
    QDialog::done(result);
}

void VeilDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A minimised window hides the dialog too, and shows it again as it was.
    if (event->spontaneous()) return;
    // Nothing draws the page beneath a closed dialog, and present() takes it
    // anew. The window's grab and its two blurred copies are let go of on a
    // worker: freeing them held whichever turn deleted the dialog for a few
    // milliseconds.
    readPool().start([page = std::exchange(m_page, {}), soft = std::exchange(m_pageSoft, {}),
                      frost = std::exchange(m_pageFrost, {})]() mutable {
        page = QImage();
        soft = QImage();
        frost = QImage();
    });
}

void VeilDialog::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QColor veil = m_style.veil;
    veil.setAlphaF(static_cast<float>(veil.alphaF() * m_transition));
    // The page, its blurred copy and the veil are drawn a band at a time over
    // what is exposed, so none of these window-wide fills is handed to Qt's
    // shared thread pool and waited for (see paintInBands).
    const QRectF exposed(event->rect());
    KitPainting::paintInBands(p, exposed, [&] {
        if (m_page.isNull()) p.fillRect(rect(), QColor::fromRgb(kNightGround));
        else p.drawImage(QRectF(rect()), m_page);
        if (m_style.blurPage && !m_pageSoft.isNull()) {
            p.setOpacity(m_transition);
            p.drawImage(QRectF(rect()), m_pageSoft);
            p.setOpacity(1);
        }
        p.fillRect(rect(), veil);
    });
    if (m_style.blurPage && !m_pageFrost.isNull()) {
        // Under a glass card the page shows through frosted.
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        const double radius = dynamic_cast<GlassCard*>(m_card) ? static_cast<GlassCard*>(m_card)->radius() : 0;
        const QRectF cardRect = visualCardRect();
        card.addRoundedRect(cardRect, radius, radius);
        p.setClipPath(card);
        p.setOpacity(m_transition);
        KitPainting::paintInBands(p, cardRect & exposed, [&] {
            p.drawImage(QRectF(rect()), m_pageFrost);
            p.fillRect(rect(), veil);
        });
    }
}

GlassDialog::GlassDialog(QWidget* context, double radius, std::optional<QColor> fill, int transitionMs,
                         const QString& veilLabel, QWidget* parent)
    : VeilDialog(context, new GlassCard(radius, fill), Style{.transitionMs = transitionMs}, parent) {
    veil()->setAccessibleName(veilLabel);
}

GlassCard* GlassDialog::glassCard() const { return static_cast<GlassCard*>(card()); }

QLabel* makeLoginLabel(const QString& text, double size, int weight, const QColor& color, QWidget* parent,
                       Qt::Alignment align, bool wrap) {
    auto* label = new QLabel(text, parent);
    label->setFont(LoginPalette::font(size, weight));
    label->setAlignment(align);
    label->setWordWrap(wrap);
    label->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4); background: transparent;")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(color.alpha()));
    return label;
}
