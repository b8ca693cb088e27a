/*
 * Gives the stock pages their shared fonts, labels and colours, mostly by passing on to the common
 * kit helpers.
 */
#include "features/stock/ui/stock_ui.h"

#include "core/locale/localization.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/kit_text.h"

#include <QLabel>

namespace StockUi {

bool english() { return KitText::english(); }

QFont font(double pixelSize, int weight) { return KitPainting::themeFont(pixelSize, weight); }

QLabel* label(const QString& text, double pixelSize, int weight, QRgb color, QWidget* parent) {
    return KitText::label(text, font(pixelSize, weight), color, parent);
}

// `alpha` replaces the opacity stored in `color`; the two are not multiplied.
QColor tint(QRgb color, double alpha) {
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(alpha);
    return c;
}

// Opaque red with alpha 0.12 gives "rgba(255, 0, 0, 0.12)"; the colour's own opacity is ignored.
QString css(QRgb color, double alpha) {
    const QColor c = QColor::fromRgba(color);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

// AlignAbsolute stops Qt from mirroring left and right in right-to-left layouts, which would undo
// the choice made here.
void alignTitle(QLabel* label) {
    label->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute |
                        (LocalizedBuildContext::isAr() ? Qt::AlignRight : Qt::AlignLeft));
}

// The background is the text colour at 12%, and the fixed size policy keeps layouts from
// stretching the pill.
QLabel* pill(const QString& text, QRgb color, QWidget* parent, double pixelSize) {
    auto* l = new QLabel(text, parent);
    l->setFont(font(pixelSize, 700));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 3px 10px; }")
                         .arg(css(color), css(color, 0.12)));
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return l;
}

}  // namespace StockUi
