/*
 * Makes labels, buttons, icons, clickable cards, a spinner and a combo box with a common look.
 * Labels take their font and reading side from the language in force when they are made and do not
 * follow a later change by themselves. The painted widgets keep their look in members, and their
 * setters ask for a repaint. NavigationCard joins both kinds: TappableCard paints the surface and
 * reports clicks, while label() and IconView fill its layout.
 */
#include "core/ui/components/settings_ui.h"

#include "core/theme/palette.h"
#include "core/ui/components/rounded_dialog.h"

#include "core/locale/localization.h"
#include "core/theme/app_theme.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_painting.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace SettingsUi {

bool isAr() { return LocalizedBuildContext::isAr(); }

QFont font(double pixelSize, int weight) {
    return AppTheme::makeFont(AppTheme::fontFamiliesFor(Localization::instance().languageCode()), pixelSize, weight);
}

QLabel* label(const QString& text, double pixelSize, int weight, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(SettingsUi::font(pixelSize, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // HexArgb keeps the alpha in the sheet: black at half opacity is written as #80000000, where
    // the plain name would lose it.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    alignToReadingStart(label);
    return label;
}

void alignToReadingStart(QLabel* label) {
    // A label aligns its text by the text's own direction; an English value
    // (a phone number, an e-mail) on an Arabic page must still start at the right.
    const bool rtl = Localization::instance().isRightToLeft();
    // The side is already resolved from the language, so AlignAbsolute stops the label from
    // mirroring it again by its layout direction.
    label->setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
}

namespace {

// A one-line label that cuts its text with an ellipsis instead of growing.
class ElidedLabel final : public QLabel {
public:
    ElidedLabel(QString full, QWidget* parent) : QLabel(parent), m_full(std::move(full)) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(10);
        // text() holds only the cut version, so the whole text is offered as tooltip, accessible
        // name and property; the property can be read without knowing this local class.
        setToolTip(m_full);
        setAccessibleName(m_full);
        setProperty("fullText", m_full);
    }
    QSize sizeHint() const override {
        // Measured from the whole text. Taken from the shown text, the hint would shrink with
        // every cut.
        return QSize(fontMetrics().horizontalAdvance(m_full) + 2, QLabel::sizeHint().height());
    }
    QSize minimumSizeHint() const override { return QSize(10, QLabel::minimumSizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        refresh();
    }
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        // A new font changes how much text fits. refresh() alters only the text, so it does not
        // lead back here.
        if (event->type() == QEvent::FontChange) refresh();
    }
    void showEvent(QShowEvent* event) override {
        QLabel::showEvent(event);
        refresh();
    }

private:
    void refresh() {
        // Cuts from the full text each time, so a label that widens gets its missing letters back.
        const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, qMax(0, width()));
        // Setting a label's text makes its layout measure again, which can bring another resize;
        // an unchanged text is therefore left alone.
        if (shown != QLabel::text()) QLabel::setText(shown);
    }
    QString m_full;
};

}  // namespace

QLabel* elidedLabel(const QString& text, double pixelSize, int weight, const QColor& color, QWidget* parent) {
    auto* label = new ElidedLabel(text, parent);
    // Starts with the full text; a font change, a resize or the first show then cuts it to the
    // width at hand.
    label->setText(text);
    label->setFont(SettingsUi::font(pixelSize, weight));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    alignToReadingStart(label);
    return label;
}

QColor faded(const QColor& color, double opacity) {
    QColor c = color;
    // Replaces the alpha instead of multiplying it: a colour already at half opacity, faded by
    // 0.08, ends at 0.08. The opacity must lie between 0 and 1.
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

QPushButton* filledButton(const QString& text, const QColor& color, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // A factor of 112 divides the brightness by 1.12, so a value of 224 becomes 200.
    const QColor hover = color.darker(112);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
                       " padding: 10px 20px; font-weight: 600; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:disabled { background: %3; color: %4; }")
            .arg(color.name(), hover.name(), QColor::fromRgba(Palette::kLightGrey).name(),
                 QColor::fromRgba(Palette::kHintGrey).name()));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* outlinedButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Style sheets can select on this property, but Qt does not reapply them when it changes
    // later, so it is set at creation.
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* textButton(const QString& text, const QColor& color, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // The hover fill is the text colour at 8 % opacity, so it carries its alpha in the name, as
    // #14 followed by the colour's six digits.
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                                         " border-radius: 8px; padding: 8px 14px; font-weight: 600; }"
                                         "QPushButton:hover { background: %2; }")
                              .arg(color.name(), faded(color, 0.08).name(QColor::HexArgb)));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void setIconAndLabel(QPushButton* button, const KitIcon& icon, const QColor& color, const QString& caption,
                     double pixelSize, int weight) {
    // Cleared so the button does not paint its own text beneath the label added below; the
    // accessible name keeps the caption for screen readers.
    button->setText(QString());
    button->setAccessibleName(caption);
    // The button must not have a layout yet, as Qt refuses a second one on the same widget. Call
    // this once for each button.
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(8);
    // This stretch and the equal one at the end keep icon and text together in the middle.
    layout->addStretch(1);
    layout->addWidget(new IconView(icon, 18, color, button));
    auto* text = label(caption, pixelSize, weight, color, button);
    // Without this the label could take the mouse events meant for the button. IconView sets the
    // same attribute on itself.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(text);
    layout->addStretch(1);
}

void paintPanel(QWidget* widget, double radius) { RoundedDialog::paintPanel(widget, radius); }

void prepareDialog(QWidget* dialog) {
    RoundedDialog::prepare(dialog);
    dialog->setLayoutDirection(Localization::instance().layoutDirection());
}

}  // namespace SettingsUi

IconView::IconView(KitIcon icon, int iconSize, QColor color, QWidget* parent)
    : QWidget(parent), m_icon(std::move(icon)), m_iconSize(iconSize), m_color(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

void IconView::setTile(int side, QColor background, double radius) {
    m_side = side;
    m_background = background;
    m_radius = radius;
    // The size is fixed, so it has to be set again once the tile side changes the hint.
    setFixedSize(sizeHint());
    update();
}

void IconView::setMirroredInRtl(bool mirrored) {
    m_mirrored = mirrored;
    update();
}

void IconView::setIcon(const KitIcon& icon) {
    m_icon = icon;
    update();
}

void IconView::setColor(const QColor& color) {
    m_color = color;
    update();
}

bool IconView::drawnMirrored() const { return m_mirrored && layoutDirection() == Qt::RightToLeft; }

QSize IconView::sizeHint() const {
    const int side = qMax(m_side, m_iconSize);
    return QSize(side, side);
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // No tile is painted until setTile() gives both a side and a valid colour; the icon then
    // stands alone.
    if (m_side > 0 && m_background.isValid()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        // A few rows at a time: a see-through tile of some tens of rows is
        // otherwise handed to Qt's shared thread pool and waited for.
        KitPainting::paintInBands(p, QRectF(rect()), [&] { p.fillPath(path, m_background); });
    }
    // Centres the icon in whatever size the widget has: 26 in a tile of 52 starts at 13.
    const QRectF box((width() - m_iconSize) / 2.0, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize);
    if (drawnMirrored()) {
        // Maps x to width - x. The icon is centred, so it stays in place and only its shape is
        // flipped; the tile is already painted and keeps its position.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    m_icon.paint(p, box, m_color);
}

TappableCard::TappableCard(QWidget* parent) : Pressable(parent) {
    // Makes Qt repaint the card when the pointer enters or leaves, which the hover fill in
    // paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    setActionFocus(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &TappableCard::tapped);
}

void TappableCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    QColor fill = m_background;
    // Each channel loses 1.5 %, so white goes from 255 to about 251.
    if (isHovered()) fill = QColor::fromRgbF(fill.redF() * 0.985f, fill.greenF() * 0.985f, fill.blueF() * 0.985f);
    p.fillPath(path, fill);
    // The border colour is what shows keyboard focus on the card.
    p.setPen(QPen(hasFocus() ? SettingsUi::kGreen : m_border, 1));
    p.drawPath(path);
}

NavigationCard::NavigationCard(const Look& look, bool compact, QWidget* parent)
    : TappableCard(parent), m_compact(compact) {
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(16);
    auto* icon = new IconView(look.icon, 26, look.iconColor, this);
    icon->setTile(52, look.tileColor, 14);
    layout->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = SettingsUi::label(look.title, 18, 700, SettingsUi::kText, this);
    m_subtitle = SettingsUi::label(look.subtitle, 14, 400, SettingsUi::kGrey, this);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    layout->addLayout(texts, 1);
    m_chevron = new IconView(KitIcon::chevronForward(), 20, QColor(Palette::kSoftGrey), this);
    m_chevron->setMirroredInRtl(true);
    layout->addWidget(m_chevron);
    // Needs the layout and both labels in place. It sets the margins and replaces the font sizes
    // given above with those for the chosen mode.
    setCompact(compact);
}

void NavigationCard::setCompact(bool compact) {
    m_compact = compact;
    const int padding = compact ? 16 : 20;
    layout()->setContentsMargins(padding, padding, padding, padding);
    // The fonts are built anew from the current language, so calling this again after a language
    // change also picks up that language's font families.
    m_title->setFont(SettingsUi::font(compact ? 16 : 18, 700));
    m_subtitle->setFont(SettingsUi::font(compact ? 12 : 14, 400));
}

QString NavigationCard::titleText() const { return m_title->text(); }
QString NavigationCard::subtitleText() const { return m_subtitle->text(); }

SpinnerView::SpinnerView(int side, QColor color, QWidget* parent) : QWidget(parent), m_color(color) {
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(side, side);
    // The animation is handed the address of m_phase, which paintEvent() reads for each frame. It
    // starts at construction, not at the first show.
    spinnerTurn(this, &m_phase)->start();
}

void SpinnerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A tenth of the side but at least 2: a side of 40 gives 4, a side of 16 gives 2. Insetting
    // the circle by a full stroke keeps its line inside the widget.
    const double stroke = qMax(2.0, width() / 10.0);
    KitPainting::paintSpinner(p, QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke), m_color, stroke, m_phase);
}

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) {
    setProperty("role", QStringLiteral("choice"));
    setCursor(Qt::PointingHandCursor);
}

void ChoiceBox::paintEvent(QPaintEvent* event) {
    // The base class paints the box and its text first, so the arrow lands on top.
    QComboBox::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 16 px arrow sits 10 px from the trailing edge: in a box 200 wide it runs from 174 to
    // 190, and from 10 to 26 when right-to-left.
    const int x = layoutDirection() == Qt::RightToLeft ? 10 : width() - 26;
    const QRectF box(x, height() / 2.0 - 8, 16, 16);
    // Moving the origin to the arrow's centre and back makes the quarter turn happen in place;
    // otherwise it would swing around the widget's corner.
    p.translate(box.center());
    p.rotate(90);
    p.translate(-box.center());
    KitIcon::chevronForward().paint(p, box, isEnabled() ? QColor(Palette::kMuted) : QColor(Palette::kSilver));
}
