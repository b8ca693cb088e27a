#pragma once

#include "core/theme/responsive_helper.h"

#include <QWidget>

namespace ResponsiveHelper {
// The narrow-window test for a view: the logical width of its window.
inline bool isMobile(const QWidget* widget) {
    if (!widget) return false;
    const QWidget* window = widget->window();
    return isMobile(static_cast<double>(window ? window->width() : widget->width()));
}
}  // namespace ResponsiveHelper
