/*
 * Draws a two-part pill switch and turns a left click on either half into a language request. The
 * click itself does not move the fill: that starts when Localization reports a change, which sends
 * m_arabic towards 1 or 0, and its changes repaint the widget. Painting and hit testing use the
 * same two rectangles, so they cannot drift apart.
 */
#include "core/ui/components/language_toggle.h"

#include "core/theme/palette.h"
#include "core/locale/locale_cubit.h"
#include "core/locale/localization.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_painting.h"

#include <QMouseEvent>
#include <QPainter>

LanguageToggle::LanguageToggle(QWidget* parent) : QWidget(parent) {
    // The two halves keep their places (AR on the left) whatever the page direction.
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    m_arabic = new AnimatedValue(isArabic() ? 1 : 0, 200, QEasingCurve::OutCubic, this);
    connect(m_arabic, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&Localization::instance(), &Localization::languageChanged, this,
            [this] { m_arabic->animateTo(isArabic() ? 1 : 0); });
}

bool LanguageToggle::isArabic() const { return Localization::instance().isRightToLeft(); }

// At the fixed 112 by 36, AR covers x 3 to 55 and EN 56 to 108: equal widths, no gap, a rim of 3
// around them.
QRect LanguageToggle::arButtonRect() const { return QRect(3, 3, width() / 2 - 3, height() - 6); }
QRect LanguageToggle::enButtonRect() const { return QRect(width() / 2, 3, width() / 2 - 3, height() - 6); }

void LanguageToggle::select(const QString& code) {
    // Emitted before the cubit is told, and also when there is no cubit.
    emit languageRequested(code);
    if (LocaleCubit* cubit = Localization::instance().cubit()) cubit->setLanguage(code);
}

void LanguageToggle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // A release on the rim lies in neither half and does nothing.
    if (arButtonRect().contains(at)) select(QStringLiteral("ar"));
    else if (enButtonRect().contains(at)) select(QStringLiteral("en"));
}

void LanguageToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(Palette::kBrand);
    QColor outline = green;
    outline.setAlphaF(0.25f);
    // Inset by half the pen's width, so the 1 px outline stays inside the widget.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(Palette::kWhite));
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);

    // The fill slides between the halves.
    const double a = m_arabic->value();
    const QRectF ar = arButtonRect();
    const QRectF en = enButtonRect();
    const QRectF fill(lerp(en.left(), ar.left(), a), ar.top(), ar.width(), ar.height());
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawRoundedRect(fill, fill.height() / 2, fill.height() / 2);

    p.setFont(KitPainting::manropeFont(13, 700));
    // Text goes from green at 0 to white at 1. The labels take a and 1 - a, so each whitens as the
    // fill slides under it.
    const auto ink = [&](double on) {
        return QColor::fromRgbF(static_cast<float>(lerp(green.redF(), 1.0, on)),
                                static_cast<float>(lerp(green.greenF(), 1.0, on)),
                                static_cast<float>(lerp(green.blueF(), 1.0, on)));
    };
    p.setPen(ink(a));
    p.drawText(ar, Qt::AlignCenter, QStringLiteral("AR"));
    p.setPen(ink(1 - a));
    p.drawText(en, Qt::AlignCenter, QStringLiteral("EN"));
}
