#include "features/settings/ui/screen/settings_routes.h"

#include "core/ui/navigation/app_navigator.h"


namespace {
std::function<QWidget*()> g_loginFactory;
}

void SettingsRoutes::setLoginPageFactory(std::function<QWidget*()> factory) { g_loginFactory = std::move(factory); }

bool SettingsRoutes::hasLoginPageFactory() { return static_cast<bool>(g_loginFactory); }

Result<void> SettingsRoutes::goToLogin() {
    if (!g_loginFactory) return fail(Failure(QStringLiteral("the login screen is not available")));
    QWidget* page = g_loginFactory();
    if (!page) return fail(Failure(QStringLiteral("the login screen could not be made")));
    AppNavigator::instance().replaceAll(page);
    return {};
}
