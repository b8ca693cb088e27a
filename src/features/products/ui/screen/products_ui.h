#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/kit_text.h"
#include "features/products/domain/products_screen_rules.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QString>

class QLabel;
class QPainter;
class QToolButton;
class QWidget;

// Small shared pieces of the products page.
namespace ProductsUi {

using Palette::kAmber;
using Palette::kBorder;
using Palette::kBrand;
using Palette::kGreen;
using Palette::kGrey;
using Palette::kMuted;
using Palette::kRed;
using Palette::kText;

// The English texts when the English labels are active, the Arabic ones otherwise.
using KitText::english;
inline QString pick(const ProductsScreenRules::TextPair& text) { return text.pick(english()); }

using KitText::font;
using KitText::label;
QToolButton* iconButton(const KitIcon& icon, QRgb color, int iconSize, const QString& tooltip,
                        QWidget* parent = nullptr);

// Pictures of products and categories, read from their files and cut to
// fill a square. A path whose file is gone gives a null picture, so the
// caller draws its placeholder.
class Thumbnails {
public:
    QPixmap get(const QString& path, int side, qreal devicePixelRatio);
    void clear() { m_cache.clear(); }

private:
    QHash<QString, QPixmap> m_cache;
};

// The fallback of a missing picture: the fast-food icon on pale green.
void paintFoodPlaceholder(QPainter& painter, const QRectF& rect, double radius);

}  // namespace ProductsUi
