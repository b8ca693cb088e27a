#pragma once

struct AppServices;
class QWidget;

// The "reports" page of the main window: the analytics screen on a state
// holder of its own for each visit, over the window's analytics reader.
QWidget* makeReportsPage(const AppServices& services, QWidget* parent = nullptr);
