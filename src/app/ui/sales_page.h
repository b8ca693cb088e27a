#pragma once

#include <QWidget>

struct AppServices;
class SalesScreen;

// The sales screen over the application's services, without the work of its
// buttons (see makeSalesPage).
SalesScreen* makeSalesScreen(AppServices& services, QWidget* parent = nullptr);

// The "sales" page of the main window: the sales screen from the
// application's services, with the sales feature's sale work (checkout, held orders) behind
// its buttons and the receipt preview opened over it.
SalesScreen* makeSalesPage(AppServices& services, QWidget* parent = nullptr);
