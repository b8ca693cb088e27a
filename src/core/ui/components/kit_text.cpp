/*
 * Builds labels in the application's own font families and measures text where a font's declared
 * line height does not match what is drawn. Both label overloads end in the one that takes a
 * finished font. wrappedHeight lays text out without painting it, and keepGlyphsWhole turns the
 * result of glyphRoomBelow into a label's bottom margin.
 */
#include "core/ui/components/kit_text.h"

#include "core/locale/localization.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace KitText {

bool english() { return !LocalizedBuildContext::isAr(); }

QFont font(double pixelSize, int weight) {
    return AppTheme::makeFont(QApplication::font().families(), pixelSize, weight);
}

QLabel* label(const QString& text, double pixelSize, int weight, QRgb color, QWidget* parent) {
    return label(text, font(pixelSize, weight), color, parent);
}

QLabel* label(const QString& text, const QFont& font, QRgb color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(p);
    return l;
}

double wrappedHeight(const QFont& font, const QString& text, double width, int maxLines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid() && (maxLines <= 0 || lines < maxLines);
         line = layout.createLine(), ++lines) {
        // The width must be set first: it decides which text the line takes, and so its height and
        // where the next line starts.
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

int glyphRoomBelow(const QFont& font) {
    const QFontMetricsF metrics(font);
    // Only a font that draws Arabic itself: a Latin one's own marks stay inside.
    if (!metrics.inFont(QChar(0x064A))) return 0;
    // Measured down from the baseline: ink to 7.2 with a descent of 5 gives 3 after rounding up,
    // ink within the descent gives 0.
    const double ink = metrics.tightBoundingRect(QStringLiteral("\u064A\u0625\u062C\u0628")).bottom();
    return std::max(0, static_cast<int>(std::ceil(ink - metrics.descent())));
}

void keepGlyphsWhole(QLabel* label) {
    const QMargins was = label->contentsMargins();
    // The bottom margin is replaced, not added to, so repeated calls do not pile up room.
    label->setContentsMargins(was.left(), was.top(), was.right(), glyphRoomBelow(label->font()));
}

}  // namespace KitText
