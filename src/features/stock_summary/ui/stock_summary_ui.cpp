#include "features/stock_summary/ui/stock_summary_ui.h"

#include "core/locale/localization.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QLabel>

namespace StockSummaryUi {

QString rgba(QRgb color, double alpha) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(qRed(color)).arg(qGreen(color)).arg(qBlue(color)).arg(alpha);
}

QLabel* iconLabel(const KitIcon& icon, QRgb color, int size, const QString& tooltip, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setPixmap(icon.toIcon(QColor::fromRgba(color), size).pixmap(size, size));
    l->setFixedSize(size, size);
    l->setToolTip(tooltip);
    return l;
}

namespace Icons {
namespace {
KitIcon stroke(const char* name, const char* paths) {
    return KitIcon::stroked(QString::fromLatin1(name), QString::fromLatin1(paths));
}
}  // namespace

KitIcon history() {
    return stroke("stockHistory", "<path d=\"M3.5 12a8.5 8.5 0 1 0 2.5-6\"/><path d=\"M3.5 4v4.5H8\"/>"
                                  "<path d=\"M12 7.5V12l3 2\"/>");
}
KitIcon wallet() {
    return stroke("stockWallet", "<rect x=\"3.5\" y=\"6\" width=\"17\" height=\"13\" rx=\"2\"/>"
                                 "<path d=\"M16 12.5h1.5\"/><path d=\"M6 6l9-2.5 1 2.5\"/>");
}
KitIcon trendingUp() {
    return stroke("stockTrendingUp", "<path d=\"M3.5 17l6-6 4 4 7-7.5\"/><path d=\"M15 7.5h5.5V13\"/>");
}
KitIcon arrowUp() { return stroke("stockArrowUp", "<path d=\"M12 19.5v-15\"/><path d=\"M6 10.5l6-6 6 6\"/>"); }
KitIcon arrowDown() { return stroke("stockArrowDown", "<path d=\"M12 4.5v15\"/><path d=\"M6 13.5l6 6 6-6\"/>"); }
KitIcon filter() { return stroke("stockFilter", "<path d=\"M4 5h16l-6.5 7.5V19l-3-1.5v-5Z\"/>"); }
KitIcon sort() {
    return stroke("stockSort", "<path d=\"M7 4.5v15M3.5 16l3.5 3.5 3.5-3.5\"/><path d=\"M17 19.5v-15M13.5 8L17 4.5 20.5 8\"/>");
}
KitIcon chart() {
    return stroke("stockChart", "<rect x=\"3.5\" y=\"3.5\" width=\"17\" height=\"17\" rx=\"2.5\"/>"
                                "<path d=\"M8 16v-4M12 16V8M16 16v-6\"/>");
}
}  // namespace Icons

}  // namespace StockSummaryUi
