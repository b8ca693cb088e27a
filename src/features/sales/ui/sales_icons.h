#pragma once

#include "core/ui/components/kit_icon.h"
#include "features/sales/domain/product_browsing.h"

// The line icons of the sales screens, on the kit's 24 × 24 grid.
namespace SalesIcons {

KitIcon search();
KitIcon qrCode();
KitIcon barcodeScanner();
KitIcon mic();
KitIcon filter();
KitIcon cart();
KitIcon food();
KitIcon remove();  // minus
KitIcon add();     // plus
KitIcon trash();
KitIcon table();
KitIcon tableFilled();
KitIcon people();
KitIcon takeAway();
KitIcon dineIn();
KitIcon note();
KitIcon chevronDown();
KitIcon resume();
KitIcon cash();
KitIcon card();
KitIcon creditCard();
KitIcon discount();
KitIcon grid();
KitIcon category(ProductBrowsing::CategoryIcon kind);

}  // namespace SalesIcons
