#pragma once

struct DashboardPageContext;
class InvoiceScreen;
class QWidget;

// The "invoices" page of the main window: a list holder and a notes holder
// of its own for each visit, over the registry's sales and note stores, for
// the user the window was opened for.
InvoiceScreen* makeInvoicesPage(const DashboardPageContext& context, QWidget* parent = nullptr);
