#pragma once

#include "core/ui/components/kit_icon.h"

// The line icons of the main window: one per navigation entry, and those of
// the side bar, the top bar and the status bar.
namespace DashboardIcons {
KitIcon dashboard();
KitIcon sales();
KitIcon invoices();
KitIcon products();
KitIcon lowStock();
KitIcon stockSummary();
KitIcon reports();
KitIcon sessions();
KitIcon notifications();
KitIcon settings();

KitIcon menu();
KitIcon chevronStart();  // points to the reading start once mirrored for right-to-left
KitIcon chevronEnd();
KitIcon emblem();
KitIcon network();
KitIcon sync();
}  // namespace DashboardIcons
