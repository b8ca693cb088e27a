#pragma once

#include "core/ui/components/kit_icon.h"

// The line icons of the catalogue's forms, in the kit's 24 x 24 style.
namespace ProductFormIcons {
KitIcon addBox();
KitIcon edit();
KitIcon addPhoto();
KitIcon product();
KitIcon barcode();
KitIcon price();
KitIcon stock();
KitIcon minStock();
KitIcon category();
KitIcon error();
}  // namespace ProductFormIcons
