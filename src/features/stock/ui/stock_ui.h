#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Colours and small helpers shared by the stock pages and the restock dialog.
namespace StockUi {

inline constexpr QRgb kRed = 0xFFEF4444;    // out of stock, urgent, errors
inline constexpr QRgb kAmber = 0xFFF59E0B;  // low stock, medium
inline constexpr QRgb kGreen = 0xFF10B981;  // available, prices, restock
inline constexpr QRgb kBrand = 0xFF0E4D3A;
inline constexpr QRgb kBlue = 0xFF2563EB;
inline constexpr QRgb kBorder = 0xFFE5E7EB;
inline constexpr QRgb kText = 0xFF1F2937;
inline constexpr QRgb kMuted = 0xFF6B7280;
inline constexpr QRgb kGround = 0xFFF5F6F8;

// The English text under the English labels, the Arabic one otherwise.
bool english();
inline QString pick(const QString& en, const QString& ar) { return english() ? en : ar; }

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
