#include "features/dashboard/ui/sidebar_item.h"

#include "features/dashboard/ui/dashboard_icons.h"

namespace {
SidebarEntry entry(const char* id, const char* en, const char* ar, KitIcon icon, SidebarAudience audience) {
    return {QString::fromLatin1(id), QString::fromUtf8(en), QString::fromUtf8(ar), std::move(icon), audience};
}
}  // namespace

const QList<SidebarEntry>& sidebarEntries() {
    using enum SidebarAudience;
    static const QList<SidebarEntry> entries{
        entry("dashboard", "Dashboard", "لوحة التحكم", DashboardIcons::dashboard(), everybody),
        entry("sales", "Sales", "المبيعات", DashboardIcons::sales(), everybody),
        entry("invoices", "Invoices", "الفواتير", DashboardIcons::invoices(), everybody),
        entry("products", "Products", "المنتجات", DashboardIcons::products(), everybody),
        entry("stock_alerts", "Low Stock", "المنتجات الناقصة", DashboardIcons::lowStock(), everybody),
        entry("stock_summary", "Stock Summary", "ملخص المخزون", DashboardIcons::stockSummary(), managers),
        entry("reports", "Reports", "الإحصائيات", DashboardIcons::reports(), managers),
        entry("sessions", "Sessions", "الايام", DashboardIcons::sessions(), managers),
        entry("notifications", "Notifications", "التنبيهات", DashboardIcons::notifications(), everybody),
        entry("settings", "Settings", "الإعدادات", DashboardIcons::settings(), everybody),
    };
    return entries;
}

const SidebarEntry* sidebarEntry(const QString& id) {
    for (const SidebarEntry& e : sidebarEntries())
        if (e.id == id) return &e;
    return nullptr;
}
