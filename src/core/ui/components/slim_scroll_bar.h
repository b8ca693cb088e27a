#pragma once

class QScrollArea;

// A thin horizontal scroll bar without arrow buttons for strips of chips:
// it only shows that more lies beyond the edge, and takes this many pixels
// of the strip's height.
namespace SlimScrollBar {

inline constexpr int kThickness = 5;

void applyHorizontal(QScrollArea* area);

}  // namespace SlimScrollBar
