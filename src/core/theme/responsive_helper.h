#pragma once

#include <cmath>

// The narrow-window test of the layouts: below 600 logical pixels.
namespace ResponsiveHelper {
inline constexpr double kMobileBreakpoint = 600.0;

inline bool isMobile(double logicalWidth) {
    // A width that is not a number counts as not narrow.
    return !std::isnan(logicalWidth) && logicalWidth < kMobileBreakpoint;
}
}  // namespace ResponsiveHelper
