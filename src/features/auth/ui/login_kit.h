#pragma once

#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"

#include <QElapsedTimer>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QLabel;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

// The login screen's colours (the palette's) and its type.
namespace LoginPalette {

using namespace Palette::Login;

// The screen's type: Almarai, with the riyal font for the riyal sign.
QFont font(double pixelSize, int weight, double letterSpacing = 0);

}  // namespace LoginPalette

// The dark green backdrop: a radial ground, two slowly circling glows and a
// faint mesh. One turn of the glows per cycle of the screen's clock.
class LoginBackdrop final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 18000;
    static constexpr int kMeshStep = 46;
    // The glows move a few pixels a second: ten frames a second at most.
    static constexpr int kFrameMs = 100;
    static constexpr double kOrbSigma = 90;

    explicit LoginBackdrop(QWidget* parent = nullptr);
    ~LoginBackdrop() override;

    // The clock's progress, 0 to 1.
    void setProgress(double progress);
    double progress() const { return m_progress; }

    // Where orb 0 (the large one, top left) and orb 1 (bottom right) stand
    // for an angle θ in a window of the given size.
    static QRectF orbRect(int index, double theta, const QSizeF& window);
    QRectF orbRect(int index) const;

    // A frosted card above the backdrop: what lies behind it is drawn blurred
    // (the mesh, whose 1-px lines a blur of that strength wipes out, is left out).
    void addGlassRegion(QWidget* card, double radius);
    // The mesh line positions along one side of the given length.
    static QList<int> meshLines(int length);
    // The mesh over a backdrop of this size: its lines on a transparent ground.
    static QImage meshImage(const QSize& size);
    static QPen meshPen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Glass {
        QPointer<QWidget> widget;
        double radius;
    };
    struct Shown {
        QRect at;
        double radius;
        bool operator==(const Shown&) const = default;
    };
    // Where a glow's paint reaches: its disc and three blur sigmas around it.
    static QRect glowReach(const QPointF& centre, int index);
    // The ground's gradient and the mesh, for the backdrop's current size.
    void drawGround();
    // Where the cards shown stand, in the backdrop's coordinates.
    QList<Shown> glassShown() const;
    // The area the mesh is drawn in: the backdrop less its cards, kept for
    // the size and the cards it was made for.
    const QPainterPath& meshArea(const QList<Shown>& cards);

    QPointF m_drawnOrbs[2];
    double m_progress = 0;
    QElapsedTimer m_sinceFrame;
    QPixmap m_ground;
    QPixmap m_mesh;
    QList<Glass> m_glass;
    QPainterPath m_meshArea;
    QSize m_meshAreaSize;
    QList<Shown> m_meshAreaCards;
};

// A circle of one colour blurred with a Gaussian of the given sigma, as a
// radial gradient with the exact fall-off (worked out once per size).
void paintBlurredDisc(QPainter& painter, const QRectF& disc, const QColor& color, double sigma);

// The frosted card: clipped to its corners, what lies behind blurred (by the
// backdrop or the dialog below it), then the fill with a 1-px border, a sheen
// from the top-left corner, and the content.
class GlassCard final : public QWidget {
    Q_OBJECT
public:
    GlassCard(double radius, std::optional<QColor> fill = std::nullopt, QWidget* parent = nullptr);

    double radius() const { return m_radius; }
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    QColor m_fill;
};

// What the four button kinds of the login screen share: hover, press and
// keyboard focus, the press scale, and activation by click or by the main
// Enter key or the space bar while focused.
class LoginButton : public Pressable {
    Q_OBJECT
public:
    // Room left around the face for its shadow and focus border.
    static constexpr int kRoomX = 8;
    static constexpr int kRoomTop = 6;
    static constexpr int kRoomBottom = 14;

    void setOnPressed(std::function<void()> onPressed) { m_onPressed = std::move(onPressed); }
    void setLabel(const QString& label);
    QString label() const { return m_label; }
    void setIcon(const KitIcon& icon);
    KitIcon icon() const { return m_icon; }

    bool hasFocusLook() const { return hasFocusRing(); }
    double pressScale() const { return m_pressScale; }
    // The face, without the room around it.
    QRectF faceRect() const;

protected:
    LoginButton(const QString& label, const KitIcon& icon, double pressScale, int pressMs, bool focusable,
                QWidget* parent);

    void interactionChanged() override;

    // Scales the painter about the face's centre by the current press scale.
    void applyPressScale(QPainter& painter) const;
    double hoverValue() const;
    double focusValue() const;

    QString m_label;
    KitIcon m_icon;

private:
    std::function<void()> m_onPressed;
    double m_pressScale;
    AnimatedValue* m_scale;
    AnimatedValue* m_hover;
    AnimatedValue* m_focus;
};

// `_PrimaryButton` (green) and `_DangerButton` (red): gradient face, white
// label with the icon after it. They never take the keyboard focus.
class LoginFilledButton final : public LoginButton {
    Q_OBJECT
public:
    enum class Kind { primary, danger };
    LoginFilledButton(const QString& label, const KitIcon& icon, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QColor gradientStart() const;
    QColor gradientEnd() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {80, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
};

// `_GhostButton`: faint glass face, grey label after an optional icon.
class GhostButton final : public LoginButton {
    Q_OBJECT
public:
    GhostButton(const QString& label, const KitIcon& icon = {}, bool tall = false, QWidget* parent = nullptr);

    bool isTall() const { return m_tall; }
    QColor labelColor() const;
    QColor borderColor() const;
    double borderWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {60, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_tall;
};

// `_SecondaryOutlinedButton`: the login screen's bottom actions; green
// accent, or red with the danger flag.
class SecondaryOutlinedButton final : public LoginButton {
    Q_OBJECT
public:
    SecondaryOutlinedButton(const QString& label, const KitIcon& icon, bool danger = false, QWidget* parent = nullptr);

    bool isDanger() const { return m_danger; }
    QColor accent() const;
    QColor hoverColor() const;
    QColor labelColor() const;
    QColor borderColor() const;
    double borderWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_danger;
};

// A bare icon that acts as a button (the eye of a password field).
class LoginIconButton final : public Pressable {
    Q_OBJECT
public:
    LoginIconButton(const KitIcon& icon, const QColor& color, int size = 36, QWidget* parent = nullptr);

    void setIcon(const KitIcon& icon);
    KitIcon icon() const { return m_icon; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitIcon m_icon;
    QColor m_color;
};

// A small green spinner that turns while shown.
class LoginSpinner final : public QWidget {
    Q_OBJECT
public:
    explicit LoginSpinner(int size = 36, QColor color = QColor::fromRgb(LoginPalette::kGlowGreen),
                          QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_color;
    double m_phase = 0;
    QVariantAnimation* m_spin;
};

// A modal page-wide dialog: the page beneath is dimmed (and blurred for the
// glass kind), the card stands centred and grows into place when opening.
class VeilDialog : public QDialog {
    Q_OBJECT
public:
    struct Style {
        QColor veil = LoginPalette::withOpacity(LoginPalette::kNightGround, 0.72);
        bool blurPage = true;  // the dimmed page is blurred too
        int transitionMs = 240;
        double startScale = 0.92;  // the card grows from this size
        bool dismissOnOutsideClick = true;
        bool escapeCloses = true;
        int padding = 28;  // inside the card
    };

    // Returns the code of the veil's dismissal (a click outside, Escape).
    static constexpr int kDismissed = QDialog::Rejected;

    VeilDialog(QWidget* context, QWidget* card, Style style, QWidget* parent = nullptr);

    QWidget* card() const { return m_card; }
    // The page the dialog is shown over, for a dialog shown again over another.
    void setContext(QWidget* context) { m_context = context; }
    // The scrolling column inside the card that the dialog fills.
    QVBoxLayout* column() const { return m_column; }
    QWidget* content() const { return m_content; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The dimmed area; carries the accessibility label of the dismissal.
    QWidget* veil() const { return m_veil; }
    const Style& style() const { return m_style; }

    void setCardMaxSize(int width, int height = 0);
    // Shows the dialog over the window of its context, modal, and starts the transition.
    void present();
    // The opening transition's progress, 0 to 1.
    double transition() const { return m_transition; }
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutCard();
    QRectF visualCardRect() const;

    QPointer<QWidget> m_context;
    QWidget* m_card;
    QWidget* m_veil;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_column;
    Style m_style;
    int m_maxWidth = 400;
    int m_maxHeight = 0;
    QImage m_page;
    QImage m_pageSoft;   // the page under the veil
    QImage m_pageFrost;  // the page under a glass card
    double m_transition = 1;
    QVariantAnimation* m_opening;
};

// The `_GlassCard` dialogs of the login screen: glass card, dark veil,
// dismissed by a click outside or Escape. The veil's label is "Cancel" or
// "Close" in the interface language.
class GlassDialog : public VeilDialog {
    Q_OBJECT
public:
    GlassDialog(QWidget* context, double radius, std::optional<QColor> fill, int transitionMs, const QString& veilLabel,
                QWidget* parent = nullptr);

    GlassCard* glassCard() const;
};

// A label in the login screen's type.
QLabel* makeLoginLabel(const QString& text, double size, int weight, const QColor& color, QWidget* parent,
                       Qt::Alignment align = Qt::AlignCenter, bool wrap = true);
