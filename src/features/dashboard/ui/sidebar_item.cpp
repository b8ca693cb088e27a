/*
 * Keeps the table of navigation entries and finds an entry in it by id. The table is a local
 * static, built at the first call and not changed after, so callers share one list and a pointer
 * into it stays valid for the rest of the run.
 */
#include "features/dashboard/ui/sidebar_item.h"

#include "core/ui/components/kit_icon.h"

namespace {
SidebarEntry entry(const QString& id, const char* en, const char* ar, KitIcon icon, SidebarAudience audience) {
    // The titles arrive as plain char literals and are read as UTF-8, which the Arabic ones depend
    // on.
    return {id, QString::fromUtf8(en), QString::fromUtf8(ar), std::move(icon), audience};
}
}  // namespace

const QList<SidebarEntry>& sidebarEntries() {
    using enum SidebarAudience;
    namespace page = SidebarPage;
    static const QList<SidebarEntry> entries{
        entry(page::dashboard, "Dashboard", "لوحة التحكم", KitIcon::dashboard(), everybody),
        entry(page::sales, "Sales", "المبيعات", KitIcon::pointOfSale(), everybody),
        entry(page::invoices, "Invoices", "الفواتير", KitIcon::invoices(), everybody),
        entry(page::products, "Products", "المنتجات", KitIcon::inventory(), everybody),
        entry(page::stockAlerts, "Low Stock", "المنتجات الناقصة", KitIcon::trendDown(), everybody),
        entry(page::stockSummary, "Stock Summary", "ملخص المخزون", KitIcon::stockSummary(), managers),
        entry(page::reports, "Reports", "الإحصائيات", KitIcon::reports(), managers),
        entry(page::sessions, "Sessions", "الايام", KitIcon::sessions(), managers),
        entry(page::notifications, "Notifications", "التنبيهات", KitIcon::bell(), everybody),
        entry(page::settings, "Settings", "الإعدادات", KitIcon::settingsCompact(), everybody),
    };
    return entries;
}

const SidebarEntry* sidebarEntry(const QString& id) {
    for (const SidebarEntry& e : sidebarEntries())
        if (e.id == id) return &e;
    // An id that matches no entry gives null, so the result needs a check before use.
    return nullptr;
}
