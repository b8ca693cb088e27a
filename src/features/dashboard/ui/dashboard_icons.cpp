/*
 * Builds the dashboard's icons, each as a fresh KitIcon returned by value. Most are SVG fragments
 * drawn here and passed through one local helper with a name equal to the function's own. Sales,
 * products and notifications hand on ready-made KitIcon drawings instead, so a change to those
 * shapes belongs in KitIcon. No state is kept, so calls may come in any order.
 */
#include "features/dashboard/ui/dashboard_icons.h"

namespace {
// fromLatin1 turns each byte into one character, so names and markup must stay within Latin-1.
// `extra` stays empty except for icons with a shape to pass apart from the paths.
KitIcon stroke(const char* name, const char* paths, const char* extra = "") {
    return KitIcon::stroked(QString::fromLatin1(name), QString::fromLatin1(paths), QString::fromLatin1(extra));
}
}  // namespace

namespace DashboardIcons {

// Both columns end at 20.5 (14.5 + 6 and 11.5 + 9), with gaps of 3 between the tiles; a changed
// height must move the tile below it.
KitIcon dashboard() {
    return stroke("dashboard",
                  "<rect x=\"3.5\" y=\"3.5\" width=\"7\" height=\"8\" rx=\"1.5\"/>"
                  "<rect x=\"13.5\" y=\"3.5\" width=\"7\" height=\"5\" rx=\"1.5\"/>"
                  "<rect x=\"13.5\" y=\"11.5\" width=\"7\" height=\"9\" rx=\"1.5\"/>"
                  "<rect x=\"3.5\" y=\"14.5\" width=\"7\" height=\"6\" rx=\"1.5\"/>");
}

KitIcon sales() { return KitIcon::pointOfSale(); }

KitIcon invoices() {
    // The lower edge zigzags between y 21 and 19.5 like torn paper, and L6 21 brings it back to
    // the left side.
    return stroke("invoices",
                  "<path d=\"M6 3h12v18l-2-1.5-2 1.5-2-1.5-2 1.5-2-1.5L6 21Z\"/>"
                  "<path d=\"M9 8h6M9 12h6M9 16h3\"/>");
}

KitIcon products() { return KitIcon::inventory(); }

KitIcon lowStock() {
    // The line falls from (3,7) to (21,17), the same point where the arrowhead has its corner.
    return stroke("lowStock", "<path d=\"M3 7l6 6 4-4 8 8\"/><path d=\"M21 11.5V17h-5.5\"/>");
}

KitIcon stockSummary() {
    return stroke("stockSummary",
                  "<path d=\"M12 3.5l8.5 4.25L12 12 3.5 7.75Z\"/>"
                  "<path d=\"M3.5 12L12 16.25 20.5 12\"/><path d=\"M3.5 16.25L12 20.5l8.5-4.25\"/>");
}

KitIcon reports() {
    return stroke("reports", "<path d=\"M4 20.5h16\"/><path d=\"M7 17v-5M12 17V7M17 17v-8\"/>");
}

KitIcon sessions() {
    return stroke("sessions",
                  "<rect x=\"3.5\" y=\"5\" width=\"17\" height=\"15.5\" rx=\"2\"/>"
                  "<path d=\"M3.5 10h17M8 3v4M16 3v4\"/><path d=\"M8 14h2M12 14h2M8 17h2\"/>");
}

KitIcon notifications() { return KitIcon::bell(); }

KitIcon settings() {
    // The spokes run from about 6.8 to 9.2 units off the centre, so they start just outside the
    // ring of radius 6.5.
    return stroke("settings",
                  "<circle cx=\"12\" cy=\"12\" r=\"3\"/>"
                  "<path d=\"M12 2.8v2.4M12 18.8v2.4M2.8 12h2.4M18.8 12h2.4M5.5 5.5l1.7 1.7M16.8 16.8l1.7 1.7"
                  "M5.5 18.5l1.7-1.7M16.8 7.2l1.7-1.7\"/>"
                  "<circle cx=\"12\" cy=\"12\" r=\"6.5\"/>");
}

KitIcon menu() { return stroke("menu", "<path d=\"M4 6.5h16M4 12h16M4 17.5h16\"/>"); }

KitIcon chevronStart() { return stroke("chevronStart", "<path d=\"M14.5 6l-6 6 6 6\"/>"); }

// chevronStart mirrored about x = 12: the tips lie at 8.5 and 15.5.
KitIcon chevronEnd() { return stroke("chevronEnd", "<path d=\"M9.5 6l6 6-6 6\"/>"); }

KitIcon emblem() {
    // The three awning arcs span 5.3 + 5.4 + 5.3 = 16, from x 4 to 20. The space before the
    // literal's break keeps two numbers of the path apart.
    return stroke("emblem",
                  "<path d=\"M4 10.5L5.5 4h13L20 10.5\"/><path d=\"M4 10.5a2.7 2.7 0 0 0 5.3 0 2.7 2.7 0 0 0 5.4 0 "
                  "2.7 2.7 0 0 0 5.3 0\"/><path d=\"M5.5 13v7.5h13V13\"/><path d=\"M10 20.5v-4.5h4v4.5\"/>");
}

KitIcon network() {
    // The dot goes in as `extra` because it has a fill of its own, unlike the arcs.
    return stroke("network",
                  "<path d=\"M2.5 9a14 14 0 0 1 19 0\"/><path d=\"M5.5 12.3a9.5 9.5 0 0 1 13 0\"/>"
                  "<path d=\"M8.7 15.5a5 5 0 0 1 6.6 0\"/>",
                  "<circle cx=\"12\" cy=\"19\" r=\"1.4\" fill=\"currentColor\"/>");
}

KitIcon sync() {
    // Each half is the other turned by 180 degrees about (12,12), so edit both together.
    return stroke("sync",
                  "<path d=\"M19.5 12a7.5 7.5 0 0 1-13 5.1\"/><path d=\"M4.5 12a7.5 7.5 0 0 1 13-5.1\"/>"
                  "<path d=\"M17.5 3v4h-4M6.5 21v-4h4\"/>");
}

}  // namespace DashboardIcons
