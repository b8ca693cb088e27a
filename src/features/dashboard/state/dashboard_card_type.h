#pragma once

#include <QString>

// The home page's cards; each picks the counter its badge shows.
enum class DashboardCardType {
    sales,
    invoices,
    products,
    stockAlerts,
    stockSummary,
    reports,
    sessions,
    settings,
    notifications,
};

// "DashboardCardType." followed by the value's name.
QString dashboardCardTypeText(DashboardCardType type);
