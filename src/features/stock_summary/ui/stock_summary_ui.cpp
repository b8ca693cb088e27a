/*
 * Turns a colour into style-sheet text and an icon into a fixed-size label for the stock valuation
 * page and its dialog.
 */
#include "features/stock_summary/ui/stock_summary_ui.h"

#include "core/locale/localization.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QLabel>

namespace StockSummaryUi {

QString rgba(QRgb color, double alpha) {
    // The alpha byte of `color` is dropped; the opacity comes from `alpha`.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(qRed(color)).arg(qGreen(color)).arg(qBlue(color)).arg(alpha);
}

QLabel* iconLabel(const KitIcon& icon, QRgb color, int size, const QString& tooltip, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setPixmap(icon.toIcon(QColor::fromRgba(color), size).pixmap(size, size));
    l->setFixedSize(size, size);
    l->setToolTip(tooltip);
    return l;
}

}  // namespace StockSummaryUi
