#pragma once

#include "features/dashboard/ui/dashboard_pages.h"

#include <QWidget>

struct AppServices;
struct User;

// The "dashboard" page of the main window: the home page over the
// application's state holders, the business-day gate and the activity log.
QWidget* makeHomePage(AppServices& services, const DashboardPageContext& context);
// Starts the home page's first read for `user` while their password is
// typed and checked; the home page made next for them takes it over.
void readHomePageAhead(const User& user);
