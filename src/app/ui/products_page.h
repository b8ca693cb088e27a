#pragma once

struct AppServices;
class QWidget;

// The "products" page of the main window: the products screen on the
// application's catalogue state holder, for the signed-in user.
QWidget* makeProductsPage(AppServices& services, QWidget* parent = nullptr);
