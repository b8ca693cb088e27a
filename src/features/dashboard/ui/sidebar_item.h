#pragma once

#include "core/ui/components/kit_icon.h"

#include <QString>
#include <QWidget>

#include <functional>

// One navigation entry of the main window.
struct SidebarItem {
    QString id;  // unique within the list; the home page's cards use the same ids
    KitIcon icon;
    QString title;  // in the current language
    // Makes the entry's page. Called only when the entry is shown, so the
    // page's state holders live exactly as long as the page stays in the body.
    std::function<QWidget*()> page;
};

// The pages of the main window, by the id that the side bar, the home
// page's cards and the main window's page factories share.
namespace SidebarPage {
inline const QString dashboard = QStringLiteral("dashboard");
inline const QString sales = QStringLiteral("sales");
inline const QString invoices = QStringLiteral("invoices");
inline const QString products = QStringLiteral("products");
inline const QString stockAlerts = QStringLiteral("stock_alerts");
inline const QString stockSummary = QStringLiteral("stock_summary");
inline const QString reports = QStringLiteral("reports");
inline const QString sessions = QStringLiteral("sessions");
inline const QString notifications = QStringLiteral("notifications");
inline const QString settings = QStringLiteral("settings");
}  // namespace SidebarPage

// Who sees an entry, and so who may open its page.
enum class SidebarAudience { everybody, managers };

// The fixed facts of one entry: id, titles, icon and audience.
struct SidebarEntry {
    QString id;
    QString englishTitle;
    QString arabicTitle;
    KitIcon icon;
    SidebarAudience audience;

    QString title(bool isArabic) const { return isArabic ? arabicTitle : englishTitle; }
    bool opensFor(bool isManager) const { return audience == SidebarAudience::everybody || isManager; }
};

// The ten entries, in their order: the one table of the main window's pages.
const QList<SidebarEntry>& sidebarEntries();
// The entry of `id`, or null.
const SidebarEntry* sidebarEntry(const QString& id);
