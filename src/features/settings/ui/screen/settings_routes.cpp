/*
 * Keeps two page factories for the whole process and uses them to leave the settings pages, so
 * that these pages need not know the login or report classes. The factories must be set before the
 * routes are used; until then goToLogin() and makeDayReport() return a failure.
 */
#include "features/settings/ui/screen/settings_routes.h"

#include "core/ui/navigation/app_navigator.h"

#include <stdexcept>

namespace {
std::function<QWidget*()> g_loginFactory;
std::function<QWidget*(const DailyReport&)> g_dayReportFactory;
}  // namespace

void SettingsRoutes::setLoginPageFactory(std::function<QWidget*()> factory) { g_loginFactory = std::move(factory); }

bool SettingsRoutes::hasLoginPageFactory() { return static_cast<bool>(g_loginFactory); }

Result<void> SettingsRoutes::goToLogin() {
    if (!g_loginFactory) return fail(Failure(QStringLiteral("the login screen is not available")));
    QWidget* page = g_loginFactory();
    if (!page) return fail(Failure(QStringLiteral("the login screen could not be made")));
    AppNavigator::instance().replaceAll(page);
    return {};
}

void SettingsRoutes::setDayReportPageFactory(std::function<QWidget*(const DailyReport&)> factory) {
    g_dayReportFactory = std::move(factory);
}

Result<QWidget*> SettingsRoutes::makeDayReport(const DailyReport& report) {
    if (!g_dayReportFactory) return fail(Failure(QStringLiteral("the day report page is not available")));
    // attempt() turns an exception from the factory into a failed result, so the caller has one
    // error path for a throw, a missing factory and a null page.
    const Result<QWidget*> page = attempt([&] { return g_dayReportFactory(report); });
    if (!page) return fail(page.error());
    if (!*page) return fail(Failure(QStringLiteral("the day report page could not be made")));
    return *page;
}

void SettingsRoutes::showDayReport(QWidget* page) { AppNavigator::instance().push(page); }
