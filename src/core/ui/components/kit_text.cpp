#include "core/ui/components/kit_text.h"

#include "core/locale/localization.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QLabel>
#include <QTextLayout>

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
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

}  // namespace KitText
