#pragma once

#include <QString>

// The looks of the screens' widgets: one style sheet, put on the whole
// application by the theme after its base rules, whose rules are keyed by a
// widget's object name (`#noteCard`) or its `role` property
// (`QLabel[role="muted"]`). Widgets name themselves; the colours are chosen
// here, from the palette, so a shade changes in one place.
namespace WidgetStyles {

QString styleSheet();

// `$Name` in a rule stands for the palette's `kName` as #rrggbb, `$Name~A` for
// the same colour at alpha A (written as given: 0.08 or 20) as rgba(). An
// unknown name is left as it stands so a test can find it.
QString resolve(const QString& rules);

}  // namespace WidgetStyles
