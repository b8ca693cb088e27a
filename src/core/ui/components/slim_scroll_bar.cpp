#include "core/ui/components/slim_scroll_bar.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QString>

namespace SlimScrollBar {

namespace {

// The one look of both orientations: `along` is the bar's length property,
// `across` its thickness.
QString styleFor(const QString& orientation, const QString& across, const QString& along) {
    return QStringLiteral("QScrollBar:%1 { %2: %4px; background: transparent; margin: 0; }"
                          "QScrollBar::handle:%1 { background: #D1D5DB; border-radius: 2px; min-%3: 32px; }"
                          "QScrollBar::add-line:%1, QScrollBar::sub-line:%1 { width: 0; height: 0; }"
                          "QScrollBar::add-page:%1, QScrollBar::sub-page:%1 { background: transparent; }")
        .arg(orientation, across, along)
        .arg(kThickness);
}

}  // namespace

void applyHorizontal(QScrollArea* area) {
    area->horizontalScrollBar()->setStyleSheet(
        styleFor(QStringLiteral("horizontal"), QStringLiteral("height"), QStringLiteral("width")));
}

void applyVertical(QScrollArea* area) {
    area->verticalScrollBar()->setStyleSheet(
        styleFor(QStringLiteral("vertical"), QStringLiteral("width"), QStringLiteral("height")));
}

}  // namespace SlimScrollBar
