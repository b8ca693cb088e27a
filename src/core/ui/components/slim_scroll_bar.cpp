/*
 * Gives an area's horizontal or vertical scroll bar the "slim" style role; `area` is dereferenced,
 * so it must exist.
 */
#include "core/ui/components/slim_scroll_bar.h"

#include "core/theme/ui/style_role.h"

#include <QScrollArea>
#include <QScrollBar>

namespace SlimScrollBar {

void applyHorizontal(QScrollArea* area) { StyleRole::set(area->horizontalScrollBar(), "slim"); }

void applyVertical(QScrollArea* area) { StyleRole::set(area->verticalScrollBar(), "slim"); }

}  // namespace SlimScrollBar
