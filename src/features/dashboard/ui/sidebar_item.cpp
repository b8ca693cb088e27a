#include "features/dashboard/ui/sidebar_item.h"

#include "core/ui/components/kit_icon.h"

namespace {
SidebarEntry entry(const char* id, const char* en, const char* ar, KitIcon icon, SidebarAudience audience) {
    return {QString::fromLatin1(id), QString::fromUtf8(en), QString::fromUtf8(ar), std::move(icon), audience};
}
}  // namespace

const QList<SidebarEntry>& sidebarEntries() {
    using enum SidebarAudience;
    static const QList<SidebarEntry> entries{
        entry("dashboard", "Dashboard", "لوحة التحكم", KitIcon::dashboard(), everybody),
        entry("sales", "Sales", "المبيعات", KitIcon::pointOfSale(), everybody),
        entry("invoices", "Invoices", "الفواتير", KitIcon::invoices(), everybody),
        entry("products", "Products", "المنتجات", KitIcon::inventory(), everybody),
        entry("stock_alerts", "Low Stock", "المنتجات الناقصة", KitIcon::trendDown(), everybody),
        entry("stock_summary", "Stock Summary", "ملخص المخزون", KitIcon::stockSummary(), managers),
        entry("reports", "Reports", "الإحصائيات", KitIcon::reports(), managers),
        entry("sessions", "Sessions", "الايام", KitIcon::sessions(), managers),
        entry("notifications", "Notifications", "التنبيهات", KitIcon::bell(), everybody),
        entry("settings", "Settings", "الإعدادات", KitIcon::settingsCompact(), everybody),
    };
    return entries;
}

const SidebarEntry* sidebarEntry(const QString& id) {
    for (const SidebarEntry& e : sidebarEntries())
        if (e.id == id) return &e;
    return nullptr;
}
