#pragma once

#include "features/dashboard/ui/dashboard_pages.h"

// The application's services and listeners on the scale store, with the
// store's manager signed in, as the main window has them for its pages.
// Returns once the holders' own start-up reads are done: they are not the
// page's.
struct PageWiring {
    PageWiring();
    ~PageWiring();
    PageWiring(const PageWiring&) = delete;
    PageWiring& operator=(const PageWiring&) = delete;

    DashboardPageContext context;
};
