/*
 * Runs a three-page form that collects store details, a VAT rate with the invoice language, and an
 * admin password, then hands them to FirstRunSetup in one save. The constructor builds the
 * widgets, retranslate fills in their texts, and _loadExistingInfo puts stored values into the
 * form and sets how the password page behaves. goToStep is where m_step changes; titles, progress
 * segments, page slide and navigation row follow from it. On the last page _next leads through
 * _finish to a deferred save, which ends in the finished signal or in an error that unlocks the
 * form. The painted widgets mirror themselves by layout direction, and the clickable ones report
 * through onClick.
 */
#include "features/auth/ui/wizard/setup_wizard_screen.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/auth/password_policy.h"
#include "core/locale/locale_cubit.h"
#include "core/locale/localization.h"
#include "core/logging/file_logger.h"
#include "core/platform/ui/image_file_picker.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/form_kit/premium_button.h"
#include "core/ui/components/form_kit/premium_form_layout.h"
#include "core/ui/components/form_kit/premium_text_field.h"
#include "core/ui/components/form_kit/window_controller.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/kit_text.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/utils/app_paths.h"
#include "core/ui/components/kit_icon.h"
#include "features/auth/ui/login_kit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <cmath>

namespace {

const QString kSource = QStringLiteral("SetupWizard");
using Palette::kFormGreen;
using Palette::kTrackGrey;
constexpr QRgb kDarkText = Palette::kText;
constexpr QRgb kMutedText = Palette::kMuted;

bool isAr() { return Localization::instance().isAr(); }
using Bilingual::pick;

// Gives the colour as #rrggbb for a style sheet; the alpha part is dropped.
QString css(QRgb rgb) { return QColor::fromRgba(rgb).name(QColor::HexRgb); }

// The font size and weight are also stored as properties on the label, because retranslate reads
// them back to build the font anew. A label made without them would end up with size 0 there.
QLabel* makeLabel(QWidget* parent, double size, int weight, QRgb color, Qt::Alignment align = Qt::AlignCenter) {
    auto* label = new QLabel(parent);
    label->setFont(KitPainting::themeFont(size, weight));
    // Kept for the font of the other language.
    label->setProperty("fontSize", size);
    label->setProperty("fontWeight", weight);
    label->setAlignment(align);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
    return label;
}

// The wizard's window bar acts on whatever window the page is shown in.
class PageWindow final : public WindowController {
public:
    explicit PageWindow(QWidget* page) : m_page(page) {}
    bool isFullScreen() const override { return m_page && m_page->window()->isFullScreen(); }
    Result<void> setFullScreen(bool on) override {
        if (!m_page) return {};
        if (on) m_page->window()->showFullScreen();
        else m_page->window()->showNormal();
        return {};
    }
    Result<void> minimize() override {
        if (m_page) m_page->window()->showMinimized();
        return {};
    }
    void setPreventClose(bool prevent) override { m_prevent = prevent; }
    bool preventClose() const override { return m_prevent; }
    Result<void> close() override {
        if (m_page) m_page->window()->close();
        return {};
    }
    void startDrag() override {
        // windowHandle() is null until the window has a native handle, so it is checked as well as
        // the page. The drag itself is then run by the window system.
        if (m_page && m_page->window()->windowHandle()) m_page->window()->windowHandle()->startSystemMove();
    }

private:
    // Turns null by itself when the page is destroyed, after which the calls above do nothing.
    QPointer<QWidget> m_page;
    // Only kept and reported here; close() above does not consult it.
    bool m_prevent = true;
};

// A widget that runs an action on a left click (and on the main Enter key or space when focused).
class Clickable : public QWidget {
public:
    explicit Clickable(QWidget* parent) : QWidget(parent) {
        setCursor(Qt::PointingHandCursor);
        // Focus comes by the Tab key only, so a click on one of these widgets does not take the
        // focus out of a text field.
        setFocusPolicy(Qt::TabFocus);
    }
    // May stay empty: clicks then do nothing and keys go on to the parent.
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release and only when the pointer is still inside, so pressing, dragging off and
        // letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) onClick();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Return and keypad Enter are separate keys in Qt. Keypad Enter arrives as Key_Enter and
        // falls through, and a Return carrying the keypad modifier is turned away as well.
        const bool mainEnter = event->key() == Qt::Key_Return && !(event->modifiers() & Qt::KeypadModifier);
        if ((mainEnter || event->key() == Qt::Key_Space) && onClick) {
            event->accept();
            onClick();
            return;
        }
        // An ignored key event travels on to the parent widget, so keys not used here can still be
        // handled further up.
        event->ignore();
    }
};

// The chip that switches the interface to the other language.
class LanguageChip final : public Clickable {
public:
    explicit LanguageChip(QWidget* parent) : Clickable(parent) { setFixedHeight(36); }
    void setText(const QString& text) {
        m_text = text;
        const QFontMetricsF fm(KitPainting::themeFont(13.5, 700));
        // The fixed parts add up to 76: globe 18, arrow 16, gaps 8 and 6, and 14 of padding at
        // each end. Text that measures 50 gives a chip 126 wide. The font must be the one
        // paintEvent uses, or the drawn text would not match the width.
        setFixedWidth(static_cast<int>(fm.horizontalAdvance(m_text)) + 16 + 18 + 8 + 6 + 14 + 14);
        update();
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(Palette::kWizardMintLine), 1));
        p.setBrush(QColor(Palette::kWizardMint));
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QFont f = KitPainting::themeFont(13.5, 700);
        const double textW = QFontMetricsF(f).horizontalAdvance(m_text);
        // globe, text, arrow in reading order
        double x = rtl ? box.right() - 14 : box.left() + 14;
        // Hands out the next slot of width w and moves x past it plus a gap of 6, in reading
        // direction. From left to right x starts at 14.5, so the globe takes 14.5 to 32.5 and the
        // text starts at 38.5; from right to left the same steps run back from the right edge.
        const auto place = [&](double w) {
            QRectF r(rtl ? x - w : x, box.top(), w, box.height());
            x = rtl ? x - w - 6 : x + w + 6;
            return r;
        };
        // Each call moves x, so the order of these three lines is the order on screen.
        const QRectF globe = place(18);
        const QRectF text = place(textW);
        const QRectF arrow = place(16);
        const QColor green = QColor::fromRgb(kFormGreen);
        KitIcon::globe().paint(p, QRectF(globe.left(), globe.center().y() - 9, 18, 18), green);
        p.setFont(f);
        p.setPen(green);
        p.drawText(text, Qt::AlignCenter, m_text);
        KitIcon::chevronDown().paint(p, QRectF(arrow.left(), arrow.center().y() - 8, 16, 16), green);
    }

private:
    QString m_text;
};

// The 84 x 84 logo circle with its camera badge.
class LogoCircle final : public Clickable {
public:
    explicit LogoCircle(QWidget* parent) : Clickable(parent) {
        // Larger than the circle so that the shadow and the badge fit. The circle spans 6 to 90
        // across and 2 to 86 down; with left-to-right layout the badge reaches x = 92 and y = 88,
        // plus 1 for its outline.
        setFixedSize(96, 92);
        m_asset = QPixmap(AppPaths::assetPath(QStringLiteral("images/logo-light.png")));
    }
    void setLogoPath(const std::optional<QString>& path) {
        m_custom = QPixmap();
        // A path that is empty, points to no file or does not load as an image leaves m_custom
        // null. The circle then falls back to the bundled logo, and showsCustom() reports false
        // although a path was given.
        if (path && !path->isEmpty() && QFileInfo::exists(*path)) m_custom = QPixmap(*path);
        update();
    }
    bool showsCustom() const { return !m_custom.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF circle((width() - 84) / 2.0, 2, 84, 84);
        QPainterPath clip;
        clip.addEllipse(circle);
        KitPainting::paintBoxShadow(p, circle, 42, Palette::withAlpha(Palette::kFormGreen, 30), 12, 0, QPointF(0, 4));
        // The white disc lies under the picture, so transparent parts of a logo show white.
        p.fillPath(clip, QColor(Palette::kWhite));
        if (!m_custom.isNull()) {
            p.save();
            p.setClipPath(clip);
            // Scaled to cover the circle, with the overhang cut by the clip. A 200 x 100 picture
            // becomes 168 x 84, centred, and loses 42 on each side.
            const QSizeF filled = QSizeF(m_custom.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
            p.drawPixmap(QRectF(circle.center().x() - filled.width() / 2, circle.center().y() - filled.height() / 2,
                                filled.width(), filled.height()),
                         m_custom, QRectF(m_custom.rect()));
            // Drops the clip before the ring and the badge are drawn. The ring's pen is centred on
            // the circle's edge and the badge sticks out past it, so both would be cut otherwise.
            p.restore();
        } else if (!m_asset.isNull()) {
            // The bundled logo is fitted whole into the inner 60 x 60 square instead of being
            // cropped like a chosen picture.
            const QRectF inner = circle.adjusted(12, 12, -12, -12);
            const QSizeF fitted = QSizeF(m_asset.size()).scaled(inner.size(), Qt::KeepAspectRatio);
            p.drawPixmap(QRectF(inner.center().x() - fitted.width() / 2, inner.center().y() - fitted.height() / 2,
                                fitted.width(), fitted.height()),
                         m_asset, QRectF(m_asset.rect()));
        } else {
            // Last resort when the bundled image did not load either: an icon of 36 x 36 in the
            // middle.
            KitIcon::storefront().paint(p, circle.adjusted(24, 24, -24, -24), QColor::fromRgb(kFormGreen));
        }
        p.setPen(QPen(QColor(Palette::kWizardMintLine), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
        // The camera badge at the bottom corner, on the reading end.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF badge(rtl ? circle.left() - 2 : circle.right() - 26, circle.bottom() - 26, 28, 28);
        p.setPen(QPen(QColor(Palette::kWhite), 2));
        p.setBrush(QColor::fromRgb(kFormGreen));
        p.drawEllipse(badge);
        KitIcon::cameraCompact().paint(p, badge.adjusted(7, 7, -7, -7), QColor(Palette::kWhite));
    }

private:
    QPixmap m_asset;
    QPixmap m_custom;
};

// One of the three segments of the progress bar.
class ProgressSegment final : public QWidget {
public:
    ProgressSegment(AnimatedValue* value, QWidget* parent) : QWidget(parent), m_value(value) {
        setFixedHeight(5);
        // update() has several overloads, and qOverload<> picks the one without arguments. Each
        // change of the value thus repaints the segment.
        connect(value, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor a = QColor::fromRgb(kTrackGrey);
        const QColor b = QColor::fromRgb(kFormGreen);
        // The position between the two colours: 0 is the grey track, 1 the full green, and values
        // between blend each channel on its own.
        const double t = m_value->value();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(static_cast<float>(lerp(a.redF(), b.redF(), t)),
                                    static_cast<float>(lerp(a.greenF(), b.greenF(), t)),
                                    static_cast<float>(lerp(a.blueF(), b.blueF(), t))));
        p.drawRoundedRect(QRectF(rect()), 2.5, 2.5);
    }

private:
    AnimatedValue* m_value;
};

// A radio row of the invoice languages.
class RadioRow final : public Clickable {
public:
    // The code is the value that gets stored, apart from the translated text that is shown. A row
    // does not clear its neighbours; setInvoiceLanguage keeps the selection to one code.
    RadioRow(QString code, QWidget* parent) : Clickable(parent), m_code(std::move(code)) { setFixedHeight(42); }
    void setText(const QString& text) {
        m_text = text;
        update();
    }
    void setSelected(bool selected) {
        m_selected = selected;
        update();
    }
    bool isSelected() const { return m_selected; }
    const QString& code() const { return m_code; }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor green = QColor::fromRgb(kFormGreen);
        p.setPen(QPen(m_selected ? green : QColor::fromRgb(kTrackGrey), m_selected ? 1.5 : 1));
        p.setBrush(m_selected ? QColor(Palette::kWizardMint) : QColor(Palette::kWhite));
        p.drawRoundedRect(box, 12, 12);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The 20 wide dot keeps 14 from the reading edge in both directions: box.left() + 14, or
        // box.right() - 34, which is the same 14 plus the dot's own width.
        const QRectF dot(rtl ? box.right() - 34 : box.left() + 14, box.center().y() - 10, 20, 20);
        p.setPen(QPen(m_selected ? green : QColor(Palette::kSoftGrey), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(dot.adjusted(1, 1, -1, -1));
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(green);
            p.drawEllipse(dot.adjusted(5, 5, -5, -5));
        }
        p.setFont(KitPainting::themeFont(15, m_selected ? 700 : 500));
        p.setPen(QColor::fromRgb(kDarkText));
        // The text gets what is left between the dot and the far edge, 10 away from the dot and 12
        // from the edge. The 22 in the left-to-right case is the sum of the two.
        const QRectF text = rtl ? QRectF(box.left() + 12, box.top(), dot.left() - 10 - box.left() - 12, box.height())
                                : QRectF(dot.right() + 10, box.top(), box.right() - dot.right() - 22, box.height());
        // The side is already chosen from the layout direction. AlignAbsolute stops Qt from
        // swapping left and right a second time in a right-to-left layout.
        p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, m_text);
    }

private:
    QString m_code;
    QString m_text;
    bool m_selected = false;
};

// The outlined back button of the navigation row.
class BackButton final : public Clickable {
public:
    explicit BackButton(QWidget* parent) : Clickable(parent) {
        setFixedHeight(60);
        // With the width hint ignored, only the stretch factors of the navigation row share out
        // the space, whatever the length of the text.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    void setText(const QString& text) {
        m_text = text;
        update();
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // 56 high, level with the primary button's face.
        const QRectF box = QRectF(2, 0, width() - 4, 56).adjusted(0.75, 0.75, -0.75, -0.75);
        const QColor green = QColor::fromRgb(kFormGreen);
        p.setPen(QPen(green, hasFocus() ? 2.5 : 1.5));
        p.setBrush(QColor(Palette::kWhite));
        p.drawRoundedRect(box, 16, 16);
        p.setFont(KitPainting::themeFont(16, 700));
        p.setPen(green);
        p.drawText(box, Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// The amber hint box of the third step.
class HintBox final : public QWidget {
public:
    // Draws only the frame and the icon. The text is a child label whose layout margins, set in
    // buildStep3, keep it clear of the icon.
    explicit HintBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(Palette::kAmberLine), 1));
        p.setBrush(QColor(Palette::kAmberTint));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        KitIcon::info().paint(p, QRectF(rtl ? width() - 36 : 14, (height() - 22) / 2.0, 22, 22),
                              QColor(Palette::kAmberText));
    }
};

}  // namespace

// ---------------------------------------------------------------- rules

double SetupWizardScreen::parseVatRate(const QString& text) {
    bool ok = false;
    // The field holds a percentage and the result is a fraction: "7.5" gives 0.075. Empty or
    // unreadable text counts as 15 and gives 0.15, "250" is held at 1 and "-3" at 0.
    double percent = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || std::isnan(percent)) percent = 15;
    return std::clamp(percent / 100, 0.0, 1.0);
}

// ---------------------------------------------------------------- building

SetupWizardScreen::SetupWizardScreen(std::shared_ptr<FirstRunSetup> setup, WindowController* window, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup)) {
    setObjectName(QStringLiteral("setupWizard"));
    // Without a controller from the caller the wizard makes one for its own window and keeps it in
    // m_ownWindow. One that is passed in is used but not owned.
    if (!window) {
        m_ownWindow = std::make_unique<PageWindow>(this);
        window = m_ownWindow.get();
    }
    auto* header = new QWidget();
    buildHeader(header);
    auto* body = new QWidget();
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    buildProgressBar(body);
    bodyColumn->addWidget(m_progressBar);
    bodyColumn->addSpacing(22);
    m_strip = new QWidget(body);
    m_strip->setFixedHeight(kStripHeight);
    m_pages = {buildStep1(), buildStep2(), buildStep3()};
    // The strip has no layout: the pages are its direct children and placePages sets their
    // geometry and visibility.
    for (QWidget* page : std::as_const(m_pages)) page->setParent(m_strip);
    // The strip's size is known only once the outer layout has run, so its resize events are
    // watched to place the pages again.
    m_strip->installEventFilter(this);
    bodyColumn->addWidget(m_strip);
    bodyColumn->addSpacing(18);
    auto* nav = new QWidget(body);
    buildNavRow(nav);
    bodyColumn->addWidget(nav);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_form = new PremiumFormLayout(body, header, window, this);
    column->addWidget(m_form);

    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(300);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    // m_slidePosition is a fractional page index: 0.5 is halfway between the first and the second
    // page.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_slidePosition = v.toDouble();
        placePages();
    });

    connect(&Localization::instance(), &Localization::languageChanged, this, &SetupWizardScreen::retranslate);
    // Has to come after all widgets and m_slide exist. It sets text on every label, creates the
    // Next button through refreshNav and ends in goToStep, which stops the slide.
    retranslate();
    goToStep(0, false);
    _loadExistingInfo();
}

SetupWizardScreen::~SetupWizardScreen() = default;

// Creates the header's widgets once; arrangeHeader only places them. The chip and the logo circle
// are cast back to their own classes in retranslate and refreshLogo, so those members must go on
// holding exactly these types.
void SetupWizardScreen::buildHeader(QWidget* host) {
    m_headerHost = host;
    auto* chip = new LanguageChip(host);
    chip->setObjectName(QStringLiteral("languageChip"));
    chip->onClick = [] {
        const QString next = isAr() ? QStringLiteral("en") : QStringLiteral("ar");
        // Through the language holder, which also keeps it in the settings row.
        if (LocaleCubit* cubit = Localization::instance().cubit()) cubit->setLanguage(next);
        else Localization::instance().setLanguageCode(next);
    };
    m_chip = chip;

    auto* logo = new LogoCircle(host);
    logo->setObjectName(QStringLiteral("logoCircle"));
    logo->onClick = [this] { _pickLogo(); };
    m_logoCircle = logo;
    m_logoCaption = makeLabel(host, 12, 500, kMutedText);
    m_title = makeLabel(host, 26, 800, kDarkText);
    m_stepTitle = makeLabel(host, 17, 700, kFormGreen);
    m_stepSubtitle = makeLabel(host, 13.5, 400, kMutedText);
    arrangeHeader(false);
}

void SetupWizardScreen::arrangeHeader(bool compact) {
    // Runs on every resize, so it leaves early unless the mode flips. On the first call there is
    // no layout yet, which lets it through whatever m_compactHeader holds.
    if (m_headerHost->layout() && compact == m_compactHeader) return;
    m_compactHeader = compact;
    // The widgets stay; only their arrangement changes.
    delete m_headerHost->layout();
    // A widget takes one layout at a time; with the old one still in place Qt would refuse to
    // install this one.
    auto* column = new QVBoxLayout(m_headerHost);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(m_title);
    titles->addSpacing(compact ? 4 : 8);
    titles->addWidget(m_stepTitle);
    titles->addSpacing(4);
    titles->addWidget(m_stepSubtitle);
    // AlignLeading follows the layout direction, so in compact mode the titles start beside the
    // logo in Arabic as well as in English.
    const Qt::Alignment textAlign = compact ? Qt::AlignLeading | Qt::AlignVCenter : Qt::AlignCenter;
    for (QLabel* label : {m_title, m_stepTitle, m_stepSubtitle}) label->setAlignment(textAlign);
    if (!compact) {
        // Lifts the limit of 160 that the compact arrangement puts on the caption, since the same
        // label is used in both.
        m_logoCaption->setMaximumWidth(QWIDGETSIZE_MAX);
        auto* top = new QHBoxLayout();
        top->addStretch(1);
        top->addWidget(m_chip);
        column->addLayout(top);
        column->addWidget(m_logoCircle, 0, Qt::AlignHCenter);
        column->addSpacing(4);
        column->addWidget(m_logoCaption);
        column->addSpacing(14);
        column->addLayout(titles);
        return;
    }
    // A short screen: the logo beside the titles and the language chip at
    // their end, so the step and its buttons fit below them.
    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    auto* logoColumn = new QVBoxLayout;
    logoColumn->setSpacing(4);
    logoColumn->addWidget(m_logoCircle, 0, Qt::AlignHCenter);
    logoColumn->addWidget(m_logoCaption);
    // Makes a long caption wrap under the logo instead of taking width from the titles.
    m_logoCaption->setMaximumWidth(160);
    row->addLayout(logoColumn);
    row->addLayout(titles, 1);
    row->addWidget(m_chip, 0, Qt::AlignTop);
    column->addLayout(row);
}

void SetupWizardScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeHeader(height() < kCompactHeaderBelow);
}

void SetupWizardScreen::buildProgressBar(QWidget* host) {
    m_progressBar = new QWidget(host);
    auto* row = new QHBoxLayout(m_progressBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int i = 0; i < 3; ++i) {
        // The first segment starts filled because the wizard opens on the first page. The list
        // index is the step number that goToStep compares with.
        auto* value = new AnimatedValue(i == 0 ? 1 : 0, 220, QEasingCurve::InOutCubic, this);
        m_progress.append(value);
        row->addWidget(new ProgressSegment(value, m_progressBar), 1);
    }
}

PremiumTextField* SetupWizardScreen::field(std::function<QString()> label, const KitIcon& icon,
                                           Qt::InputMethodHints hints) {
    auto* f = new PremiumTextField(label(), icon);
    if (hints) f->input()->setInputMethodHints(hints);
    // The builder is kept rather than its text, so retranslate can ask for the label again in the
    // new language. It is moved away only here, after its last use above.
    m_fieldLabels.append({f, std::move(label)});
    return f;
}

namespace {
// Enter in a field moves on to the next one.
void chainFields(const QList<PremiumTextField*>& fields) {
    // Stops one short of the end, so the last field gets no handler here, and an empty or
    // single-entry list is left as it is.
    for (int i = 0; i + 1 < fields.size(); ++i) {
        QLineEdit* next = fields[i + 1]->input();
        fields[i]->setOnSubmitted([next](const QString&) { next->setFocus(Qt::TabFocusReason); });
    }
}
}  // namespace

QWidget* SetupWizardScreen::buildStep1() {
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // An explicit QString: a deduced builder would outlive the label it points at.
    m_name = field([]() -> QString { return Localization::instance().loc().storeNameLabel() + QStringLiteral(" *"); },
                   KitIcon::storefront());
    m_phone = field([] { return Localization::instance().loc().phoneLabel(); }, KitIcon::phoneCompact(),
                    Qt::ImhDialableCharactersOnly);
    m_address = field([] { return Localization::instance().loc().addressLabel(); }, KitIcon::locationCompact());
    m_vat = field([] { return Localization::instance().loc().vatLabel(); }, KitIcon::receiptZigzag());
    for (PremiumTextField* f : {m_name, m_phone, m_address, m_vat}) column->addWidget(f);
    column->addStretch(1);
    chainFields({m_name, m_phone, m_address, m_vat});
    return page;
}

QWidget* SetupWizardScreen::buildStep2() {
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_vatRate = field([] { return Localization::instance().loc().vatRatePercentLabel(); }, KitIcon::percentCompact(),
                      Qt::ImhFormattedNumbersOnly);
    // This exact text also marks an untouched field: _loadExistingInfo puts the stored rate in
    // only while the field still reads "15". Change both places together.
    m_vatRate->input()->setText(QStringLiteral("15"));
    column->addWidget(m_vatRate);
    column->addSpacing(8);
    m_invoiceCaption = makeLabel(page, 14, 700, kDarkText, Qt::AlignVCenter | Qt::AlignLeading);
    column->addWidget(m_invoiceCaption);
    // The order is tied to languageLabels in retranslate, which pairs rows and texts by index. A
    // new code needs its label at the same position there.
    for (const char* code : {"ar", "en", "both", "follow"}) {
        auto* row = new RadioRow(QString::fromLatin1(code), page);
        row->onClick = [this, c = row->code()] { setInvoiceLanguage(c); };
        m_languageRows.append(row);
        column->addWidget(row);
    }
    column->addStretch(1);
    return page;
}

QWidget* SetupWizardScreen::buildStep3() {
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_hintBox = new HintBox(page);
    auto* hintRow = new QHBoxLayout(m_hintBox);
    // The icon of the hint box takes 14 to 36 from the reading edge. A margin of 46 leaves 10
    // beside it, and having it on both sides works for either direction.
    hintRow->setContentsMargins(46, 12, 46, 12);
    m_hint = makeLabel(m_hintBox, 13.5, 600, Palette::kAmberBrown, Qt::AlignVCenter | Qt::AlignLeading);
    hintRow->addWidget(m_hint);
    column->addWidget(m_hintBox);

    m_password = field([] { return Localization::instance().loc().passwordLabel(); }, KitIcon::lockKeyhole());
    m_confirm = field([] { return Localization::instance().loc().confirmPasswordLabel(); }, KitIcon::lockKeyhole());
    m_passwordEye = new LoginIconButton(KitIcon::eyeOffCompact(), QColor::fromRgb(kMutedText), 40);
    m_confirmEye = new LoginIconButton(KitIcon::eyeOffCompact(), QColor::fromRgb(kMutedText), 40);
    m_passwordEye->setObjectName(QStringLiteral("passwordEye"));
    m_confirmEye->setObjectName(QStringLiteral("confirmEye"));
    m_password->setSuffixWidget(m_passwordEye);
    m_confirm->setSuffixWidget(m_confirmEye);
    // Both eyes flip the same flag, so the two fields are shown or hidden together.
    for (LoginIconButton* eye : {m_passwordEye, m_confirmEye})
        connect(eye, &LoginIconButton::clicked, this, [this] { setShowPasswords(!m_showPasswords); });
    column->addWidget(m_password);
    column->addWidget(m_confirm);
    chainFields({m_password, m_confirm});
    // Enter in the last field acts like the primary button, which on this page means finishing.
    m_confirm->setOnSubmitted([this](const QString&) { _next(); });
    m_skipHint = makeLabel(page, 12.5, 500, kMutedText);
    column->addWidget(m_skipHint);
    column->addStretch(1);
    // Sets the first state of the fields and the icons, so both fields and both eyes must exist by
    // now.
    setShowPasswords(false);
    return page;
}

void SetupWizardScreen::buildNavRow(QWidget* host) {
    m_navRow = new QHBoxLayout(host);
    m_navRow->setContentsMargins(0, 0, 0, 0);
    m_navRow->setSpacing(0);
    auto* back = new BackButton(host);
    back->setObjectName(QStringLiteral("backButton"));
    back->onClick = [this] { _back(); };
    m_backButton = back;
    m_navRow->addWidget(back, 1);
    // refreshNav looks for this gap at index 1, right after the back button, and appends the
    // primary button behind it. Inserting anything earlier in the row would break that.
    m_navRow->addSpacing(12);
}

// ---------------------------------------------------------------- state on screen

void SetupWizardScreen::retranslate() {
    const AppLocalizations& loc = Localization::instance().loc();
    // The chip names the language a click leads to, not the current one.
    static_cast<LanguageChip*>(m_chip)->setText(isAr() ? QStringLiteral("English") : QStringLiteral("العربية"));
    m_title->setText(loc.wizardTitle());
    // The placeholder carries the field's label, and each builder is called anew to get it in the
    // current language.
    for (const auto& [f, label] : std::as_const(m_fieldLabels)) {
        f->input()->setPlaceholderText(label());
        f->input()->setFont(KitPainting::themeFont(18, 500));
    }
    for (QLabel* label : {m_logoCaption, m_title, m_stepTitle, m_stepSubtitle, m_invoiceCaption, m_hint, m_skipHint}) {
        label->setFont(
            KitPainting::themeFont(label->property("fontSize").toDouble(), label->property("fontWeight").toInt()));
        KitText::keepGlyphsWhole(label);
    }
    m_invoiceCaption->setText(loc.invoiceLanguageLabel());
    const QStringList languageLabels = {loc.invoiceLangArabic(), loc.invoiceLangEnglish(), loc.invoiceLangBoth(),
                                        loc.invoiceLangFollow()};
    for (int i = 0; i < m_languageRows.size(); ++i)
        static_cast<RadioRow*>(m_languageRows[i])->setText(languageLabels[i]);
    static_cast<BackButton*>(m_backButton)->setText(loc.back());
    refreshLogo();
    refreshPasswordStep();
    refreshNav();
    // Going to the current step again refreshes its titles. Without animation a slide under way is
    // cut short and the page jumps to its place, mirrored if the direction has changed.
    goToStep(m_step, false);
}

void SetupWizardScreen::refreshLogo() {
    static_cast<LogoCircle*>(m_logoCircle)->setLogoPath(m_logoPath);
    // Asks the circle, not the path, and only after the path was handed over. A stored logo whose
    // file is gone therefore gets the caption for no logo.
    m_logoCaption->setText(showsCustomLogo()
                               ? pick("تم تحديد الشعار الخاص", "Custom logo selected")
                               : pick("الشعار اختياري (انقر للتغيير)", "Logo is optional (tap to change)"));
}

bool SetupWizardScreen::showsCustomLogo() const { return static_cast<LogoCircle*>(m_logoCircle)->showsCustom(); }
QString SetupWizardScreen::logoCaption() const { return m_logoCaption->text(); }
QString SetupWizardScreen::titleText() const { return m_title->text(); }
QString SetupWizardScreen::stepTitleText() const { return m_stepTitle->text(); }
QString SetupWizardScreen::stepSubtitleText() const { return m_stepSubtitle->text(); }
QString SetupWizardScreen::passwordHintText() const { return m_hint->text(); }
QString SetupWizardScreen::passwordNoteText() const { return m_skipHint->text(); }

QList<QColor> SetupWizardScreen::progressTargets() const {
    QList<QColor> out;
    // Reads where each value is heading, not where it is, so the answer is right even in the
    // middle of an animation.
    for (AnimatedValue* v : m_progress) out.append(QColor::fromRgb(v->target() > 0.5 ? kFormGreen : kTrackGrey));
    return out;
}

void SetupWizardScreen::refreshPasswordStep() {
    const AppLocalizations& loc = Localization::instance().loc();
    // When the admin already has a password, both fields disappear and only the explanation in the
    // hint box stays on the page.
    const bool offered = m_passwordStep != PasswordStep::notOffered;
    m_password->setVisible(offered);
    m_confirm->setVisible(offered);
    switch (m_passwordStep) {
        case PasswordStep::optional:
            m_hint->setText(loc.wizardPasswordHint());
            m_skipHint->setText(loc.wizardPasswordSkipHint());
            break;
        case PasswordStep::required:
            m_hint->setText(loc.wizardPasswordHint());
            m_skipHint->setText(pick("لم تُعيَّن كلمة مرور لحساب المدير بعد؛ هذه الخطوة مطلوبة",
                                     "The admin account has no password yet; this step is required"));
            break;
        case PasswordStep::notOffered:
            m_hint->setText(
                pick("لحساب المدير كلمة مرور بالفعل، ويمكن تغييرها لاحقاً من إعدادات المستخدمين",
                     "The admin account already has its password; you can change it later from User Settings"));
            m_skipHint->clear();
            break;
    }
    // Must follow the switch, as it goes by the text set there. A hidden label takes no room in
    // the column.
    m_skipHint->setVisible(!m_skipHint->text().isEmpty());
}

void SetupWizardScreen::setShowPasswords(bool shown) {
    m_showPasswords = shown;
    m_password->setObscureText(!shown);
    m_confirm->setObscureText(!shown);
    for (LoginIconButton* eye : {m_passwordEye, m_confirmEye})
        eye->setIcon(shown ? KitIcon::eyeCompact() : KitIcon::eyeOffCompact());
}

void SetupWizardScreen::setInvoiceLanguage(const QString& code) {
    m_invoiceLanguage = code;
    // Every row is visited, so the old choice is cleared along with setting the new one. A code
    // that matches no row leaves none selected.
    for (QWidget* row : std::as_const(m_languageRows)) {
        auto* radio = static_cast<RadioRow*>(row);
        radio->setSelected(radio->code() == code);
    }
}

void SetupWizardScreen::refreshNav() {
    const AppLocalizations& loc = Localization::instance().loc();
    // The first two steps share one label, so the button is replaced on entering or leaving the
    // last step and on a language change, and is reused otherwise.
    const QString label = m_step == 2 ? loc.wizardFinish() : pick("التالي", "Next");
    // The form kit's button keeps its label; a new one is made when it changes.
    if (!m_nextButton || m_nextButton->label() != label) {
        auto* next = new PremiumButton(label, m_backButton->parentWidget());
        next->setObjectName(QStringLiteral("nextButton"));
        next->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        if (m_nextButton) {
            delete m_navRow->replaceWidget(m_nextButton, next);  // the old slot item is handed back to us
            // This often runs inside the old button's own press handler, by way of _next and
            // goToStep. Deleting it at once would destroy an object that is still executing.
            m_nextButton->deleteLater();
        } else {
            m_navRow->addWidget(next, 2);
        }
        m_nextButton = next;
    }
    m_nextButton->setLoading(m_busy);
    // Set on every call because the button may have just been created.
    m_nextButton->setOnPressed([this] {
        if (!m_busy) _next();
    });
    m_backButton->setVisible(m_step > 0);
    // Without the back button the primary button takes the whole row.
    m_navRow->setStretchFactor(m_nextButton, 2);
    // The gap shrinks to nothing together with the back button on the first step. On later steps a
    // row 612 wide gives 12 to the gap, 200 to Back and 400 to the primary button.
    if (QLayoutItem* gap = m_navRow->itemAt(1); gap && gap->spacerItem())
        gap->spacerItem()->changeSize(m_step > 0 ? 12 : 0, 0);
    // A spacer's changeSize has no effect until its layout is invalidated.
    m_navRow->invalidate();
}

void SetupWizardScreen::goToStep(int step, bool animate) {
    // The step indexes arrays of three below without a check, so it must be 0 to 2. _next goes
    // forward only from 0 or 1, and _back only from above 0.
    m_step = step;
    const AppLocalizations& loc = Localization::instance().loc();
    const QString titles[3] = {loc.wizardStep1Title(), loc.wizardStep2Title(), loc.wizardStep3Title()};
    const QString subtitles[3] = {loc.wizardStep1Subtitle(), loc.wizardStep2Subtitle(), loc.wizardStep3Subtitle()};
    m_stepTitle->setText(titles[step]);
    m_stepSubtitle->setText(subtitles[step]);
    // Segments up to and including the current step are filled: step 1 gives 1, 1, 0. They animate
    // even when the pages jump.
    for (int i = 0; i < m_progress.size(); ++i) m_progress[i]->animateTo(i <= step ? 1 : 0);
    m_slide->stop();
    if (animate) {
        // Starts from where the pages are now. Pressing Back at position 0.4 slides from 0.4 to 0
        // without a jump.
        m_slide->setStartValue(m_slidePosition);
        m_slide->setEndValue(static_cast<double>(step));
        m_slide->start();
    } else {
        m_slidePosition = step;
        placePages();
    }
    refreshNav();
}

void SetupWizardScreen::placePages() {
    const int w = m_strip->width();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_pages.size(); ++i) {
        // With a width of 600 and the position at 0.25, the pages lie at -150, 450 and 1050, and
        // mirrored from right to left. The third is 1.75 pages away and stays hidden.
        const double offset = (i - m_slidePosition) * w;
        m_pages[i]->setGeometry(static_cast<int>(std::lround(rtl ? -offset : offset)), 0, w, m_strip->height());
        // Pages out of sight are hidden, so the keyboard cannot reach them.
        m_pages[i]->setVisible(std::abs(i - m_slidePosition) < 0.999);
    }
}

bool SetupWizardScreen::eventFilter(QObject* watched, QEvent* event) {
    // A direction change needs the same work as a resize, because it swaps the side each neighbour
    // waits on. The event is only observed and still reaches the strip.
    if (watched == m_strip && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        placePages();
    return QWidget::eventFilter(watched, event);
}

void SetupWizardScreen::error(const QString& text) { motionSnackBarError(this, text); }

// ---------------------------------------------------------------- steps

void SetupWizardScreen::_next() {
    if (m_busy) return;
    // The store name is the one field this page insists on, and a name made of spaces counts as
    // missing.
    if (m_step == 0 && m_name->input()->text().trimmed().isEmpty()) {
        error(pick("اسم المتجر مطلوب", "Store name is required"));
        return;
    }
    if (m_step == 2) {
        _finish();
        return;
    }
    goToStep(m_step + 1, true);
}

void SetupWizardScreen::_back() {
    if (m_step > 0) goToStep(m_step - 1, true);
}

void SetupWizardScreen::_finish() {
    // m_finished stays set after a successful save, so another Enter or click cannot save a second
    // time.
    if (m_busy || m_finished) return;
    if (m_passwordStep != PasswordStep::notOffered) {
        // Taken as typed, without trimming, so spaces at either end are part of the password.
        const QString password = m_password->input()->text();
        const QString confirmation = m_confirm->input()->text();
        if (password.isEmpty()) {
            // An empty password stops only the required case. In the optional case it goes on to
            // the save as an empty string.
            if (m_passwordStep == PasswordStep::required) {
                error(pick("يجب تعيين كلمة مرور لحساب المدير (admin) قبل المتابعة",
                           "Set a password for the admin account to continue"));
                return;
            }
        } else {
            if (password != confirmation) {
                error(pick("كلمتا المرور غير متطابقتين", "Passwords do not match"));
                return;
            }
            if (!PasswordPolicy::isAcceptable(password)) {
                error(PasswordPolicy::tooShortText(isAr()));
                return;
            }
        }
    }
    // Locks _next and _finish before save is queued, so that no second save can be queued in the
    // meantime.
    setBusy(true);
    // One turn of the event loop first, so the spinner is on screen while the
    // password key is derived.
    QTimer::singleShot(0, this, &SetupWizardScreen::save);
}

StoreInfo SetupWizardScreen::storeInfoToSave(const StoreInfo& base) const {
    // What the wizard does not ask for keeps its stored value.
    StoreInfo info = base;
    info.name = m_name->input()->text().trimmed();
    info.address = m_address->input()->text().trimmed();
    info.phone = m_phone->input()->text().trimmed();
    info.vat = m_vat->input()->text().trimmed();
    info.logoPath = m_logoPath;
    LocaleCubit* cubit = Localization::instance().cubit();
    info.language = cubit ? cubit->state() : Localization::instance().languageCode();
    info.vatRate = parseVatRate(m_vatRate->input()->text());
    info.invoiceLanguage = m_invoiceLanguage;
    return info;
}

void SetupWizardScreen::save() {
    // The form is read inside the callback, when FirstRunSetup passes in the stored record, so the
    // merge starts from that record and not from the one loaded when the wizard opened.
    const auto saved =
        m_setup->save([this](const StoreInfo& stored) { return storeInfoToSave(stored); }, m_password->input()->text());
    if (!saved) {
        // Unlocks the form so the user can try again; what was typed is still there. After a
        // success the form stays busy.
        setBusy(false);
        error(pick("فشل في حفظ البيانات", "Failed to save data") + QStringLiteral(": ") + saved.error().message);
        return;
    }
    // Set before the signal, so a slot that leads back into _finish finds the work already done.
    m_finished = true;
    emit finished(true);
}

void SetupWizardScreen::setBusy(bool busy) {
    m_busy = busy;
    // The button may not exist yet. One created later gets the state from refreshNav.
    if (m_nextButton) m_nextButton->setLoading(busy);
}

void SetupWizardScreen::_pickLogo() {
    const ImageFilePicker::Picked picked = ImageFilePicker::pick(this);
    if (!picked) {
        // A failed pick is only logged, and the current logo stays.
        FileLogger::warning(QStringLiteral("Picking the logo failed"), kSource, picked.error().message);
        return;
    }
    // The pick can succeed without giving a file; then the earlier choice is kept.
    if (!*picked || (*picked)->isEmpty()) return;
    m_logoPath = **picked;
    refreshLogo();
}

// Runs last in the constructor, on top of the defaults already in the form. The stored rate is a
// fraction and is shown as a percentage with ten significant digits: 0.07 * 100 comes out as
// 7.000000000000001 in floating point, and the field still reads "7".
void SetupWizardScreen::_loadExistingInfo() {
    const FirstRunSetup::Start start = m_setup->load();
    if (start.stored) {
        const StoreInfo& info = *start.stored;
        const auto fill = [](PremiumTextField* f, const QString& value) {
            // Fills only an empty field and skips empty stored values, so text already in the form
            // is never overwritten.
            if (f->input()->text().isEmpty() && !value.isEmpty()) f->input()->setText(value);
        };
        fill(m_name, info.name);
        fill(m_phone, info.phone);
        fill(m_address, info.address);
        fill(m_vat, info.vat);
        // Kept even if the file no longer exists, so saving writes the same path back although the
        // circle cannot show it.
        if (!m_logoPath && info.logoPath && !info.logoPath->isEmpty()) m_logoPath = info.logoPath;
        // The stored rate is kept unless changed here. The invoice language
        // always starts on Arabic: a first start's settings row holds the
        // row's own default, which no one chose.
        if (m_vatRate->input()->text() == QStringLiteral("15"))
            m_vatRate->input()->setText(QString::number(info.vatRate * 100, 'g', 10));
    }
    // Set whether or not a store record exists; refreshPasswordStep below shows it and _finish
    // enforces it.
    m_passwordStep = start.passwordStep;
    // Passes the current value back in just to mark its row, as no row has been selected until
    // now.
    setInvoiceLanguage(m_invoiceLanguage);
    refreshLogo();
    refreshPasswordStep();
}
