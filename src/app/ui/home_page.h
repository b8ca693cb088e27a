#pragma once

#include "features/dashboard/ui/dashboard_pages.h"

#include <QWidget>

// The "dashboard" page of the main window: the home page over the registered
// state holders, the business-day gate and the activity log.
QWidget* makeHomePage(const DashboardPageContext& context);
