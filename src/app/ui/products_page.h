#pragma once

class QWidget;

// The "products" page of the main window: the products screen on the
// registry's catalogue state holder, for the signed-in user.
QWidget* makeProductsPage(QWidget* parent = nullptr);
