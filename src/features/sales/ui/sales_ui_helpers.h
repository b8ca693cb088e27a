#pragma once

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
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

using Palette::kAmber;  // occupied table, held orders
using Palette::kBorder;
using Palette::kBrand;  // selected, primary actions
using Palette::kGreen;
using Palette::kMuted;
using Palette::kRed;  // destructive, discount
using Palette::kText;

// The English text when the English labels are active, the Arabic one otherwise.
using KitText::english;
inline QString pick(const LocalizedText& text) { return text.pick(english()); }
using Bilingual::pick;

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
