#include "core/ui/components/slim_scroll_bar.h"

#include <QScrollArea>
#include <QScrollBar>

namespace SlimScrollBar {

void applyHorizontal(QScrollArea* area) {
    area->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { height: %1px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:horizontal { background: #D1D5DB; border-radius: 2px; min-width: 32px; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; height: 0; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }")
            .arg(kThickness));
}

}  // namespace SlimScrollBar
