#pragma once

class DashboardScreen;
class QWidget;

// The login page of the root view: the first page, the page the idle lock
// and every logout return to.
QWidget* makeLoginPage();

// The main window a login opens, wired to the login page and to the
// application's services.
DashboardScreen* makeDashboardScreen(QWidget* parent = nullptr);
