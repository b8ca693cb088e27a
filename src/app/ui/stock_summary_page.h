#pragma once

#include <QWidget>

struct AppServices;

// The "stock_summary" page of the main window: the valuation screen on a new
// state holder for each visit, loading at once and closed with the page.
QWidget* makeStockSummaryPage(const AppServices& services, QWidget* parent = nullptr);
