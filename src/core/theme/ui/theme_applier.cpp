/*
 * Sets font, palette, style sheet and text direction from one theme, except that between
 * holdStyleSheet() and releaseStyleSheet() the sheet waits in g_heldStyleSheet, where each newly
 * applied theme replaces the last, so just the latest gets put on.
 */
#include "core/theme/ui/theme_applier.h"

#include "core/locale/localization.h"

#include <QApplication>

#include <optional>

namespace {
bool g_holding = false;
// Without a value when no theme was applied during the hold, which differs from holding an empty
// sheet.
std::optional<QString> g_heldStyleSheet;
}  // namespace

namespace ThemeApplier {

void apply(const AppThemeData& theme) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    QApplication::setFont(theme.font);
    QApplication::setPalette(theme.palette);
    if (g_holding) g_heldStyleSheet = theme.styleSheet;
    else app->setStyleSheet(theme.styleSheet);
    QGuiApplication::setLayoutDirection(theme.languageCode == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
}

void applyCurrentLanguage() { apply(AppTheme::themeForLocale(Localization::instance().languageCode())); }

void holdStyleSheet() { g_holding = true; }

void releaseStyleSheet() {
    if (!g_holding) return;
    g_holding = false;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && g_heldStyleSheet) app->setStyleSheet(*g_heldStyleSheet);
    g_heldStyleSheet.reset();
}

}  // namespace ThemeApplier
