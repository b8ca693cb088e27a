#pragma once

#include "core/theme/app_theme.h"

// Puts a theme on the whole application: font, palette, style sheet and the
// text direction of its language.
namespace ThemeApplier {
void apply(const AppThemeData& theme);
// The theme and direction of the current interface language.
void applyCurrentLanguage();
}  // namespace ThemeApplier
