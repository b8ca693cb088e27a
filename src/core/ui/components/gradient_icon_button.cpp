#include "core/ui/components/gradient_icon_button.h"

#include "core/theme/palette.h"
#include "core/theme/app_theme.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_painting.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace {
constexpr int kAnimMs = 180;
constexpr double kBorderWidth = 1.5;
constexpr double kIconSize = 22;
constexpr double kGap = 12;
constexpr double kInner = 14;

QColor withAlpha(QColor c, double opacity) {
    c.setAlphaF(static_cast<float>(qBound(0.0, opacity, 1.0)));
    return c;
}

// Black at 38 % laid over the gradient's last colour.
QColor shadowColorFor(const QColor& base) { return AppTheme::blend(base.rgba(), Palette::kBlack, 0.38); }
}  // namespace

GradientIconButton::GradientIconButton(const QString& label, QWidget* parent) : Pressable(parent), m_label(label) {
    const QEasingCurve out(QEasingCurve::OutCubic);
    m_hoverV = new AnimatedValue(0, kAnimMs, out, this);
    m_hoverAny = new AnimatedValue(0, kAnimMs, out, this);
    m_press = new AnimatedValue(0, kAnimMs, out, this);
    m_opacity = new AnimatedValue(0.5, kAnimMs, QEasingCurve::Linear, this);
    m_scale = new AnimatedValue(1, kAnimMs, out, this);
    m_focus = new AnimatedValue(0, kAnimMs, QEasingCurve::Linear, this);
    m_spinnerShown = new AnimatedValue(0, kAnimMs, QEasingCurve::Linear, this);
    for (AnimatedValue* v : {m_hoverV, m_hoverAny, m_press, m_opacity, m_scale, m_focus, m_spinnerShown})
        connect(v, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    m_spin = spinnerTurn(this);

    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyVariant(Variant::Primary);
    setPressScales(1.02, 0.985);
    setIdleCursor(Qt::ForbiddenCursor);
    setActionFocus(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!isActionEnabled()) return;
        // No haptic device on a desktop till: the tap feedback is the press look.
        // A copy: the action may replace itself or close the button's page.
        auto action = m_onPressed;
        action();
    });
    m_built = true;
}

GradientIconButton::GradientIconButton(const QString& label, Variant variant, QWidget* parent)
    : GradientIconButton(label, parent) {
    applyVariant(variant);
}

void GradientIconButton::applyVariant(Variant variant) {
    switch (variant) {
        case Variant::Primary:
            m_gradient = ButtonGradient::horizontal(Palette::kFormGreen, Palette::kGreen);
            m_borderColor = Palette::withAlpha(Palette::kWhite, 0xCC);
            m_textStyle = {};
            break;
        case Variant::Secondary:
            m_gradient = ButtonGradient::horizontal(Palette::kWhite, Palette::kReportBoxFill);
            m_borderColor = QColor(Palette::kBrand);
            m_textStyle = LabelStyle{QColor(Palette::kBrand), 700, std::nullopt, std::nullopt};
            m_iconColor = QColor(Palette::kBrand);
            break;
        case Variant::Danger:
            m_gradient = ButtonGradient::horizontal(Palette::kDangerRed, Palette::kRed);
            m_borderColor = Palette::withAlpha(Palette::kWhite, 0xCC);
            m_textStyle = {};
            break;
        case Variant::Warning:
            m_gradient = ButtonGradient::horizontal(Palette::kDeepAmber, Palette::kAmber);
            m_borderColor = Palette::withAlpha(Palette::kWhite, 0xCC);
            m_textStyle = {};
            break;
    }
    updateGeometry();
    update();
}

void GradientIconButton::setLabel(const QString& label) {
    // Panels give their buttons their labels again on every refresh; the same
    // label would still lay the button out and draw it, shadows and all.
    if (label == m_label) return;
    m_label = label;
    updateGeometry();
    update();
}

void GradientIconButton::setOnPressed(std::function<void()> onPressed) {
    m_onPressed = std::move(onPressed);
    refreshActionState();
}

void GradientIconButton::setIcon(const KitIcon& icon) {
    m_icon = icon;
    updateGeometry();
    update();
}

void GradientIconButton::setGradient(const ButtonGradient& gradient) {
    m_gradient = gradient;
    update();
}

void GradientIconButton::setLoading(bool loading) {
    m_isLoading = loading;
    refreshActionState();
}

void GradientIconButton::setButtonHeight(double height) {
    m_height = height;
    updateGeometry();
    update();
}

void GradientIconButton::setBorderColor(const QColor& color) {
    m_borderColor = color;
    update();
}

void GradientIconButton::setTextStyle(const LabelStyle& style) {
    m_textStyle = style;
    updateGeometry();
    update();
}

void GradientIconButton::setIconColor(const QColor& color) {
    m_iconColor = color;
    update();
}

void GradientIconButton::setIconLeading(bool leading) {
    m_iconLeading = leading;
    update();
}

void GradientIconButton::setIconFollowsReadingDirection(bool follows) {
    m_iconFollowsReading = follows;
    update();
}

void GradientIconButton::setHoverEffect(IconHoverEffect effect) {
    m_hoverEffect = effect;
    update();
}

// Every look follows from the three flags and whether the button is enabled.
void GradientIconButton::interactionChanged() {
    const bool enabled = isActionEnabled();
    const bool hoverActive = isHovered() && enabled;
    const auto go = [this](AnimatedValue* v, double target) { m_built ? v->animateTo(target) : v->jumpTo(target); };
    go(m_hoverV, hoverActive ? 1 : 0);
    go(m_hoverAny, isHovered() ? 1 : 0);
    go(m_press, isPressedDown() ? 1 : 0);
    go(m_opacity, targetOpacity());
    go(m_scale, targetScale());
    go(m_focus, hasFocusRing() ? 1 : 0);
    go(m_spinnerShown, m_isLoading ? 1 : 0);
    if (m_isLoading && m_spin->state() != QAbstractAnimation::Running) m_spin->start();
    if (!m_isLoading) m_spin->stop();
    update();
}

ButtonGradient GradientIconButton::hoverShiftedGradient(double v) const {
    if (m_gradient.followsReadingDirection) return m_gradient;
    ButtonGradient shifted = m_gradient;
    shifted.begin = m_gradient.begin + (m_gradient.begin * 0.6 - m_gradient.begin) * v;
    shifted.end = m_gradient.end + (m_gradient.end * 0.6 - m_gradient.end) * v;
    return shifted;
}

namespace {

// What sets a label's font apart from another's.
struct LabelFontKey {
    double size = 0;
    int weight = 0;
    double spacing = 0;
    bool operator==(const LabelFontKey&) const = default;
};

// One font object per label look, kept for the process. A font made anew is
// matched against the font database again whenever the font cache has let
// the last one of its kind go, which it does as a busy page adds more: each
// new page's buttons paid for it at their first measure and their first
// paint. A kept copy holds its match, and the glyphs drawn with it. Handed
// out as a copy: the list grows, and a reference into it would not last.
QFont sharedLabelFont(const LabelFontKey& key) {
    static QList<std::pair<LabelFontKey, QFont>> fonts;
    for (const auto& [made, font] : fonts)
        if (made == key) return font;
    fonts.append({key, KitPainting::manropeFont(key.size, key.weight, key.spacing)});
    return fonts.last().second;
}

// A label's width in its font: a page's buttons are laid out, and drawn, with
// the same few labels every time the page is made.
double labelAdvance(const LabelFontKey& key, const QFont& font, const QString& label) {
    struct Measure {
        LabelFontKey key;
        QString label;
        double advance = 0;
    };
    static QList<Measure> measured;
    constexpr qsizetype kKept = 256;
    for (const Measure& m : measured)
        if (m.key == key && m.label == label) return m.advance;
    if (measured.size() >= kKept) measured.removeFirst();
    measured.append({key, label, QFontMetricsF(font).horizontalAdvance(label)});
    return measured.last().advance;
}

LabelFontKey labelFontKey(const LabelStyle& style) {
    return {style.size.value_or(15), style.weight.value_or(800), style.letterSpacing.value_or(0.8)};
}

}  // namespace

QFont GradientIconButton::labelFont() const { return sharedLabelFont(labelFontKey(m_textStyle)); }

QColor GradientIconButton::labelColor() const { return m_textStyle.color.value_or(QColor(Palette::kWhite)); }

QRectF GradientIconButton::pillRect() const {
    const double w = width() - 2 * kSideRoom;
    return QRectF(kSideRoom, kTopRoom, qMax(0.0, w), m_height);
}

QSize GradientIconButton::sizeHint() const {
    const LabelFontKey key = labelFontKey(m_textStyle);
    const bool slot = !m_icon.isNull() || m_isLoading;
    const double content = labelAdvance(key, sharedLabelFont(key), m_label) + (slot ? kIconSize + kGap : 0);
    return QSize(static_cast<int>(std::ceil(content + 2 * kInner + 2 * kSideRoom + 2)),
                 static_cast<int>(std::ceil(m_height + kTopRoom + kBottomRoom)));
}

QSize GradientIconButton::minimumSizeHint() const {
    return QSize(static_cast<int>(m_height + 2 * kSideRoom),
                 static_cast<int>(std::ceil(m_height + kTopRoom + kBottomRoom)));
}

void GradientIconButton::layoutContent(QRectF* iconRect, QRectF* labelRectOut, QString* text) const {
    const QRectF pill = pillRect();
    const QRectF inner = pill.adjusted(kInner, 0, -kInner, 0);
    const bool slot = !m_icon.isNull() || m_isLoading;
    const LabelFontKey key = labelFontKey(m_textStyle);
    const QFont font = sharedLabelFont(key);
    const double slotWidth = slot ? kIconSize + kGap : 0;
    const double maxLabel = qMax(0.0, inner.width() - slotWidth);
    // A label that fits is shown whole: only one that does not is shaped
    // again to be cut.
    QString shown = m_label;
    double labelWidth = labelAdvance(key, font, m_label);
    if (labelWidth > maxLabel) {
        const QFontMetricsF fm(font);
        shown = fm.elidedText(m_label, Qt::ElideRight, maxLabel);
        labelWidth = qMin(maxLabel, fm.horizontalAdvance(shown));
    }
    const double total = labelWidth + slotWidth;
    double x = inner.center().x() - total / 2;
    const double cy = pill.center().y();
    // Reading order: in a right-to-left page the first item sits on the right.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const bool iconFirstVisually = slot && (m_iconLeading != rtl);
    QRectF icon;
    QRectF label;
    if (!slot) {
        label = QRectF(x, pill.top(), labelWidth, pill.height());
    } else if (iconFirstVisually) {
        icon = QRectF(x, cy - kIconSize / 2, kIconSize, kIconSize);
        label = QRectF(x + kIconSize + kGap, pill.top(), labelWidth, pill.height());
    } else {
        label = QRectF(x, pill.top(), labelWidth, pill.height());
        icon = QRectF(x + labelWidth + kGap, cy - kIconSize / 2, kIconSize, kIconSize);
    }
    if (iconRect) *iconRect = icon;
    if (labelRectOut) *labelRectOut = label;
    if (text) *text = shown;
}

QRectF GradientIconButton::iconSlotRect() const {
    QRectF r;
    layoutContent(&r, nullptr, nullptr);
    return r;
}

QRectF GradientIconButton::labelRect() const {
    QRectF r;
    layoutContent(nullptr, &r, nullptr);
    return r;
}

QString GradientIconButton::displayedLabel() const {
    QString s;
    layoutContent(nullptr, nullptr, &s);
    return s;
}

GradientIconButton::BackgroundLook GradientIconButton::backgroundLook() const {
    BackgroundLook look;
    look.size = size();
    look.dpr = devicePixelRatioF();
    look.focus = m_focus->value();
    look.opacity = m_opacity->value();
    look.scale = m_scale->value();
    look.press = m_press->value();
    look.hoverAny = m_hoverAny->value();
    look.hover = m_hoverV->value();
    if (isPressedDown()) look.overlay = 0.08;
    else if (isHovered() && isActionEnabled()) look.overlay = 0.03;
    else if (hasFocusRing()) look.overlay = 0.06;
    look.height = m_height;
    look.rtl = layoutDirection() == Qt::RightToLeft;
    look.border = m_borderColor;
    look.gradient = m_gradient;
    return look;
}

void GradientIconButton::paintBackground(QPainter& p, const QRectF& room, double opacity) const {
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF pill = pillRect();
    const double radius = m_height / 2;
    const double press = m_press->value();
    const double hoverAny = m_hoverAny->value();
    const double v = m_hoverV->value();

    // Focus ring, independent of the gradient.
    if (m_focus->value() > 0.001) {
        QPen ring(withAlpha(QColor::fromRgba(AppColors::kPrimary), m_focus->value()), 2);
        p.setPen(ring);
        p.setBrush(Qt::NoBrush);
        const QRectF outer = pill.adjusted(-kRing + 1, -kRing + 1, kRing - 1, kRing - 1);
        KitPainting::paintInBands(p, outer.adjusted(-1, -1, 1, 1),
                                  [&] { p.drawRoundedRect(outer, radius + kRing - 1, radius + kRing - 1); });
    }

    p.setOpacity(opacity);
    const double scale = m_scale->value();
    p.translate(pill.center());
    p.scale(scale, scale);
    p.translate(-pill.center());
    p.translate(0, 2 * press);

    // Shadows: pressed wins over hovered, hovered over rest.
    const QColor shadowBase = shadowColorFor(m_gradient.lastColor());
    const auto pick = [&](double pressed, double hovered, double rest) {
        return lerp(lerp(rest, hovered, hoverAny), pressed, press);
    };
    KitPainting::paintBoxShadow(p, room, pill, radius, withAlpha(shadowBase, pick(0.18, 0.32, 0.24)), pick(14, 34, 26),
                                2, QPointF(0, pick(4, 10, 10)));
    KitPainting::paintBoxShadow(p, room, pill, radius, withAlpha(shadowBase, pick(0.30, 0.45, 0.38)), pick(6, 14, 10),
                                0, QPointF(0, pick(1, 4, 4)));
    KitPainting::paintBoxShadow(p, room, pill, radius, withAlpha(QColor(Palette::kWhite), 0.4), 1, 0, QPointF(0, -1));

    QPainterPath shape;
    shape.addRoundedRect(pill, radius, radius);

    const ButtonGradient g = hoverShiftedGradient(v);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto toPoint = [&](QPointF a) {
        const double ax = (g.followsReadingDirection && rtl) ? -a.x() : a.x();
        return QPointF(pill.left() + (ax + 1) / 2 * pill.width(), pill.top() + (a.y() + 1) / 2 * pill.height());
    };
    QLinearGradient fill(toPoint(g.begin), toPoint(g.end));
    fill.setStops(g.stops);

    QLinearGradient gloss(pill.topLeft(), pill.bottomLeft());
    gloss.setColorAt(0, withAlpha(QColor(Palette::kWhite), 0.12));
    gloss.setColorAt(0.55, withAlpha(QColor(Palette::kWhite), 0.04));
    gloss.setColorAt(1, withAlpha(QColor(Palette::kBlack), 0.05));

    double overlay = 0;
    if (isPressedDown()) overlay = 0.08;
    else if (isHovered() && isActionEnabled()) overlay = 0.03;
    else if (hasFocusRing()) overlay = 0.06;
    // A band at a time, so the gradients' fills are not handed to the shared
    // thread pool and waited for (see paintInBands).
    KitPainting::paintInBands(p, pill, [&] {
        p.save();
        p.setClipPath(shape, Qt::IntersectClip);
        p.fillRect(pill, fill);
        p.fillRect(pill, gloss);
        if (overlay > 0) p.fillRect(pill, withAlpha(QColor(Palette::kWhite), overlay));
        p.restore();
    });

    const QColor border = m_borderColor.isValid() ? m_borderColor : QColor(Qt::transparent);
    QColor borderNow = border;
    const QColor white(Palette::kWhite);
    borderNow.setRedF(static_cast<float>(lerp(border.redF(), white.redF(), v)));
    borderNow.setGreenF(static_cast<float>(lerp(border.greenF(), white.greenF(), v)));
    borderNow.setBlueF(static_cast<float>(lerp(border.blueF(), white.blueF(), v)));
    borderNow.setAlphaF(static_cast<float>(lerp(border.alphaF(), 1.0, v)));
    p.setPen(QPen(borderNow, kBorderWidth));
    p.setBrush(Qt::NoBrush);
    const double half = kBorderWidth / 2;
    // Banded like the fill: a stroke is filled as a shape as well, and the
    // border drawn anew as a tapped button rises waited for the pool in the
    // tap's own turn.
    KitPainting::paintInBands(
        p, pill, [&] { p.drawRoundedRect(pill.adjusted(half, half, -half, -half), radius - half, radius - half); });
}

void GradientIconButton::paintEvent(QPaintEvent*) {
    // The pill is drawn anew only when something about it changed. While its
    // opacity moves (a new page's buttons fade in as they get their actions,
    // a spinner comes or goes) the pill is drawn once at full strength and
    // laid down at each frame's opacity, instead of its three shadows again
    // per frame. At rest it is drawn at its own opacity, layer by layer.
    BackgroundLook look = backgroundLook();
    const double fadingTo = look.opacity;
    const bool fading = m_opacity->isRunning();
    if (fading) look.opacity = 1;
    if (m_background.isNull() || !(look == m_backgroundLook)) {
        m_backgroundLook = look;
        // Pills drawn lately, by any button: a dialog's buttons are new at
        // every opening, and a press, a release or an enabling brings back a
        // look drawn before. Each was two to three milliseconds of shadows.
        static QList<std::pair<BackgroundLook, QImage>> drawn;
        constexpr qsizetype kKept = 32;
        const auto seen =
            std::find_if(drawn.begin(), drawn.end(), [&](const auto& entry) { return entry.first == look; });
        if (seen != drawn.end()) {
            m_background = seen->second;
            drawn.move(seen - drawn.begin(), 0);
        } else {
            m_background = QImage(look.size * look.dpr, QImage::Format_ARGB32_Premultiplied);
            m_background.setDevicePixelRatio(look.dpr);
            m_background.fill(Qt::transparent);
            QPainter layer(&m_background);
            paintBackground(layer, QRectF(rect()), look.opacity);
            layer.end();
            drawn.prepend({look, m_background});
            if (drawn.size() > kKept) drawn.removeLast();
        }
    }

    QPainter p(this);
    if (fading) p.setOpacity(fadingTo);
    p.drawImage(QPointF(0, 0), m_background);
    p.setOpacity(1);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QRectF pill = pillRect();
    const double press = m_press->value();
    const double v = m_hoverV->value();
    p.setOpacity(m_opacity->value());
    const double scale = m_scale->value();
    p.translate(pill.center());
    p.scale(scale, scale);
    p.translate(-pill.center());
    p.translate(0, 2 * press);

    // Content.
    QRectF iconRect;
    QRectF textRect;
    QString text;
    layoutContent(&iconRect, &textRect, &text);
    const QFont font = labelFont();
    p.setFont(font);
    p.setPen(withAlpha(QColor(Palette::kBlack), 0.18));
    p.drawText(textRect.translated(0, 1), Qt::AlignCenter | Qt::TextSingleLine, text);
    p.setPen(labelColor());
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);

    if (!iconRect.isNull()) {
        const double spinner = m_spinnerShown->value();
        if (spinner > 0.001) {
            p.save();
            p.setOpacity(p.opacity() * spinner);
            const QPointF c = iconRect.center();
            p.translate(c);
            p.scale(spinner, spinner);
            p.translate(-c);
            KitPainting::paintSpinner(p, iconRect, m_iconColor, 2, m_spin->currentValue().toDouble());
            p.restore();
        }
        if (spinner < 0.999 && !m_icon.isNull()) {
            p.save();
            p.setOpacity(p.opacity() * (1 - spinner));
            const QPointF c = iconRect.center();
            p.translate(c);
            const double k = 1 - spinner;
            p.scale(k, k);
            switch (m_hoverEffect) {
                case IconHoverEffect::none:
                    break;
                case IconHoverEffect::scale:
                    p.scale(lerp(1, 1.15, v), lerp(1, 1.15, v));
                    break;
                case IconHoverEffect::rotate:
                    p.rotate(0.04 * 360 * v);
                    break;
                case IconHoverEffect::slide:
                    p.translate(0.15 * kIconSize * v, 0);
                    break;
            }
            // The page's own direction may be fixed (a right-to-left empty
            // state in English); the arrow follows the language read.
            if (m_iconFollowsReading && QGuiApplication::isRightToLeft()) p.scale(-1, 1);
            p.translate(-c);
            m_icon.paint(p, iconRect, m_iconColor);
            p.restore();
        }
    }
}

void GradientIconButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) update();
    Pressable::changeEvent(event);
}
