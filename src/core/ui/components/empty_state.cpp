/*
 * Builds the placeholder for an empty list as one centred column: icon, title, subtitle and
 * perhaps a button. The variant picks a full set of default texts, colours and sizes, and the
 * caller's options then replace the icon or texts one by one. Colours and sizes come from the
 * variant alone. Everything is created in the constructor, and the text getters read the labels
 * back.
 */
#include "core/ui/components/empty_state.h"

#include "core/theme/palette.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/kit_painting.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct EmptyDefaults {
    KitIcon icon;
    QString title;
    QString subtitle;
    QColor disc;  // invalid: no disc
    QColor iconColor;
    QColor titleColor;
    double titleSize;
    int titleWeight;
    QColor subtitleColor;
    double subtitleSize;
};

// Returns a complete set for every variant, so the constructor never has to check for a gap.
EmptyDefaults defaultsFor(EmptyStateVariant variant) {
    const QColor text(Palette::kText);
    // The normal text colour at a given opacity; the notification look uses it for its icon and
    // both texts.
    const auto faded = [&](double o) {
        QColor c = text;
        c.setAlphaF(static_cast<float>(o));
        return c;
    };
    switch (variant) {
        case EmptyStateVariant::notifications:
            return {KitIcon::bell(),
                    QStringLiteral("لا توجد تنبيهات"),
                    QStringLiteral("سيتم عرض التنبيهات هنا عند توفرها"),
                    QColor(),
                    faded(0.25),
                    faded(0.70),
                    16,
                    700,
                    faded(0.60),
                    14};
        // Leaves the switch for the return below, which also serves as the fallback for a value
        // without a case.
        case EmptyStateVariant::products:
            break;
    }
    return {KitIcon::inventory(),
            QStringLiteral("لا توجد منتجات"),
            QStringLiteral("لم يتم العثور على منتجات تطابق البحث"),
            QColor(Palette::kFieldFill),
            QColor(Palette::kIdleDot),
            QColor(Palette::kSegmentText),
            18,
            600,
            QColor(Palette::kGrey),
            14};
}

class IconDisc final : public QWidget {
public:
    IconDisc(KitIcon icon, QColor disc, QColor color, QWidget* parent)
        : QWidget(parent), m_icon(std::move(icon)), m_disc(disc), m_color(color) {
        // The icon is 64 px either way. With a disc the widget is 112 px, leaving (112 - 64) / 2 =
        // 24 px around the icon box; without one it shrinks to the icon.
        const int side = m_disc.isValid() ? 112 : 64;
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_disc.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_disc);
            p.drawEllipse(rect());
        }
        // Half the icon's 64 px is taken off the centre: in a 112 px widget the box starts at 24,
        // in a 64 px one at 0.
        const QRectF icon(width() / 2.0 - 32, height() / 2.0 - 32, 64, 64);
        m_icon.paint(p, icon, m_color);
    }

private:
    KitIcon m_icon;
    QColor m_disc;
    QColor m_color;
};

// Writes the colour as style sheet text with its opacity to two decimals, so a faded(0.25) colour
// ends in 0.25.
QString colorCss(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 2);
}

}  // namespace

EmptyState::EmptyState(Options options, QWidget* parent) : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    const EmptyDefaults d = defaultsFor(options.variant);
    // Kept as a member because shownIcon() reports the icon in use, whether given or default.
    m_icon = options.icon.value_or(d.icon);

    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(10);
    column->addWidget(new IconDisc(m_icon, d.disc, d.iconColor, this), 0, Qt::AlignHCenter);
    column->addSpacing(6);

    // Only an unset option falls back to the default. A title given as an empty string is kept and
    // shows as empty, and the subtitle works the same way.
    m_title = new QLabel(options.title.value_or(d.title), this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setFont(KitPainting::themeFont(d.titleSize, d.titleWeight));
    m_title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colorCss(d.titleColor)));
    column->addWidget(m_title);

    m_subtitle = new QLabel(options.subtitle.value_or(d.subtitle), this);
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(KitPainting::themeFont(d.subtitleSize, 400));
    m_subtitle->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colorCss(d.subtitleColor)));
    column->addWidget(m_subtitle);

    // A button needs both a callback and a label. With just one of them m_button stays null, which
    // is what actionButton() then returns, and an action icon is ignored.
    if (options.onAction && options.actionLabel) {
        column->addSpacing(12);
        m_button = new GradientIconButton(*options.actionLabel, GradientIconButton::Variant::Primary, this);
        m_button->setButtonHeight(44);
        if (options.actionIcon) m_button->setIcon(*options.actionIcon);
        m_button->setHoverEffect(IconHoverEffect::scale);
        m_button->setOnPressed(options.onAction);
        // Keeps the button at its own size instead of letting the column stretch it.
        m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    }
}

QString EmptyState::titleText() const { return m_title->text(); }
QString EmptyState::subtitleText() const { return m_subtitle->text(); }
