/*
 * Draws the sales icons from SVG fragments written in the code. Each function returns a finished
 * KitIcon, most of them through one helper that takes a name, the line work and optional extra
 * shapes. category() picks among these icons by product category and falls back to the general
 * food icon.
 */
#include "features/sales/ui/sales_icons.h"

namespace {
// The text is read as Latin-1, so the fragments must stay within that character set. The extra
// part carries shapes with a fill of their own, such as the cart's wheels.
KitIcon stroke(const char* name, const char* paths, const char* extra = "") {
    return KitIcon::stroked(QString::fromLatin1(name), QString::fromLatin1(paths), QString::fromLatin1(extra));
}
}  // namespace

namespace SalesIcons {

// The handle starts at 15,15, about 6.4 from the centre of a circle of radius 6, so it meets the
// ring without running into the glass.
KitIcon search() { return stroke("search", "<circle cx=\"10.5\" cy=\"10.5\" r=\"6\"/><path d=\"M15 15l5 5\"/>"); }

// Three corner squares and loose strokes in the fourth corner. The zero-length segment at 20,14
// shows as a dot only with round or square line caps.
KitIcon qrCode() {
    return stroke("qrCode",
                  "<rect x=\"4\" y=\"4\" width=\"6\" height=\"6\" rx=\"1\"/><rect x=\"14\" y=\"4\" width=\"6\" "
                  "height=\"6\" rx=\"1\"/><rect x=\"4\" y=\"14\" width=\"6\" height=\"6\" rx=\"1\"/>"
                  "<path d=\"M14 14h2v2M20 14v0M14 20h2M18 18h2v2M18 14v2\"/>");
}

KitIcon barcodeScanner() {
    return stroke("barcodeScanner",
                  "<path d=\"M4 8V5h3M17 5h3v3M20 16v3h-3M7 19H4v-3\"/><path d=\"M8 9v6M11 9v6M14 9v6M17 9v6\"/>");
}

// The corner radius of 3 is half the width of 6, which rounds both ends of the microphone fully;
// the arc below it is a half circle of radius 6.
KitIcon mic() {
    return stroke("mic", "<rect x=\"9\" y=\"3.5\" width=\"6\" height=\"11\" rx=\"3\"/>"
                         "<path d=\"M6 11.5a6 6 0 0 0 12 0M12 17.5v3\"/>");
}

// The last stroke rises 8 from 20.5 to 12.5, the height at which the other side meets the neck, so
// the funnel is level before the path closes.
KitIcon filter() { return stroke("filter", "<path d=\"M4 5h16l-6 7.5V19l-4 1.5v-8Z\"/>"); }

KitIcon cart() {
    return stroke("cart", "<path d=\"M3 4h2.5l2 11h10.5l2-8H6.5\"/>",
                  "<circle cx=\"9\" cy=\"19\" r=\"1.5\" fill=\"currentColor\"/>"
                  "<circle cx=\"17\" cy=\"19\" r=\"1.5\" fill=\"currentColor\"/>");
}

KitIcon food() {
    return stroke("food", "<path d=\"M7 3v7a2 2 0 0 0 2 2v9M11 3v7a2 2 0 0 1-2 2M9 3v5\"/>"
                          "<path d=\"M17 21V3c-2 1.5-3 4-3 7v3h3\"/>");
}

KitIcon remove() { return stroke("remove", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M8 12h8\"/>"); }

// The same circle and bar as remove() plus an upright, so the two match when shown side by side.
KitIcon add() { return stroke("add", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M8 12h8M12 8v8\"/>"); }

KitIcon trash() {
    return stroke("trash", "<path d=\"M4 7h16M9 7V4.5h6V7M6.5 7l1 13h9l1-13\"/><path d=\"M10 11v5M14 11v5\"/>");
}

KitIcon table() { return stroke("table", "<path d=\"M3 9h18M5 9v10M19 9v10M7 9V6h10v3M8 15h8\"/>"); }

// Made of closed shapes instead of lines, so it goes round the stroke helper. All five shapes sit
// in one path and share its single fill, which takes the current colour.
KitIcon tableFilled() {
    return KitIcon::fromSvgBody(QStringLiteral("tableFilled"),
                                QStringLiteral("<path d=\"M3 8h18v2.5H3Z M6 6h12v2H6Z M5 10h2.5v9H5Z "
                                               "M16.5 10H19v9h-2.5Z M7.5 14h9v2h-9Z\" fill=\"currentColor\"/>"));
}

// The second person is only the right-hand arcs of a head and shoulders, which makes it look as if
// it stands behind the first.
KitIcon people() {
    return stroke("people", "<circle cx=\"9\" cy=\"8.5\" r=\"3.2\"/><path d=\"M3 19.5c.6-3.3 3-5 6-5s5.4 1.7 6 5\"/>"
                            "<path d=\"M15.5 5.6a3.2 3.2 0 0 1 0 5.8M18 14.8c1.6.7 2.7 2.3 3 4.7\"/>");
}

KitIcon takeAway() {
    return stroke("takeAway", "<path d=\"M5 8h14l-1.2 12H6.2Z\"/><path d=\"M9 8V6.5a3 3 0 0 1 6 0V8\"/>");
}

KitIcon dineIn() {
    return stroke("dineIn", "<path d=\"M5 3v6a2 2 0 0 0 4 0V3M7 3v18\"/><path d=\"M18 21V3c-2.2 1-3.5 3.5-3.5 7v3H18\"/>");
}

KitIcon note() {
    return stroke("note", "<path d=\"M5 4h10l4 4v12H5Z\"/><path d=\"M15 4v4h4M8.5 12h7M8.5 16h5\"/>");
}

KitIcon chevronDown() { return KitIcon::chevronDown(); }

KitIcon resume() { return stroke("resume", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M10 8.5l5 3.5-5 3.5Z\"/>"); }

// The two zero-length segments are the small marks on the note; like the dot in qrCode() they
// depend on the line caps.
KitIcon cash() {
    return stroke("cash", "<rect x=\"2.5\" y=\"6\" width=\"19\" height=\"12\" rx=\"2\"/><circle cx=\"12\" cy=\"12\" "
                          "r=\"2.6\"/><path d=\"M6 9.5v0M18 14.5v0\"/>");
}

KitIcon card() {
    return stroke("card", "<rect x=\"2.5\" y=\"5.5\" width=\"19\" height=\"13\" rx=\"2\"/><path d=\"M2.5 10h19M6 15h4\"/>");
}

// Uses the same outline as card(), so only the details inside differ.
KitIcon creditCard() {
    return stroke("creditCard", "<rect x=\"2.5\" y=\"5.5\" width=\"19\" height=\"13\" rx=\"2\"/>"
                                "<rect x=\"5.5\" y=\"9\" width=\"4\" height=\"3\" rx=\".5\"/><path d=\"M13 15h5\"/>");
}

KitIcon discount() {
    return stroke("discount", "<path d=\"M3.5 12.5V4h8.5l8.5 8.5-8.5 8.5Z\"/>",
                  "<circle cx=\"8\" cy=\"8.5\" r=\"1.4\" fill=\"currentColor\"/>");
}

// Squares of 6.5 at 4 and 13.5 end at 10.5 and 20, which leaves a gap of 3 between them and a
// margin of 4 on each side.
KitIcon grid() {
    return stroke("grid", "<rect x=\"4\" y=\"4\" width=\"6.5\" height=\"6.5\" rx=\"1\"/><rect x=\"13.5\" y=\"4\" "
                          "width=\"6.5\" height=\"6.5\" rx=\"1\"/><rect x=\"4\" y=\"13.5\" width=\"6.5\" height=\"6.5\" "
                          "rx=\"1\"/><rect x=\"13.5\" y=\"13.5\" width=\"6.5\" height=\"6.5\" rx=\"1\"/>");
}

// Reuses grid(), dineIn() and food() where they fit; the other kinds are drawn here because
// nothing else in this namespace needs them.
KitIcon category(ProductBrowsing::CategoryIcon kind) {
    using K = ProductBrowsing::CategoryIcon;
    switch (kind) {
    case K::All: return grid();
    // The bowl is a half circle: its rim is 18 wide and the arc's radius is 9. The salad bowl is
    // built the same way with its rim one unit higher.
    case K::Starter:
        return stroke("starter", "<path d=\"M3 13h18a9 9 0 0 1-18 0Z\"/><path d=\"M9 9c0-2 1.5-2 1.5-4M14 9c0-2 "
                                 "1.5-2 1.5-4\"/>");
    case K::Salad:
        return stroke("salad", "<path d=\"M3 12h18a9 9 0 0 1-18 0Z\"/><path d=\"M8 12c0-3 2-5 5-5M12 12c.5-2.5 "
                               "2.5-4 5-4\"/>");
    case K::Main: return dineIn();
    case K::Grill:
        return stroke("grill", "<path d=\"M4 10h16a8 8 0 0 1-16 0Z\"/><path d=\"M8 18l-2 3M16 18l2 3M9 6c0-1.5 "
                               "1-1.5 1-3M14 6c0-1.5 1-1.5 1-3\"/>");
    case K::Drink:
        return stroke("drink", "<path d=\"M6 4h12l-1.5 16h-9Z\"/><path d=\"M6.5 9h11M14 4l2-2\"/>");
    // The arc over the cup spans 11 with a radius of 5.5, a half circle that bulges upwards
    // because it runs from left to right.
    case K::Dessert:
        return stroke("dessert", "<path d=\"M7 11h10l-2 10H9Z\"/><path d=\"M6.5 11a5.5 5.5 0 0 1 11 0\"/>"
                                 "<path d=\"M12 5.5V3\"/>");
    // Leaves the switch for the same fallback as an unknown value.
    case K::General: break;
    }
    return food();
}

}  // namespace SalesIcons
