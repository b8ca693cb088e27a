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

}  // namespace KitText
