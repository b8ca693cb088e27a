#pragma once

#include <QWidget>

class SalesScreen;

// The sales screen over the application's services, without the work of its
// buttons (see makeSalesPage).
SalesScreen* makeSalesScreen(QWidget* parent = nullptr);

// The "sales" page of the main window: the sales screen from the registry's
// services, with the sales feature's sale work (checkout, held orders) behind
// its buttons and the receipt preview opened over it.
SalesScreen* makeSalesPage(QWidget* parent = nullptr);
