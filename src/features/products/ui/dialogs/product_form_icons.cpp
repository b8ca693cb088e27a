/*
 * Supplies the forms' icons, some drawn here as SVG fragments through one helper, the others taken
 * from the shared kit and the settings icons.
 */
#include "features/products/ui/dialogs/product_form_icons.h"

#include "features/settings/ui/screen/settings_icons.h"

namespace {

// The strings are read as Latin-1, so they must hold no other characters. Only price() passes
// `extra`, for its small circle.
KitIcon stroke(const char* name, const char* paths, const char* extra = "") {
    return KitIcon::stroked(QString::fromLatin1(name), QString::fromLatin1(paths), QString::fromLatin1(extra));
}

}  // namespace

namespace ProductFormIcons {

KitIcon addBox() {
    // The square runs from 3.5 to 20.5 and the plus from 8 to 16, so both are centred on 12.
    return stroke("addBox", "<rect x=\"3.5\" y=\"3.5\" width=\"17\" height=\"17\" rx=\"3\"/><path d=\"M12 8v8M8 12h8\"/>");
}

KitIcon edit() { return SettingsIcons::edit(); }

KitIcon addPhoto() { return SettingsIcons::addPhoto(); }

KitIcon product() {
    return stroke("product", "<path d=\"M4 8l8-4 8 4v8l-8 4-8-4Z\"/><path d=\"M4 8l8 4 8-4M12 12v8M8 6l8 4\"/>");
}

KitIcon barcode() {
    return stroke("barcode", "<path d=\"M3 7V4h3M18 4h3v3M21 17v3h-3M6 20H3v-3\"/>"
                             "<path d=\"M7 8v8M10 8v8M13 8v8M16 8v8\"/>");
}

KitIcon price() {
    return stroke("price", "<path d=\"M3.5 12.5V4h8.5l8.5 8.5-8.5 8.5Z\"/>", "<circle cx=\"8\" cy=\"8.5\" r=\"1.6\"/>");
}

KitIcon stock() { return KitIcon::inventory(); }

KitIcon minStock() {
    // Bars rise from y 16 to 9, 5 and 12, and a level line crosses them at 12.5.
    return stroke("minStock", "<path d=\"M4 20h16\"/><path d=\"M7 16V9M12 16V5M17 16v-4\"/><path d=\"M4 12.5h16\"/>");
}

KitIcon category() {
    return stroke("category", "<rect x=\"4\" y=\"4\" width=\"7\" height=\"7\" rx=\"1.5\"/><rect x=\"13\" y=\"4\" width=\"7\" "
                              "height=\"7\" rx=\"1.5\"/><rect x=\"4\" y=\"13\" width=\"7\" height=\"7\" rx=\"1.5\"/>"
                              "<circle cx=\"16.5\" cy=\"16.5\" r=\"3.5\"/>");
}

KitIcon error() { return KitIcon::error(); }

}  // namespace ProductFormIcons
