#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/kit_text.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Small shared pieces of the stock valuation page and its dialog.
namespace StockSummaryUi {

inline constexpr QRgb kBrand = 0xFF0E4D3A;
inline constexpr QRgb kGreen = 0xFF10B981;
inline constexpr QRgb kRed = 0xFFEF4444;
inline constexpr QRgb kAmber = 0xFFF59E0B;
inline constexpr QRgb kAmberText = 0xFFB45309;
inline constexpr QRgb kBlue = 0xFF2563EB;
inline constexpr QRgb kText = 0xFF1F2937;
inline constexpr QRgb kGrey = 0xFF6B7280;
inline constexpr QRgb kBorder = 0xFFE5E7EB;
inline constexpr QRgb kHeaderShade = 0xFFF3F6F5;

// The English text when the English labels are active, the Arabic one otherwise.
using KitText::english;
using KitText::pick;

inline QFont uiFont(double pixelSize, int weight = 400) { return KitText::font(pixelSize, weight); }
using KitText::label;
// `color` at `alpha` (0..1) as a style-sheet colour.
QString rgba(QRgb color, double alpha);
// A label showing only an icon, with a tooltip.
QLabel* iconLabel(const KitIcon& icon, QRgb color, int size, const QString& tooltip, QWidget* parent = nullptr);

namespace Icons {
KitIcon history();
KitIcon wallet();
KitIcon trendingUp();
KitIcon arrowUp();
KitIcon arrowDown();
KitIcon filter();
KitIcon sort();
KitIcon chart();
}  // namespace Icons

}  // namespace StockSummaryUi
