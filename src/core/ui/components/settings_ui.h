#pragma once

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// Small shared pieces of the pages and dialogs in the settings look (the
// settings, the catalogue forms and their questions).
namespace SettingsUi {

using Bilingual::pick;
bool isAr();

// A font of the current language's families.
QFont font(double pixelSize, int weight = 400);
QLabel* label(const QString& text, double pixelSize, int weight, const QColor& color, QWidget* parent = nullptr);
// Puts the label's text at the reading start of the page, whatever the text's own direction.
void alignToReadingStart(QLabel* label);
// An elided one-line label keeps its full text here for tests and tooltips.
QLabel* elidedLabel(const QString& text, double pixelSize, int weight, const QColor& color, QWidget* parent = nullptr);

// The palette's colours as the painting code of these pages takes them.
inline const QColor kDarkGreen = QColor::fromRgb(Palette::kBrand);
inline const QColor kGreen = QColor::fromRgb(Palette::kGreen);
inline const QColor kRed = QColor::fromRgb(Palette::kRed);
inline const QColor kAmber = QColor::fromRgb(Palette::kAmber);
inline const QColor kBlue = QColor::fromRgb(Palette::kBlue);
inline const QColor kGrey = QColor::fromRgb(Palette::kGrey);
inline const QColor kText = QColor::fromRgb(Palette::kText);
inline const QColor kBorder = QColor::fromRgb(Palette::kBorder);

// `color` at the given opacity.
QColor faded(const QColor& color, double opacity);

// Buttons of the dialogs and pages: filled in a colour, outlined, or bare text in a colour.
QPushButton* filledButton(const QString& text, const QColor& color, QWidget* parent = nullptr);
QPushButton* outlinedButton(const QString& text, QWidget* parent = nullptr);
QPushButton* textButton(const QString& text, const QColor& color, QWidget* parent = nullptr);

// A wide button showing an icon and a label side by side in its middle, in
// the reading order (a push button's own icon drifts away from its text in
// right-to-left pages). The label is also the button's accessible name.
void setIconAndLabel(QPushButton* button, const KitIcon& icon, const QColor& color, const QString& text,
                     double pixelSize, int weight);

// The white rounded panel that frameless dialogs paint as their background.
void paintPanel(QWidget* widget, double radius);
// Makes a dialog frameless and modal over its parent's window.
void prepareDialog(QWidget* dialog);

}  // namespace SettingsUi

// An icon painted in one colour, optionally on a tinted rounded square or
// circle, optionally mirrored in right-to-left pages (arrows, chevrons).
class IconView final : public QWidget {
    Q_OBJECT
public:
    IconView(KitIcon icon, int iconSize, QColor color, QWidget* parent = nullptr);

    void setTile(int side, QColor background, double radius);
    void setMirroredInRtl(bool mirrored);
    void setIcon(const KitIcon& icon);
    void setColor(const QColor& color);
    const KitIcon& icon() const { return m_icon; }
    QColor color() const { return m_color; }
    // True when the icon is drawn flipped (a mirrored icon in a right-to-left page).
    bool drawnMirrored() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitIcon m_icon;
    int m_iconSize;
    QColor m_color;
    int m_side = 0;
    QColor m_background;
    double m_radius = 0;
    bool m_mirrored = false;
};

// A white rounded card that reacts to a tap anywhere on it.
class TappableCard : public Pressable {
    Q_OBJECT
public:
    explicit TappableCard(QWidget* parent = nullptr);
    void setBorderColor(const QColor& color) {
        m_border = color;
        update();
    }
    void setBackground(const QColor& color) {
        m_background = color;
        update();
    }
    void setRadius(double radius) {
        m_radius = radius;
        update();
    }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_border{Palette::kBorder};
    QColor m_background{QColor(Palette::kWhite)};
    double m_radius = 16;
};

// A settings entry that leads on: an icon on a tile, a title over a
// subtitle, and a chevron at the trailing edge; tighter when compact.
class NavigationCard : public TappableCard {
    Q_OBJECT
public:
    struct Look {
        KitIcon icon;
        QColor iconColor;
        QColor tileColor;
        QString title;
        QString subtitle;
    };

    NavigationCard(const Look& look, bool compact, QWidget* parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    QString titleText() const;
    QString subtitleText() const;
    IconView* chevron() const { return m_chevron; }

private:
    bool m_compact;
    QLabel* m_title;
    QLabel* m_subtitle;
    IconView* m_chevron;
};

// A turning circular spinner.
class SpinnerView final : public QWidget {
    Q_OBJECT
public:
    explicit SpinnerView(int side, QColor color = QColor(Palette::kGreen), QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    double m_phase = 0;
};

// A drop-down field in the settings look, with its own chevron.
class ChoiceBox final : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
