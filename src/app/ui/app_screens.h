#pragma once

#include <memory>

struct AppServices;
class DashboardScreen;
class DataManagementScreen;
class FirstRunSetup;
class LoginScreen;
class NotificationsScreen;
class QWidget;
class SettingsScreen;
class StockScreen;

// Each page below is made over the application's services, which must
// outlive it.

// The login page of the root view: the first page, the page the idle lock
// and every logout return to.
LoginScreen* makeLoginPage(AppServices& services);

// The work of one run of the setup wizard, over the application's services.
std::shared_ptr<FirstRunSetup> makeFirstRunSetup(AppServices& services);

// The main window a login opens, wired to the login page and to the
// application's services.
DashboardScreen* makeDashboardScreen(AppServices& services, QWidget* parent = nullptr);

// The settings page of the main window.
SettingsScreen* makeSettingsScreen(AppServices& services, QWidget* parent = nullptr);

// The backups page, with a state holder of its own for each visit.
DataManagementScreen* makeDataManagementPage(AppServices& services, QWidget* parent = nullptr);

// The "stock_alerts" page: the application's low-stock holder, with the
// signed-in account for the header and the restock check.
StockScreen* makeLowStockPage(AppServices& services, QWidget* parent = nullptr);

// The "notifications" page: the application's alert holder, with the signed-in
// account for the header.
NotificationsScreen* makeNotificationsPage(AppServices& services, QWidget* parent = nullptr);
