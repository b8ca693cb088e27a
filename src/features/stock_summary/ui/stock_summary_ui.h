#pragma once

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/kit_text.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Small shared pieces of the stock valuation page and its dialog.
namespace StockSummaryUi {

using Palette::kAmber;
using Palette::kAmberText;
using Palette::kBlue;
using Palette::kBorder;
using Palette::kBrand;
using Palette::kGreen;
using Palette::kHeaderShade;
using Palette::kMuted;
using Palette::kRed;
using Palette::kText;

// The English text when the English labels are active, the Arabic one otherwise.
using Bilingual::pick;
using KitText::english;

inline QFont uiFont(double pixelSize, int weight = 400) { return KitText::font(pixelSize, weight); }
using KitText::label;
// `color` at `alpha` (0..1) as a style-sheet colour.
QString rgba(QRgb color, double alpha);
// A label showing only an icon, with a tooltip.
QLabel* iconLabel(const KitIcon& icon, QRgb color, int size, const QString& tooltip, QWidget* parent = nullptr);

}  // namespace StockSummaryUi
