#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"
#include "core/theme/palette.h"

#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class AnimatedValue;
class QVariantAnimation;

enum class IconHoverEffect { none, scale, rotate, slide };

// A linear gradient given by alignments: (-1, -1) is the top-left corner and
// (1, 1) the bottom-right. Ends that follow the reading direction are
// mirrored in right-to-left pages and are never shifted on hover.
struct ButtonGradient {
    QGradientStops stops;
    QPointF begin{-1, 0};
    QPointF end{1, 0};
    bool followsReadingDirection = false;

    static ButtonGradient horizontal(QRgb from, QRgb to) {
        return ButtonGradient{{{0.0, QColor::fromRgba(from)}, {1.0, QColor::fromRgba(to)}}};
    }
    QColor lastColor() const { return stops.isEmpty() ? QColor(Palette::kBlack) : stops.last().second; }
    bool operator==(const ButtonGradient&) const = default;
};

// Overrides of the label's base style; unset fields keep the base.
struct LabelStyle {
    std::optional<QColor> color;
    std::optional<int> weight;
    std::optional<double> size;
    std::optional<double> letterSpacing;
};

// The pill-shaped action button of dialogs, cards and toolbars.
class GradientIconButton final : public Pressable {
    Q_OBJECT
public:
    enum class Variant { Primary, Secondary, Danger, Warning };

    explicit GradientIconButton(const QString& label, QWidget* parent = nullptr);
    GradientIconButton(const QString& label, Variant variant, QWidget* parent = nullptr);

    // Gradient, border and label style of one of the shared variants.
    void applyVariant(Variant variant);

    void setLabel(const QString& label);
    QString label() const { return m_label; }
    // No action disables the button.
    void setOnPressed(std::function<void()> onPressed);
    void setIcon(const KitIcon& icon);
    KitIcon icon() const { return m_icon; }
    void setGradient(const ButtonGradient& gradient);
    ButtonGradient gradient() const { return m_gradient; }
    void setLoading(bool loading);
    bool isLoading() const { return m_isLoading; }
    void setButtonHeight(double height);
    double buttonHeight() const { return m_height; }
    void setBorderColor(const QColor& color);
    QColor borderColor() const { return m_borderColor; }
    void setTextStyle(const LabelStyle& style);
    void setIconColor(const QColor& color);
    void setIconLeading(bool leading);
    // An icon that points the way of reading (a forward arrow): drawn
    // mirrored while the application reads right to left.
    void setIconFollowsReadingDirection(bool follows);
    bool iconFollowsReadingDirection() const { return m_iconFollowsReading; }
    void setHoverEffect(IconHoverEffect effect);

    bool isActionEnabled() const override { return m_onPressed && !m_isLoading; }

    // The look the button is heading to (for tests and for the painting).
    double targetOpacity() const { return isActionEnabled() ? 1.0 : 0.5; }
    // The gradient as filled at hover value v (0 at rest, 1 fully hovered).
    ButtonGradient hoverShiftedGradient(double v) const;
    // The label's font after the override.
    QFont labelFont() const;
    QColor labelColor() const;
    // Where the icon slot and the label sit, in widget coordinates.
    QRectF iconSlotRect() const;
    QRectF labelRect() const;
    QString displayedLabel() const;  // the label as drawn (elided when too long)

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Space around the pill for the focus ring and the shadows.
    static constexpr int kRing = 3;
    static constexpr int kSideRoom = 8;
    static constexpr int kTopRoom = 4;
    static constexpr int kBottomRoom = 18;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void interactionChanged() override;

public:
    // The pill the button draws, inside the room it keeps for its shadow.
    QRectF pillRect() const;

private:
    void layoutContent(QRectF* iconRect, QRectF* labelRect, QString* text) const;

    // What the pill under the label looks like at one moment: its ring,
    // shadows, fill and border. Drawing them is most of a frame's cost, and
    // between animations a repaint (a page scrolled, a window exposed) finds
    // them unchanged.
    struct BackgroundLook {
        QSize size;
        qreal dpr = 0;
        double focus = 0, opacity = 0, scale = 0, press = 0, hoverAny = 0, hover = 0, overlay = 0, height = 0;
        bool rtl = false;
        QColor border;
        ButtonGradient gradient;
        bool operator==(const BackgroundLook&) const = default;
    };
    BackgroundLook backgroundLook() const;
    // Everything but the focus ring at `opacity`.
    void paintBackground(QPainter& p, const QRectF& room, double opacity) const;

    QString m_label;
    std::function<void()> m_onPressed;
    KitIcon m_icon;
    ButtonGradient m_gradient;
    bool m_isLoading = false;
    double m_height = 48;
    QColor m_borderColor;
    LabelStyle m_textStyle;
    QColor m_iconColor = QColor(Palette::kWhite);
    bool m_iconLeading = true;
    bool m_iconFollowsReading = false;
    IconHoverEffect m_hoverEffect = IconHoverEffect::scale;

    bool m_built = false;
    BackgroundLook m_backgroundLook;
    QImage m_background;

    AnimatedValue* m_hoverV;    // hover-shifted gradient, border, icon effect
    AnimatedValue* m_hoverAny;  // hovered whether or not enabled (shadows)
    AnimatedValue* m_press;
    AnimatedValue* m_opacity;
    AnimatedValue* m_scale;
    AnimatedValue* m_focus;
    AnimatedValue* m_spinnerShown;
    QVariantAnimation* m_spin;
};
