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

// How far the deepest Arabic marks (the dots under ي, a hamza below) reach
// under the font's own descent: Almarai declares less than it draws. 0 for
// a font whose marks stay inside.
int glyphRoomBelow(const QFont& font);
// Keeps that room under `label`'s text, so its lowest marks are not cut off
// ("في" read as "فى"). Called again whenever the label's font changes.
void keepGlyphsWhole(QLabel* label);

}  // namespace KitText
