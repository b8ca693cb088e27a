#pragma once

class QScrollArea;

// A thin scroll bar without arrow buttons, for strips of chips and for a
// form that runs below the window: it only shows that more lies beyond the
// edge, and takes this many pixels of the view.
namespace SlimScrollBar {

inline constexpr int kThickness = 5;

void applyHorizontal(QScrollArea* area);
void applyVertical(QScrollArea* area);

}  // namespace SlimScrollBar
