#include "core/theme/ui/theme_applier.h"

#include "core/locale/localization.h"

#include <QApplication>

namespace ThemeApplier {

void apply(const AppThemeData& theme) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    QApplication::setFont(theme.font);
    QApplication::setPalette(theme.palette);
    app->setStyleSheet(theme.styleSheet);
    QGuiApplication::setLayoutDirection(theme.languageCode == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
}

void applyCurrentLanguage() { apply(AppTheme::themeForLocale(Localization::instance().languageCode())); }

}  // namespace ThemeApplier
