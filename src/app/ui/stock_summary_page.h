#pragma once

#include <QWidget>

// The "stock_summary" page of the main window: the valuation screen on a new
// state holder from the registry, loading at once and closed with the page.
QWidget* makeStockSummaryPage(QWidget* parent = nullptr);
