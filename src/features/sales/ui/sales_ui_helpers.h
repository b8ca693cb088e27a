#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/kit_text.h"
#include "features/sales/domain/localized_text.h"

#include <QColor>
#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QToolButton;
class QWidget;

// Small shared pieces of the sales screens.
namespace SalesUi {

inline constexpr QRgb kBrand = 0xFF0E4D3A;  // selected, primary actions
inline constexpr QRgb kGreen = 0xFF10B981;
inline constexpr QRgb kRed = 0xFFEF4444;    // destructive, discount
inline constexpr QRgb kAmber = 0xFFF59E0B;  // occupied table, held orders
inline constexpr QRgb kGrey = 0xFF6B7280;
inline constexpr QRgb kBorder = 0xFFE5E7EB;
inline constexpr QRgb kText = 0xFF1F2937;

// The English text when the English labels are active, the Arabic one otherwise.
using KitText::english;
inline QString pick(const LocalizedText& text) { return text.pick(english()); }
using KitText::pick;

using KitText::font;
using KitText::label;
// A flat icon button that never takes the keyboard focus, so scanner keys
// keep reaching the screen.
QToolButton* iconButton(const KitIcon& icon, QRgb color, int iconSize, QWidget* parent = nullptr);
QFrame* divider(QWidget* parent = nullptr);
// A label of mixed text stands at the page's start whatever its own
// direction (a plain label aligns amounts by the text's direction).
void alignToStart(QLabel* label);

void showToast(QWidget* context, const SalesToast& toast);

}  // namespace SalesUi
