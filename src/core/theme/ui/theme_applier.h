#pragma once

#include "core/theme/app_theme.h"

// Puts a theme on the whole application: font, palette, style sheet and the
// text direction of its language.
namespace ThemeApplier {
void apply(const AppThemeData& theme);
// The theme and direction of the current interface language.
void applyCurrentLanguage();

// From now until releaseStyleSheet(), a theme applied puts on its font,
// palette and direction at once and keeps its style sheet back. The start
// holds it while it draws the splash, which does not depend on it: parsing
// the sheet and styling each new widget by it would delay the first frame.
void holdStyleSheet();
// Puts on the style sheet kept back, if any, and ends the hold. Idempotent.
void releaseStyleSheet();
}  // namespace ThemeApplier
