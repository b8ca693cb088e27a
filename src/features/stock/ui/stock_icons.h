#pragma once

#include "core/ui/components/kit_icon.h"

// The line icons of the low-stock page, the restock dialog and the alerts page.
namespace StockIcons {
KitIcon filter();
KitIcon coins();
KitIcon box();
KitIcon restock();
KitIcon emptyBox();
KitIcon allItems();
KitIcon trendDown();
KitIcon blocked();
KitIcon trash();
KitIcon checkbox(bool ticked);
KitIcon readMark(bool read);
KitIcon tag();
KitIcon doneAll();
}  // namespace StockIcons
