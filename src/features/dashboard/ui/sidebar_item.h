#pragma once

#include "core/ui/components/kit_icon.h"

#include <QString>
#include <QWidget>

#include <functional>

// One navigation entry of the main window.
struct SidebarItem {
    QString id;     // unique within the list; the home page's cards use the same ids
    KitIcon icon;
    QString title;  // in the current language
    // Makes the entry's page. Called only when the entry is shown, so the
    // page's state holders live exactly as long as the page stays in the body.
    std::function<QWidget*()> page;
};

// Who sees an entry.
enum class SidebarAudience { everybody, managers };

// The fixed facts of one entry: id, titles, icon and audience.
struct SidebarEntry {
    QString id;
    QString englishTitle;
    QString arabicTitle;
    KitIcon icon;
    SidebarAudience audience;

    QString title(bool isArabic) const { return isArabic ? arabicTitle : englishTitle; }
};

// The ten entries, in their order.
const QList<SidebarEntry>& sidebarEntries();
// The entry of `id`, or null.
const SidebarEntry* sidebarEntry(const QString& id);
