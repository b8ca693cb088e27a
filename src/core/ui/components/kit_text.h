#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Texts and labels of the pages that carry their words in both languages.
namespace KitText {

// The English labels are active.
bool english();

// The application's font at a pixel size and weight.
QFont font(double pixelSize, int weight = 400);
QLabel* label(const QString& text, double pixelSize, int weight, QRgb color, QWidget* parent = nullptr);
QLabel* label(const QString& text, const QFont& font, QRgb color, QWidget* parent = nullptr);

// The height `text` takes in `font` wrapped to `width` at word boundaries (a
// word longer than the line broken inside), at most `maxLines` lines (0: all).
// Each line is as high as the glyphs it draws: an Arabic line reaches
// further up and down than a Latin font's own line height.
double wrappedHeight(const QFont& font, const QString& text, double width, int maxLines = 0);

}  // namespace KitText
