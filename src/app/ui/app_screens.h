#pragma once

#include <memory>

class DashboardScreen;
class DataManagementScreen;
class FirstRunSetup;
class LoginScreen;
class NotificationsScreen;
class QWidget;
class SettingsScreen;
class StockScreen;

// The login page of the root view: the first page, the page the idle lock
// and every logout return to.
LoginScreen* makeLoginPage();

// The work of one run of the setup wizard, over the application's services.
std::shared_ptr<FirstRunSetup> makeFirstRunSetup();

// The main window a login opens, wired to the login page and to the
// application's services.
DashboardScreen* makeDashboardScreen(QWidget* parent = nullptr);

// The settings page of the main window.
SettingsScreen* makeSettingsScreen(QWidget* parent = nullptr);

// The backups page, with a state holder of its own for each visit.
DataManagementScreen* makeDataManagementPage(QWidget* parent = nullptr);

// The "stock_alerts" page: the registry's low-stock holder, with the
// signed-in account for the header and the restock check.
StockScreen* makeLowStockPage(QWidget* parent = nullptr);

// The "notifications" page: the registry's alert holder, with the signed-in
// account for the header.
NotificationsScreen* makeNotificationsPage(QWidget* parent = nullptr);
