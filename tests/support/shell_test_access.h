/*
 * Lets tests drive parts of the dashboard shell directly, for instance running an idle tick on
 * demand rather than waiting for one. The page reset and the time format are static, so they need
 * no screen.
 */
#pragma once

#include "features/dashboard/ui/dashboard_pages.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/dashboard/ui/idle_detector.h"
#include "features/dashboard/ui/pos_status_bar.h"

class DashboardPagesTestAccess {
public:
    static void reset() { DashboardPages::reset(); }
};

class DashboardScreenTestAccess {
public:
    static QList<SidebarItem> buildSidebarItems(const DashboardScreen& screen) { return screen._buildSidebarItems(); }
};

class IdleDetectorTestAccess {
public:
    static void tick(IdleDetector& detector) { detector._tick(); }
};

class PosStatusBarHostTestAccess {
public:
    static QString hhmm(const QDateTime& time) { return PosStatusBarHost::_hhmm(time); }
};
