#pragma once

#include "features/dashboard/ui/dashboard_pages.h"

#include <QWidget>

struct AppServices;

// The "dashboard" page of the main window: the home page over the
// application's state holders, the business-day gate and the activity log.
QWidget* makeHomePage(AppServices& services, const DashboardPageContext& context);
