#pragma once

struct AppServices;
struct DashboardPageContext;
class InvoiceScreen;
class QWidget;

// The "invoices" page of the main window: a list holder and a notes holder
// of its own for each visit, over the application's sales and note stores,
// for the user the window was opened for.
InvoiceScreen* makeInvoicesPage(AppServices& services, const DashboardPageContext& context, QWidget* parent = nullptr);
