#pragma once

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Colours and small helpers shared by the stock pages and the restock dialog.
namespace StockUi {

using Palette::kAmber;  // low stock, medium
using Palette::kBlue;
using Palette::kBorder;
using Palette::kBrand;
using Palette::kCoolGround;
using Palette::kGreen;  // available, prices, restock
using Palette::kMuted;
using Palette::kRed;  // out of stock, urgent, errors
using Palette::kText;

// The English text under the English labels, the Arabic one otherwise.
bool english();
inline QString pick(const QString& ar, const QString& en) { return english() ? en : ar; }

QFont font(double pixelSize, int weight = 400);
QLabel* label(const QString& text, double pixelSize, int weight, QRgb color, QWidget* parent = nullptr);
QColor tint(QRgb color, double alpha);
// "rgba(r, g, b, a)" for style sheets.
QString css(QRgb color, double alpha = 1.0);
// Single-line titles stand at the reading start: right in Arabic, left otherwise.
void alignTitle(QLabel* label);
// A rounded pill with the text in the colour on a pale tint of it.
QLabel* pill(const QString& text, QRgb color, QWidget* parent = nullptr, double pixelSize = 12);

}  // namespace StockUi
