/*
 * Holds the SVG shapes of the stock icons and turns each into a stroked KitIcon through one
 * helper, stroke(). The coordinates stay between 0 and 24, so a new icon should keep to that range
 * to match the others in size.
 */
#include "features/stock/ui/stock_icons.h"

namespace StockIcons {
namespace {
KitIcon stroke(const char* name, const char* paths, const char* extra = "") {
    return KitIcon::stroked(QString::fromLatin1(name), QString::fromLatin1(paths), QString::fromLatin1(extra));
}
}  // namespace

// A funnel outline, closed by Z.
KitIcon filter() { return stroke("filter", "<path d=\"M4 5h16l-6.2 7.4V19l-3.6-1.8v-4.8Z\"/>"); }

KitIcon coins() {
    return stroke("coins",
                  "<ellipse cx=\"10\" cy=\"7\" rx=\"6\" ry=\"2.8\"/>"
                  "<path d=\"M4 7v4.5c0 1.5 2.7 2.8 6 2.8s6-1.3 6-2.8V7\"/>"
                  "<path d=\"M8 16.6c.6.2 1.3.3 2 .3M14 12.3c3.4.1 6 1.3 6 2.8v2.6c0 1.5-2.7 2.8-6 2.8s-6-1.3-6-2.8v-2.6\"/>");
}

KitIcon box() {
    return stroke("box",
                  "<path d=\"M4 8.5L12 4.5l8 4v8L12 20.5l-8-4Z\"/><path d=\"M4 8.5L12 12.5l8-4M12 12.5v8\"/>"
                  "<path d=\"M8 6.5l8 4\"/>");
}

// A clockwise arc of radius 7.5 around (12, 12), left open at the upper right, where the arrow
// head sits.
KitIcon restock() {
    return stroke("restock", "<path d=\"M19.5 12a7.5 7.5 0 1 1-2.2-5.3\"/><path d=\"M19.5 4.5v4h-4\"/>");
}

KitIcon emptyBox() {
    return stroke("emptyBox",
                  "<path d=\"M3.5 9.5h17l-1.5 10h-14Z\"/><path d=\"M3.5 9.5L7 4.5h10l3.5 5\"/>"
                  "<path d=\"M9.5 13.5h5\"/>");
}

// Four equal tiles: 4 + 6.5 ends at 10.5, a gap of 3 leads to 13.5, and the second tile ends at
// 20.
KitIcon allItems() {
    return stroke("allItems",
                  "<rect x=\"4\" y=\"4\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>"
                  "<rect x=\"13.5\" y=\"4\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>"
                  "<rect x=\"4\" y=\"13.5\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>"
                  "<rect x=\"13.5\" y=\"13.5\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>");
}

// The line's relative steps end at (21, 17), which is also the corner of the arrow head; move both
// together.
KitIcon trendDown() { return stroke("trendDown", "<path d=\"M3 7l6 6 4-4 8 8\"/><path d=\"M21 11.5V17h-5.5\"/>"); }

// The bar runs from 6 to 18 because 8.5 / √2 is about 6, which puts its ends on the ring.
KitIcon blocked() {
    return stroke("blocked", "<circle cx=\"12\" cy=\"12\" r=\"8.5\"/><path d=\"M6 6l12 12\"/>");
}

KitIcon trash() {
    return stroke("trash",
                  "<path d=\"M4.5 7h15M9.5 7V4.5h5V7M6.5 7l1 12.5h9l1-12.5\"/><path d=\"M10.5 11v5M13.5 11v5\"/>");
}

// Both forms share the same square, so ticking does not shift the box.
KitIcon checkbox(bool ticked) {
    if (ticked)
        return stroke("checkboxTicked", "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"3\"/>"
                                        "<path d=\"M8 12.2l2.8 2.8L16.5 9\"/>");
    return stroke("checkboxEmpty", "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"3\"/>");
}

// The icon is for the opposite of the current state: a read entry gets the closed envelope, an
// unread one the open envelope.
KitIcon readMark(bool read) {
    if (read)
        return stroke("markUnread", "<path d=\"M4 6.5h16v11H4Z\"/><path d=\"M4 7l8 6 8-6\"/>");
    return stroke("markRead", "<path d=\"M4 10.5l8-5.5 8 5.5v8.5H4Z\"/><path d=\"M4 10.5l8 5.5 8-5.5\"/>");
}

// The hole goes in `extra` because it carries its own fill, unlike the outline.
KitIcon tag() {
    return stroke("tag", "<path d=\"M4 4.5h7.5l8.5 8.5-7 7-8.5-8.5Z\"/>", "<circle cx=\"8.3\" cy=\"8.8\" r=\"1.4\" fill=\"currentColor\"/>");
}

KitIcon doneAll() { return stroke("doneAll", "<path d=\"M2.5 12.5l4 4L15 8\"/><path d=\"M11 16.5l1 0L21.5 8\"/>"); }

}  // namespace StockIcons
