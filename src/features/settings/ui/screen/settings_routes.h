#pragma once

#include "core/error/failure.h"
#include "shared/business_day/daily_report.h"

#include <functional>

class QWidget;

// Where the settings pages go when the user leaves the signed-in part of the
// application. The application frame supplies the login page.
namespace SettingsRoutes {
void setLoginPageFactory(std::function<QWidget*()> factory);
bool hasLoginPageFactory();
// Shows a new login page with every other page removed. Fails when no login
// page was supplied, so callers can tell the user instead of staying silent.
Result<void> goToLogin();

// The page that shows a day's report right after the day was closed;
// leaving it signs the user out. The application frame supplies it.
void setDayReportPageFactory(std::function<QWidget*(const DailyReport&)> factory);
// Makes that page, not shown and owned by the caller until it is; fails when
// none was supplied or it could not be made.
Result<QWidget*> makeDayReport(const DailyReport& report);
// Pushes a page made so.
void showDayReport(QWidget* page);
}  // namespace SettingsRoutes
